/*
 * Converts between 10-byte catalogue records and entries in memory, and looks up beats by style
 * name. Loading reads the whole file, decodes each complete record and hands the entries to the
 * list, which sorts them once. Find then searches by halves, so sorting and searching must use the
 * same comparison.
 */
#include "styles/StyleCatalogue.h"

#include "styles/RawFile.h"
#include "styles/StyleNames.h"

#include <algorithm>
#include <system_error>

namespace orvanel {

TDividerList::TDividerList(std::vector<TDivider> entries) : entries_(std::move(entries)) {
    // The stable sort keeps equal names in file order, so Find, which takes the first match,
    // returns the record appended earliest.
    std::stable_sort(entries_.begin(), entries_.end(), [](const TDivider& a, const TDivider& b) {
        return CompareStyleNames(a.Name, b.Name) < 0;
    });
}

std::optional<std::uint8_t> TDividerList::Find(std::string_view name) const {
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), name,
        [](const TDivider& d, std::string_view n) { return CompareStyleNames(d.Name, n) < 0; });
    if (it == entries_.end() || !SameStyleName(it->Name, name))
        return std::nullopt;
    return it->Beats;
}

CatalogueRecord EncodeCatalogueRecord(std::string_view name, std::uint8_t beats) {
    // Starting from zeros fixes the unused name bytes: a cut name "ROCK" with 4 beats gives 4, the
    // four letters, four zeros, 4.
    CatalogueRecord r{};
    const std::string_view cut = CatalogueName(name);
    r[0] = static_cast<std::uint8_t>(cut.size());
    std::copy(cut.begin(), cut.end(), r.begin() + 1);
    r[kCatalogueRecordSize - 1] = beats;
    return r;
}

TDivider DecodeCatalogueRecord(const CatalogueRecord& record) {
    // A damaged length byte such as 200 counts as 8, so the name never runs into the beats byte.
    const std::size_t n = std::min<std::size_t>(record[0], kCatalogueNameLength);
    const std::string raw(record.begin() + 1, record.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    return TDivider{std::string(TrimBlanks(raw)), record[kCatalogueRecordSize - 1]};
}

TDividerList LoadStyleCatalogue(const std::filesystem::path& catalogueFile) {
    std::vector<std::uint8_t> bytes;
    try {
        styles_detail::RawFile in(catalogueFile, styles_detail::RawFile::Mode::Read,
                                  "style catalogue");
        bytes.resize(static_cast<std::size_t>(in.Size()));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const std::size_t n =
                in.ReadAt(static_cast<std::int64_t>(got), bytes.data() + got, bytes.size() - got);
            // ReadAt may return fewer bytes than asked, so the loop goes on until it gets 0; the
            // unread tail is then dropped.
            if (n == 0)
                break;
            got += n;
        }
        bytes.resize(got);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::no_such_file_or_directory)
            return {};
        throw;
    }
    std::vector<TDivider> entries;
    entries.reserve(bytes.size() / kCatalogueRecordSize);
    // With 25 bytes, records start at 0 and 10; one at 20 would need 30 bytes, so the last 5 are
    // left out.
    for (std::size_t at = 0; at + kCatalogueRecordSize <= bytes.size();
         at += kCatalogueRecordSize) {
        CatalogueRecord r;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kCatalogueRecordSize,
                    r.begin());
        entries.push_back(DecodeCatalogueRecord(r));
    }
    return TDividerList(std::move(entries));
}

std::uint8_t BeatsOf(const TDividerList& list, std::string_view name) {
    // A record stored with 0 beats looks the same here as a missing name; Find tells them apart.
    return list.Find(name).value_or(0);
}

} // namespace orvanel
