#pragma once
// MusicXML 4.0 (partwise, uncompressed) of a score.

#include "notation/Score.h"

#include <filesystem>
#include <string>

namespace orvanel {

std::string MusicXmlText(const Score& score);

// Writes the file whole, through a temporary file beside it, or throws and leaves it as it was.
void WriteMusicXml(const std::filesystem::path& file, const Score& score);

} // namespace orvanel
