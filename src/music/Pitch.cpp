#include "music/Pitch.h"

namespace orvanel {

std::optional<int> TonicFromName(std::string_view name) {
    for (int pc = 0; pc < kPitchClasses; ++pc)
        if (TonicNames[pc] == name)
            return pc;
    return std::nullopt;
}

} // namespace orvanel
