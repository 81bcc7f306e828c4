// The style tree over any "bbw.lst", "StyleFavorites.txt" and style catalogue, in a folder
// with a few style files. Input: three fields (see FuzzSupport.h), one per file.

#include "FuzzSupport.h"
#include "styles/StyleTree.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto f = orvanel::fuzz::PrivateFolder() / "biab";
        std::filesystem::create_directories(f);
        for (const char* style : {"JAZZ.STY", "Bossa.sty", "ZZWALTZ.STY", "_ROCK.STY", "a b.sty"})
            orvanel::fuzz::WriteBytes(f / style, "");
        return f;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvanel;
    fuzz::Fields fields({data, size});
    const auto catalogueFile = fuzz::PrivateFolder() / kStyleCatalogueFileName;
    const std::string list = fields.Text();
    const std::string favorites = fields.Text();
    fuzz::WriteBytes(Folder() / kStyleListFileName, list);
    fuzz::WriteBytes(Folder() / kStyleFavoritesFileName, favorites);
    fuzz::WriteBytes(catalogueFile, fields.Text());
    const StyleTree tree = BuildTree(Folder(), LoadStyleCatalogue(catalogueFile));
    StyleTreeText(tree);
    if (tree.StyleCount != 5)
        std::abort();
    return 0;
}
