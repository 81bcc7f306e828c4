/*
 * Builds songs from short rhythm patterns over a scale, turns them into scores and checks the
 * notation that comes out. Inputs and parameters go through BuildSong and then BuildScore, which
 * must get the same pair; ScoreOf does both in one call. Bars and NoteText flatten a score to
 * short strings so that an expected bar fits in one literal, while ExpectFullBars checks the
 * lengths in ticks. Clefs, chords and transposition are read from the score's fields, and the last
 * test expands one built chorus with PracticeScore.
 */
#include "notation/ScoreBuild.h"

#include "support/SongFixtures.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

using namespace test;

// The steps add up to an octave: from C they give D, Eb, F, G, Ab, B and C.
const StepList kHarmonicMinor = {2, 1, 2, 2, 1, 3, 1};

// A note as text: written name and octave, "!" when an accidental is shown, the value
// (w h q e s t, dots, /3 /6 /12 in tuplets), ' staccato, ~ tied on, ( and ) slurs, [ and ]
// tuplet brackets. "R" is a whole-bar rest, "r" a rest.
std::string NoteText(const ScoreNote& n) {
    // Returned before the value is added, so a silent bar reads as a bare R whatever the metre.
    if (n.WholeBarRest)
        return "R";
    std::string s = n.IsRest ? "r"
                             : NoteNameText(n.Written.Name) + std::to_string(n.Written.Octave) +
                                   (n.Accidental ? "!" : "");
    // The letter is picked by the enumerator's number, so the string must follow the order of the
    // note types, from whole note down.
    s += std::string(":") + "whqest"[static_cast<int>(n.Type)] + std::string(n.Dots, '.');
    if (n.Time.Actual > 1)
        s += "/" + std::to_string(n.Time.Actual);
    if (n.Staccato)
        s += "'";
    if (n.TieStart)
        s += "~";
    // The stop comes before the start, so a note that ends one slur and begins the next reads
    // ")(".
    if (n.SlurStop)
        s += ")";
    if (n.SlurStart)
        s += "(";
    // The opening bracket goes before the whole text and the closing one after the ties and slurs,
    // as in "[D4:e/3" and "D4:e/3~]".
    if (n.Bracket == TupletMark::Start)
        s = "[" + s;
    if (n.Bracket == TupletMark::Stop)
        s += "]";
    return s;
}

// Gives one string per bar, its notes parted by single spaces; the expected strings must match
// this spacing exactly.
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
    // A beat is a quarter of 120 ticks here, so a 3/4 bar must hold 360. Rests count too, which
    // shows that the last bar is filled up.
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
        // Repeated along the walk. In quarter, triplet, triplet the fourth note is a quarter
        // starting at tick 200; the beat at 240 cuts it into 40 and 80 ticks, written as a triplet
        // eighth tied to a triplet quarter.
        std::vector<std::uint8_t> pattern;
        // The top of the range, whose bottom is 60. A top of 64 leaves C D E D C, five notes; 72
        // walks the whole octave up and down.
        int max;
        // Five dotted halves make 15 beats, so a quarter rest completes the fourth bar. The second
        // starts on beat 4 of bar 1 and is split into a quarter tied to a half.
        std::vector<std::string> bars;
    } cases[] = {
        {"dotted halves tied over the bar lines",
         4,
         {kDottedHalf},
         64,
         {"C4:h. D4:q~", "D4:h E4:h~", "E4:q D4:h.", "C4:h. r:q"}},
        {"whole notes in 3/4",
         3,
         {kWhole},
         64,
         {"C4:h.~", "C4:q D4:h~", "D4:h E4:q~", "E4:h.", "D4:h.~", "D4:q C4:h~", "C4:h r:q"}},
        {"triplets off the beat, a quarter tied across beats in 3/4",
         3,
         {kQuarter, kTriplet, kTriplet},
         64,
         {"C4:q [D4:e/3 E4:e/3 D4:e/3~] [D4:q/3 C4:e/3]"}},
        {"the same in 4/4, the filler a rest",
         4,
         {kQuarter, kTriplet, kTriplet},
         64,
         {"C4:q [D4:e/3 E4:e/3 D4:e/3~] [D4:q/3 C4:e/3] r:q"}},
        {"triplets over two bars of 3/4",
         3,
         {kTriplet},
         72,
         {"[C4:e/3 D4:e/3 E4:e/3] [F4:e/3 G4:e/3 A4:e/3] [B4:e/3 C5:e/3 B4:e/3]",
          "[A4:e/3 G4:e/3 F4:e/3] [E4:e/3 D4:e/3 C4:e/3] r:q"}},
        {"rests begin where the beats fall",
         4,
         {kQuarter, kQuarterRest},
         64,
         {"C4:q r:q D4:q r:q", "E4:q r:q D4:q r:q", "C4:q r:q r:h"}},
        {"staccato", 4, {kStaccatoQuarter}, 64, {"C4:q' D4:q' E4:q' D4:q'", "C4:q' r:q r:h"}},
        {"slurs over each run and the note after it",
         4,
         {kSlurQuarter, kSlurQuarter, kQuarter},
         64,
         {"C4:q( D4:q E4:q) D4:q(", "C4:q) r:q r:h"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Score s = ScoreOf(Inputs(kMajorSteps, c.pattern, 60, c.max), Params({0}, c.beats));
        EXPECT_EQ(Bars(s), c.bars);
        ExpectFullBars(s);
    }
}

// The signature is C major's, so the Eb and Ab of the harmonic minor need signs and the B doesn't.
// In the first case Ab is signed again in bar 2, as a sign ends with its bar; in the second, the
// Eb that returns within the bar has none.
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
    for (const std::string& bar :
         Bars(ScoreOf(Inputs(kMajorSteps, {kEighth}, 60, 84), Params({6}))))
        EXPECT_EQ(bar.find('!'), std::string::npos) << bar;
}

TEST(ScoreBuild, SilentBarsAndKeysOfACircle) {
    GenerationParams p = Params({0, 7, 6});
    p.SilenceBars = 2;
    const Score s = ScoreOf(Inputs(kMajorSteps, {kQuarter, kQuarterRest}, 60, 64), p);
    // Each key is followed by two silent bars except the last: C takes bars 0 to 2, G 5 to 7 and
    // the third key 10 and 11. That one has only Db and Eb between 60 and 64, so its walk is three
    // notes and fits in two bars.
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
    // The signature is set on the bar where a key begins and left empty on the bars after it.
    EXPECT_FALSE(s.Bars[1].KeyFifths);
    ExpectFullBars(s);
}

// G major for every instrument: the player reads G major and its tonic chord; the notes sound
// lower by the instrument's interval.
TEST(ScoreBuild, TransposingInstruments) {
    const struct {
        const char* name;
        // The pitch class that a written C sounds. The offset back to the written note is what is
        // missing to the octave: 10 gives 2, 3 gives 9 and 5 gives 7.
        int tone;
        // The range of 60 to 72 is for the sounding notes. On the E-flat instrument a written G4
        // would sound at 58, below it, so the part begins on G5, which sounds at 70.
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
        // Kept in a variable, unlike in ScoreOf, because the sounding pitch of its first event is
        // compared with the written one below.
        const BuiltSong song = BuildSong(in, p);
        const Score s = BuildScore(in, p, song, "Exercise", "Part");
        EXPECT_EQ(s.Part.Offset, c.offset);
        EXPECT_EQ(s.Part.Clef, c.clef);
        EXPECT_EQ(s.Bars[0].KeyFifths, 1);
        EXPECT_EQ(s.Bars[0].Rehearsal, "G");
        const ScoreNote& first = s.Bars[0].Notes[0];
        EXPECT_EQ(NoteNameText(first.Written.Name) + std::to_string(first.Written.Octave), c.first);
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
        // With a chord per bar, each is rooted on the first note of its bar. The walk is 15
        // quarters up and down the octave: in 4/4 the bars begin on C, G, B and E, in 3/4 on C, F,
        // B, A and E. Without it, one chord stands for the whole key.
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
                // Each symbol sits at the very start of its bar.
                EXPECT_EQ(ch.Offset, 0);
            }
            chords.push_back(text);
        }
        EXPECT_EQ(chords, c.chords) << c.beats;
    }
}

// Every instrument of the starter library, in every key, walking its whole range by steps and
// by leaps: no note needs more than three ledger lines under the clef in force, and the parts
// that go further from their staff change clef and come back.
TEST(ScoreBuild, NoPartOfTheStarterInstrumentsNeedsMoreThanThreeLedgerLines) {
    const struct {
        const char* name;
        // The tone is the transposition, as in the test above; min and max are sounding MIDI
        // pitches, so a written part lies higher by the instrument's offset.
        int tone, min, max;
        bool changesClef;
    } instruments[] = {
        {"no instrument", 0, 48, 96, true},
        {"Piano", 0, 48, 84, true},
        {"Guitar", 0, 40, 81, true},
        {"Bass guitar", 0, 28, 60, true},
        {"Flute", 0, 60, 93, true},
        {"Violin", 0, 55, 91, true},
        {"Cello", 0, 36, 72, true},
        {"Soprano voice", 0, 60, 79, false},
        {"Alto voice", 0, 55, 74, false},
        {"Tenor voice", 0, 48, 67, false},
        {"Baritone voice", 0, 45, 65, false},
        {"Trombone", 0, 40, 72, true},
        {"Trumpet in Bb", 10, 52, 82, false},
        {"Clarinet in Bb", 10, 50, 89, true},
        {"Soprano sax in Bb", 10, 56, 87, false},
        {"Tenor sax in Bb", 10, 44, 75, false},
        {"Alto sax in Eb", 3, 49, 80, false},
        {"Baritone sax in Eb", 3, 37, 68, false},
        {"French horn in F", 5, 47, 77, false},
    };
    const StepList scales[] = {kMajorSteps, kHarmonicMinor, {3, 2, 2, 3, 2}};
    for (const auto& instrument : instruments) {
        // Gathered over all six songs of the instrument, three scales by two leaps, each through
        // twelve keys. One change anywhere is enough where a change is expected; where none is, a
        // single one fails the test.
        bool changed = false;
        for (const StepList& steps : scales)
            for (int leap : {1, 2}) {
                SongInputs in =
                    Inputs(steps, {kEighth}, instrument.min, instrument.max, instrument.tone);
                // Sets both directions, so that the walk takes the same leap going up and coming
                // down.
                in.Schema.StepUp = in.Schema.StepDown = leap;
                const GenerationParams params = Params({0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5});
                const Score score = BuildScore(in, params, BuildSong(in, params), "T", "P");
                // Lives outside the bar loop because a clef stays in force across bar lines until
                // a note brings another.
                ClefKind clef = score.Part.Clef;
                for (std::size_t b = 0; b < score.Bars.size(); ++b)
                    for (const ScoreNote& n : score.Bars[b].Notes) {
                        // Read before rests are skipped, since a rest may carry the change for the
                        // notes that follow.
                        clef = n.Clef.value_or(clef);
                        changed = changed || n.Clef.has_value();
                        if (!n.IsRest)
                            ASSERT_LE(LedgerLines(clef, n.Written.Name.Letter, n.Written.Octave),
                                      kMostLedgerLines)
                                << instrument.name << ", bar " << b + 1 << ", leap " << leap;
                    }
            }
        EXPECT_EQ(changed, instrument.changesClef) << instrument.name;
    }
}

// Practice written out: every chorus, a tempo mark where the ladder steps (none where it holds),
// silent bars marked, the first key restated where a circle's chorus starts again; nothing
// changes without a ladder or silent bars.
TEST(ScoreBuild, PracticeScoreWritesEveryChorusWithTempoStepsAndSilentBars) {
    const SongInputs in = Inputs(kMajorSteps, {kQuarter}, 60, 72);
    GenerationParams params = Params({0, 7});
    params.Tempo = 80;
    // The single chorus that every case expands. It is built at tempo 80, which the case starting
    // at 60 must replace at the top of the score.
    const Score chorus = BuildScore(in, params, BuildSong(in, params), "T", "P");
    const std::size_t bars = chorus.Bars.size();
    struct Case {
        const char* name;
        // One tempo per chorus, so the length of this list is the number of choruses practised.
        std::vector<int> tempi;
        std::vector<std::size_t> muted; // bars of the whole, from 0
        // How many choruses are written out. The plain case practises three but expects one, as
        // nothing differs between them; a tempo step or a muted bar makes the score write them
        // all.
        std::size_t choruses;
        int tempo;                                      // at the top
        // For 80, 90, 90, 100 the marks stand at the second and fourth choruses: the first tempo
        // is the score's own and the third chorus holds 90.
        std::vector<std::pair<std::size_t, int>> marks; // bar, tempo
    };
    for (const Case& c : {
             Case{"plain", {80, 80, 80}, {}, 1, 80, {}},
             Case{"ladder", {80, 90, 90, 100}, {}, 4, 80, {{bars, 90}, {3 * bars, 100}}},
             Case{"ladder from another tempo", {60, 70}, {}, 2, 60, {{bars, 70}}},
             Case{"silent bars only", {80, 80}, {3, bars + 3}, 2, 80, {}},
         }) {
        SCOPED_TRACE(c.name);
        // Covers all choruses practised, even where the score is expected to write just one.
        std::vector<bool> muted(bars * c.tempi.size(), false);
        for (std::size_t b : c.muted)
            muted[b] = true;
        const Score s = PracticeScore(chorus, c.tempi, muted, "no click");
        ASSERT_EQ(s.Bars.size(), bars * c.choruses);
        EXPECT_EQ(s.Tempo, c.tempo);
        std::vector<std::pair<std::size_t, int>> marks;
        for (std::size_t b = 0; b < s.Bars.size(); ++b) {
            if (s.Bars[b].Tempo)
                marks.emplace_back(b, *s.Bars[b].Tempo);
            EXPECT_EQ(s.Bars[b].Muted,
                      std::find(c.muted.begin(), c.muted.end(), b) != c.muted.end())
                << b;
            // The remainder finds the matching bar of the single chorus: with n bars to a chorus,
            // bar n + 3 is compared with bar 3.
            EXPECT_EQ(s.Bars[b].Notes.size(), chorus.Bars[b % bars].Notes.size()) << b;
        }
        EXPECT_EQ(marks, c.marks);
        // A score of one chorus has no bar at this index. The circle ends in G, so the second
        // chorus must show the signature and name of C again.
        if (c.choruses > 1) {
            EXPECT_EQ(s.Bars[bars].KeyFifths, chorus.Bars.front().KeyFifths); // back to C
            EXPECT_EQ(s.Bars[bars].Rehearsal, "C");
        }
    }
}

} // namespace
} // namespace orvanel
