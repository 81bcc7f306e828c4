/*
 * Checks how scales and pitches are given letter names and a key signature. A scale is a list of
 * semitone steps from a tonic pitch class, 0 for C; SpellScale names it, and the tests hold the
 * result against general rules and against names written out by hand. Letters run from 0 for C to
 * 6 for B, and an alteration is 1 for a sharp and -1 for a flat.
 */
#include "notation/Spelling.h"

#include "music/Pitch.h"

#include <gtest/gtest.h>
#include <set>

namespace orvanel {
namespace {

// Semitones from each degree to the next; the last step leads back to the tonic, so they add up to
// 12.
const StepList kMajor = {2, 2, 1, 2, 2, 2, 1};

// Starts the steps at index by and wraps round the end: Rotated(kMajor, 3) gives 2 2 2 1 2 2 1,
// the Lydian mode.
StepList Rotated(const StepList& steps, int by) {
    StepList out;
    for (std::size_t k = 0; k < steps.size(); ++k)
        out.push_back(steps[(k + by) % steps.size()]);
    return out;
}

// The names of the scale's degrees from the tonic up.
std::string Degrees(const StepList& steps, int tonic) {
    const ScaleSpelling s = SpellScale(steps, tonic);
    std::string out;
    int pc = tonic;
    for (int step : steps) {
        // pc may run past 11 and is wrapped for the lookup alone: F major goes 5, 7, 9, 10, 12,
        // and 12 reads entry 0, C.
        out += (out.empty() ? "" : " ") + NoteNameText(s.ByPitchClass[pc % 12]);
        pc += step;
    }
    return out;
}

// Circle-of-fifths position of a tonic as TonicNames writes it.
int ShownFifths(int tonic) {
    const std::string_view name = TonicNames[tonic];
    // A name longer than one character is read as a flat, so TonicNames must hold no sharps: Bb
    // becomes letter 6 with -1, two fifths below C.
    const NoteName n{static_cast<int>(std::string_view("CDEFGAB").find(name[0])),
                     name.size() > 1 ? -1 : 0};
    return FifthsOf(n);
}

// Every mode of the major scale in all twelve keys: each letter once, every degree given by
// the key signature, at most six sharps or flats, and the tonic named as the program shows it
// whenever that name leads to such a key.
TEST(Spelling, MajorFamilyModesInEveryKey) {
    for (int mode = 0; mode < 7; ++mode) {
        const StepList steps = Rotated(kMajor, mode);
        for (int tonic = 0; tonic < 12; ++tonic) {
            SCOPED_TRACE(std::to_string(mode) + " on " + std::string(TonicNames[tonic]));
            const ScaleSpelling s = SpellScale(steps, tonic);
            EXPECT_LE(std::abs(s.Fifths), 6);
            std::set<int> letters;
            int pc = tonic;
            for (int step : steps) {
                const NoteName n = s.ByPitchClass[pc % 12];
                letters.insert(n.Letter);
                // The wrap is needed at the ends of the octave: Cb is 0 - 1 and must match 11, B#
                // is 11 + 1 and must match 0.
                EXPECT_EQ(WrapPitchClass(LetterPitchClass(n.Letter) + n.Alter), pc % 12);
                EXPECT_EQ(n.Alter, SignatureAlter(s.Fifths, n.Letter)) << NoteNameText(n);
                pc += step;
            }
            EXPECT_EQ(letters.size(), 7u);
            // How many fifths each mode's tonic lies above the tonic of the major key with the
            // same signature. D Dorian has 2 - 2 = 0; Db Dorian would have -5 - 2 = -7, so the
            // shown name is not required there.
            static constexpr int kModeFifths[] = {0, 2, 4, -1, 1, 3, 5};
            if (std::abs(ShownFifths(tonic) - kModeFifths[mode]) <= 6) {
                EXPECT_EQ(NoteNameText(s.Tonic), TonicNames[tonic]);
            }
            EXPECT_EQ(s.Tonic, s.ByPitchClass[tonic]);
        }
    }
}

TEST(Spelling, ScalesAsMusiciansWriteThem) {
    const struct {
        const char* name;
        StepList steps;
        int tonic;
        int fifths;
        const char* degrees;
    } cases[] = {
        {"F major", kMajor, 5, -1, "F G A Bb C D E"},
        {"B Lydian: F-sharp major", Rotated(kMajor, 3), 11, 6, "B C# D# E# F# G# A#"},
        {"Gb major as shown", kMajor, 6, -6, "Gb Ab Bb Cb Db Eb F"},
        {"Db Dorian: C-sharp rather than seven flats", Rotated(kMajor, 1), 1, 5,
         "C# D# E F# G# A# B"},
        {"Ab Phrygian: G-sharp", Rotated(kMajor, 2), 8, 4, "G# A B C# D# E F#"},
        {"D Dorian", Rotated(kMajor, 1), 2, 0, "D E F G A B C"},
        {"C harmonic minor", {2, 1, 2, 2, 1, 3, 1}, 0, 0, "C D Eb F G Ab B"},
        {"Db harmonic minor: no double flats", {2, 1, 2, 2, 1, 3, 1}, 1, 0, "C# D# E F# G# A B#"},
        {"Eb melodic minor", {2, 1, 2, 2, 2, 2, 1}, 3, 0, "Eb F Gb Ab Bb C D"},
        {"C major pentatonic", {2, 2, 3, 2, 3}, 0, 0, "C D E G A"},
        {"C minor blues", {3, 2, 1, 1, 3, 2}, 0, 0, "C Eb F Gb G Bb"},
        {"C whole tone", {2, 2, 2, 2, 2, 2}, 0, 0, "C D E F# G# Bb"},
        {"Bb minor pentatonic", {3, 2, 2, 3, 2}, 10, 0, "Bb Db Eb F Ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpellScale(c.steps, c.tonic).Fifths, c.fifths);
        EXPECT_EQ(Degrees(c.steps, c.tonic), c.degrees);
    }
}

TEST(Spelling, OctaveFollowsTheLetter) {
    // The octave is the letter's before it is altered: without its sharp, 60 is the B at 59, in
    // octave 3; without its flat, 59 is the C at 60, in octave 4.
    const struct {
        StepList steps;
        int tonic;
        int pitch;
        WrittenPitch written;
    } cases[] = {
        {{2, 1, 2, 2, 1, 3, 1}, 1, 60, {{6, 1}, 3}}, // B#3 sounds as middle C
        {kMajor, 6, 59, {{0, -1}, 4}},               // Cb4 sounds as B3
        {kMajor, 0, 0, {{0, 0}, -1}},
        {kMajor, 0, 127, {{4, 0}, 9}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Spell(SpellScale(c.steps, c.tonic), c.pitch), c.written) << c.pitch;
}

TEST(Spelling, SignatureAlterations) {
    const struct {
        int fifths;
        const char* altered; // letters C..B: + sharp, - flat, . none
    } cases[] = {
        {0, "......."},  {1, "...+..."},  {2, "+..+..."},  {6, "++++++."},
        {-1, "......-"}, {-3, "..-..--"}, {-6, "---.---"},
    };
    for (const auto& c : cases) {
        std::string got;
        for (int letter = 0; letter < 7; ++letter) {
            const int a = SignatureAlter(c.fifths, letter);
            got += a > 0 ? '+' : a < 0 ? '-' : '.';
        }
        EXPECT_EQ(got, c.altered) << c.fifths;
    }
}

} // namespace
} // namespace orvanel
