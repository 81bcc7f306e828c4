// The assessed take as a table and as JSON.

#include "listening/TakeReport.h"

#include "listening/TakeFixtures.h"

#include <gtest/gtest.h>

namespace orvanel::test {
namespace {

// Fractions go to the nearest semitone: 61.4 is named as 61 and 71.5 as 72. The fifths choose the
// spelling, so 61 is Db with 0 and C# with 4. Pitch -1 checks that octaves round down below zero:
// it is B-2, one under C-1.
TEST(TakeReport, NamesNotesAtConcertPitch) {
    const struct {
        double Pitch;
        int Fifths;
        const char* Name;
    } cases[] = {{60, 0, "C4"},   {70, 0, "Bb4"},  {58, 0, "Bb3"}, {61.4, 0, "Db4"},
                 {59.6, 0, "C4"}, {0, 0, "C-1"},   {127, 0, "G9"}, {71.5, 0, "C5"},
                 {66, 1, "F#4"},  {61, 4, "C#4"},  {70, 2, "A#4"}, {66, -5, "Gb4"},
                 {63, -1, "Eb4"}, {64.6, 1, "F4"}, {-1, 1, "B-2"}};
    for (const auto& c : cases)
        EXPECT_EQ(NoteName(c.Pitch, c.Fifths), c.Name) << c.Pitch << " " << c.Fifths;
}

// A part in G is written with F#, one in Db with Gb: its mistakes are named the same way.
TEST(TakeReport, NamesMistakesAsTheKeyWritesThem) {
    const ExpectedPlay play(ScalePerformance({7, 1}));
    ASSERT_EQ(play.Passages().size(), 2u);
    EXPECT_EQ(play.Passages()[0].Fifths, 1);
    EXPECT_EQ(play.Passages()[1].Fifths, -5);
    // The first F#/Gb (pitch class 6) of each key missed.
    std::vector<Slip> missed;
    // The passages are searched in order and each stops at its first hit, so the G slip comes
    // before the Db one; the indices into Mistakes below rely on that.
    for (int passage = 0; passage < 2; ++passage)
        for (int n = 0; n < static_cast<int>(play.Notes().size()); ++n)
            if (play.Notes()[n].Passage == passage && play.Notes()[n].Pitch % 12 == 6) {
                missed.push_back({n, Put::Missing});
                break;
            }
    ASSERT_EQ(missed.size(), 2u);
    const TakeReport r = ReportTake(play, Assess(play, MakeTake(play, missed)));
    ASSERT_EQ(r.Mistakes.size(), 2u);
    // Compares the letter and sign and leaves the octave out.
    EXPECT_EQ(r.Mistakes[0].Expected.substr(0, 2), "F#");
    EXPECT_EQ(r.Mistakes[1].Expected.substr(0, 2), "Gb");
}

TEST(TakeReport, JsonHoldsEachKeyAndEachMistake) {
    PerformanceOptions o;
    o.MutedMetronomeBars = {2};
    const ExpectedPlay play(ScalePerformance({0}, o, 120));
    // Notes 1 (bar 1, beat 1.5) wrong, 2 missed, 4 late by 80 ms, an extra after 6.
    const std::vector<Slip> put = {
        {1, Put::Wrong, 1}, {2, Put::Missing}, {4, Put::Offset, 80}, {6, Put::Extra, 125}};
    // At tempo 120 a beat is 500 ms. Note 6, counted from 0, is B4 on beat 4, so the extra 125 ms
    // later lands on beat 4.25, and 5 semitones up make it E5. The late G4 is still reported at
    // its expected beat 3.00, with the 80 ms in its offset.
    const std::string json = TakeReportJson(ReportTake(play, Assess(play, MakeTake(play, put))));
    const std::string expected[] = {
        R"({"keys":[{"key":"C","chorus":1,"tempo":120,"notes":)",
        R"({"key":"C","chorus":1,"bar":1,"beat":1.50,"expected":"D4","heard":"Eb4",)"
        R"("verdict":"wrong","offset_ms":0.0})",
        R"({"key":"C","chorus":1,"bar":1,"beat":2.00,"expected":"E4","heard":null,)"
        R"("verdict":"missed","offset_ms":null})",
        R"({"key":"C","chorus":1,"bar":1,"beat":3.00,"expected":"G4","heard":"G4",)"
        R"("verdict":"late","offset_ms":80.0})",
        R"({"key":"C","chorus":1,"bar":1,"beat":4.25,"expected":null,"heard":"E5",)"
        R"("verdict":"extra","offset_ms":null})",
        R"("drift_ms":0.0})",
    };
    // Looks for fragments, so other fields can be added between them without breaking the test,
    // and their order isn't checked.
    for (const std::string& part : expected)
        EXPECT_NE(json.find(part), std::string::npos) << part << "\nin " << json;
}

// With no slips the take is exact, so the text must state both the full score and the absence of
// mistakes.
TEST(TakeReport, TableSaysWhenThereIsNoMistake) {
    const ExpectedPlay play(ScalePerformance({0}));
    const std::string text = TakeReportText(ReportTake(play, Assess(play, MakeTake(play, {}))));
    EXPECT_NE(text.find("100%"), std::string::npos) << text;
    EXPECT_NE(text.find("no mistakes"), std::string::npos) << text;
}

} // namespace
} // namespace orvanel::test
