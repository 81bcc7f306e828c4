#pragma once
// Shared pieces of orvanel-cli's commands: argument reading and the two kinds of failure.

#include "platform/ProgramFolder.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {
struct LibraryFile;
struct LinkChoiceSettings;
} // namespace orvanel

namespace orvanel::cli {

// Where the program's files are (Orvanel.tdb, bb_styles.dat).
using platform::ProgramFolder;

// Wrong words on the command line: exit 2 with the usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options of one command: "--name value" pairs, "--flag" switches and plain words.
class Options {
public:
    // valued: options that take a value; flags: options without one. Anything else that
    // starts with "--" is a usage error.
    Options(const std::vector<std::string>& args, const std::vector<std::string>& valued,
            const std::vector<std::string>& flags);
    // The options that the command table lists for the command.
    Options(const std::vector<std::string>& args, std::string_view command);

    std::optional<std::string> Value(const std::string& name) const;
    bool Flag(const std::string& name) const;
    const std::vector<std::string>& Words() const { return words_; }

    // The option as an integer; a usage error when it is not a decimal integer.
    std::optional<int> Int(const std::string& name) const;

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> flags_;
    std::vector<std::string> words_;
};

// The library file given by --library, of any name (the program's own library when the option
// is left out: platform::ProgramFolder); a failure naming the folders searched when the
// program has no library.
LibraryFile LibraryOption(const Options& options);

// The way to Band-in-a-Box chosen by --wine-prefix (the usual prefix without it).
LinkChoiceSettings LinkSettingsOption(const Options& options);

// Decimal integer with optional sign, whole text; nothing otherwise.
std::optional<int> ParseInt(const std::string& text);

} // namespace orvanel::cli
