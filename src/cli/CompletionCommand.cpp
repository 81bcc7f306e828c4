// orvanel-cli completion: the bash completion script, made from the command table.

#include "cli/CliSupport.h"
#include "cli/CommandHelp.h"
#include "cli/Commands.h"

#include <iostream>

namespace orvanel::cli {

int RunCompletion(const Args& args) {
    const Options o(args, "completion");
    if (o.Words() != Args{"bash"})
        throw UsageError("completion takes the name of the shell: bash");
    std::cout << BashCompletion();
    return 0;
}

} // namespace orvanel::cli
