// orvanel-cli: the program's operations without a window.

#include "biabfiles/FolderFlushes.h"
#include "cli/CliSupport.h"
#include "cli/CommandHelp.h"
#include "platform/MemoryReuse.h"

#include <iostream>

namespace {

using namespace orvanel::cli;

// Runs one command: its help when asked, its usage after wrong words (exit 2), one line
// after a failure (exit 1).
int Run(const CommandInfo& command, const Args& args) {
    if (AsksForHelp(args, command)) {
        std::cout << CommandUsage(command);
        return 0;
    }
    try {
        const int status = command.run(args);
        // The files written last are flushed to the disk before the program ends.
        orvanel::WaitForFolderFlushes();
        return status;
    } catch (const UsageError& e) {
        std::cerr << "orvanel-cli: " << e.what() << "\n" << CommandUsage(command);
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "orvanel-cli: " << e.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    orvanel::platform::KeepFreedMemoryForReuse();
    if (argc < 2) {
        std::cerr << ProgramUsage(false);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h") {
        std::cout << ProgramUsage(true);
        return 0;
    }
    if (name == "--version" || name == "-v") {
        std::cout << VersionLine() << "\n";
        return 0;
    }
    if (name == "help") { // help [COMMAND]
        const CommandInfo* command = argc > 2 ? FindCommand(argv[2]) : nullptr;
        std::cout << (command ? CommandUsage(*command) : ProgramUsage(true));
        return 0;
    }
    if (const CommandInfo* command = FindCommand(name))
        return Run(*command, Args(argv + 2, argv + argc));
    std::cerr << "orvanel-cli: unknown command '" << name << "'\n" << ProgramUsage(false);
    return 2;
}
