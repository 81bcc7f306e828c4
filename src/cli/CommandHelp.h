#pragma once
// What orvanel-cli tells about itself, made from the command table: the usage of the program
// and of each command, the version, and the bash completion script.

#include "cli/CommandTable.h"

#include <string>

namespace orvanel::cli {

// The program's usage: every command with its line; with `options`, each command's options
// too (the full reference that --help prints and the manual page is made from).
std::string ProgramUsage(bool options);

// One command's usage line, its line on what it does and its options.
std::string CommandUsage(const CommandInfo& command);

// "orvanel-cli (Orvanel) VERSION".
std::string VersionLine();

// Whether the words ask for the command's help (--help or -h, not as the value of an option).
bool AsksForHelp(const Args& args, const CommandInfo& command);

// The bash completion script: commands, their options and the values it can offer.
std::string BashCompletion();

} // namespace orvanel::cli
