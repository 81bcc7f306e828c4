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

std::string Hex(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        static const char* digits = "0123456789ABCDEF";
        out += {digits[c >> 4], digits[c & 15], ' '};
    }
    return out;
}

const MidiEvent* FindMeta(const MidiTrack& t, int type) {
    for (const MidiEvent& e : t.Events)
        if (e.Status == 0xFF && e.Type == type)
            return &e;
    return nullptr;
}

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
    EXPECT_EQ(midi.Division, 120);
    ASSERT_EQ(midi.Tracks.size(), 4u);

    const MidiTrack& conductor = midi.Tracks[0];
    EXPECT_EQ(FindMeta(conductor, 0x03)->Data, "Exercise");
    EXPECT_EQ(Hex(FindMeta(conductor, 0x51)->Data), "09 89 68 "); // 625000 us a quarter
    EXPECT_EQ(Hex(FindMeta(conductor, 0x58)->Data), "03 02 18 08 ");
    EXPECT_EQ(Hex(FindMeta(conductor, 0x59)->Data), "FE 00 "); // B-flat major: two flats
    const std::vector<std::string> names = {"Melody", "Chords", "Metronome"};
    for (std::size_t t = 0; t < midi.Tracks.size(); ++t) {
        const MidiTrack& track = midi.Tracks[t];
        EXPECT_EQ(track.Events.back().Type, 0x2F);
        EXPECT_EQ(track.Events.back().Tick, perf.EndTick);
        if (t > 0) {
            EXPECT_EQ(FindMeta(track, 0x03)->Data, names[t - 1]);
        }
    }

    // Every performance event of a part, in order, as channel messages.
    for (auto [index, part] :
         {std::pair{1, PerformanceTrack::Melody}, std::pair{2, PerformanceTrack::Chords},
          std::pair{3, PerformanceTrack::Metronome}}) {
        std::vector<std::pair<long, std::string>> expected, read;
        for (const PerformanceEvent& e : perf.Events) {
            if (e.Track != part)
                continue;
            std::string bytes;
            if (e.Kind == PerformanceKind::Program)
                bytes = {static_cast<char>(0xC0 | e.Channel), static_cast<char>(e.Value)};
            else if (e.Kind == PerformanceKind::NoteOn)
                bytes = {static_cast<char>(0x90 | e.Channel), static_cast<char>(e.Value),
                         static_cast<char>(e.Velocity)};
            else
                bytes = {static_cast<char>(0x80 | e.Channel), static_cast<char>(e.Value), 0};
            expected.emplace_back(e.Tick, Hex(bytes));
        }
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
    ASSERT_EQ(midi.Tracks.size(), 2u);
    EXPECT_EQ(FindMeta(midi.Tracks[1], 0x03)->Data, "Melody");
}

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
    WriteMidiFile(file, perf, "Exercise");
    EXPECT_EQ(ReadAll(file), MidiFileBytes(perf, "Exercise"));
    EXPECT_THROW(WriteMidiFile(dir / "missing" / "x.mid", perf, "Exercise"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
} // namespace orvanel
