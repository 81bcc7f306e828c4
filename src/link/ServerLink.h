#pragma once
// The link through orvanel-link, a server started on first use and kept while this program
// runs: on Linux, `wine orvanel-link.exe` inside the user's Wine prefix, so that a
// Band-in-a-Box running under Wine is driven by real Windows messages. (POSIX systems only.)

#include "link/LinkBackend.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvanel {

struct LinkServerCommand {
    std::vector<std::string> Arguments;   // the program (looked up on PATH) and its arguments
    std::vector<std::string> Environment; // "NAME=value" entries added for the server
    std::filesystem::path ErrorLog;       // the server's standard error is appended here
    // Paths cross through this prefix's drives; empty: they cross unchanged (a native server).
    std::filesystem::path WinePrefix;
    std::chrono::milliseconds StartWait{30000};   // from the start until the server greets
    std::chrono::milliseconds RequestWait{60000}; // for each answer: the link's own waits fit
};

std::unique_ptr<LinkBackend> MakeServerLink(LinkServerCommand command);

} // namespace orvanel
