#include "biabfiles/BiabFile.h"

namespace orvanel {

void TBiabFile::ReadSong(const std::filesystem::path&) { *this = TBiabFile{}; }

void TBiabFile::ReadSongBytes(std::string_view) { *this = TBiabFile{}; }

} // namespace orvanel
