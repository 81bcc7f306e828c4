#pragma once
// What every system's engraving shares: the names of the files LilyPond reads and writes in its
// private folder, the pages it wrote there, and its messages. For the export layer's own use.

#include "export/Engraving.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvanel::lilypond {

// The base name of the input and of the pages: score.ly gives score.svg or score-1.svg...
inline constexpr const char* kBaseName = "score";
inline constexpr const char* kLogName = "lilypond.log";

// A Scheme expression that makes LilyPond's SVG output look each glyph up once per font
// instead of searching the whole font for every glyph; the pages come out the same.
extern const char* const kSvgGlyphCache;

std::string ReadText(const std::filesystem::path& file);

// The pages (or the PDF) LilyPond wrote into folder, in order: score.svg or score.png alone, or
// numbered pages score-1.svg..., score-page1.png...
std::vector<std::filesystem::path> OutputFiles(const std::filesystem::path& folder,
                                               EngravedFormat format);

// The last lines of LilyPond's messages, which name what went wrong.
std::string MessageTail(const std::string& log);

} // namespace orvanel::lilypond
