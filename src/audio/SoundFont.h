#pragma once
// Where the General MIDI sound font comes from: a remembered setting, Debian's font otherwise.

#include <filesystem>
#include <string>

namespace orvanel {

class TdmDB;

inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
inline constexpr const char* kSoundFontSetting = "SoundFont";

// The remembered sound font, or the default when none is remembered.
std::filesystem::path SoundFontSetting(const TdmDB& db);

// The path itself when the file exists; otherwise an error that says what to do.
std::filesystem::path CheckedSoundFont(const std::filesystem::path& path);

} // namespace orvanel
