/*
 * Checks how a sounding part is put on paper. The first test turns an instrument's tone and
 * sounding range into a transposition and a home clef. The second counts ledger lines, then picks
 * the clef for a note from the part's own clef and the one in force. Each table row is a case of
 * its own, with no state carried from row to row.
 */
#include "notation/WrittenPart.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

// The starter library's instruments: tone and sounding range.
TEST(WrittenPart, TranspositionAndClefOfInstruments) {
    // offset is how many semitones the written note lies above the sounding one, diatonic the
    // letter steps with whole octaves left out. Tone 10 calls for 12 - 10 = 2 semitones, and the
    // range settles the octave: 52 to 82 keeps 2, 44 to 75 gets 14, both with diatonic 1.
    const struct {
        const char* name;
        int tone, min, max;
        int offset, diatonic;
        ClefKind clef;
    } cases[] = {
        {"no instrument", 0, 48, 96, 0, 0, ClefKind::Treble},
        {"piano", 0, 48, 84, 0, 0, ClefKind::Treble},
        {"flute", 0, 60, 93, 0, 0, ClefKind::Treble},
        {"guitar", 0, 40, 81, 0, 0, ClefKind::Treble8vb},
        {"tenor voice", 0, 48, 67, 0, 0, ClefKind::Treble8vb},
        {"baritone voice", 0, 45, 65, 0, 0, ClefKind::Bass},
        {"trombone", 0, 40, 72, 0, 0, ClefKind::Bass},
        {"cello", 0, 36, 72, 0, 0, ClefKind::Bass},
        {"bass guitar", 0, 28, 60, 0, 0, ClefKind::Bass8vb},
        {"trumpet in Bb", 10, 52, 82, 2, 1, ClefKind::Treble},
        {"clarinet in Bb", 10, 50, 89, 2, 1, ClefKind::Treble},
        {"tenor sax in Bb: a ninth", 10, 44, 75, 14, 1, ClefKind::Treble},
        {"alto sax in Eb: a sixth", 3, 49, 80, 9, 5, ClefKind::Treble},
        {"baritone sax in Eb: an octave and a sixth", 3, 37, 68, 21, 5, ClefKind::Treble},
        {"horn in F: a fifth", 5, 47, 77, 7, 4, ClefKind::Treble},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WrittenPart p = WrittenPartFor(c.tone, c.min, c.max);
        EXPECT_EQ(p.Offset, c.offset);
        EXPECT_EQ(p.Diatonic, c.diatonic);
        EXPECT_EQ(p.Clef, c.clef);
    }
}

// Ledger lines under each clef, at the edges that decide a clef change: three are still read,
// the fourth is not.
TEST(WrittenPart, LedgerLinesAndClefOfANote) {
    // In the order of the letter numbers, C as 0 to B as 6, so the enumerators can be passed as
    // letters.
    enum { C, D, E, F, G, A, B };
    // The lines are half the letter steps beyond the outer staff line, rounded down. The top line
    // in treble is F5: F6 is 7 steps above it and has 3, G6 is 8 steps above and has 4.
    const struct {
        const char* name;
        ClefKind clef;
        int letter, octave, lines;
    } notes[] = {
        {"treble: top line", ClefKind::Treble, F, 5, 0},
        {"treble: first above", ClefKind::Treble, A, 5, 1},
        {"treble: over the third", ClefKind::Treble, F, 6, 3},
        {"treble: on the fourth", ClefKind::Treble, G, 6, 4},
        {"treble: middle C", ClefKind::Treble, C, 4, 1},
        {"treble: under the third", ClefKind::Treble, E, 3, 3},
        {"treble: the piano's C3", ClefKind::Treble, C, 3, 4},
        {"bass: bottom line", ClefKind::Bass, G, 2, 0},
        {"bass: under the third", ClefKind::Bass, A, 1, 3},
        {"bass: middle C", ClefKind::Bass, C, 4, 1},
        {"bass: on the third above", ClefKind::Bass, G, 4, 3},
        {"bass: on the fourth above", ClefKind::Bass, B, 4, 4},
        {"high treble: the flute's A6", ClefKind::Treble8va, A, 6, 1},
        {"octave treble: middle C on the staff", ClefKind::Treble8vb, C, 4, 0},
        {"octave bass: E1 on the staff's lowest line but one", ClefKind::Bass8vb, B, 1, 0},
    };
    for (const auto& n : notes) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(LedgerLines(n.clef, n.letter, n.octave), n.lines);
    }

    // The clef in force counts as well as the part's own: E4 stays in bass with two ledger lines,
    // though treble would need none. B4 would need four there, so it goes back to treble.
    const struct {
        const char* name;
        ClefKind part, current;
        int letter, octave;
        ClefKind clef;
    } changes[] = {
        {"fits its own clef", ClefKind::Treble, ClefKind::Treble, G, 5, ClefKind::Treble},
        {"too low for treble", ClefKind::Treble, ClefKind::Treble, D, 3, ClefKind::Bass},
        {"stays where it reads", ClefKind::Treble, ClefKind::Bass, E, 4, ClefKind::Bass},
        {"back home when it leaves", ClefKind::Treble, ClefKind::Bass, B, 4, ClefKind::Treble},
        {"too high for bass", ClefKind::Bass, ClefKind::Bass, C, 5, ClefKind::Treble},
        {"too low for bass", ClefKind::Bass, ClefKind::Bass, E, 1, ClefKind::Bass8vb},
        {"too high for treble", ClefKind::Treble, ClefKind::Treble, C, 7, ClefKind::Treble8va},
        {"home from high treble", ClefKind::Treble, ClefKind::Treble8va, C, 4, ClefKind::Treble},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClefForNote(c.part, c.current, c.letter, c.octave), c.clef);
    }
}

} // namespace
} // namespace orvanel
