// The engraved pages' folder, removed with the engraving, on every system.

#include "export/Engraving.h"

#include <utility>

namespace orvanel {

namespace fs = std::filesystem;

Engraving::Engraving(fs::path folder, std::vector<fs::path> files)
    : folder_(std::move(folder)), files_(std::move(files)) {}

Engraving::Engraving(Engraving&& other) noexcept
    : folder_(std::exchange(other.folder_, {})), files_(std::move(other.files_)) {}

Engraving::~Engraving() {
    std::error_code ignored;
    if (!folder_.empty())
        fs::remove_all(folder_, ignored);
}

} // namespace orvanel
