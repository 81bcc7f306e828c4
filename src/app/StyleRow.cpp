/*
 * Holds the functions behind the style row; the beats per bar of a typed style are read from its
 * file in the given folder.
 */
#include "app/StyleRow.h"

#include "styles/StyleBeats.h"

#include <system_error>

namespace orvanel {

std::string NormalisedStyleName(const std::string& typed)
{
    return typed;
}

std::optional<std::uint8_t> TypedStyleBeats(const std::string& biabFolder, const std::string& name)
{
    // With an empty folder the name would be looked up in the current directory, so both parts are
    // required.
    if (biabFolder.empty() || name.empty())
        return std::nullopt;
    const std::filesystem::path file = std::filesystem::path(biabFolder) / name;
    // The error code keeps an unreadable path from throwing; it gives nothing, like a missing
    // file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    return ReadStyleBeats(file);
}

void StartCatalogueScan(const std::string&, const std::filesystem::path&) {}

std::optional<StyleChoice> ChooseStyle(QWidget*, const std::string&, const std::filesystem::path&,
                                       const std::string&, const std::string&)
{
    return std::nullopt;
}

} // namespace orvanel
