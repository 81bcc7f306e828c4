/*
 * Generates scores, writes them as MusicXML text and parses that text back with pugixml, so the
 * checks look at elements and not at formatting. The first and last tests go the whole way from
 * song inputs through BuildSong and BuildScore to the text, and compare the result with the song
 * or with known clefs. The middle one fills a single bar by hand, to reach marks and chords that
 * need exact input. Parse and Text are the shared way into the document.
 */
#include "export/MusicXml.h"

#include "notation/ScoreBuild.h"
#include "support/SongFixtures.h"

#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>

namespace orvanel {
namespace {

using namespace test;

// The node is only a handle into the document's memory, so the two are kept together and the part
// must not be used once this object is gone.
struct Parsed {
    pugi::xml_document doc;
    pugi::xml_node part;
};

std::unique_ptr<Parsed> Parse(const std::string& text) {
    auto p = std::make_unique<Parsed>();
    const pugi::xml_parse_result r = p->doc.load_string(text.c_str());
    // A gtest ASSERT cannot be used in a function that returns a value. After a failed parse the
    // part is a null node, and later lookups through it give empty text instead of crashing.
    EXPECT_TRUE(r) << r.description();
    p->part = p->doc.child("score-partwise").child("part");
    return p;
}

// A path that does not exist gives an empty string, since pugixml lets null nodes be queried. The
// tests use this to see that an optional element is absent.
std::string Text(pugi::xml_node n, const char* path) {
    return n.first_element_by_path(path).text().as_string();
}

// A circle of two keys on a B-flat trumpet, with triplets, a silent bar between the keys and
// a chord per bar, read back element by element.
TEST(MusicXml, CircleForATransposingInstrument) {
    const SongInputs in = Inputs(kMajorSteps, {kQuarter, kTriplet, kTriplet}, 60, 72, 10);
    GenerationParams p = Params({0, 5}, 3);
    p.ChordPerBar = true;
    p.SilenceBars = 1;
    p.Tempo = 92;
    const BuiltSong song = BuildSong(in, p);
    const Score score = BuildScore(in, p, song, "Ionian \xE2\x80\x94 Plain", "Trumpet <Bb> & co");
    const auto xml = Parse(MusicXmlText(score));
    const pugi::xml_node root = xml->doc.child("score-partwise");
    EXPECT_STREQ(root.attribute("version").value(), "4.0");
    EXPECT_EQ(Text(root, "work/work-title"), "Ionian \xE2\x80\x94 Plain");
    EXPECT_EQ(Text(root, "part-list/score-part/part-name"), "Trumpet <Bb> & co");

    const pugi::xml_node first = xml->part.child("measure").child("attributes");
    EXPECT_EQ(Text(first, "divisions"), "120");
    EXPECT_EQ(Text(first, "time/beats"), "3");
    EXPECT_EQ(Text(first, "clef/sign"), "G");
    // The instrument's transposition of 10 is the pitch class of B-flat, two semitones below C.
    // The part therefore sounds one letter step and two semitones lower than it is written.
    EXPECT_EQ(Text(first, "transpose/diatonic"), "-1");
    EXPECT_EQ(Text(first, "transpose/chromatic"), "-2");
    EXPECT_EQ(
        xml->part.first_element_by_path("measure/direction/sound").attribute("tempo").as_int(), 92);

    std::vector<std::pair<int, std::string>> keys, marks;
    int measures = 0, tripletNotes = 0, scoreTriplets = 0, harmonies = 0, wholeRests = 0;
    for (pugi::xml_node m : xml->part.children("measure")) {
        ++measures;
        int ticks = 0;
        for (pugi::xml_node n : m.children("note")) {
            ticks += n.child("duration").text().as_int();
            if (n.child("time-modification"))
                ++tripletNotes;
            if (std::string(n.child("rest").attribute("measure").value()) == "yes")
                ++wholeRests;
        }
        // Three beats of 120 divisions. A triplet rounded the wrong way or a note lost at a bar
        // line would show here as a bar that is not full.
        EXPECT_EQ(ticks, 360) << "measure " << measures;
        if (auto key = m.first_element_by_path("attributes/key/fifths"))
            keys.emplace_back(measures, key.text().as_string());
        if (auto r = m.first_element_by_path("direction/direction-type/rehearsal"))
            marks.emplace_back(measures, r.text().as_string());
        for (pugi::xml_node h : m.children("harmony")) {
            ++harmonies;
            EXPECT_TRUE(h.child("kind")) << measures;
        }
    }
    for (const ScoreBar& b : score.Bars)
        for (const ScoreNote& n : b.Notes)
            scoreTriplets += n.Time.Actual == 3 ? 1 : 0;
    EXPECT_EQ(measures, song.Bars);
    EXPECT_EQ(tripletNotes, scoreTriplets);
    EXPECT_GT(tripletNotes, 0);
    // With two keys and one silent bar there is just one gap to fill; no silent bar follows the
    // last key.
    EXPECT_EQ(wholeRests, 1);
    EXPECT_EQ(harmonies, static_cast<int>(song.Chords.size()));
    // Sections count bars from 0, while the loop above numbers measures from 1.
    const int second = song.Sections[1].FirstBar + 1;
    // The trumpet reads C major, then F major.
    EXPECT_EQ(keys, (std::vector<std::pair<int, std::string>>{{1, "0"}, {second, "-1"}}));
    EXPECT_EQ(marks, (std::vector<std::pair<int, std::string>>{{1, "C"}, {second, "F"}}));
    EXPECT_STREQ(xml->part.last_child().child("barline").child_value("bar-style"), "light-heavy");
}

TEST(MusicXml, NotesAndHarmonies) {
    ScoreBar bar;
    ScoreNote n;
    // The length agrees with the marks below: an eighth is 60 ticks, the dot makes it 90, and
    // three in the time of two brings it back to 60.
    n.Ticks = 60;
    n.Type = NoteType::Eighth;
    n.Dots = 1;
    // Letters count from C as 0, so 6 is B; the -1 lowers it by a semitone.
    n.Written = {{6, -1}, 4}; // B-flat 4
    n.Accidental = -1;
    n.TieStart = n.Staccato = n.SlurStart = true;
    n.Time = {3, 2};
    n.Bracket = TupletMark::Start;
    bar.Notes.push_back(n);
    bar.Chords.push_back({0, {6, -1}, ChordShapeOf(3)});  // B-flat with a flat fifth
    bar.Chords.push_back({30, {1, 1}, ChordShapeOf(32)}); // D-sharp half-diminished
    Score score;
    score.BeatsPerBar = 1;
    score.Part = {0, 0, ClefKind::Bass8vb};
    score.Bars = {bar};
    const auto xml = Parse(MusicXmlText(score));
    const pugi::xml_node m = xml->part.child("measure");
    EXPECT_EQ(Text(m, "attributes/clef/sign"), "F");
    EXPECT_EQ(Text(m, "attributes/clef/clef-octave-change"), "-1");
    // A part that is not transposed must leave the element out altogether, not write zeros.
    EXPECT_FALSE(m.first_element_by_path("attributes/transpose"));
    const pugi::xml_node note = m.child("note");
    // The three texts run together: step B, alter -1, octave 4.
    EXPECT_EQ(Text(note, "pitch/step") + Text(note, "pitch/alter") + Text(note, "pitch/octave"),
              "B-14");
    EXPECT_EQ(Text(note, "type"), "eighth");
    EXPECT_TRUE(note.child("dot"));
    EXPECT_EQ(Text(note, "accidental"), "flat");
    EXPECT_EQ(Text(note, "time-modification/actual-notes"), "3");
    EXPECT_STREQ(note.child("tie").attribute("type").value(), "start");
    EXPECT_TRUE(note.first_element_by_path("notations/articulations/staccato"));
    EXPECT_STREQ(note.first_element_by_path("notations/slur").attribute("type").value(), "start");
    EXPECT_STREQ(note.first_element_by_path("notations/tuplet").attribute("type").value(), "start");
    EXPECT_STREQ(note.first_element_by_path("notations/tied").attribute("type").value(), "start");

    std::vector<std::string> harmonies;
    for (pugi::xml_node h : m.children("harmony"))
        harmonies.push_back(Text(h, "root/root-step") + Text(h, "root/root-alter") + " " +
                            Text(h, "kind") + " " + h.child("kind").attribute("text").value() +
                            " " + Text(h, "degree/degree-alter") + " " + Text(h, "offset"));
    // Empty texts show what is left out: the first chord starts at tick 0 and has no offset, hence
    // the space at its end, and the second has no altered degree, hence its two spaces before 30.
    EXPECT_EQ(harmonies,
              (std::vector<std::string>{"B-1 major (b5) -1 ", "D1 half-diminished m7b5  30"}));
}

// A wide part (C3 to C7, no instrument) begins in the bass clef and changes clef where its
// notes go further than three ledger lines: each change is an attributes element just before
// its note, and the clefs in force follow the notes from bass up to the high treble clef.
TEST(MusicXml, ClefChangesBeforeTheirNotes) {
    const SongInputs in = Inputs(kMajorSteps, {kEighth}, 48, 96);
    const GenerationParams params = Params({0});
    const auto xml = Parse(MusicXmlText(BuildScore(in, params, BuildSong(in, params), "W", "M")));
    std::vector<std::string> clefs;
    for (pugi::xml_node m : xml->part.children("measure"))
        for (pugi::xml_node e : m.children()) {
            const pugi::xml_node clef = e.child("clef");
            // An attributes element can also carry a key or a time without a clef; only those with
            // a clef count here.
            if (std::string(e.name()) != "attributes" || !clef)
                continue;
            EXPECT_TRUE(m.first_child() == e || std::string(e.next_sibling().name()) == "note");
            clefs.push_back(Text(clef, "sign") + Text(clef, "line") +
                            Text(clef, "clef-octave-change"));
        }
    ASSERT_GE(clefs.size(), 3u);
    // Each text is sign, line and octave change. G2 is the plain treble clef, without an octave
    // element, and G21 the same clef raised by one octave.
    EXPECT_EQ(std::vector(clefs.begin(), clefs.begin() + 3),
              (std::vector<std::string>{"F4", "G2", "G21"}));
}

} // namespace
} // namespace orvanel
