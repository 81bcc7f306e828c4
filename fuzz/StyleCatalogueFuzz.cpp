// The style catalogue loader over any file beside the program.

#include "FuzzSupport.h"
#include "styles/StyleCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvanel;
    const auto file = fuzz::PrivateFolder() / kStyleCatalogueFileName;
    fuzz::WriteBytes(file, fuzz::AsText({data, size}));
    const TDividerList list = LoadStyleCatalogue(file);
    if (list.Count() != size / kCatalogueRecordSize)
        std::abort();
    // Every name the catalogue holds is found again.
    for (const TDivider& entry : list.Entries())
        if (!list.Find(entry.Name))
            std::abort();
    return 0;
}
