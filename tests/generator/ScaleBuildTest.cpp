/*
 * Checks the pitch lists and chord codes derived from a scale's list of semitone steps.
 * BuildScalePitches repeats the steps from a tonic and keeps what lies in a range, with the degree
 * beside each pitch. DegreeChord and DegreeChords stack thirds on a degree by adding steps in
 * pairs, and ChordTypeFor maps the three intervals to a code.
 */
#include "generator/ScaleBuild.h"

#include <gtest/gtest.h>
#include <utility>

namespace orvanel {
namespace {

const StepList kMajor = {2, 2, 1, 2, 2, 2, 1};

std::vector<std::pair<int, int>> PitchesAndDegrees(const NoteList& notes) {
    std::vector<std::pair<int, int>> out;
    for (const ScaleNote& n : notes)
        out.emplace_back(n.Pitch, n.Degree);
    return out;
}

// Degrees count from the tonic, not from the lowest pitch kept: with tonic B and steps 1 and 11,
// pitch 60 lies one step above the B at 59 and so has degree 1.
TEST(ScalePitches, Ranges) {
    using PD = std::vector<std::pair<int, int>>;
    const struct {
        const char* name;
        StepList steps;
        int tonic, min, max;
        PD expected;
    } cases[] = {
        {"major C 55..79",
         kMajor,
         0,
         55,
         79,
         {{55, 4},
          {57, 5},
          {59, 6},
          {60, 0},
          {62, 1},
          {64, 2},
          {65, 3},
          {67, 4},
          {69, 5},
          {71, 6},
          {72, 0},
          {74, 1},
          {76, 2},
          {77, 3},
          {79, 4}}},
        {"inclusive at 0", kMajor, 0, 0, 4, {{0, 0}, {2, 1}, {4, 2}}},
        {"stops at 127", kMajor, 0, 120, 200, {{120, 0}, {122, 1}, {124, 2}, {125, 3}, {127, 4}}},
        {"narrower than an octave, no tonic", kMajor, 0, 61, 64, {{62, 1}, {64, 2}}},
        {"no pitch in the range", kMajor, 0, 61, 61, {}},
        {"min above max", kMajor, 0, 70, 60, {}},
        {"tonic B", {1, 11}, 11, 60, 72, {{60, 1}, {71, 0}, {72, 1}}},
        // A step list that dips below its start still climbs, and no pitch is below 0.
        {"negative steps", {-1, 13}, 0, -10, 14, {{0, 0}, {12, 0}, {11, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PitchesAndDegrees(BuildScalePitches(c.steps, c.tonic, c.min, c.max)), c.expected)
            << c.name;
}

TEST(ScalePitches, WrapPitchClass) {
    EXPECT_EQ(WrapPitchClass(11 + 2), 1);
    EXPECT_EQ(WrapPitchClass(0 + 10), 10);
    // The % operator alone would give -1 here, so negative input needs its own handling.
    EXPECT_EQ(WrapPitchClass(-1), 11);
    EXPECT_EQ(WrapPitchClass(24), 0);
}

// Interval sets without an entry of their own, such as (2, 4, 6) or (0, 0, 0), give code 1.
TEST(ChordTypes, Table) {
    const struct {
        int third, fifth, seventh, code;
    } cases[] = {
        {3, 6, 10, 32}, {3, 6, 11, 33}, {3, 6, 0, 33},  {3, 7, 10, 19}, {3, 7, 11, 18},
        {3, 7, 9, 16},  {3, 8, 10, 25}, {3, 8, 11, 17}, {4, 6, 10, 88}, {4, 6, 11, 29},
        {4, 6, 12, 3},  {4, 7, 10, 64}, {4, 7, 11, 6},  {4, 7, 14, 1},  {4, 8, 10, 99},
        {4, 8, 11, 13}, {4, 8, 0, 4},   {2, 4, 6, 1},   {5, 7, 10, 1},  {0, 0, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChordTypeFor(c.third, c.fifth, c.seventh), c.code)
            << c.third << " " << c.fifth << " " << c.seventh;
}

// Each interval adds two more steps and wraps around the octave. Degree 4 of major adds 2 + 2 = 4,
// then 1 + 2 for 7, then 2 + 1 for 10, which is code 64.
TEST(ChordTypes, DegreeChords) {
    const struct {
        const char* name;
        StepList steps;
        std::vector<std::uint8_t> codes;
    } cases[] = {
        // (4,7,11) (3,7,10) (3,7,10) (4,7,11) (4,7,10) (3,7,10) (3,6,10)
        {"major", kMajor, {6, 19, 19, 6, 64, 19, 32}},
        // Degree 0 of the pentatonic: third 4, fifth 9, seventh 14.
        {"pentatonic", {2, 2, 3, 2, 3}, {1, 1, 1, 1, 1}},
        {"chromatic", StepList(12, 1), std::vector<std::uint8_t>(12, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DegreeChords(c.steps), c.codes) << c.name;
}

// DegreeChord reads the list as given and does not wrap. A pair of steps that is not complete
// counts for nothing: from index 3 the third is 1 + 2 = 3, and the single step left makes no
// fifth.
TEST(ChordTypes, ShortDoubledListLeavesIntervalsAtZero) {
    EXPECT_EQ(DegreeChord({1, 3, 3, 1, 1, 1}, 0), 99); // (4, 8, 10)
    EXPECT_EQ(DegreeChord({1, 3, 3, 1}, 0), 4);        // (4, 8, 0): no seventh
    EXPECT_EQ(DegreeChord({1, 3, 3, 1, 2, 2}, 3), 1);  // (3, 0, 0): the list ends
}

} // namespace
} // namespace orvanel
