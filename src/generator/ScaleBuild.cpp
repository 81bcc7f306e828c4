/*
 * Builds the raw material of the generator from a mode's signed steps: the pitches inside a range,
 * and the chord type on each degree. Pitches come from adding the steps round and round from the
 * tonic. Chords come from adding them in pairs, on a doubled list so that the upper degrees can
 * run on into the next octave.
 */
#include "generator/ScaleBuild.h"

#include "music/Pitch.h"

#include <algorithm>

namespace orvanel {

StepList StepsFromBlob(const std::vector<std::uint8_t>& blob) {
    StepList steps;
    steps.reserve(blob.size());
    for (std::uint8_t b : blob)
        steps.push_back(static_cast<std::int8_t>(b));
    return steps;
}

int WrapPitchClass(int value) {
    // The remainder of a negative number is negative in C++: -1 gives -1, which becomes 11.
    const int r = value % kPitchClasses;
    return r < 0 ? r + kPitchClasses : r;
}

NoteList BuildScalePitches(const StepList& steps, int tonicPitchClass, int minRange, int maxRange) {
    NoteList pitches;
    const int upper = std::min(maxRange + 1, 128);
    // Negative steps may dip below 0 on the way up; such values are no MIDI pitches.
    const int lowest = std::max(minRange, 0);
    const int n = static_cast<int>(steps.size());
    int k = 0;
    // Starts at the tonic in the bottom octave even when minRange is higher, so that k is the
    // right degree once the range is reached. The step is added before k moves on.
    for (int p = tonicPitchClass; p < upper; p += steps[k], k = (k + 1) % n) {
        if (p >= lowest)
            pitches.push_back({static_cast<std::uint8_t>(p), static_cast<std::int8_t>(k)});
    }
    return pitches;
}

std::uint8_t ChordTypeFor(int third, int fifth, int seventh) {
    struct Row {
        int third, fifth, seventh10, seventh11, other;
    };
    // Code for a seventh of 10, of 11 (0: not distinct), and for any other seventh.
    static constexpr Row kRows[] = {
        {3, 6, 32, 33, 33}, {3, 7, 19, 18, 16}, {3, 8, 25, 17, 17},
        {4, 6, 88, 29, 3},  {4, 7, 64, 6, 1},   {4, 8, 99, 13, 4},
    };
    for (const Row& r : kRows) {
        if (r.third == third && r.fifth == fifth)
            return static_cast<std::uint8_t>(seventh == 10   ? r.seventh10
                                             : seventh == 11 ? r.seventh11
                                                             : r.other);
    }
    // Thirds and fifths outside the table fall back to code 1.
    return 1;
}

std::uint8_t DegreeChord(const StepList& doubledSteps, int degree) {
    int sum = 0;
    int intervals[3] = {0, 0, 0}; // third, fifth, seventh
    const int size = static_cast<int>(doubledSteps.size());
    // Every second step completes a third. For 2 2 1 2 2 2 1 at degree 0 the sums are 4, 7 and 11,
    // which gives code 6. Intervals the list is too short for stay 0.
    for (int taken = 1; taken <= 6 && degree + taken - 1 < size; ++taken) {
        sum += doubledSteps[degree + taken - 1];
        if (taken % 2 == 0)
            intervals[taken / 2 - 1] = sum;
    }
    return ChordTypeFor(intervals[0], intervals[1], intervals[2]);
}

std::vector<std::uint8_t> DegreeChords(const StepList& steps) {
    StepList doubled = steps;
    doubled.insert(doubled.end(), steps.begin(), steps.end());
    std::vector<std::uint8_t> chords;
    for (int j = 0; j < static_cast<int>(steps.size()); ++j)
        chords.push_back(DegreeChord(doubled, j));
    return chords;
}

} // namespace orvanel
