#pragma once
// Whole-file writes for the files Band-in-a-Box reads.

#include <filesystem>
#include <string_view>

namespace orvanel {

// Replaces the file with the bytes. The bytes go to a temporary file beside it first, so a
// failed write leaves the former file as it was. Throws with the file's name on failure.
void ReplaceFileBytes(const std::filesystem::path& file, std::string_view bytes);

} // namespace orvanel
