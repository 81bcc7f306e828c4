#include "export/LilyPondFiles.h"

#include <fstream>
#include <sstream>

namespace orvanel::lilypond {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kMessageLines = 12; // LilyPond's last lines kept for an error
} // namespace

// LilyPond 2.24 writes each glyph of an SVG page by searching its whole SVG font with a fresh
// regular expression, which takes most of its time. This looks each glyph up once per font and
// hands LilyPond only that glyph's element, so the pages come out byte for byte the same, several
// times sooner. Versions without these functions are left as they are.
const char* const kSvgGlyphCache = R"((let ((svg (resolve-module '(lily output-svg)))
       (found (make-hash-table)))
   (if (and-map (lambda (name) (module-variable svg name))
                '(cache-font svg-defs cached-file-contents glyph-element-regexp extract-glyph
                  extract-glyph-info))
       (let ((svg-defs (module-ref svg 'svg-defs))
             (file-text (module-ref svg 'cached-file-contents))
             (element-regexp (module-ref svg 'glyph-element-regexp))
             (extract-glyph (module-ref svg 'extract-glyph))
             (extract-glyph-info (module-ref svg 'extract-glyph-info)))
         (define (glyph-element font-file name)
           (let ((key (cons font-file name)))
             (or (hash-ref found key)
                 (let* ((all (svg-defs (file-text font-file)))
                        (match (regexp-exec
                                (element-regexp ((@ (ice-9 regex) regexp-quote) name)) all))
                        (text (if match ((@ (ice-9 regex) match:substring) match) all)))
                   (hash-set! found key text)
                   text))))
         (module-set! svg 'cache-font
           (lambda (font-file size glyph)
             (if (list? glyph)
                 (extract-glyph-info (glyph-element font-file (car (reverse glyph))) glyph size)
                 (extract-glyph (glyph-element font-file glyph) glyph size)))))))
)";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> OutputFiles(const fs::path& folder, EngravedFormat format) {
    const std::string base = kBaseName;
    if (format == EngravedFormat::Pdf)
        return fs::exists(folder / (base + ".pdf")) ? std::vector{folder / (base + ".pdf")}
                                                    : std::vector<fs::path>{};
    const bool png = format == EngravedFormat::PngPages;
    const std::string single = base + (png ? ".png" : ".svg");
    if (fs::exists(folder / single))
        return {folder / single};
    std::vector<fs::path> pages;
    auto page = [&](int n) {
        return folder /
               (base + (png ? "-page" : "-") + std::to_string(n) + (png ? ".png" : ".svg"));
    };
    for (int n = 1; fs::exists(page(n)); ++n)
        pages.push_back(page(n));
    return pages;
}

std::string MessageTail(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line != "\r")
            lines.push_back(line);
    std::string tail;
    for (std::size_t i = lines.size() > kMessageLines ? lines.size() - kMessageLines : 0;
         i < lines.size(); ++i)
        tail += "\n" + lines[i];
    return tail;
}

} // namespace orvanel::lilypond
