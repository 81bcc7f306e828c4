/*
 * Picks the sound font's path, the remembered setting or else the default, and checks separately
 * that a path names a regular file.
 */
#include "audio/SoundFont.h"

#include "store/LibraryStore.h"

#include <stdexcept>

namespace orvanel {

std::filesystem::path SoundFontSetting(const TdmDB& db) {
    const std::string remembered = db.ReadConfigString(kSoundFontSetting);
    return std::filesystem::path(remembered.empty() ? kDefaultSoundFont : remembered);
}

std::filesystem::path CheckedSoundFont(const std::filesystem::path& path) {
    // With ec given, a failed lookup counts as not found and gets the message below instead of a
    // filesystem error.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw std::runtime_error("sound font not found: " + path.string() +
                                 " (install the fluid-soundfont-gm package or choose another "
                                 "sound font)");
    return path;
}

} // namespace orvanel
