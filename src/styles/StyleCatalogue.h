#pragma once
// The style catalogue "bb_styles.dat" beside the program: the beats per bar of every
// Band-in-a-Box style seen so far, one 10-byte record per style, no header, append only.
//   byte 0     name length n, 0..8
//   bytes 1-8  the style name cut to 8 bytes (only the first n count)
//   byte 9     beats per bar as ReadStyleBeats returned it

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

inline constexpr const char* kStyleCatalogueFileName = "bb_styles.dat";
inline constexpr std::size_t kCatalogueRecordSize = 10;

using CatalogueRecord = std::array<std::uint8_t, kCatalogueRecordSize>;

struct TDivider {
    std::string Name; // trimmed style name
    std::uint8_t Beats = 0;
};

// The catalogue in memory, sorted by name without regard to case. A name appended twice
// stays twice; a lookup finds one of them.
class TDividerList {
public:
    TDividerList() = default;
    explicit TDividerList(std::vector<TDivider> entries);

    std::optional<std::uint8_t> Find(std::string_view name) const;
    const std::vector<TDivider>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }

private:
    std::vector<TDivider> entries_;
};

// The record of a style: the name cut to 8 bytes, and its beats.
CatalogueRecord EncodeCatalogueRecord(std::string_view name, std::uint8_t beats);
// Decodes one record: the name (first n bytes, n capped at 8, trimmed) and the beats.
TDivider DecodeCatalogueRecord(const CatalogueRecord& record);

// Empty when the file does not exist; one entry per whole record (a partly written last
// record is ignored), sorted. Throws std::system_error when the file exists but cannot be read.
TDividerList LoadStyleCatalogue(const std::filesystem::path& catalogueFile);

// Beats per bar of the style name, or 0 when the catalogue has no such name (any case).
std::uint8_t BeatsOf(const TDividerList& list, std::string_view name);

} // namespace orvanel
