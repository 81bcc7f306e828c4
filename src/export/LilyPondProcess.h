#pragma once
// What the engravings share: the private folders LilyPond works in, the files it writes there,
// its messages, and starting and ending its process. For the export layer's own use.

#include "export/Engraving.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvanel::lilypond {

// The base name of the input and of the pages: score.ly gives score.svg or score-1.svg...
inline constexpr const char* kBaseName = "score";
inline constexpr const char* kLogName = "lilypond.log";

// A Scheme expression that makes LilyPond's SVG output look each glyph up once per font
// instead of searching the whole font for every glyph; the pages come out the same.
extern const char* const kSvgGlyphCache;

std::string ReadText(const std::filesystem::path& file);

// A folder only this user can read, under the system's temporary folder.
std::filesystem::path PrivateFolder();

// The pages (or the PDF) LilyPond wrote into folder, in order.
std::vector<std::filesystem::path> OutputFiles(const std::filesystem::path& folder,
                                               EngravedFormat format);

// The last lines of LilyPond's messages, which name what went wrong.
std::string MessageTail(const std::string& log);

// Starts args[0] in folder with these descriptors as its standard input, output and error, in a
// process group of its own (so that End also ends what it started); its process id.
pid_t Start(const std::filesystem::path& folder, std::vector<std::string> args, int in, int out,
            int err);

// Ends the process and its group at once and collects it.
void End(pid_t pid);

} // namespace orvanel::lilypond
