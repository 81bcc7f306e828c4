/*
 * Checks the order in which TSchema walks through a list of scale pitches. A walk repeats a figure
 * from successive starting entries, first in one direction and then in the other, and turns where
 * the next figure would leave the list. Most cases are built from C major over one octave, so the
 * expected pitches can be followed by hand. The other tests cover the closing tonic, the limit on
 * the number of notes and an empty list.
 */
#include "generator/Schema.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

const StepList kMajor = {2, 2, 1, 2, 2, 2, 1};

std::vector<int> Pitches(const NoteList& notes) {
    std::vector<int> out;
    for (const ScaleNote& n : notes)
        out.push_back(n.Pitch);
    return out;
}

// Figures and steps count entries of the pitch list, not semitones. Each distance in a figure
// starts from the note before it, while the step moves the start of the whole figure.
struct WalkCase {
    const char* name;
    std::vector<int> up, down;
    int stepUp, stepDown;
    bool upFirst;
    int tonic, min, max;
    std::vector<int> expected;
};

// In the case "+3 -1 up" the figure on 60 goes three entries up to 65 and one back to 64. The
// start then moves two entries to 64, giving 64, 69, 67. From 67 the +3 would pass the end
// although the -1 falls back, so the walk turns at 69 and descends.
TEST(SchemaWalk, Cases) {
    const WalkCase cases[] = {
        {"plain, up first",
         {},
         {},
         1,
         1,
         true,
         0,
         60,
         72,
         {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 60}},
        {"plain, down first",
         {},
         {},
         1,
         1,
         false,
         0,
         60,
         72,
         {72, 71, 69, 67, 65, 64, 62, 60, 62, 64, 65, 67, 69, 71, 72}},
        {"thirds, up first", {2}, {-2}, 1, 1, true, 0, 60, 72, {60, 64, 62, 65, 64, 67, 65, 69,
                                                                67, 71, 69, 72, 71, 67, 69, 65,
                                                                67, 64, 65, 62, 64, 60}},
        {"thirds, down first", {2}, {-2}, 1, 1, false, 0, 60, 72, {72, 69, 71, 67, 69, 65, 67, 64,
                                                                   65, 62, 64, 60, 62, 65, 64, 67,
                                                                   65, 69, 67, 71, 69, 72}},
        // One attempt each way, then the turns.
        {"steps 0", {1}, {-1}, 0, 0, true, 0, 60, 72, {60, 62, 72, 71, 60}},
        {"figure wider than the range, up", {9}, {-9}, 1, 1, true, 0, 60, 72, {}},
        {"figure wider than the range, down", {9}, {-9}, 1, 1, false, 0, 60, 72, {}},
        {"single tonic entry, up", {}, {}, 1, 1, true, 0, 60, 60, {60}},
        {"single tonic entry, down", {}, {}, 1, 1, false, 0, 60, 60, {60}},
        {"single non-tonic entry, up", {}, {}, 1, 1, true, 0, 62, 62, {62, 62}},
        {"single non-tonic entry, down", {}, {}, 1, 1, false, 0, 62, 62, {62}},
        // No tonic in 62..65: start on the last entry, close on its pitch.
        {"range without tonic, up", {}, {}, 1, 1, true, 0, 62, 65, {65, 64, 62, 64, 65, 65}},
        {"large steps, down first", {}, {}, 3, 3, false, 0, 60, 72, {72, 67, 62, 60, 65, 71}},
        // An upward figure that falls back: every position must fit, not only the last.
        {"+3 -1 up",
         {3, -1},
         {},
         2,
         1,
         true,
         0,
         60,
         69,
         {60, 65, 64, 64, 69, 67, 69, 67, 65, 64, 62, 60}},
        // D major in 60..66 holds 61 below the first tonic 62: the descent stops above it.
        {"starts on the first tonic", {}, {}, 1, 1, true, 2, 60, 66, {62, 64, 66, 64, 62}},
        {"descent below the first tonic climbs back",
         {},
         {},
         1,
         1,
         true,
         0,
         55,
         67,
         {60, 62, 64, 65, 67, 65, 64, 62, 60, 59, 57, 55, 57, 59, 60}},
    };
    for (const WalkCase& c : cases) {
        TSchema s;
        s.UpFigure = c.up;
        s.DownFigure = c.down;
        // The schema holds its steps as bytes, so the table's values must stay within 0 to 255.
        s.StepUp = static_cast<std::uint8_t>(c.stepUp);
        s.StepDown = static_cast<std::uint8_t>(c.stepDown);
        s.UpFirst = c.upFirst;
        NoteList walk;
        // The range goes to both calls: the first uses it to pick the pitches, and the walk
        // receives it again beside the finished list.
        s.Walk(BuildScalePitches(kMajor, c.tonic, c.min, c.max), walk, c.min, c.max);
        EXPECT_EQ(Pitches(walk), c.expected) << c.name;
        // A walk is pitches only; rests come in later, when a pattern is applied.
        for (const ScaleNote& n : walk)
            EXPECT_FALSE(n.IsRest);
    }
}

TEST(SchemaWalk, ClosingNoteIsATonic) {
    TSchema s;
    NoteList walk;
    s.Walk(BuildScalePitches(kMajor, 0, 62, 65), walk, 62, 65);
    // The check has to stop the test here, because back() on an empty list is undefined.
    ASSERT_FALSE(walk.empty());
    EXPECT_EQ(walk.back().Degree, 0); // 65 is degree 3 in the list, the closing copy is 0
}

// The plain walk of C major over 60..72 has 15 notes; over 62..65 up first it has 6, the last
// a closing tonic that the limit counts too.
TEST(SchemaWalk, StopsBeforePassingTheNoteLimit) {
    const struct {
        const char* name;
        bool upFirst;
        int min, max;
        std::size_t limit;
        bool complete;
    } cases[] = {
        {"exactly the limit", true, 60, 72, 15, true},
        {"one over the limit", true, 60, 72, 14, false},
        {"down first, one over", false, 60, 72, 14, false},
        {"no room at all", true, 60, 72, 0, false},
        {"closing tonic within the limit", true, 62, 65, 6, true},
        {"closing tonic over the limit", true, 62, 65, 5, false},
    };
    for (const auto& c : cases) {
        TSchema s;
        s.StepUp = s.StepDown = 1;
        s.UpFirst = c.upFirst;
        NoteList walk;
        // The result tells whether the walk was finished. The limit is inclusive: 15 notes fit
        // into 15, and with 14 the walk reports false.
        EXPECT_EQ(s.Walk(BuildScalePitches(kMajor, 0, c.min, c.max), walk, c.min, c.max, c.limit),
                  c.complete)
            << c.name;
        // This also holds for a walk that was broken off, so the limit bounds the memory used and
        // not just the result.
        EXPECT_LE(walk.size(), c.limit) << c.name;
    }
}

// With no pitches there is no first entry to start on, and not even a closing tonic may be added.
TEST(SchemaWalk, EmptyPitchList) {
    TSchema s;
    NoteList walk;
    s.Walk({}, walk, 60, 72);
    EXPECT_TRUE(walk.empty());
}

} // namespace
} // namespace orvanel
