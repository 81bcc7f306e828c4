// MIDI takes: the notes of a Standard MIDI File in seconds, the player's part only.

#include "listening/MidiTake.h"

#include "export/MidiFile.h"
#include "listening/ListeningError.h"
#include "listening/TakeFixtures.h"

#include <gtest/gtest.h>

namespace orvanel::test {
namespace {

std::string Big(long v, int n) {
    std::string s;
    for (int i = n - 1; i >= 0; --i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string Variable(long v) {
    std::string s(1, static_cast<char>(v & 0x7F));
    while (v >>= 7)
        s.insert(s.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    return s;
}

std::string File(int division, const std::vector<std::string>& tracks) {
    std::string f = "MThd" + Big(6, 4) + Big(1, 2) + Big(static_cast<long>(tracks.size()), 2) +
                    Big(division, 2);
    for (const std::string& t : tracks)
        f += "MTrk" + Big(static_cast<long>(t.size()), 4) + t;
    return f;
}

const std::string kEnd = Variable(0) + "\xFF\x2F" + std::string(1, '\0');

// A take as a keyboard would save it: 480 ticks a quarter, the tempo changing midway, a note
// on with velocity 0 ending each note, running status.
TEST(MidiTake, ReadsNotesInSecondsAcrossTempoChanges) {
    std::string conductor = Variable(0) + "\xFF\x51\x03" + Big(500000, 3) +          // 120 a minute
                            Variable(960) + "\xFF\x51\x03" + Big(1000000, 3) + kEnd; // then 60
    std::string notes = Variable(0) + "\xC0\x05" +                   // a program change
                        Variable(0) + "\x90\x3C\x50" +               // C4 at 0 s
                        Variable(240) + std::string("\x3C\x00", 2) + // running status, ended
                        Variable(240) + "\x3E\x60" +                 // D4 at 0.5 s
                        Variable(480) + "\xF0\x02\x7E\xF7" +         // a sysex at 1 s
                        Variable(480) + "\x40\x40" + kEnd;           // E4 at 1 + 1 s
    const std::vector<HeardNote> heard = MidiTakeNotes(File(480, {conductor, notes}));
    ASSERT_EQ(heard.size(), 3U);
    const double times[] = {0, 0.5, 2}, pitches[] = {60, 62, 64}, levels[] = {80, 96, 64};
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_NEAR(heard[i].Time, times[i], 1e-9) << i;
        EXPECT_EQ(heard[i].Pitch, pitches[i]) << i;
        EXPECT_EQ(heard[i].Level, levels[i]) << i;
    }
}

TEST(MidiTake, TheExercisesOwnFileIsHeardAsItsMelodyAlone) {
    // Chords, metronome and all: only the melody is the player's part, and it is all right.
    PerformanceOptions o;
    o.ChorusTempos = {70, 95};
    const Performance perf = ScalePerformance({0, 7, 2}, o, 70, 2);
    const ExpectedPlay play(perf);
    const std::vector<HeardNote> heard = MidiTakeNotes(MidiFileBytes(perf, "take"));
    ASSERT_EQ(heard.size(), play.Notes().size());
    const Assessment a = Assess(play, heard);
    EXPECT_EQ(VerdictsOf(a), std::vector<Verdict>(play.Notes().size(), Verdict::Right));
    EXPECT_TRUE(a.Extras.empty());
}

TEST(MidiTake, BrokenFilesAreRefusedWithAMessage) {
    const std::string note = Variable(0) + "\x90\x3C\x50";
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"empty", ""},
        {"not MIDI", "RIFF0000WAVEfmt "},
        {"header cut", "MThd" + Big(6, 4) + Big(0, 2)},
        {"short header", "MThd" + Big(4, 4) + Big(0, 2) + Big(1, 2) + Big(96, 2)},
        {"frames", File(0xE250, {note + kEnd})},
        {"no ticks", File(0, {note + kEnd})},
        {"track past the end",
         "MThd" + Big(6, 4) + Big(0, 2) + Big(1, 2) + Big(96, 2) + "MTrk" + Big(100, 4) + note},
        {"data without status", File(96, {Variable(0) + "\x3C\x50" + kEnd})},
        {"note cut", File(96, {Variable(0) + "\x90\x3C"})},
        {"number too long", File(96, {"\xFF\xFF\xFF\xFF\x7F" + note + kEnd})},
        {"meta past the track", File(96, {Variable(0) + "\xFF\x01\x7F" + "ab"})},
    };
    for (const auto& c : cases)
        EXPECT_THROW(MidiTakeNotes(c.Bytes), ListeningError) << c.Name;
}

TEST(MidiTake, DrumsAloneAreNoNotes) {
    const std::string drums = Variable(0) + "\x99\x24\x64" + kEnd;
    EXPECT_TRUE(MidiTakeNotes(File(96, {drums})).empty());
}

} // namespace
} // namespace orvanel::test
