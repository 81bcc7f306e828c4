/*
 * Builds the written score of a generated song, and lays out its choruses for practice. BuildScore
 * turns the events into notes and silences, marks slurs on that list, cuts it at the bar lines and
 * lets BarWriter write each bar's values, ties, tuplets and accidentals. Clef changes follow once
 * the notes are written, because a clef carries over from bar to bar. PracticeScore works on a
 * finished chorus, copying its bars and adding tempo steps and muted bars. Pieces refer to
 * elements by index, so the element list must not change once it has been cut.
 */
#include "notation/ScoreBuild.h"

#include "music/Pitch.h"
#include "notation/NoteValueSplit.h"

#include <algorithm>
#include <map>

namespace orvanel {

namespace {

constexpr int kBeatTicks = kTicksPerBeat;
constexpr int kChordSlotsPerBar = 4;

// A note or a run of silence of the song, with what the pattern said about the note.
struct Element {
    long Start = 0;
    long Length = 0;
    bool IsRest = true;
    int Pitch = 0;
    bool Staccato = false;
    bool Slurred = false;
};

// Staccato values sound a fixed few ticks; slurred ones run into the next note. Dotted values
// also sound their whole length, but their lengths are not those of a plain value.
bool IsPlainLength(long ticks) {
    return ticks == 480 || ticks == 240 || ticks == 120 || ticks == 60 || ticks == 30;
}

// The elements follow each other without gaps, each starting where the advances before it end.
// Later steps rely on this when they test only the starts of pieces.
std::vector<Element> Elements(const BuiltSong& song) {
    std::vector<Element> out;
    long tick = 0;
    for (const BiabEvent& e : song.Events) {
        if (e.Status == kNoteStatus) {
            Element n{tick, e.Advance, false, e.Data1};
            // A value of 120 that sounds all its 120 ticks counts as slurred; a dotted quarter,
            // 180 of 180, does not.
            n.Slurred = e.Duration == e.Advance && IsPlainLength(e.Advance);
            // Short in itself and under four fifths of its advance: 23 ticks of 60 is staccato,
            // since 115 is less than 240, but 24 of 30 is not, since 120 equals 120.
            n.Staccato = e.Duration <= 24 && e.Duration * 5 < e.Advance * 4;
            out.push_back(n);
        } else if (!out.empty() && out.back().IsRest) {
            // Silent events in a row become one rest, so that it can be written with the longest
            // values that fit.
            out.back().Length += e.Advance;
        } else {
            out.push_back({tick, e.Advance});
        }
        tick += e.Advance;
    }
    return out;
}

// Slurs join each run of slurred notes to the note after it; a run that meets a rest ends on
// its last note, or has no slur when that is its only note.
void MarkSlurs(const std::vector<Element>& elements, std::vector<bool>& start,
               std::vector<bool>& stop) {
    start.assign(elements.size(), false);
    stop.assign(elements.size(), false);
    std::optional<std::size_t> open;
    // Runs one step past the last element, so a slur still open at the end is closed as if a rest
    // followed. The size is tested first for that reason.
    for (std::size_t i = 0; i <= elements.size(); ++i) {
        if (i == elements.size() || elements[i].IsRest) {
            // With a slur open at 3 and a rest at 5, note 4 takes the stop. With the rest at 4 the
            // slur would cover one note, so its start is taken back.
            if (open && *open + 1 < i && !stop[i - 1])
                stop[i - 1] = true;
            else if (open)
                start[*open] = false;
            open.reset();
            continue;
        }
        const Element& e = elements[i];
        // The first note that is not slurred still belongs to the slur, as its end.
        if (open && !e.Slurred) {
            stop[i] = true;
            open.reset();
        } else if (!open && e.Slurred) {
            start[i] = true;
            open = i;
        }
    }
}

// A piece of an element inside one bar (or beat).
struct Piece {
    std::size_t Index = 0; // of the element
    long Start = 0;        // ticks from the bar's start
    long Length = 0;
    bool TieStart = false;
    bool TieStop = false;
};

// Cuts pieces at each multiple of `every` and ties the parts. A piece from 360 to 600 cut at 480
// gives 360 to 480, tied onward, and 480 to 600, tied back. Ties from an earlier cut are kept,
// which lets a bar's pieces be cut again at its beats. Rests get the flags too, but AddPiece
// ignores them.
std::vector<Piece> CutAt(const std::vector<Piece>& pieces, long every) {
    std::vector<Piece> out;
    for (const Piece& p : pieces) {
        long from = p.Start;
        const long end = p.Start + p.Length;
        while (from < end) {
            // The next multiple strictly after `from`, so a piece that begins on a boundary still
            // moves forward.
            const long to = std::min(end, (from / every + 1) * every);
            out.push_back(
                {p.Index, from, to - from, p.TieStart || to < end, p.TieStop || from > p.Start});
            from = to;
        }
    }
    return out;
}

// The key in force in one bar; Starts is set just for the first bar of a section, where the key's
// name is shown.
struct KeyOfBar {
    ScaleSpelling Spelling;
    bool Starts = false;
    int Tonic = 0;
};

// Writes the pieces of one bar at a time into a ScoreBar. It holds references to the elements,
// slur marks and part, which must outlive it. The spelling and the accidentals are renewed by each
// Write, so nothing of one bar's signs reaches the next.
class BarWriter {
public:
    BarWriter(const std::vector<Element>& elements, const std::vector<bool>& slurStart,
              const std::vector<bool>& slurStop, const WrittenPart& part)
        : elements_(elements), slurStart_(slurStart), slurStop_(slurStop), part_(part) {}

    // Expects the pieces in order of time, with starts counted from the bar's own start.
    void Write(ScoreBar& bar, const std::vector<Piece>& pieces, long barTicks,
               const ScaleSpelling& spelling) {
        spelling_ = &spelling;
        // A written accidental holds until the bar line, so each bar begins from the key signature
        // alone.
        accidentals_.clear();
        // Also true for a bar without pieces, which therefore gets a whole-bar rest as well. That
        // rest is of type Whole in every metre, and only its Ticks tell the bar's real length.
        const bool silent = std::all_of(pieces.begin(), pieces.end(),
                                        [&](const Piece& p) { return elements_[p.Index].IsRest; });
        if (silent) {
            ScoreNote rest;
            rest.IsRest = rest.WholeBarRest = true;
            rest.Ticks = static_cast<int>(barTicks);
            rest.Type = NoteType::Whole;
            bar.Notes.push_back(rest);
            return;
        }
        std::vector<int> boundaries;
        for (const Piece& p : pieces)
            boundaries.push_back(static_cast<int>(p.Start));
        // When no grid fits the whole bar the result is empty, which also differs from the plain
        // time, so such a bar goes on to be split by beats.
        if (TimeForBoundaries(boundaries) == Tuplet{}) {
            for (const Piece& p : pieces)
                AddPiece(bar, p, {});
            return;
        }
        // Triplets and other tuplets: one tuplet per beat, notes tied over the beats.
        const std::vector<Piece> beats = CutAt(pieces, kBeatTicks);
        // Each round takes the pieces of one beat and chooses their time separately, so a beat
        // starting at 0 and 60 stays plain beside one starting at 0, 40 and 80. Starts are made
        // relative to the beat because the grids are defined from there.
        for (std::size_t i = 0; i < beats.size();) {
            const long beat = beats[i].Start / kBeatTicks;
            std::size_t end = i;
            std::vector<int> inBeat;
            while (end < beats.size() && beats[end].Start / kBeatTicks == beat)
                inBeat.push_back(static_cast<int>(beats[end++].Start - beat * kBeatTicks));
            const Tuplet time = TimeForBoundaries(inBeat).value_or(Tuplet{12, 8});
            const std::size_t first = bar.Notes.size();
            for (std::size_t k = i; k < end; ++k)
                AddPiece(bar, beats[k], time);
            // The bracket spans all values written for the beat, which can be more than its pieces
            // when a length needed several tied values.
            if (time != Tuplet{} && bar.Notes.size() > first) {
                bar.Notes[first].Bracket = TupletMark::Start;
                bar.Notes.back().Bracket =
                    bar.Notes.size() - first == 1 ? TupletMark::StartStop : TupletMark::Stop;
            }
            i = end;
        }
    }

private:
    // Appends one piece as one or more score notes. Plain rests are split by their place in the
    // bar, to show the beats; notes and the rests inside tuplets are split by length alone.
    void AddPiece(ScoreBar& bar, const Piece& p, const Tuplet& time) {
        const Element& e = elements_[p.Index];
        // Lengths off every grid cannot come from the pattern values; they are written on the
        // finest grid, which keeps every note in its order.
        auto values = e.IsRest && time == Tuplet{}
                          ? SplitRest(static_cast<int>(p.Start), static_cast<int>(p.Length))
                          : SplitLength(static_cast<int>(p.Length), time);
        if (!values)
            values = SplitLength(std::max(10, static_cast<int>(p.Length / 10 * 10)), time);
        for (std::size_t v = 0; v < values->size(); ++v) {
            ScoreNote n;
            n.IsRest = e.IsRest;
            n.Ticks = (*values)[v].Ticks;
            n.Type = (*values)[v].Type;
            n.Dots = (*values)[v].Dots;
            n.Time = time;
            const bool first = v == 0, last = v + 1 == values->size();
            if (!e.IsRest) {
                n.Pitch = e.Pitch;
                n.WrittenMidi = e.Pitch + part_.Offset;
                // Spelled from the written pitch, not the sounding one, so the names suit the key
                // signature the player reads.
                n.Written = Spell(*spelling_, n.WrittenMidi);
                // Values inside the piece are tied to each other, and the outer ends take the ties
                // made by cutting at bars and beats.
                n.TieStop = !first || p.TieStop;
                n.TieStart = !last || p.TieStart;
                // True just where the note is struck. Without this test a note held over a bar
                // line would show its staccato dot or slur mark again on each tied part.
                const bool opening = first && !p.TieStop;
                n.Staccato = opening && e.Staccato;
                n.SlurStart = opening && slurStart_[p.Index];
                n.SlurStop = opening && slurStop_[p.Index];
                ShowAccidental(n);
            }
            bar.Notes.push_back(n);
        }
    }

    // An accidental where the key signature and the bar so far do not give the note; a note
    // tied over from before keeps its sign unwritten.
    void ShowAccidental(ScoreNote& n) {
        // Keyed by letter and octave, so a sharp on one F leaves the F of another octave to the
        // key signature.
        const auto key = std::pair{n.Written.Name.Letter, n.Written.Octave};
        const auto it = accidentals_.find(key);
        const int current =
            it != accidentals_.end() ? it->second : SignatureAlter(spelling_->Fifths, key.first);
        // Leaves before the alteration is recorded. An F sharp held over the bar line in C stays
        // unsigned, but if it is struck again in that bar the signature still counts as current
        // and the sharp is written.
        if (n.TieStop)
            return;
        if (n.Written.Name.Alter != current)
            n.Accidental = n.Written.Name.Alter;
        // Recorded even when no sign was needed. After an F sharp in C this holds 1, so a later F
        // natural differs from it and gets its natural sign.
        accidentals_[key] = n.Written.Name.Alter;
    }

    const std::vector<Element>& elements_;
    const std::vector<bool>& slurStart_;
    const std::vector<bool>& slurStop_;
    const WrittenPart& part_;
    // Set by Write before any note is spelled; it points at the caller's spelling and owns
    // nothing.
    const ScaleSpelling* spelling_ = nullptr;
    std::map<std::pair<int, int>, int> accidentals_;
};

// A clef change where a note would need more ledger lines than the part is written with; the
// clef holds while the notes fit it. A part whose first note needs another clef begins in it.
void MarkClefChanges(Score& score) {
    // Kept apart because the part's own clef may be replaced at the first note, while later notes
    // are still judged against the original one.
    const ClefKind home = score.Part.Clef;
    ClefKind current = home;
    bool first = true;
    for (ScoreBar& bar : score.Bars)
        for (ScoreNote& n : bar.Notes) {
            // A rest neither changes the clef nor counts as the first note, so a part that opens
            // with silence can still begin in another clef.
            if (n.IsRest)
                continue;
            const ClefKind clef =
                ClefForNote(home, current, n.Written.Name.Letter, n.Written.Octave);
            if (clef != current && first)
                score.Part.Clef = clef;
            else if (clef != current)
                n.Clef = clef;
            current = clef;
            first = false;
        }
}

std::string KeyText(const NoteName& name) {
    // Letter is an index from 0 for C to 6 for B and must stay in that range. Letter 6 with Alter
    // -1 gives B and one flat sign, in UTF-8.
    std::string text(1, "CDEFGAB"[name.Letter]);
    for (int i = 0; i < std::abs(name.Alter); ++i)
        text += name.Alter < 0 ? "\xE2\x99\xAD" : "\xE2\x99\xAF"; // flat, sharp signs
    return text;
}

} // namespace

Score BuildScore(const SongInputs& inputs, const GenerationParams& params, const BuiltSong& song,
                 std::string title, std::string partName) {
    Score score;
    score.Title = std::move(title);
    score.PartName = std::move(partName);
    score.BeatsPerBar = params.BeatsPerBar;
    score.Tempo = params.Tempo;
    score.Part = WrittenPartFor(inputs.Transpose, inputs.MinRange, inputs.MaxRange);
    const long barTicks = static_cast<long>(params.BeatsPerBar) * kBeatTicks;

    // The key of every bar: a section's key holds through the silent bars after it.
    std::vector<KeyOfBar> keys(static_cast<std::size_t>(song.Bars));
    // Each section fills every bar to the end of the song and the next overwrites from its own
    // first bar, so sections must come in order. With starts at 0 and 12, bars 0 to 11 keep the
    // first key.
    for (const SongSection& s : song.Sections) {
        const ScaleSpelling spelling = SpellScale(inputs.Steps, s.Tonic);
        for (int b = s.FirstBar; b < song.Bars; ++b)
            keys[b] = {spelling, b == s.FirstBar, s.Tonic};
    }

    const std::vector<Element> elements = Elements(song);
    std::vector<bool> slurStart, slurStop;
    // Done before the cutting, so a slur is decided by whole notes and a bar line cannot break it.
    MarkSlurs(elements, slurStart, slurStop);
    std::vector<Piece> whole;
    for (std::size_t i = 0; i < elements.size(); ++i)
        whole.push_back({i, elements[i].Start, elements[i].Length});
    const std::vector<Piece> pieces = CutAt(whole, barTicks);

    BarWriter writer(elements, slurStart, slurStop, score.Part);
    score.Bars.resize(static_cast<std::size_t>(song.Bars));
    // The last signature written. It starts empty, which differs from any number, so the first key
    // always gets its signature.
    std::optional<int> fifths;
    std::size_t next = 0;
    for (int b = 0; b < song.Bars; ++b) {
        ScoreBar& bar = score.Bars[b];
        const KeyOfBar& key = keys[b];
        if (key.Starts) {
            bar.Rehearsal = KeyText(key.Spelling.Tonic);
            // A section in the same signature as the one before shows its name but repeats no
            // signature.
            if (fifths != key.Spelling.Fifths)
                bar.KeyFifths = fifths = key.Spelling.Fifths;
        }
        std::vector<Piece> inBar;
        // The index only moves forward: the pieces are in order and none crosses a bar line, so
        // each belongs to one bar. Pieces after the last bar are not written.
        for (; next < pieces.size() && pieces[next].Start < (b + 1) * barTicks; ++next) {
            Piece p = pieces[next];
            // With bars of 480 ticks, a start of 1000 in bar 2 becomes 40.
            p.Start -= b * barTicks;
            inBar.push_back(p);
        }
        writer.Write(bar, inBar, barTicks, key.Spelling);
    }
    MarkClefChanges(score);

    for (const BiabChord& c : song.Chords) {
        // Positions count quarters of a bar in every metre. Position 6 is slot 2 of bar 1, which
        // lies at 2 * 480 / 4 = 240 ticks in a bar of four beats and at 180 in one of three.
        const int b = c.Position / kChordSlotsPerBar;
        if (b >= song.Bars)
            continue;
        // Roots count from 1, hence the subtraction. Root 1 with an offset of 2 gives pitch class
        // 2, named by the spelling of the bar's key.
        const int writtenRoot = WrapPitchClass(c.Root - 1 + score.Part.Offset);
        score.Bars[b].Chords.push_back(
            {static_cast<int>(c.Position % kChordSlotsPerBar * barTicks / kChordSlotsPerBar),
             keys[b].Spelling.ByPitchClass[writtenRoot], ChordShapeOf(c.ChordType)});
    }
    return score;
}

} // namespace orvanel

namespace orvanel {

namespace {

// Where a written-out chorus starts again, the key and clef of its start, when the chorus
// before ended in others.
void RestateStart(std::vector<ScoreBar>& bars, std::size_t chorusStart, const Score& chorus) {
    // The key and clef in force when the chorus ends are found by walking through all its bars,
    // since a change is stored only where it happens.
    std::optional<int> lastKey;
    ClefKind lastClef = chorus.Part.Clef;
    for (const ScoreBar& bar : chorus.Bars) {
        if (bar.KeyFifths)
            lastKey = bar.KeyFifths;
        for (const ScoreNote& n : bar.Notes)
            lastClef = n.Clef.value_or(lastClef);
    }
    ScoreBar& first = bars[chorusStart];
    if (!first.KeyFifths && chorus.Bars.front().KeyFifths != lastKey)
        first.KeyFifths = chorus.Bars.front().KeyFifths;
    // The opening clef is stored in the part and not on a note, so copied bars do not bring it
    // along. It is put on the first sounding note, unless that note already has a clef of its own.
    for (ScoreNote& n : first.Notes)
        if (!n.IsRest) {
            if (!n.Clef && lastClef != chorus.Part.Clef)
                n.Clef = chorus.Part.Clef;
            break;
        }
}

} // namespace

// Repeats one chorus as often as the tempi or the muted bars require. A chorus that has no bars,
// or needs neither, is returned as it came, without the muted text; the steps below can therefore
// divide by the number of bars and read the first one.
Score PracticeScore(Score chorus, const std::vector<int>& chorusTempi,
                    const std::vector<bool>& mutedBars, std::string mutedText) {
    const bool ladder = std::any_of(chorusTempi.begin(), chorusTempi.end(),
                                    [&](int t) { return t != chorus.Tempo; });
    const bool muted = std::find(mutedBars.begin(), mutedBars.end(), true) != mutedBars.end();
    if ((!ladder && !muted) || chorus.Bars.empty())
        return chorus;
    // The muted bars are rounded up to whole choruses: 30 flags over 12 bars give (30 + 11) / 12 =
    // 3. The 1 keeps one chorus when both lists are short.
    const std::size_t choruses = std::max<std::size_t>(
        {1, chorusTempi.size(), (mutedBars.size() + chorus.Bars.size() - 1) / chorus.Bars.size()});
    Score score = chorus;
    score.MutedText = std::move(mutedText);
    // Only the copy is emptied; `chorus` stays whole as the source of every repeat.
    score.Bars.clear();
    for (std::size_t c = 0; c < choruses; ++c) {
        const std::size_t start = score.Bars.size();
        score.Bars.insert(score.Bars.end(), chorus.Bars.begin(), chorus.Bars.end());
        if (c > 0)
            RestateStart(score.Bars, start, chorus);
        // Choruses beyond the list of tempi get no mark and go on in the last tempo.
        if (c >= chorusTempi.size())
            continue;
        // The first tempo belongs to the score itself and later ones are marked where they change:
        // 80, 80, 90 sets the score to 80 and marks just the third chorus.
        if (c == 0)
            score.Tempo = chorusTempi[c];
        else if (chorusTempi[c] != chorusTempi[c - 1])
            score.Bars[start].Tempo = chorusTempi[c];
    }
    // Flags count bars over all choruses, and bars beyond the last flag keep the metronome.
    for (std::size_t b = 0; b < score.Bars.size() && b < mutedBars.size(); ++b)
        score.Bars[b].Muted = mutedBars[b];
    return score;
}

} // namespace orvanel
