// A take kept beside the practice log reads back as it was heard, and never overwrites one
// kept before.

#include "listening/TakeRecording.h"

#include "listening/LiveInput.h"
#include "listening/MidiTake.h"
#include "listening/TakeFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace orvanel::test {
namespace {

TEST(TakeRecording, AMidiTakeReadsBackWithItsClockAndPitches) {
    const ExpectedPlay play(ScalePerformance({0, 5}));
    // The 73 and 40 ms shifts put notes off the eighth-note grid, so the file must keep real
    // times, not just beats.
    const std::vector<HeardNote> heard =
        MakeTake(play, {{3, Put::Wrong, 1}, {6, Put::Offset, 73}, {9, Put::Extra, 40}});
    TempDir dir;
    const auto folder = TakesFolder(dir.Path() / "Orvanel-practice.db");
    EXPECT_EQ(folder.filename(), "Orvanel-practice-takes");
    TakeInput input(heard);
    // The colon of the time stamp becomes a hyphen in the file name.
    const auto file = input.SaveTake(folder, "2026-12-15 23:05", heard);
    EXPECT_EQ(file.filename(), "2026-12-15 23-05.mid");
    const std::vector<HeardNote> back = ReadMidiTake(file);
    ASSERT_EQ(back.size(), heard.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // Times may differ by up to a millisecond, but pitches must match exactly; they are whole
        // semitones here.
        EXPECT_NEAR(back[i].Time, heard[i].Time, 0.001) << i;
        EXPECT_EQ(back[i].Pitch, heard[i].Pitch) << i;
    }
    // Saving again under the same stamp must pick a numbered name and leave the first file alone.
    EXPECT_EQ(input.SaveTake(folder, "2026-12-15 23:05", heard).filename(),
              "2026-12-15 23-05 (2).mid");
}

} // namespace
} // namespace orvanel::test
