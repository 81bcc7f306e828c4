#pragma once
// The main window's style row: the typed style name, its beats per bar, the background scan
// of the style catalogue and the style chooser.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace orvanel {

// A typed style name as the edit box keeps it ("mystyle" becomes "mystyle.sty").
std::string NormalisedStyleName(const std::string& typed);

// The beats per bar of folder + name when that file exists.
std::optional<std::uint8_t> TypedStyleBeats(const std::string& biabFolder, const std::string& name);

// Starts the background scan of the folder's styles into the catalogue beside the program.
void StartCatalogueScan(const std::string& biabFolder, const std::filesystem::path& programFolder);

struct StyleChoice {
    std::string StyleFile;  // "NAME.STY"
    std::uint8_t BeatsPerBar = 4;
    std::string Category;
};

// Runs the style chooser; nothing when cancelled.
std::optional<StyleChoice> ChooseStyle(QWidget* parent, const std::string& biabFolder,
                                       const std::filesystem::path& programFolder,
                                       const std::string& category, const std::string& typedName);

} // namespace orvanel
