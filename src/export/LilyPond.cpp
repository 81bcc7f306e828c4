#include "export/LilyPond.h"

#include "music/Pitch.h"

#include <numeric>
#include <sstream>
#include <utility>

namespace orvanel {

namespace {

// Letters 0..6 from C; alterations as LilyPond's Dutch names ("is", "es").
std::string PitchName(const NoteName& n) {
    static constexpr const char* kLetters = "cdefgab";
    std::string name(1, kLetters[((n.Letter % 7) + 7) % 7]);
    for (int a = 0; a < n.Alter; ++a)
        name += "is";
    for (int a = 0; a > n.Alter; --a)
        name += "es";
    return name;
}

// Absolute octaves: "c'" is middle C (octave 4).
std::string OctaveMarks(int octave) {
    return octave >= 4 ? std::string(octave - 3, '\'') : std::string(3 - octave, ',');
}

std::string Duration(const ScoreNote& n) {
    return std::to_string(1 << static_cast<int>(n.Type)) + std::string(n.Dots, '.');
}

// Text inside a LilyPond string.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string NoteText(const ScoreNote& n, int beatsPerBar) {
    if (n.WholeBarRest)
        return "R1*" + std::to_string(beatsPerBar) + "/4";
    std::string text = n.IsRest ? "r" : PitchName(n.Written.Name) + OctaveMarks(n.Written.Octave);
    text += Duration(n);
    if (n.IsRest)
        return text;
    if (n.Staccato)
        text += "-.";
    if (n.TieStart)
        text += "~";
    if (n.SlurStart)
        text += "(";
    if (n.SlurStop)
        text += ")";
    return text;
}

const char* ClefName(ClefKind clef) {
    switch (clef) {
    case ClefKind::Treble8vb:
        return "treble_8";
    case ClefKind::Bass:
        return "bass";
    case ClefKind::Bass8vb:
        return "bass_8";
    case ClefKind::Treble8va:
        return "treble^8";
    case ClefKind::Treble:
        break;
    }
    return "treble";
}

// A length in ticks as a LilyPond duration: quarters scaled, "4*3/2" for a dotted quarter.
std::string TicksDuration(int ticks) {
    const int common = std::gcd(ticks, kTicksPerBeat);
    std::string text = "4*" + std::to_string(ticks / common);
    if (kTicksPerBeat / common != 1)
        text += "/" + std::to_string(kTicksPerBeat / common);
    return text;
}

// Chord mode's modifiers for the shape: "m7.5-", "maj7.5+", "" for a major triad.
std::string ChordModifiers(const ChordShape& shape) {
    std::string mods = shape.Third == 3 ? "m" : "";
    if (shape.Seventh == 10)
        mods += "7";
    else if (shape.Seventh == 11)
        mods += shape.Third == 3 ? "7+" : "maj7";
    if (shape.Fifth != 7) {
        if (shape.Seventh != 0)
            mods += ".";
        mods += shape.Fifth < 7 ? "5-" : "5+";
    }
    return mods.empty() ? mods : ":" + mods;
}

// The chord symbols as a chord line: each chord lasts until the next one (or the end), a
// skip fills the time before the first.
std::string ChordLine(const Score& score) {
    const int barTicks = score.BeatsPerBar * kTicksPerBeat;
    const int end = barTicks * static_cast<int>(score.Bars.size());
    std::ostringstream out;
    int at = 0;
    const ScoreChord* open = nullptr;
    const auto closeUntil = [&](int until) {
        if (until <= at)
            return;
        out << " " << (open ? PitchName(open->Root) : "s") << TicksDuration(until - at);
        if (open)
            out << ChordModifiers(open->Shape);
        at = until;
    };
    for (std::size_t b = 0; b < score.Bars.size(); ++b)
        for (const ScoreChord& c : score.Bars[b].Chords) {
            closeUntil(static_cast<int>(b) * barTicks + c.Offset);
            open = &c;
        }
    if (open == nullptr)
        return {};
    closeUntil(end);
    return out.str();
}

// Keys engraved in the opening: LilyPond's start-up takes most of its time, the first keys
// little more.
constexpr int kOpeningKeys = 2;

// The bars before the first key that is not among the first keys; all of them when there is none.
std::size_t OpeningBars(const Score& score, int keys) {
    for (std::size_t b = 0; b < score.Bars.size(); ++b)
        if (!score.Bars[b].Rehearsal.empty() && keys-- == 0)
            return b;
    return score.Bars.size();
}

} // namespace

LilyPondStages LilyPondStagesOf(const Score& score) {
    LilyPondStages stages{{}, LilyPondText(score)};
    const std::size_t bars = OpeningBars(score, kOpeningKeys);
    if (bars == 0 || bars >= score.Bars.size())
        return stages;
    Score opening = score;
    opening.Bars.resize(bars);
    stages.Opening = LilyPondText(opening);
    return stages;
}

std::string LilyPondText(const Score& score) {
    std::ostringstream out;
    out << "\\version \"2.24.0\"\n"
        << "\\header {\n  title = " << Quoted(score.Title)
        << "\n  instrument = " << Quoted(score.PartName) << "\n  tagline = ##f\n}\n"
        << "\\score {\n  <<\n";
    if (const std::string chords = ChordLine(score); !chords.empty())
        out << "  \\new ChordNames \\chordmode {" << chords << " }\n";
    // The instrument is named under the title: a name beside the staff would not fit the
    // indent of long names such as "Tenor sax in Bb".
    out << "  \\new Staff {\n    \\clef \"" << ClefName(score.Part.Clef) << "\"\n    \\time "
        << score.BeatsPerBar << "/4\n"
        << "    \\tempo 4 = " << score.Tempo << "\n";
    static constexpr const char* kMajorKeys[] = {
        "ces", "ges", "des", "aes", "ees", "bes", "f", "c", "g", "d", "a", "e", "b", "fis", "cis"};
    for (const ScoreBar& bar : score.Bars) {
        out << "   ";
        if (bar.KeyFifths && *bar.KeyFifths >= -7 && *bar.KeyFifths <= 7)
            out << " \\key " << kMajorKeys[*bar.KeyFifths + 7] << " \\major";
        if (!bar.Rehearsal.empty())
            out << " \\mark \\markup \\box " << Quoted(bar.Rehearsal);
        if (bar.Tempo)
            out << " \\tempo 4 = " << *bar.Tempo;
        bool first = true;
        for (const ScoreNote& n : bar.Notes) {
            if (n.Bracket == TupletMark::Start || n.Bracket == TupletMark::StartStop)
                out << " \\tuplet " << n.Time.Actual << "/" << n.Time.Normal << " {";
            if (n.Clef)
                out << " \\clef \"" << ClefName(*n.Clef) << "\"";
            out << " " << NoteText(n, score.BeatsPerBar);
            if (std::exchange(first, false) && bar.Muted)
                out << "^\\markup \\italic " << Quoted(score.MutedText);
            if (n.Bracket == TupletMark::Stop || n.Bracket == TupletMark::StartStop)
                out << " }";
        }
        out << " |\n";
    }
    out << "  }\n  >>\n  \\layout { }\n}\n";
    return out.str();
}

} // namespace orvanel
