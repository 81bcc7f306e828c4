#pragma once
// The background scan that keeps the style catalogue up to date: each Band-in-a-Box style not
// yet catalogued is read once and its record appended. The scan shares nothing in memory with
// the caller; it only reads the folder and appends whole records to the catalogue file, so a
// reader of the catalogue (the style chooser) needs no lock, and ending the program in the
// middle of a scan keeps every record already appended and leaves no partial one.

#include "styles/StyleBeats.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>

namespace orvanel {

using StyleBeatsReader = std::function<std::uint8_t(const std::filesystem::path&)>;

class TStyleDividerThread {
public:
    TStyleDividerThread(std::filesystem::path folder, std::filesystem::path catalogueFile,
                        StyleBeatsReader readBeats = ReadStyleBeats);

    // One run on the calling thread: lists folder's "*.sty" files, reads those the catalogue
    // does not know yet and appends their records. Returns how many records were appended.
    // A style file that cannot be read is left for the next run; a catalogue that cannot be
    // read or written ends the run with std::system_error (records appended so far stay).
    std::size_t Execute() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path catalogueFile_;
    StyleBeatsReader readBeats_;
};

// Starts one scan run of folder on a detached thread and returns at once. Nothing is started
// (an invalid future is returned) when folder is not an existing folder. The future gives the
// run's count or its failure to whoever cares; nobody has to wait for it.
std::shared_future<std::size_t> StartStyleScan(const std::filesystem::path& folder,
                                               const std::filesystem::path& catalogueFile);

} // namespace orvanel
