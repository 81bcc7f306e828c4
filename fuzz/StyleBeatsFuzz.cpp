// The beats reader over any style file in the Band-in-a-Box folder.

#include "FuzzSupport.h"
#include "styles/StyleBeats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = orvanel::fuzz::PrivateFolder() / "FUZZ.STY";
    orvanel::fuzz::WriteBytes(file, orvanel::fuzz::AsText({data, size}));
    orvanel::ReadStyleBeats(file);
    return 0;
}
