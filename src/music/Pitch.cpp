/*
 * Converts between pitch classes and their names through two tables of twelve, one with sharps and
 * one with flats.
 */
#include "music/Pitch.h"

namespace orvanel {

std::string_view PitchClassName(int pitchClass, int fifths) {
    static constexpr std::array<std::string_view, kPitchClasses> sharps = {
        "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Adding twelve before the second remainder brings negatives into range: -1 becomes 11, "B".
    const auto pc =
        static_cast<std::size_t>((pitchClass % kPitchClasses + kPitchClasses) % kPitchClasses);
    return fifths > 0 ? sharps[pc] : TonicNames[pc];
}

std::optional<int> TonicFromName(std::string_view name) {
    for (int pc = 0; pc < kPitchClasses; ++pc)
        if (TonicNames[pc] == name)
            return pc;
    return std::nullopt;
}

} // namespace orvanel
