// The song file reader over any bytes: a Band-in-a-Box song the host is asked to load.

#include "FuzzSupport.h"
#include "biabfiles/BiabFile.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvanel::TBiabFile song;
    song.ReadSongBytes(orvanel::fuzz::AsText({data, size}));
    // A key name is one of the song file's, or none.
    if (!song.KeyName.empty() && std::find(orvanel::KeyNames.begin(), orvanel::KeyNames.end(),
                                           song.KeyName) == orvanel::KeyNames.end())
        std::abort();
    return 0;
}
