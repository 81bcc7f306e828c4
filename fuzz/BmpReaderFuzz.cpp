// The bitmap reader over any bytes: the pattern pictures a library holds.

#include "FuzzSupport.h"
#include "artwork/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        orvanel::ReadBmp(orvanel::Bytes(data, data + size));
    } catch (const orvanel::BmpError&) {
    }
    return 0;
}
