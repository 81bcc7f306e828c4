/*
 * Checks the MIDI writer from song to file: a song is built, turned into a performance, written as
 * bytes and then examined. One test reads the bytes back and compares them event by event with the
 * performance, another checks that parts without events get no track, and a third pins whole files
 * by size and hash. The last writes to disk, over an existing file and into a folder that does not
 * exist.
 */
#include "export/MidiFile.h"

#include "export/MidiReader.h"
#include "support/SongFixtures.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace orvanel {
namespace {

using namespace test;

// Every byte gives two digits and a space, so expected strings end in a space too. The unsigned
// char keeps bytes from 0x80 up from becoming negative indexes into digits.
std::string Hex(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        static const char* digits = "0123456789ABCDEF";
        out += {digits[c >> 4], digits[c & 15], ' '};
    }
    return out;
}

// Gives the first meta event of the type, or null if the track has none. The pointer leads into
// the track's own Events, so the track must outlive it.
const MidiEvent* FindMeta(const MidiTrack& t, int type) {
    for (const MidiEvent& e : t.Events)
        if (e.Status == 0xFF && e.Type == type)
            return &e;
    return nullptr;
}

// Members are initialised in the order they are declared, so song has to stay after in and params,
// which it is built from.
struct Song {
    SongInputs in = Inputs(kMajorSteps, {kQuarter, kTriplet, kTriplet, kTriplet}, 60, 72, 10);
    GenerationParams params = [] {
        GenerationParams p = Params({0, 7}, 3, 40);
        p.ChordPerBar = true;
        p.Tempo = 96;
        return p;
    }();
    BuiltSong song = BuildSong(in, params);
};

// Header, conductor and tracks read back by an independent reader; every tick of the
// performance (up to 40 choruses, so long delta times) lands where it was.
TEST(MidiFile, TracksHoldThePerformance) {
    const Song s;
    const Performance perf = BuildPerformance(s.in, s.params, s.song);
    const MidiRead midi = ReadMidi(MidiFileBytes(perf, "Exercise"));
    EXPECT_EQ(midi.Format, 1);
    // Ticks are compared unscaled below, so the file's division has to match the ticks the
    // performance counts to a quarter.
    EXPECT_EQ(midi.Division, 120);
    // The conductor and three parts. An assertion, because the code below indexes tracks up to 3.
    ASSERT_EQ(midi.Tracks.size(), 4u);

    const MidiTrack& conductor = midi.Tracks[0];
    EXPECT_EQ(FindMeta(conductor, 0x03)->Data, "Exercise");
    // 60,000,000 us a minute / 96 quarters = 625,000, which is 0x098968 in three bytes.
    EXPECT_EQ(Hex(FindMeta(conductor, 0x51)->Data), "09 89 68 "); // 625000 us a quarter
    // Three beats of 2^2 = 4, that is 3/4, then 24 clocks a click and 8 thirty-seconds a quarter.
    EXPECT_EQ(Hex(FindMeta(conductor, 0x58)->Data), "03 02 18 08 ");
    // The first byte is signed: 0xFE is -2, and negative numbers count flats. The 00 after it
    // means major.
    EXPECT_EQ(Hex(FindMeta(conductor, 0x59)->Data), "FE 00 "); // B-flat major: two flats
    const std::vector<std::string> names = {"Melody", "Chords", "Metronome"};
    for (std::size_t t = 0; t < midi.Tracks.size(); ++t) {
        const MidiTrack& track = midi.Tracks[t];
        EXPECT_EQ(track.Events.back().Type, 0x2F);
        // Each track ends at the end of the performance, even if its own last note stops earlier.
        EXPECT_EQ(track.Events.back().Tick, perf.EndTick);
        if (t > 0) {
            EXPECT_EQ(FindMeta(track, 0x03)->Data, names[t - 1]);
        }
    }

    // Every performance event of a part, in order, as channel messages.
    for (auto [index, part] :
         {std::pair{1, PerformanceTrack::Melody}, std::pair{2, PerformanceTrack::Chords},
          std::pair{3, PerformanceTrack::Metronome}}) {
        // Whole lists of tick and bytes are compared, so a missing, extra, moved or reordered
        // event fails.
        std::vector<std::pair<long, std::string>> expected, read;
        for (const PerformanceEvent& e : perf.Events) {
            if (e.Track != part)
                continue;
            std::string bytes;
            // The channel goes into the low four bits of the status byte, so a note on channel 9
            // starts with 0x99. A program change has one data byte, the others two; a note off is
            // expected with velocity 0.
            if (e.Kind == PerformanceKind::Program)
                bytes = {static_cast<char>(0xC0 | e.Channel), static_cast<char>(e.Value)};
            else if (e.Kind == PerformanceKind::NoteOn)
                bytes = {static_cast<char>(0x90 | e.Channel), static_cast<char>(e.Value),
                         static_cast<char>(e.Velocity)};
            else
                bytes = {static_cast<char>(0x80 | e.Channel), static_cast<char>(e.Value), 0};
            expected.emplace_back(e.Tick, Hex(bytes));
        }
        // Meta events such as the name and the end of track have no counterpart in the performance
        // and are passed over. The reader keeps the status apart from the data, so it is put back
        // in front.
        for (const MidiEvent& e : midi.Tracks[index].Events)
            if (e.Status != 0xFF)
                read.emplace_back(e.Tick,
                                  Hex(std::string(1, static_cast<char>(e.Status)) + e.Data));
        EXPECT_EQ(read, expected) << index;
    }
}

TEST(MidiFile, PartsWithoutEventsAreLeftOut) {
    const Song s;
    PerformanceOptions o;
    o.ChordPad = false;
    o.Metronome = false;
    const MidiRead midi =
        ReadMidi(MidiFileBytes(BuildPerformance(s.in, s.params, s.song, o), "Exercise"));
    // The conductor stays, so the melody is still track 1; a silent part gets no empty track.
    ASSERT_EQ(midi.Tracks.size(), 2u);
    EXPECT_EQ(FindMeta(midi.Tracks[1], 0x03)->Data, "Melody");
}

// Whole MIDI files of several exercises, compared byte for byte (through their size and a
// 64-bit FNV-1a hash of every byte) with the files of a known good writer: a faster writer
// or performance must not change a single byte.
TEST(MidiFile, WholeFilesStayByteForByte) {
    struct Case {
        const char* name;
        SongInputs in;
        GenerationParams params;
        PerformanceOptions options;
        const char* title;
        std::size_t size;
        std::uint64_t hash;
    };
    // These two helpers change a copy and return it, so that a case can state its differences
    // inline.
    const auto options = [](auto change) {
        PerformanceOptions o;
        change(o);
        return o;
    };
    const auto params = [](GenerationParams p, auto change) {
        change(p);
        return p;
    };
    const Song s;
    const std::vector<Case> cases = {
        {"triplets, two keys, 40 choruses",
         s.in,
         s.params,
         {},
         "Exercise",
         24475,
         0xB342DF144FA5865Aull},
        {"ladder, muted bars, two count-in bars", s.in, s.params,
         options([](PerformanceOptions& o) {
             o.ChorusTempos = {60, 72, 84, 300};
             // The bars are deliberately out of ascending order here, and their order is part of
             // the pinned input.
             o.MutedMetronomeBars = {7, 1, 2, 40};
             o.CountInBars = 2;
         }),
         "Ladder", 24425, 0x3D4A795AA91678CCull},
        {"melody alone, no count-in", s.in, s.params, options([](PerformanceOptions& o) {
             o.ChordPad = false;
             o.Metronome = false;
             o.CountInBars = 0;
             o.MelodyProgram = 56;
         }),
         "Trumpet", 10717, 0x16299EA8723257BBull},
        {"circle in 3/4, down first, transposed, accented title",
         Inputs(kMajorSteps, {kDottedQuarter, kEighth, kQuarterRest, kStaccatoQuarter}, 55, 79, -3),
         params(Params({0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7}, 3, 2),
                [](GenerationParams& p) {
                    // The tonics rise by 5 semitones modulo 12 and so reach all twelve keys. The
                    // title has 15 characters but 20 bytes in UTF-8, so a name length counted in
                    // characters would be wrong.
                    p.DownFirst = true;
                    p.SilenceBars = 2;
                    p.Tempo = 150;
                }),
         {},
         "Exercice \xE2\x80\x93 r\xC3\xA9 \xE2\x99\xAF",
         16094,
         0xFE90C3F37A0041E9ull},
        {"chromatic sixteenths over every key, chord per bar",
         Inputs(StepList(12, 1), {4}, 0, 127),
         params(Params({0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7}, 4, 21),
                [](GenerationParams& p) {
                    // With at most four tracks in 748,539 bytes, at least one is longer than
                    // 65,535, so its length field needs more than two bytes.
                    p.ChordPerBar = true;
                    p.SilenceBars = 4;
                    p.Tempo = 120;
                }),
         {},
         "C",
         748539,
         0xD87347A0BD5B623Bull},
    };
    for (const Case& c : cases) {
        const std::string bytes = MidiFileBytes(
            BuildPerformance(c.in, c.params, BuildSong(c.in, c.params), c.options), c.title);
        // Each byte is xored in before the multiplication, and the product wraps modulo 2^64; the
        // pinned values depend on both.
        std::uint64_t hash = 14695981039346656037ull;
        for (unsigned char b : bytes)
            hash = (hash ^ b) * 1099511628211ull;
        EXPECT_EQ(bytes.size(), c.size) << c.name;
        EXPECT_EQ(hash, c.hash) << c.name;
    }
}

// Binary mode keeps line-end translation from altering the bytes compared.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MidiFile, WrittenWholeOrNotAtAll) {
    const Song s;
    const Performance perf = BuildPerformance(s.in, s.params, s.song);
    TempDir dir;
    const auto file = dir / "exercise.mid";
    { std::ofstream(file) << "old"; }
    // The file already holds "old", so this also shows that a previous file is replaced, not
    // appended to.
    WriteMidiFile(file, perf, "Exercise");
    EXPECT_EQ(ReadAll(file), MidiFileBytes(perf, "Exercise"));
    EXPECT_THROW(WriteMidiFile(dir / "missing" / "x.mid", perf, "Exercise"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    // Only exercise.mid may remain: neither the successful write nor the failed one leaves another
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
} // namespace orvanel
