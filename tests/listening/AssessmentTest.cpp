// Verdicts on takes made from the exercise's own notes with known mistakes put in.

#include "listening/Assessment.h"

#include "listening/KeyFigures.h"
#include "listening/LiveFollower.h"
#include "listening/TakeAlignment.h"
#include "listening/TakeFixtures.h"

#include <gtest/gtest.h>

namespace orvanel::test {
namespace {

// Each case's mistakes both build the take and, through VerdictsPut and ExtrasPut, give the answer
// expected of it, so a new case needs no verdicts written out. The whole-take test and the live
// one both run this table.
struct SlipCase {
    const char* Name;
    std::vector<Slip> Put;
};

// A negative note number counts from the end, so -1 is the last note. Offsets are in ms, negative
// for early. The cases hold the on-time limit between 45 and 60 ms: 45 must still be right, 60
// must be late.
const std::vector<SlipCase> kSlips = {
    {"clean", {}},
    {"wrong pitches", {{3, Put::Wrong, 1}, {10, Put::Wrong, -2}}},
    {"octaves", {{5, Put::Octave, 12}, {6, Put::Octave, -12}}},
    {"missing, the first and two in a row",
     {{0, Put::Missing}, {7, Put::Missing}, {8, Put::Missing}}},
    {"extra notes", {{4, Put::Extra, 90}, {12, Put::Extra, 140}}},
    {"small offsets are on time",
     {{2, Put::Offset, 20}, {3, Put::Offset, -20}, {9, Put::Offset, 45}}},
    {"late and early",
     {{2, Put::Offset, 60}, {5, Put::Offset, -80}, {9, Put::Offset, 150}, {13, Put::Offset, -150}}},
    {"100 ms off is late or early", {{4, Put::Offset, 100}, {11, Put::Offset, -100}}},
    {"a miss before an early note",
     {{1, Put::Missing},
      {2, Put::Offset, -100},
      {4, Put::Wrong, 1},
      {6, Put::Extra, 100},
      {8, Put::Offset, 100}}},
    {"the last note", {{-1, Put::Wrong, 2}}},
};

TEST(Assessment, GivesExactlyTheVerdictsPutInAtEveryTempo) {
    for (int tempo : {60, 90, 160})
        for (const SlipCase& c : kSlips) {
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(tempo));
            const ExpectedPlay play(ScalePerformance({0, 7}, {}, tempo));
            const Assessment a = Assess(play, MakeTake(play, c.Put));
            EXPECT_EQ(VerdictsOf(a), VerdictsPut(play, c.Put));
            // Extras answer to no expected note, so they have no place in the list of verdicts and
            // are checked by number alone.
            EXPECT_EQ(static_cast<int>(a.Extras.size()), ExtrasPut(c.Put));
        }
}

TEST(Assessment, ReportsWhatWasHeardAndHowFarOff) {
    const ExpectedPlay play(ScalePerformance({0}));
    const Assessment a = Assess(play, MakeTake(play, {{3, Put::Wrong, 1}, {5, Put::Offset, -120}}));
    EXPECT_EQ(a.Notes[3].HeardPitch, play.Notes()[3].Pitch + 1);
    // The sign is kept: a note played 120 ms before its time reports -120.
    EXPECT_NEAR(a.Notes[5].OffsetMs, -120, 0.01);
    EXPECT_EQ(a.Notes[7].HeardPitch, play.Notes()[7].Pitch);
}

TEST(Assessment, NothingHeardMissesEverythingAndNoiseAloneIsExtra) {
    const ExpectedPlay play(ScalePerformance({0}));
    const Assessment silent = Assess(play, {});
    // An empty take still gives one verdict for each expected note, so the list keeps its length
    // and can be indexed by note.
    EXPECT_EQ(VerdictsOf(silent), std::vector<Verdict>(play.Notes().size(), Verdict::Missed));
    // Two notes at 0.1 s and 0.3 s must both come back as extras instead of being matched to the
    // nearest expected note.
    const Assessment before = Assess(play, {{0.1, 60, 80}, {0.3, 61, 80}});
    EXPECT_EQ(before.Extras.size(), 2U);
}

TEST(Assessment, HeardPitchesWithinHalfASemitoneAreTheNote) {
    // Off is in semitones from pitch 62, and the timing passed is 0, so pitch alone decides. The
    // same half semitone holds around octaves: 11.8 is 0.2 from 12 and counts as an octave, while
    // 13 is a whole semitone from it and is wrong.
    const struct {
        double Off;
        Verdict Kind;
    } cases[] = {{0.2, Verdict::Right}, {-0.45, Verdict::Right}, {0.6, Verdict::Wrong},
                 {-1, Verdict::Wrong},  {11.8, Verdict::Octave}, {-24, Verdict::Octave},
                 {13, Verdict::Wrong}};
    for (const auto& c : cases)
        EXPECT_EQ(JudgeNote(62, 62 + c.Off, 0), c.Kind) << c.Off;
}

TEST(Assessment, TransposingInstrumentsAreJudgedAtConcertPitch) {
    // A B-flat instrument reading C sounds B-flat: the notes heard are the concert ones.
    const ExpectedPlay play(ScalePerformance({0}, {}, 90, 1, 10));
    // Pitch modulo 12 counts semitones up from C, which makes 10 B-flat.
    EXPECT_EQ(play.Notes().front().Pitch % 12, 10);
    const auto all = [&](Verdict v) { return std::vector<Verdict>(play.Notes().size(), v); };
    EXPECT_EQ(VerdictsOf(Assess(play, MakeTake(play, {}))), all(Verdict::Right));
    // Played as written (a tone above), every note is wrong.
    EXPECT_EQ(VerdictsOf(Assess(play, MakeTake(play, {}, 0, 2))), all(Verdict::Wrong));
    // A take 0.2 of a semitone sharp throughout stays within the half semitone allowed.
    EXPECT_EQ(VerdictsOf(Assess(play, MakeTake(play, {}, 0, 0.2))), all(Verdict::Right));
}

TEST(Assessment, DriftAtTheEndOfMutedBars) {
    // Bars 3 and 4 of the performance (the count-in is bar 0) are muted; the player drifts
    // late while alone, 12 ms more every note, and is back on the beat with the metronome.
    PerformanceOptions o;
    o.MutedMetronomeBars = {3, 4};
    const ExpectedPlay play(ScalePerformance({0, 5}, o));
    // The loop below reads Muted()[0], so the test has to stop here if there is no stretch.
    ASSERT_EQ(play.Muted().size(), 1U);
    std::vector<Slip> drift;
    std::vector<double> lastBar;
    int step = 0;
    for (std::size_t i = 0; i < play.Notes().size(); ++i) {
        const long tick = play.Notes()[i].Tick;
        // The stretch is half open: a note exactly on EndTick is already outside it and gets no
        // drift.
        if (tick < play.Muted()[0].FirstTick || tick >= play.Muted()[0].EndTick)
            continue;
        // Only notes inside the stretch raise step, so the first is 12 ms late, the second 24, the
        // third 36.
        const double ms = 12.0 * ++step;
        drift.push_back({static_cast<int>(i), Put::Offset, ms});
        // Every muted note drifts, but only those from DriftFrom on count towards the figure, so
        // the smaller offsets before it must not pull the median down.
        if (tick >= play.Muted()[0].DriftFrom)
            lastBar.push_back(ms);
    }
    const Assessment a = Assess(play, MakeTake(play, drift));
    EXPECT_EQ(VerdictsOf(a), VerdictsPut(play, drift));
    const auto drifts = MutedDrifts(play, a);
    // An empty optional must not be dereferenced, so this stops the test before the next line
    // does.
    ASSERT_TRUE(drifts[0].has_value());
    EXPECT_NEAR(*drifts[0], Median(lastBar), 0.01);
    // The stretch ends in the second key: its figures hold the drift, the first key's none.
    ASSERT_EQ(play.PassageAt(play.Muted()[0].DriftFrom), 1);
    const auto keys = FiguresPerKey(play, a);
    EXPECT_FALSE(keys[0].DriftMs.has_value());
    ASSERT_TRUE(keys[1].DriftMs.has_value());
    EXPECT_NEAR(*keys[1].DriftMs, Median(lastBar), 0.01);
}

TEST(Assessment, NoMutedStretchesWithoutAMetronomeOrWithNothingToHear) {
    PerformanceOptions none;
    none.Metronome = false;
    EXPECT_TRUE(ExpectedPlay(ScalePerformance({0}, none)).Muted().empty());
    PerformanceOptions o;
    o.MutedMetronomeBars = {2};
    const ExpectedPlay play(ScalePerformance({0}, o));
    ASSERT_EQ(play.Muted().size(), 1U);
    // The stretch exists, but no note in it was heard, so there is no offset to take a median of:
    // the result is no value, not a drift of 0.
    EXPECT_FALSE(MutedDrifts(play, Assess(play, {}))[0].has_value());
}

TEST(Assessment, FiguresOfEachKeyAndChorus) {
    PerformanceOptions o;
    o.ChorusTempos = {80, 100};
    const ExpectedPlay play(ScalePerformance({0, 7}, o, 80, 2));
    // Mistakes in the second key of the first chorus only: two wrong, one extra, and its
    // notes 30 ms late from the first mistake on.
    int first = 0;
    // Finds the first note of the second passage, counted from 0. The loop has no bound of its own
    // and relies on the performance having two keys.
    while (play.Notes()[first].Passage != 1)
        ++first;
    std::vector<Slip> put = {
        {first, Put::Wrong, 1}, {first + 2, Put::Wrong, -1}, {first + 4, Put::Extra, 100}};
    const std::vector<KeyFigures> keys = FiguresPerKey(play, Assess(play, MakeTake(play, put)));
    const struct {
        const char* Key;
        int Chorus, Tempo, Wrong, Extras;
    } expected[] = {
        {"C", 1, 80, 0, 0}, {"G", 1, 80, 2, 1}, {"C", 2, 100, 0, 0}, {"G", 2, 100, 0, 0}};
    ASSERT_EQ(keys.size(), std::size(expected));
    for (std::size_t k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(keys[k].Key, expected[k].Key);
        EXPECT_EQ(keys[k].Chorus, expected[k].Chorus);
        EXPECT_EQ(keys[k].Tempo, expected[k].Tempo);
        // Extras are not among Notes, so G in the first chorus gives 2 here and its extra is
        // counted separately below.
        EXPECT_EQ(keys[k].Notes - keys[k].Right, expected[k].Wrong);
        EXPECT_EQ(keys[k].Extras, expected[k].Extras);
        EXPECT_NEAR(keys[k].MedianOffsetMs, 0, 0.01);
    }
}

TEST(Assessment, MedianOffsetAndSpreadOfAKeyPlayedLate) {
    const ExpectedPlay play(ScalePerformance({0}));
    std::vector<Slip> late;
    // Offsets alternate between 20 and 40 ms, both on time. The median may fall on either value or
    // between them, hence the wide bounds, while every offset lies 10 ms from the midpoint of 30,
    // which is the spread expected.
    for (int i = 0; i < static_cast<int>(play.Notes().size()); ++i)
        late.push_back({i, Put::Offset, i % 2 ? 40.0 : 20.0});
    const KeyFigures k = FiguresPerKey(play, Assess(play, MakeTake(play, late)))[0];
    EXPECT_EQ(k.Right, k.Notes);
    EXPECT_GT(k.MedianOffsetMs, 19.9);
    EXPECT_LT(k.MedianOffsetMs, 40.1);
    EXPECT_NEAR(k.TimingSpreadMs, 10, 0.5);
}

TEST(TakeAlignment, FindsWhereATakeStartsDespiteMistakes) {
    const ExpectedPlay play(ScalePerformance({0, 7}, {}, 120));
    const std::vector<Slip> put = {
        {0, Put::Missing}, {2, Put::Wrong, 1}, {5, Put::Extra, 80}, {9, Put::Offset, 70}};
    // The take's clock may start level with the performance's, after it or before it. The missing
    // first note means the start can't simply be read from the first note heard.
    for (double start : {0.0, 2.37, -1.2, 6.5}) {
        SCOPED_TRACE(start);
        const std::vector<HeardNote> take = MakeTake(play, put, start);
        const double found = FindTakeOffset(play, take);
        EXPECT_NEAR(found, start, 0.001);
        // The offset found is handed to Assess, so the verdicts also show that it is accurate
        // enough to judge timing by.
        EXPECT_EQ(VerdictsOf(Assess(play, take, found)), VerdictsPut(play, put));
    }
}

TEST(TakeAlignment, NothingToMatchLeavesTheClockAsItIs) {
    const ExpectedPlay play(ScalePerformance({0}));
    EXPECT_EQ(FindTakeOffset(play, {}), 0);
    EXPECT_EQ(FindTakeOffset(play, {{1.0, 30, 80}, {1.5, 31, 80}}), 0);
}

} // namespace
} // namespace orvanel::test

namespace orvanel::test {
namespace {

// The live view's verdicts, each decided when its note is heard or its window has passed.
std::vector<Verdict> FollowLive(const ExpectedPlay& play, const std::vector<HeardNote>& take,
                                int* extras) {
    LiveFollower live(play);
    // Extras are counted apart, so Extra serves here as a mark for "not decided yet": a note the
    // follower never settles keeps it and shows up in the comparison.
    std::vector<Verdict> v(play.Notes().size(), Verdict::Extra);
    // A negative Note belongs to no expected note and is counted as an extra. A later verdict on
    // the same note replaces the earlier one.
    auto note = [&](const std::vector<NoteVerdict>& decided) {
        for (const NoteVerdict& d : decided)
            if (d.Note >= 0)
                v[d.Note] = d.Kind;
            else
                ++*extras;
    };
    for (const HeardNote& h : take) {
        // Time moves on before the note is heard, so windows that have passed by then are settled
        // first.
        note(live.Advance(h.Time));
        note(live.Hear(h));
    }
    // No more notes come to move the time on, so a last step to 1 s past the final note settles
    // those still open.
    note(live.Advance(play.Notes().back().Time + 1));
    return v;
}

TEST(LiveFollower, GivesTheVerdictsPutInAsTheNotesCome) {
    for (int tempo : {60, 90, 160})
        for (const SlipCase& c : kSlips) {
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(tempo));
            const ExpectedPlay play(ScalePerformance({0, 7}, {}, tempo));
            // FollowLive only adds to this count, so it starts from 0 for each case and is read
            // after the call.
            int extras = 0;
            EXPECT_EQ(FollowLive(play, MakeTake(play, c.Put), &extras), VerdictsPut(play, c.Put));
            EXPECT_EQ(extras, ExtrasPut(c.Put));
        }
}

// A note whose attack was first heard an octave low (or a twelfth high), then heard better: its
// verdict is given again from the better hearing, and nothing is counted extra.
TEST(LiveFollower, ANoteHeardAgainBetterIsJudgedAgainWithoutAnExtra) {
    const ExpectedPlay play(ScalePerformance({0}, {}, 100));
    for (double first : {-12.0, 19.0})
        for (double better : {0.0, 2.0}) {
            SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(better));
            std::vector<HeardNote> take = MakeTake(play, {});
            // Copied before the first hearing is altered, so the better pitch is measured from the
            // true note and not from the octave low.
            HeardNote again = take[4];
            take[4].Pitch += first;
            again.Pitch += better;
            again.Revises = true;
            // The second hearing follows directly and has the same time as the first, since only
            // its pitch and Revises differ.
            take.insert(take.begin() + 5, again);
            int extras = 0;
            std::vector<Verdict> put(play.Notes().size(), Verdict::Right);
            // A better hearing 2 semitones off must end as wrong, which shows that the new pitch
            // is judged and not simply accepted as right.
            put[4] = better == 0 ? Verdict::Right : Verdict::Wrong;
            EXPECT_EQ(FollowLive(play, take, &extras), put);
            EXPECT_EQ(extras, 0);
        }
}

} // namespace
} // namespace orvanel::test
