/*
 * Checks that practice and listening settings survive being written to a library and read back,
 * and what happens to stored values that make no sense. Each test works on one new library from
 * start to end, and its steps build on each other: defaults first, then a full write, then single
 * config strings overwritten by hand. Reading is lenient and replaces a bad value by its default,
 * while writing practice settings refuses a rule that is out of bounds.
 */
#include "practice/PracticeSettings.h"

#include "practice/ListeningSettings.h"
#include "practice/PracticeError.h"
#include "store/LibraryStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

TEST(PracticeSettings, WrittenReadBackAndOutOfBoundsValuesGiveDefaults) {
    test::TempDir dir;
    TdmDB::CreateEmpty(TdmDB::PathIn(dir.Path()));
    TdmDB db(dir.Path());
    // Nothing has been written yet, so this gives the defaults that the bad values further down
    // are compared with.
    const PracticeSettings defaults = ReadPracticeSettings(db);
    EXPECT_FALSE(defaults.WeakestFirst);
    EXPECT_FALSE(defaults.LadderOn);
    EXPECT_EQ(defaults.Muted.Kind, MutedBarsKind::None);
    EXPECT_FALSE(defaults.LadderCleanOnly);
    EXPECT_EQ(defaults.Clean.MinRightPercent, 95);
    EXPECT_EQ(defaults.Clean.MaxMedianOffsetMs, 30);

    PracticeSettings s;
    s.WeakestFirst = true;
    s.LadderOn = true;
    s.Ladder = {70, 140, 7, 3};
    s.Muted = {MutedBarsKind::RandomShare, 8, 35, 0};
    s.LadderCleanOnly = true;
    // Both limits differ from the defaults of 95 and 30, so a value that was not stored would
    // show.
    s.Clean = {90, 40};
    WritePracticeSettings(db, s);
    const PracticeSettings r = ReadPracticeSettings(db);
    EXPECT_TRUE(r.WeakestFirst && r.LadderOn);
    EXPECT_EQ(r.Ladder.Start, 70);
    EXPECT_EQ(r.Ladder.Target, 140);
    EXPECT_EQ(r.Ladder.Step, 7);
    EXPECT_EQ(r.Ladder.ChorusesPerStep, 3);
    EXPECT_EQ(r.Muted.Kind, MutedBarsKind::RandomShare);
    EXPECT_EQ(r.Muted.Every, 8);
    EXPECT_EQ(r.Muted.SharePercent, 35);
    EXPECT_TRUE(r.LadderCleanOnly);
    EXPECT_EQ(r.Clean.MinRightPercent, 90);
    EXPECT_EQ(r.Clean.MaxMedianOffsetMs, 40);

    // Values a hand or an older program left: each falls back to its default alone.
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, const char*>>{{"KeyLadderStart", "10"},
                                                          {"KeyLadderTarget", "fast"},
                                                          {"KeyLadderStep", "0"},
                                                          {"KeyMutedBars", "7"},
                                                          {"KeyMutedEvery", "1"},
                                                          {"KeyWeakestFirst", "2"},
                                                          {"KeyCleanPercent", "0"},
                                                          {"KeyCleanMs", "5000"}})
        db.WriteConfigString(name, value);
    // A value may be a number outside its range, such as a start tempo of 10, or no number at all,
    // such as "fast"; both are treated alike.
    const PracticeSettings odd = ReadPracticeSettings(db);
    EXPECT_EQ(odd.Ladder.Start, defaults.Ladder.Start);
    EXPECT_EQ(odd.Ladder.Target, defaults.Ladder.Target);
    EXPECT_EQ(odd.Ladder.Step, defaults.Ladder.Step);
    // This setting was not overwritten, so it keeps the 3 written before although its neighbours
    // in the ladder fall back.
    EXPECT_EQ(odd.Ladder.ChorusesPerStep, 3);
    EXPECT_EQ(odd.Muted.Kind, MutedBarsKind::None);
    EXPECT_EQ(odd.Muted.Every, defaults.Muted.Every);
    EXPECT_FALSE(odd.WeakestFirst);
    EXPECT_EQ(odd.Clean.MinRightPercent, defaults.Clean.MinRightPercent);
    EXPECT_EQ(odd.Clean.MaxMedianOffsetMs, defaults.Clean.MaxMedianOffsetMs);

    // A rule out of bounds is refused whole.
    s.Ladder.Target = 600;
    // 600 lies above the highest tempo a ladder may have, 500.
    EXPECT_THROW(WritePracticeSettings(db, s), PracticeError);
    EXPECT_EQ(ReadPracticeSettings(db).Ladder.ChorusesPerStep, 3);
    // The text is still the one put in by hand: the refused write did not reach it, and the
    // readings in between replaced it in their result without repairing it in the library.
    EXPECT_EQ(db.ReadConfigString("KeyLadderTarget"), "fast");
}

} // namespace
} // namespace orvanel

namespace orvanel {
namespace {

// Off, MIDI, no input named and no take by default; what is written reads back, and an odd
// kind reads as MIDI.
TEST(ListeningSettings, WrittenAndReadBack) {
    test::TempDir dir;
    TdmDB::CreateEmpty(TdmDB::PathIn(dir.Path()));
    TdmDB db(dir.Path());
    const ListeningSettings d = ReadListeningSettings(db);
    EXPECT_FALSE(d.On);
    EXPECT_EQ(d.Kind, InputKind::Midi);
    EXPECT_TRUE(d.Input().empty());
    EXPECT_FALSE(d.RecordTake);

    // Both inputs are named, so the test can tell which one the kind selects.
    WriteListeningSettings(db, {true, InputKind::Sound, "Keys 1", "Mic 2", true});
    const ListeningSettings r = ReadListeningSettings(db);
    EXPECT_TRUE(r.On && r.RecordTake);
    EXPECT_EQ(r.Kind, InputKind::Sound);
    // Input gives the name that belongs to the current kind, here sound; the MIDI name is stored
    // beside it and not lost.
    EXPECT_EQ(r.Input(), "Mic 2");
    EXPECT_EQ(r.MidiInput, "Keys 1");

    // The kind stored before this was sound, so MIDI here is the default and not the last good
    // value.
    db.WriteConfigString("ListenKind", "9");
    EXPECT_EQ(ReadListeningSettings(db).Kind, InputKind::Midi);
}

} // namespace
} // namespace orvanel
