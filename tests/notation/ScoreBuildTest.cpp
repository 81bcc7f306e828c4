#include "notation/ScoreBuild.h"

#include "support/SongFixtures.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

using namespace test;

const StepList kHarmonicMinor = {2, 1, 2, 2, 1, 3, 1};

// A note as text: written name and octave, "!" when an accidental is shown, the value
// (w h q e s t, dots, /3 /6 /12 in tuplets), ' staccato, ~ tied on, ( and ) slurs, [ and ]
// tuplet brackets. "R" is a whole-bar rest, "r" a rest.
std::string NoteText(const ScoreNote& n) {
    if (n.WholeBarRest)
        return "R";
    std::string s = n.IsRest ? "r"
                             : NoteNameText(n.Written.Name) + std::to_string(n.Written.Octave) +
                                   (n.Accidental ? "!" : "");
    s += std::string(":") + "whqest"[static_cast<int>(n.Type)] + std::string(n.Dots, '.');
    if (n.Time.Actual > 1)
        s += "/" + std::to_string(n.Time.Actual);
    if (n.Staccato)
        s += "'";
    if (n.TieStart)
        s += "~";
    if (n.SlurStop)
        s += ")";
    if (n.SlurStart)
        s += "(";
    if (n.Bracket == TupletMark::Start)
        s = "[" + s;
    if (n.Bracket == TupletMark::Stop)
        s += "]";
    return s;
}

std::vector<std::string> Bars(const Score& score) {
    std::vector<std::string> bars;
    for (const ScoreBar& b : score.Bars) {
        std::string text;
        for (const ScoreNote& n : b.Notes)
            text += (text.empty() ? "" : " ") + NoteText(n);
        bars.push_back(text);
    }
    return bars;
}

Score ScoreOf(const SongInputs& in, const GenerationParams& p) {
    return BuildScore(in, p, BuildSong(in, p), "Exercise", "Part");
}

// Every bar adds up to the metre, whatever was split, tied or grouped.
void ExpectFullBars(const Score& s) {
    for (std::size_t b = 0; b < s.Bars.size(); ++b) {
        int ticks = 0;
        for (const ScoreNote& n : s.Bars[b].Notes)
            ticks += n.Ticks;
        EXPECT_EQ(ticks, s.BeatsPerBar * 120) << "bar " << b + 1;
    }
}

TEST(ScoreBuild, NoteValuesTiesAndTuplets) {
    const struct {
        const char* name;
        int beats;
        std::vector<std::uint8_t> pattern;
        int max;
        std::vector<std::string> bars;
    } cases[] = {
        {"dotted halves tied over the bar lines", 4, {kDottedHalf}, 64,
         {"C4:h. D4:q~", "D4:h E4:h~", "E4:q D4:h.", "C4:h. r:q"}},
        {"whole notes in 3/4", 3, {kWhole}, 64,
         {"C4:h.~", "C4:q D4:h~", "D4:h E4:q~", "E4:h.", "D4:h.~", "D4:q C4:h~", "C4:h r:q"}},
        {"triplets off the beat, a quarter tied across beats in 3/4", 3,
         {kQuarter, kTriplet, kTriplet}, 64,
         {"C4:q [D4:e/3 E4:e/3 D4:e/3~] [D4:q/3 C4:e/3]"}},
        {"the same in 4/4, the filler a rest", 4, {kQuarter, kTriplet, kTriplet}, 64,
         {"C4:q [D4:e/3 E4:e/3 D4:e/3~] [D4:q/3 C4:e/3] r:q"}},
        {"triplets over two bars of 3/4", 3, {kTriplet}, 72,
         {"[C4:e/3 D4:e/3 E4:e/3] [F4:e/3 G4:e/3 A4:e/3] [B4:e/3 C5:e/3 B4:e/3]",
          "[A4:e/3 G4:e/3 F4:e/3] [E4:e/3 D4:e/3 C4:e/3] r:q"}},
        {"rests begin where the beats fall", 4, {kQuarter, kQuarterRest}, 64,
         {"C4:q r:q D4:q r:q", "E4:q r:q D4:q r:q", "C4:q r:q r:h"}},
        {"staccato", 4, {kStaccatoQuarter}, 64, {"C4:q' D4:q' E4:q' D4:q'", "C4:q' r:q r:h"}},
        {"slurs over each run and the note after it", 4,
         {kSlurQuarter, kSlurQuarter, kQuarter}, 64,
         {"C4:q( D4:q E4:q) D4:q(", "C4:q) r:q r:h"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Score s = ScoreOf(Inputs(kMajorSteps, c.pattern, 60, c.max), Params({0}, c.beats));
        EXPECT_EQ(Bars(s), c.bars);
        ExpectFullBars(s);
    }
}

TEST(ScoreBuild, AccidentalsWhereTheSignatureDoesNotGiveTheNote) {
    const struct {
        int max;
        std::vector<std::string> bars;
    } cases[] = {
        {72,
         {"C4:e D4:e Eb4!:e F4:e G4:e Ab4!:e B4:e C5:e",
          "B4:e Ab4!:e G4:e F4:e Eb4!:e D4:e C4:e r:e"}},
        // Once shown, a sign holds to the end of the bar.
        {67, {"C4:e D4:e Eb4!:e F4:e G4:e F4:e Eb4:e D4:e", "C4:e r:e r:q r:h"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bars(ScoreOf(Inputs(kHarmonicMinor, {kEighth}, 60, c.max), Params({0}))), c.bars);
    // In a major key the signature gives every note.
    for (const std::string& bar : Bars(ScoreOf(Inputs(kMajorSteps, {kEighth}, 60, 84), Params({6}))))
        EXPECT_EQ(bar.find('!'), std::string::npos) << bar;
}

TEST(ScoreBuild, SilentBarsAndKeysOfACircle) {
    GenerationParams p = Params({0, 7, 6});
    p.SilenceBars = 2;
    const Score s = ScoreOf(Inputs(kMajorSteps, {kQuarter, kQuarterRest}, 60, 64), p);
    ASSERT_EQ(s.Bars.size(), 3u + 2 + 3 + 2 + 2);
    const std::vector<std::string> bars = Bars(s);
    const struct {
        int bar;
        const char* rehearsal;
        std::optional<int> fifths;
    } keys[] = {{0, "C", 0}, {5, "G", 1}, {10, "G\xE2\x99\xAD", -6}};
    for (const auto& k : keys) {
        EXPECT_EQ(s.Bars[k.bar].Rehearsal, k.rehearsal);
        EXPECT_EQ(s.Bars[k.bar].KeyFifths, k.fifths);
    }
    for (int silent : {3, 4, 8, 9})
        EXPECT_EQ(bars[silent], "R");
    // G major in this range has no G: the walk starts and ends on its top note.
    EXPECT_EQ(bars[5], "E4:q r:q D4:q r:q");
    EXPECT_EQ(bars[7], "E4:q r:q E4:q r:q");
    EXPECT_EQ(bars[10], "Eb4:q r:q Db4:q r:q"); // the flats stay in the signature
    EXPECT_FALSE(s.Bars[1].KeyFifths);
    ExpectFullBars(s);
}

// G major for every instrument: the player reads G major and its tonic chord; the notes sound
// lower by the instrument's interval.
TEST(ScoreBuild, TransposingInstruments) {
    const struct {
        const char* name;
        int tone;
        const char* first;
        int offset;
        ClefKind clef;
    } cases[] = {
        {"C", 0, "G4", 0, ClefKind::Treble},
        {"B-flat", 10, "G4", 2, ClefKind::Treble},
        {"E-flat", 3, "G5", 9, ClefKind::Treble},
        {"F", 5, "G4", 7, ClefKind::Treble},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GenerationParams p = Params({7});
        const SongInputs in = Inputs(kMajorSteps, {kQuarter}, 60, 72, c.tone);
        const BuiltSong song = BuildSong(in, p);
        const Score s = BuildScore(in, p, song, "Exercise", "Part");
        EXPECT_EQ(s.Part.Offset, c.offset);
        EXPECT_EQ(s.Part.Clef, c.clef);
        EXPECT_EQ(s.Bars[0].KeyFifths, 1);
        EXPECT_EQ(s.Bars[0].Rehearsal, "G");
        const ScoreNote& first = s.Bars[0].Notes[0];
        EXPECT_EQ(NoteNameText(first.Written.Name) + std::to_string(first.Written.Octave),
                  c.first);
        EXPECT_EQ(first.WrittenMidi, song.Events[0].Data1 + c.offset);
        ASSERT_EQ(s.Bars[0].Chords.size(), 1u);
        const ScoreChord& chord = s.Bars[0].Chords[0];
        EXPECT_EQ(NoteNameText(chord.Root) + std::string(chord.Shape.Suffix), "Gmaj7");
        for (const std::string& bar : Bars(s))
            EXPECT_EQ(bar.find('!'), std::string::npos) << bar;
    }
}

TEST(ScoreBuild, ChordSymbolPerChordSlot) {
    const struct {
        int beats;
        bool perBar;
        std::vector<std::string> chords; // per bar, "" for none
    } cases[] = {
        {4, true, {"Cmaj7", "G7", "Bm7b5", "Em7"}},
        {3, true, {"Cmaj7", "Fmaj7", "Bm7b5", "Am7", "Em7"}},
        {3, false, {"Cmaj7", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        GenerationParams p = Params({0}, c.beats);
        p.ChordPerBar = c.perBar;
        const Score s = ScoreOf(Inputs(kMajorSteps, {kQuarter}, 60, 72), p);
        std::vector<std::string> chords;
        for (const ScoreBar& b : s.Bars) {
            std::string text;
            for (const ScoreChord& ch : b.Chords) {
                text += NoteNameText(ch.Root) + std::string(ch.Shape.Suffix);
                EXPECT_EQ(ch.Offset, 0);
            }
            chords.push_back(text);
        }
        EXPECT_EQ(chords, c.chords) << c.beats;
    }
}

} // namespace
} // namespace orvanel
