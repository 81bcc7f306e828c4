#pragma once
// The commands of orvanel-cli and their options, in one table read by the dispatcher, the
// option reader, the help texts and the shell completion: a new command or option is one
// entry here (and its Run function).

#include "cli/Commands.h"

#include <string_view>
#include <vector>

namespace orvanel::cli {

struct OptionInfo {
    std::string_view name;  // "--tempo"
    std::string_view value; // what it takes, as the usage shows it ("N", "FILE", "DIR"); empty
                            // for a switch. A value naming FILE or DIR is completed as a path.
    std::string_view help;  // one line on what it does
    std::vector<std::string_view> choices = {}; // values the shell completion offers
};

struct CommandInfo {
    std::string_view name;
    int (*run)(const Args&);
    std::string_view words; // the words it takes besides options, as the usage shows them;
                            // words naming FILE are completed as paths
    std::string_view help;  // one line on what it does
    std::vector<OptionInfo> options = {};
    std::vector<std::string_view> firstWords = {}; // first words the shell completion offers
};

const std::vector<CommandInfo>& CommandTable();

// The command of that name; nullptr when there is none.
const CommandInfo* FindCommand(std::string_view name);

} // namespace orvanel::cli
