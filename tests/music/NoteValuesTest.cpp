/*
 * Checks the tick lengths of the note values, at 120 ticks to a beat, which values the palette
 * offers, and that tonic names convert to pitch classes and back.
 */
#include "music/NoteValues.h"

#include "music/Pitch.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

// Reads the optional without a check, so the type must be one that has lengths.
int Advance(TNoteType t) {
    return NoteTicks(t)->Advance;
}

TEST(NoteValues, CombinationsFillWholeBeats) {
    EXPECT_EQ(Advance(TNoteType::ntCrochePointee) + Advance(TNoteType::ntDoubleCroche), 120);
    EXPECT_EQ(3 * Advance(TNoteType::ntTriolet), 120);
    EXPECT_EQ(2 * Advance(TNoteType::ntCroche), Advance(TNoteType::ntNoire));
}

// Advance is the distance to the next note and Duration the part that sounds: a staccato whole
// note sounds for 20 of its 480 ticks, a plain quarter for 96 of 120, a slurred one for all 120.
TEST(NoteValues, ArticulationsChangeOnlyTheSoundingLength) {
    const auto staccato = *NoteTicks(TNoteType::ntRondePiquee);
    EXPECT_EQ(staccato.Duration, 20);
    EXPECT_EQ(staccato.Advance, 480);
    const auto slurred = *NoteTicks(TNoteType::ntNoireLiee);
    EXPECT_EQ(slurred.Duration, 120);
    EXPECT_EQ(slurred.Advance, 120);
    const auto plain = *NoteTicks(TNoteType::ntNoire);
    EXPECT_EQ(plain.Duration, 96);
}

TEST(NoteValues, OnlyRestsAreRestsAndUnknownValuesHaveNoLengths) {
    for (int v = 0; v < 256; ++v) {
        const auto ticks = NoteTicks(static_cast<std::uint8_t>(v));
        // Runs through every byte value, as stored data may hold any: 11, 17, 23 and those above
        // 28 must give an empty result, and 24 to 28 are the rests.
        const bool lengthless = v == 11 || v == 17 || v == 23 || v > 28;
        EXPECT_EQ(ticks.has_value(), !lengthless) << v;
        if (ticks) {
            EXPECT_EQ(ticks->IsRest, v >= 24) << v;
        }
    }
}

TEST(NoteValues, PaletteOffersTwentyThreeValues) {
    int offered = 0;
    for (int v = 0; v < kNoteTypeCount; ++v)
        offered += InPalette(static_cast<TNoteType>(v));
    EXPECT_EQ(offered, 23);
    EXPECT_FALSE(InPalette(TNoteType::ntDoubleCrochePointee));
    EXPECT_EQ(PaletteHint(TNoteType::ntTriolet), "Part of Triplet");
}

TEST(Pitch, TonicNamesRoundTrip) {
    for (int pc = 0; pc < kPitchClasses; ++pc)
        EXPECT_EQ(TonicFromName(TonicNames[pc]), pc);
    // Names must match exactly: neither lower case nor a sharp spelling is accepted.
    EXPECT_FALSE(TonicFromName("db").has_value());
    EXPECT_FALSE(TonicFromName("C#").has_value());
}

} // namespace
} // namespace orvanel
