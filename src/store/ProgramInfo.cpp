/*
 * Builds the dotted version text from three build-time numbers and tests characters for
 * digits-only input.
 */
#include "store/LibraryStore.h"
#include "store/Version.h"

namespace orvanel {

std::string ProgramVersion() {
    return std::to_string(ORVANEL_VERSION_MAJOR) + "." + std::to_string(ORVANEL_VERSION_MINOR) +
           "." + std::to_string(ORVANEL_VERSION_PATCH);
}

bool IsDigitKey(char32_t c) {
    return c == 8 || c == 13 || (c >= U'0' && c <= U'9');
}

} // namespace orvanel
