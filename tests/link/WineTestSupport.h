#pragma once
// Band-in-a-Box under Wine for the tests: a private Wine prefix (null graphics driver, no
// X server) with the Windows build's stand-in host registered in its registry as
// C:\bb\bbw.exe, and the Windows build's orvanel-link.exe to reach it. Wine's output goes to
// files in the test's folder, never to a pipe.
//
// Use:
//   WineBiab wine;
//   if (!wine.Missing().empty()) GTEST_SKIP() << wine.Missing();
//   ... run orvanel-cli with wine.Environment() ..., read wine.HostLog() ...

#include "../support/TempDir.h"
#include "link/ServerLink.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvanel::test {

class WineBiab {
public:
    WineBiab();
    // Ends everything that runs in the prefix.
    ~WineBiab();
    WineBiab(const WineBiab&) = delete;
    WineBiab& operator=(const WineBiab&) = delete;

    // Why Band-in-a-Box under Wine cannot be tried here (no Wine, no Windows build); empty
    // when it is ready.
    const std::string& Missing() const { return missing_; }

    const std::filesystem::path& Prefix() const { return prefix_; }
    // The host's folder as Linux sees it (C:\bb).
    std::filesystem::path Folder() const { return prefix_ / "drive_c" / "bb"; }
    std::filesystem::path ServerProgram() const;
    std::filesystem::path ErrorLog() const { return temp_ / "orvanel-link.log"; }

    // "NAME=value" words that make orvanel-cli reach this host: no stand-in desktop, the prefix,
    // the server program.
    std::string Environment() const;
    // How the link server is started in this prefix.
    LinkServerCommand Command() const;

    // The host's message log lines (Windows line ends removed).
    std::vector<std::string> HostLog() const;

    // Ends every program running in the prefix (the host, a server).
    void EndPrograms() const;

    // Runs a command line with this prefix; its output goes to the given file. The exit code.
    int Run(const std::string& command, const std::filesystem::path& output) const;

private:
    bool MakePrefix();

    TempDir temp_;
    std::filesystem::path prefix_;
    std::string missing_;
};

} // namespace orvanel::test
