#include "cli/CliSupport.h"

#include "store/LibraryText.h"

#include "store/LibraryStore.h"

#include <algorithm>

namespace orvanel::cli {

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}
} // namespace

Options::Options(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                 const std::vector<std::string>& flags) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            words_.push_back(a);
        } else if (Contains(valued, a)) {
            if (i + 1 >= args.size())
                throw UsageError("option " + a + " needs a value");
            values_[a] = args[++i];
        } else if (Contains(flags, a)) {
            flags_.push_back(a);
        } else {
            throw UsageError("unknown option " + a);
        }
    }
}

std::optional<std::string> Options::Value(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool Options::Flag(const std::string& name) const { return Contains(flags_, name); }

std::optional<int> Options::Int(const std::string& name) const {
    auto v = Value(name);
    if (!v)
        return std::nullopt;
    auto n = ParseInt(*v);
    if (!n)
        throw UsageError("option " + name + " needs a whole number, not '" + *v + "'");
    return n;
}

std::optional<int> ParseInt(const std::string& text) { return ParseDecimal(text); }

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path();
    return exe.parent_path();
}

std::filesystem::path LibraryFolderOption(const Options& options) {
    const std::filesystem::path file =
        options.Value("--library").value_or(TdmDB::PathIn(ProgramFolder()).string());
    if (file.filename() != kLibraryFileName)
        throw UsageError(std::string("the library file must be named ") + kLibraryFileName);
    return file.parent_path().empty() ? "." : file.parent_path();
}

} // namespace orvanel::cli
