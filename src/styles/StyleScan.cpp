#include "styles/StyleScan.h"

#include "styles/RawFile.h"
#include "styles/StyleCatalogue.h"
#include "styles/StyleNames.h"

#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace orvanel {

namespace {

// Styles of the folder whose catalogue name is not known yet, in listing order. Names are
// compared by their catalogue form (the first 8 bytes): a longer name can only be recorded
// that way, and comparing it whole would read and append it again at every start.
std::vector<StyleFileEntry> UncataloguedStyles(const std::filesystem::path& folder,
                                               const TDividerList& known) {
    std::vector<StyleFileEntry> found;
    std::set<std::string, StyleNameLess> seen;
    for (StyleFileEntry& style : ListStyleFiles(folder)) {
        const std::string key(CatalogueName(style.Name));
        if (!known.Find(key) && seen.insert(key).second)
            found.push_back(std::move(style));
    }
    return found;
}

} // namespace

TStyleDividerThread::TStyleDividerThread(std::filesystem::path folder,
                                         std::filesystem::path catalogueFile,
                                         StyleBeatsReader readBeats)
    : folder_(std::move(folder)), catalogueFile_(std::move(catalogueFile)),
      readBeats_(std::move(readBeats)) {}

std::size_t TStyleDividerThread::Execute() const {
    const std::vector<StyleFileEntry> styles =
        UncataloguedStyles(folder_, LoadStyleCatalogue(catalogueFile_));
    if (styles.empty())
        return 0;
    styles_detail::RawFile out(catalogueFile_, styles_detail::RawFile::Mode::Append,
                               "style catalogue");
    // A tail left by an earlier failure would shift every record appended after it.
    const std::int64_t size = out.Size();
    if (size % static_cast<std::int64_t>(kCatalogueRecordSize) != 0)
        out.Truncate(size - size % static_cast<std::int64_t>(kCatalogueRecordSize));
    std::size_t added = 0;
    for (const StyleFileEntry& s : styles) {
        std::uint8_t beats;
        try {
            beats = readBeats_(s.File);
        } catch (const std::exception&) {
            continue; // unreadable now; tried again at the next start
        }
        const CatalogueRecord record = EncodeCatalogueRecord(s.Name, beats);
        out.Append(record.data(), record.size());
        ++added;
    }
    return added;
}

std::shared_future<std::size_t> StartStyleScan(const std::filesystem::path& folder,
                                               const std::filesystem::path& catalogueFile) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return {};
    auto done = std::make_shared<std::promise<std::size_t>>();
    std::shared_future<std::size_t> result = done->get_future().share();
    // Detached: the program never waits for the scan, and ending the program ends it.
    std::thread([scan = TStyleDividerThread(folder, catalogueFile), done] {
        try {
            done->set_value(scan.Execute());
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    }).detach();
    return result;
}

} // namespace orvanel
