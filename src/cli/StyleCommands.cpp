// scan-styles and styles: the style catalogue and the style tree of a Band-in-a-Box folder.

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "styles/StyleCatalogue.h"
#include "styles/StyleScan.h"
#include "styles/StyleTree.h"

#include <filesystem>
#include <iostream>

namespace orvanel::cli {

namespace {

// A missing option and an empty value are refused alike. UsageError makes the program print the
// command's usage and exit with 2.
std::string Required(const Options& options, const std::string& name) {
    auto value = options.Value(name);
    if (!value || value->empty())
        throw UsageError("option " + name + " is required");
    return *value;
}

void NoWords(const Options& options) {
    if (!options.Words().empty())
        throw UsageError("unexpected word '" + options.Words().front() + "'");
}

// The error_code overload makes a path that cannot be examined count as not found instead of
// throwing its own error. The runtime_error leads to exit status 1 and one line of text, without
// the usage, since the command was worded correctly.
std::filesystem::path ExistingFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw std::runtime_error("the Band-in-a-Box folder " + folder + " was not found");
    return folder;
}

} // namespace

int RunScanStyles(const Args& args) {
    const Options options(args, "scan-styles");
    NoWords(options);
    const auto folder = ExistingFolder(Required(options, "--biab-folder"));
    const std::filesystem::path catalogue = Required(options, "--catalogue");
    // Execute hands back the number of added styles, which the message needs for its singular or
    // plural.
    const std::size_t added = TStyleDividerThread(folder, catalogue).Execute();
    std::cout << added << (added == 1 ? " style" : " styles") << " added\n";
    return 0;
}

int RunStyles(const Args& args) {
    const Options options(args, "styles");
    NoWords(options);
    const auto folder = ExistingFolder(Required(options, "--biab-folder"));
    // Only a missing option selects the catalogue in the program's folder; scan-styles, by
    // contrast, insists on being told where to write.
    const std::filesystem::path catalogue =
        options.Value("--catalogue").value_or((ProgramFolder() / kStyleCatalogueFileName).string());
    std::cout << StyleTreeText(BuildTree(folder, LoadStyleCatalogue(catalogue)));
    return 0;
}

} // namespace orvanel::cli
