#include "notation/WrittenPart.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

// The starter library's instruments: tone and sounding range.
TEST(WrittenPart, TranspositionAndClefOfInstruments) {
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

} // namespace
} // namespace orvanel
