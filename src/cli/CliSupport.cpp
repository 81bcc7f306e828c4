/*
 * Sorts a command's arguments into plain words, valued options and flags, and finds the library
 * file. When built from a command's name, Options takes the two lists of allowed options from the
 * command table and passes them to the constructor that does the parsing. Lookups come afterwards
 * and do not check the name: one that was not parsed simply reads as not given.
 */
#include "cli/CliSupport.h"

#include "cli/CommandTable.h"
#include "store/LibraryStore.h"
#include "store/LibraryText.h"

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
        // Searching backwards from position 0 can only match at the start. A single dash does not
        // count, so "-5" on its own is a word.
        if (a.rfind("--", 0) != 0) {
            words_.push_back(a);
        } else if (Contains(valued, a)) {
            if (i + 1 >= args.size())
                throw UsageError("option " + a + " needs a value");
            // The next argument is taken whatever it looks like, so "--seed -3" stores "-3" and a
            // following option name would be stored as the value too. When an option is repeated,
            // the last value stays.
            values_[a] = args[++i];
        } else if (Contains(flags, a)) {
            flags_.push_back(a);
        } else {
            throw UsageError("unknown option " + a);
        }
    }
}

namespace {
// The names of the command's options that take a value (or, `valued` false, that do not).
std::vector<std::string> OptionNames(std::string_view command, bool valued) {
    const CommandInfo* info = FindCommand(command);
    // A logic_error, since the command's name comes from the program's own code and not from the
    // user.
    if (!info)
        throw std::logic_error("no command " + std::string(command) + " in the command table");
    std::vector<std::string> names;
    // An option takes a value when its table entry has a non-empty value text. The comparison
    // keeps those entries for valued true and the others for false.
    for (const OptionInfo& o : info->options)
        if (o.value.empty() != valued)
            names.emplace_back(o.name);
    return names;
}
} // namespace

Options::Options(const std::vector<std::string>& args, std::string_view command)
    : Options(args, OptionNames(command, true), OptionNames(command, false)) {}

std::optional<std::string> Options::Value(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool Options::Flag(const std::string& name) const {
    return Contains(flags_, name);
}

std::optional<int> Options::Int(const std::string& name) const {
    auto v = Value(name);
    if (!v)
        return std::nullopt;
    auto n = ParseInt(*v);
    if (!n)
        throw UsageError("option " + name + " needs a whole number, not '" + *v + "'");
    return n;
}

std::optional<int> ParseInt(const std::string& text) {
    return ParseDecimal(text);
}

// A file given by --library is returned without testing that it exists.
LibraryFile LibraryOption(const Options& options) {
    if (const std::optional<std::string> given = options.Value("--library"))
        return {*given};
    const std::filesystem::path file = TdmDB::PathIn(ProgramFolder());
    // With the error code, exists does not throw on a file system error; such a folder counts as
    // having no library and leads to the message below.
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        return {file};
    std::string searched;
    for (const std::filesystem::path& place : platform::SearchedFolders())
        searched += (searched.empty() ? "" : ", ") + place.string();
    throw std::runtime_error(std::string("the file ") + kLibraryFileName +
                             " was not found; looked in " + searched);
}

} // namespace orvanel::cli
