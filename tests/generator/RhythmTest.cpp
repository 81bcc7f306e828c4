/*
 * Checks how a pattern of note values is laid over a walk of pitches. PatternFromBlob turns stored
 * byte codes into a pattern, and ApplyPattern repeats it until the walk is used up: a sounding
 * value takes the next note, a rest takes none. The tests cover the resulting timing, the limit on
 * the length of the list and patterns that cannot sound.
 */
#include "generator/Rhythm.h"

#include <gtest/gtest.h>
#include <tuple>

namespace orvanel {
namespace {

using Timed = std::tuple<int, int, int, bool>; // pitch, duration, advance, rest

// The degree is just a filler derived from the pitch; Summary leaves it out of the comparison.
NoteList Walk(std::vector<int> pitches) {
    NoteList walk;
    for (int p : pitches)
        walk.push_back({static_cast<std::uint8_t>(p), static_cast<std::int8_t>(p % 7)});
    return walk;
}

std::vector<Timed> Summary(const NoteList& timed) {
    std::vector<Timed> out;
    for (const ScaleNote& n : timed)
        out.emplace_back(n.Pitch, n.Duration, n.Advance, n.IsRest);
    return out;
}

// In the first case 60 takes the quarter, the rest borrows the pitch of the coming 62, 62 takes
// the eighth, and the pattern starts again with 64. The rest due after 64 is dropped because no
// note follows.
TEST(Rhythm, Cases) {
    const struct {
        const char* name;
        std::vector<int> walk;
        std::vector<std::uint8_t> pattern;
        std::vector<Timed> expected;
    } cases[] = {
        {"quarter, quarter rest, eighth",
         {60, 62, 64},
         {2, 26, 3},
         {{60, 96, 120, false}, {62, 120, 120, true}, {62, 48, 60, false}, {64, 96, 120, false}}},
        {"begins with a rest",
         {60, 62},
         {27, 2},
         {{60, 60, 60, true}, {60, 96, 120, false}, {62, 60, 60, true}, {62, 96, 120, false}}},
        {"longer than the walk", {60}, {8, 9, 4}, {{60, 180, 180, false}}},
        // Rests at the end sound between repetitions, not after the last note.
        {"ends with rests",
         {60, 62},
         {1, 25, 24},
         {{60, 192, 240, false},
          {62, 240, 240, true},
          {62, 480, 480, true},
          {62, 192, 240, false}}},
        {"empty walk", {}, {2}, {}},
        // Values without lengths are passed over.
        {"values without lengths",
         {60, 62},
         {11, 12, 17, 23, 29, 255, 20},
         {{60, 20, 480, false}, {62, 120, 120, false}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Summary(ApplyPattern(Walk(c.walk), PatternFromBlob(c.pattern))), c.expected)
            << c.name;
}

TEST(Rhythm, RestCarriesTheNextNotesDegree) {
    NoteList walk = {{60, 0}, {67, 4}};
    const NoteList timed = ApplyPattern(walk, PatternFromBlob({2, 26}));
    ASSERT_EQ(timed.size(), 3u);
    EXPECT_EQ(timed[1].Degree, 4);
    EXPECT_EQ(timed[1].Pitch, 67);
}

TEST(Rhythm, TheTimedListStopsAtItsLimit) {
    // Two notes behind three rests each: eight elements.
    const Pattern pattern = PatternFromBlob({24, 24, 24, 2});
    EXPECT_EQ(ApplyPatternWithin(Walk({60, 62}), pattern, 8)->size(), 8u);
    // Going over the limit yields no list at all, not one cut to seven elements.
    EXPECT_EQ(ApplyPatternWithin(Walk({60, 62}), pattern, 7), std::nullopt);
    // A pattern of many rests cannot make a long list out of one note.
    std::vector<std::uint8_t> rests(100000, 24);
    rests.push_back(2);
    EXPECT_EQ(ApplyPatternWithin(Walk({60}), PatternFromBlob(rests), 1000), std::nullopt);
}

TEST(Rhythm, PatternsWithoutSoundingValue) {
    // Rests alone, values without lengths and an empty pattern all fail alike: none of them would
    // ever use up a note of the walk.
    for (const std::vector<std::uint8_t>& blob :
         {std::vector<std::uint8_t>{}, {24, 28}, {11, 17, 23}, {200}}) {
        EXPECT_FALSE(HasSoundingValue(PatternFromBlob(blob)));
        EXPECT_THROW(ApplyPattern(Walk({60}), PatternFromBlob(blob)), std::invalid_argument);
    }
    // One sounding value, here the 0, is enough among rests and values without lengths.
    EXPECT_TRUE(HasSoundingValue(PatternFromBlob({24, 11, 0})));
}

} // namespace
} // namespace orvanel
