/*
 * Turns a score into MusicXML text with pugixml. MusicXmlText first saves an outline of the
 * document with one placeholder where the bars belong, then has AddMeasure build each bar in the
 * same document, prints it into the result and removes it, and at last appends the rest of the
 * outline. MusicXML fixes the order of child elements, so the order of the append calls in the
 * helpers is part of the format. Times need no conversion, since the score's ticks are also the
 * file's divisions.
 */
#include "export/MusicXml.h"

#include "biabfiles/FileBytes.h"
#include "music/Pitch.h"

#include <algorithm>
#include <pugixml.hpp>

namespace orvanel {

namespace {

// Indexed by the number of a note's Type, so the names must stay in the order of that enum.
constexpr std::string_view kTypeNames[] = {"whole", "half", "quarter", "eighth", "16th", "32nd"};
// Indexed by letter, 0 for C to 6 for B.
constexpr std::string_view kSteps = "CDEFGAB";
// About the text of a note and of a bar's own elements, to reserve the document's text.
constexpr std::size_t kBytesPerNote = 300, kBytesPerBar = 400;
constexpr const char* kIndent = "  ";
// Not a MusicXML element; its tag cannot appear in text, where '<' is escaped.
constexpr const char* kBarsHere = "bars-here";
constexpr unsigned kMeasureDepth = 2; // score-partwise, part, measure

std::string Step(int letter) {
    return std::string(1, kSteps[letter]);
}

pugi::xml_node Text(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node node = parent.append_child(name);
    node.text().set(text.c_str());
    return node;
}

pugi::xml_node Number(pugi::xml_node parent, const char* name, long value) {
    return Text(parent, name, std::to_string(value));
}

// An alteration of 0 gives a natural, and so does one beyond a double flat or double sharp.
std::string AccidentalName(int alter) {
    switch (alter) {
    case -2:
        return "flat-flat";
    case -1:
        return "flat";
    case 1:
        return "sharp";
    case 2:
        return "double-sharp";
    default:
        return "natural";
    }
}

void AddClef(pugi::xml_node attributes, ClefKind clef) {
    pugi::xml_node node = attributes.append_child("clef");
    const bool treble =
        clef == ClefKind::Treble || clef == ClefKind::Treble8vb || clef == ClefKind::Treble8va;
    Text(node, "sign", treble ? "G" : "F");
    Number(node, "line", treble ? 2 : 4);
    if (clef == ClefKind::Treble8vb || clef == ClefKind::Bass8vb)
        Number(node, "clef-octave-change", -1);
    if (clef == ClefKind::Treble8va)
        Number(node, "clef-octave-change", 1);
}

// Appends divisions, key, time, clef and transpose in the order the format asks for. The score
// must have a bar, as the key comes from the first one; when that bar names no key, the element is
// left out.
void AddFirstAttributes(pugi::xml_node attributes, const Score& score) {
    Number(attributes, "divisions", kTicksPerBeat);
    if (auto fifths = score.Bars.front().KeyFifths)
        Number(attributes.append_child("key"), "fifths", *fifths);
    pugi::xml_node time = attributes.append_child("time");
    Number(time, "beats", score.BeatsPerBar);
    Number(time, "beat-type", 4);
    AddClef(attributes, score.Part.Clef);
    if (score.Part.Offset != 0) {
        pugi::xml_node t = attributes.append_child("transpose");
        // The format wants the step from written to sounding pitch, so the part's offset is
        // negated, with whole octaves split off. With 12 pitch classes, an Offset of 14 gives
        // chromatic -2 and octave-change -1.
        Number(t, "diatonic", -score.Part.Diatonic);
        Number(t, "chromatic", -(score.Part.Offset % kPitchClasses));
        if (score.Part.Offset >= kPitchClasses)
            Number(t, "octave-change", -(score.Part.Offset / kPitchClasses));
    }
}

pugi::xml_node Direction(pugi::xml_node measure) {
    pugi::xml_node d = measure.append_child("direction");
    d.append_attribute("placement") = "above";
    return d;
}

// The tempo goes in twice: the metronome mark is what a reader sees, the sound element what a
// player follows.
void AddTempo(pugi::xml_node measure, int tempo) {
    pugi::xml_node d = Direction(measure);
    pugi::xml_node m = d.append_child("direction-type").append_child("metronome");
    Text(m, "beat-unit", "quarter");
    Number(m, "per-minute", tempo);
    d.append_child("sound").append_attribute("tempo") = tempo;
}

// The fifth, in semitones above the root, that AddHarmony takes a kind to include: 8 when
// augmented, 6 for the two kinds compared below, otherwise 7.
int KindFifth(std::string_view kind) {
    if (kind == "augmented" || kind == "augmented-seventh")
        return 8;
    if (kind == "diminished" || kind == "half-diminished")
        return 6;
    return 7;
}

// Writes a chord in front of the note it falls in; offset is its distance in ticks from that
// note's start, left out when 0.
void AddHarmony(pugi::xml_node measure, const ScoreChord& c, int offset) {
    pugi::xml_node h = measure.append_child("harmony");
    pugi::xml_node root = h.append_child("root");
    Text(root, "root-step", Step(c.Root.Letter));
    if (c.Root.Alter != 0)
        Number(root, "root-alter", c.Root.Alter);
    pugi::xml_node kind = Text(h, "kind", std::string(c.Shape.MusicXmlKind));
    kind.append_attribute("text") = std::string(c.Shape.Suffix).c_str();
    // A kind cannot tell of an altered fifth, so the difference is added as a degree. A shape with
    // a fifth of 6 whose kind implies 7 gives degree 5 altered by -1.
    if (const int alter = c.Shape.Fifth - KindFifth(c.Shape.MusicXmlKind); alter != 0) {
        pugi::xml_node degree = h.append_child("degree");
        Number(degree, "degree-value", 5);
        Number(degree, "degree-alter", alter);
        Text(degree, "degree-type", "alter");
    }
    if (offset != 0)
        Number(h, "offset", offset);
}

// Appends the parts of a note in the order the format fixes: pitch or rest, duration, ties, voice,
// type, dots, accidental, time modification, notations. A new element has to go in at its place in
// that order.
void AddNote(pugi::xml_node measure, const ScoreNote& n) {
    pugi::xml_node note = measure.append_child("note");
    if (n.IsRest) {
        pugi::xml_node rest = note.append_child("rest");
        if (n.WholeBarRest)
            rest.append_attribute("measure") = "yes";
    } else {
        pugi::xml_node pitch = note.append_child("pitch");
        Text(pitch, "step", Step(n.Written.Name.Letter));
        if (n.Written.Name.Alter != 0)
            Number(pitch, "alter", n.Written.Name.Alter);
        Number(pitch, "octave", std::clamp(n.Written.Octave, 0, 9)); // the format's octaves
    }
    Number(note, "duration", n.Ticks);
    // The tie elements concern the sound; the tied marks further down draw the curve. A note in
    // the middle of a chain has both a stop and a start, the stop first.
    if (n.TieStop)
        note.append_child("tie").append_attribute("type") = "stop";
    if (n.TieStart)
        note.append_child("tie").append_attribute("type") = "start";
    Number(note, "voice", 1);
    // A rest marked as filling the measure has no note type, since its length is the bar's,
    // whatever the meter.
    if (!n.WholeBarRest)
        Text(note, "type", std::string(kTypeNames[static_cast<int>(n.Type)]));
    for (int d = 0; d < n.Dots; ++d)
        note.append_child("dot");
    if (n.Accidental)
        Text(note, "accidental", AccidentalName(*n.Accidental));
    // A default Tuplet stands for plain time. A triplet has 3 actual notes in the time of 2 normal
    // ones.
    if (n.Time != Tuplet{}) {
        pugi::xml_node tm = note.append_child("time-modification");
        Number(tm, "actual-notes", n.Time.Actual);
        Number(tm, "normal-notes", n.Time.Normal);
    }
    // Stays a null handle until the first mark, so that a note without marks gets no empty
    // notations element and all marks of a note share one.
    pugi::xml_node notations;
    auto mark = [&](const char* name, const char* type) {
        if (!notations)
            notations = note.append_child("notations");
        pugi::xml_node m = notations.append_child(name);
        if (type)
            m.append_attribute("type") = type;
        return m;
    };
    if (n.TieStop)
        mark("tied", "stop");
    if (n.TieStart)
        mark("tied", "start");
    if (n.SlurStop)
        mark("slur", "stop");
    if (n.SlurStart)
        mark("slur", "start");
    // StartStop passes both this test and the next, so a bracket that begins and ends on one note
    // gets both marks.
    if (n.Bracket == TupletMark::Start || n.Bracket == TupletMark::StartStop)
        mark("tuplet", "start").append_attribute("bracket") = "yes";
    if (n.Bracket == TupletMark::Stop || n.Bracket == TupletMark::StartStop)
        mark("tuplet", "stop");
    if (n.Staccato)
        mark("articulations", nullptr).append_child("staccato");
}

// Collects the saved document in a string.
class StringWriter : public pugi::xml_writer {
public:
    // Keeps a reference, so the string must outlive the writer.
    explicit StringWriter(std::string& out) : out_(out) {}
    // pugixml hands over its output in pieces, so each call appends.
    void write(const void* data, std::size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

std::string DocumentText(const pugi::xml_document& doc) {
    std::string text;
    StringWriter out(text);
    doc.save(out, kIndent, pugi::format_default, pugi::encoding_utf8);
    return text;
}

// Appends bar index to part and returns it, so that the caller can print and remove it. The first
// bar carries the full attributes; a later one has a key only where its own KeyFifths is set.
pugi::xml_node AddMeasure(pugi::xml_node part, const Score& score, std::size_t index) {
    const ScoreBar& bar = score.Bars[index];
    pugi::xml_node measure = part.append_child("measure");
    measure.append_attribute("number") = static_cast<unsigned>(index + 1);
    if (index == 0) {
        AddFirstAttributes(measure.append_child("attributes"), score);
    } else if (bar.KeyFifths) {
        Number(measure.append_child("attributes").append_child("key"), "fifths", *bar.KeyFifths);
    }
    if (!bar.Rehearsal.empty()) {
        pugi::xml_node r =
            Text(Direction(measure).append_child("direction-type"), "rehearsal", bar.Rehearsal);
        r.append_attribute("enclosure") = "rectangle";
    }
    // The first bar gets a tempo even without one of its own, taken from the score.
    if (index == 0 || bar.Tempo)
        AddTempo(measure, bar.Tempo.value_or(score.Tempo));
    if (bar.Muted)
        Text(Direction(measure).append_child("direction-type"), "words", score.MutedText);
    std::size_t chord = 0;
    int position = 0;
    for (const ScoreNote& n : bar.Notes) {
        // Writes the chords that begin before this note ends. For a note at 0 lasting 240 ticks,
        // chords at 0 and 120 go before it with offsets 0 and 120, and one at 240 waits for the
        // next note. The index runs on through the bar, so no chord is written twice, and the
        // chords must be sorted by Offset.
        for (; chord < bar.Chords.size() && bar.Chords[chord].Offset < position + n.Ticks; ++chord)
            AddHarmony(measure, bar.Chords[chord], bar.Chords[chord].Offset - position);
        // A change of clef must come directly before the note it first applies to.
        if (n.Clef)
            AddClef(measure.append_child("attributes"), *n.Clef);
        AddNote(measure, n);
        position += n.Ticks;
    }
    if (index + 1 == score.Bars.size()) {
        pugi::xml_node barline = measure.append_child("barline");
        barline.append_attribute("location") = "right";
        Text(barline, "bar-style", "light-heavy");
    }
    return measure;
}

} // namespace

std::string MusicXmlText(const Score& score) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
                   "\"http://www.musicxml.org/dtds/partwise.dtd\"");
    pugi::xml_node root = doc.append_child("score-partwise");
    root.append_attribute("version") = "4.0";
    Text(root.append_child("work"), "work-title", score.Title);
    Text(root.append_child("identification").append_child("encoding"), "software", "Orvanel");
    pugi::xml_node scorePart = root.append_child("part-list").append_child("score-part");
    scorePart.append_attribute("id") = "P1";
    Text(scorePart, "part-name", score.PartName);
    // Readers choose the part's sound from its instrument.
    pugi::xml_node instrument = scorePart.append_child("score-instrument");
    instrument.append_attribute("id") = "P1-I1";
    Text(instrument, "instrument-name", score.PartName);
    pugi::xml_node part = root.append_child("part");
    // Must equal the id of the score-part above, which is how the format joins the two.
    part.append_attribute("id") = "P1";
    // Without bars the document is already complete, so it is saved before the placeholder goes
    // in.
    if (score.Bars.empty())
        return DocumentText(doc);
    // A long score's document would take megabytes: the bars are added, written and removed
    // one at a time, in the place an element standing for them takes in the document's text.
    part.append_child(kBarsHere);
    const std::string outline = DocumentText(doc);
    // Finds the start of the placeholder's line and not just its tag, so that its indentation is
    // cut as well; each printed measure brings its own.
    const std::size_t barsAt = outline.rfind('\n', outline.find(std::string("<") + kBarsHere)) + 1;
    std::string text = outline.substr(0, barsAt);
    std::size_t notes = 0;
    for (const ScoreBar& bar : score.Bars)
        notes += bar.Notes.size();
    text.reserve(kBytesPerNote * notes + kBytesPerBar * score.Bars.size() + outline.size());
    StringWriter out(text);
    for (std::size_t i = 0; i < score.Bars.size(); ++i) {
        // The part still holds the placeholder, but only the measure is printed, so it does not
        // reach the result. Removing the measure afterwards keeps the document at one bar's size.
        const pugi::xml_node measure = AddMeasure(part, score, i);
        measure.print(out, kIndent, pugi::format_default, pugi::encoding_utf8, kMeasureDepth);
        part.remove_child(measure);
    }
    // Goes on after the placeholder's line, which leaves the closing tags of the part and the
    // score.
    text.append(outline, outline.find('\n', barsAt) + 1);
    return text;
}

void WriteMusicXml(const std::filesystem::path& file, const Score& score) {
    ReplaceFileBytes(file, MusicXmlText(score));
}

} // namespace orvanel
