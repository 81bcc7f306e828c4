#pragma once
// Sheet music engraved by LilyPond: LilyPond input written into a private temporary folder and
// turned into SVG pages, PNG pages or a PDF by the `lilypond` program found on PATH (on
// Windows also in its usual install folders or where the user pointed). Safe to run on a
// background thread; nothing here touches the library.

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvanel {

class EngravingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EngravingCancelled : public EngravingError {
public:
    EngravingCancelled() : EngravingError("engraving cancelled") {}
};

// PNG pages serve where the windows cannot draw SVG (the Windows build has no Qt SVG).
enum class EngravedFormat { SvgPages, Pdf, PngPages };

// The engraved files in their private folder; the folder goes with the object.
class Engraving {
public:
    Engraving(std::filesystem::path folder, std::vector<std::filesystem::path> files);
    ~Engraving();
    Engraving(Engraving&& other) noexcept;
    Engraving& operator=(Engraving&&) = delete;
    Engraving(const Engraving&) = delete;
    Engraving& operator=(const Engraving&) = delete;

    // The SVG or PNG pages in order, or the one PDF.
    const std::vector<std::filesystem::path>& Files() const { return files_; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    friend Engraving Engrave(const std::string&, EngravedFormat, const std::atomic<bool>*, int);
    friend class WarmLilyPond;
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> files_;
};

// The lilypond program on PATH; throws EngravingError "lilypond is not installed ..." when
// there is none.
std::filesystem::path FindLilyPond();

// Engraves the input. LilyPond's own messages become the error's text when it fails. cancel,
// when given, is watched while LilyPond works: once it is set, LilyPond is ended and
// EngravingCancelled is thrown. A niceness above 0 lowers LilyPond's priority, so that another
// engraving wanted sooner gets the processor first.
Engraving Engrave(const std::string& lilypondInput, EngravedFormat format,
                  const std::atomic<bool>* cancel = nullptr, int niceness = 0);

// Engraves the input as a PDF and writes it whole to file (or leaves file as it was).
void WriteEngravedPdf(const std::string& lilypondInput, const std::filesystem::path& file,
                      const std::atomic<bool>* cancel = nullptr);

} // namespace orvanel
