#include "export/LilyPond.h"

#include <sstream>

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

} // namespace

std::string LilyPondText(const Score& score) {
    std::ostringstream out;
    out << "\\version \"2.24.0\"\n"
        << "\\header {\n  title = " << Quoted(score.Title)
        << "\n  instrument = " << Quoted(score.PartName) << "\n  tagline = ##f\n}\n"
        << "\\score {\n  \\new Staff \\with { instrumentName = " << Quoted(score.PartName)
        << " } {\n    \\clef treble\n    \\time " << score.BeatsPerBar << "/4\n"
        << "    \\tempo 4 = " << score.Tempo << "\n";
    static constexpr const char* kMajorKeys[] = {"ces", "ges", "des", "aes", "ees", "bes", "f", "c",
                                                 "g",   "d",   "a",   "e",   "b",   "fis", "cis"};
    for (const ScoreBar& bar : score.Bars) {
        out << "   ";
        if (bar.KeyFifths && *bar.KeyFifths >= -7 && *bar.KeyFifths <= 7)
            out << " \\key " << kMajorKeys[*bar.KeyFifths + 7] << " \\major";
        if (!bar.Rehearsal.empty())
            out << " \\mark \\markup \\box " << Quoted(bar.Rehearsal);
        for (const ScoreNote& n : bar.Notes) {
            if (n.Bracket == TupletMark::Start || n.Bracket == TupletMark::StartStop)
                out << " \\tuplet " << n.Time.Actual << "/" << n.Time.Normal << " {";
            out << " " << NoteText(n, score.BeatsPerBar);
            if (n.Bracket == TupletMark::Stop || n.Bracket == TupletMark::StartStop)
                out << " }";
        }
        out << " |\n";
    }
    out << "  }\n  \\layout { }\n}\n";
    return out.str();
}

} // namespace orvanel
