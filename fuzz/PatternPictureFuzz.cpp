// Any stored note values drawn as the pattern picture, stored as a bitmap and read back.

#include "FuzzSupport.h"
#include "artwork/Bmp.h"
#include "artwork/NoteArt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvanel;
    const Bytes values(data, data + size);
    const Image picture = RenderPatternPicture(values);
    if (picture.Width() != kPatternCellWidth * static_cast<int>(size) && size > 0)
        std::abort();
    if (size > 0 && ReadBmp(PatternGraphic(values)) != picture)
        std::abort();
    return 0;
}
