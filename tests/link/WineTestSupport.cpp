#include "WineTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace orvanel::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWine = "/usr/bin/wine";

// Quotes for the shell, so the text must not contain a single quote.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

fs::path WindowsBin() {
    return ORVANEL_WINDOWS_BIN;
}

} // namespace

WineBiab::WineBiab() : prefix_(temp_ / "prefix") {
    if (!fs::exists(kWine)) {
        missing_ = "Wine is not installed";
        return;
    }
    for (const char* program : {"orvanel-link.exe", "biab-standin.exe"})
        if (!fs::exists(WindowsBin() / program)) {
            missing_ = "the Windows build has no " + (WindowsBin() / program).string() +
                       " (tools/build-windows.sh)";
            return;
        }
    if (!MakePrefix())
        return;
    fs::create_directories(Folder());
    // C:\bb is the directory Folder() names, so the log written there is the one HostLog() reads.
    if (Run(Quoted(kWine) + " " + Quoted((WindowsBin() / "biab-standin.exe").string()) +
                R"( --register --folder 'C:\bb' --log 'C:\bb\host.log')",
            temp_ / "register.log") != 0)
        missing_ = "biab-standin.exe --register failed under Wine (see " +
                   (temp_ / "register.log").string() + ")";
}

WineBiab::~WineBiab() {
    EndPrograms();
}

void WineBiab::EndPrograms() const {
    // Without a prefix directory the setup stopped early and there is nothing to end.
    if (fs::exists(prefix_))
        Run("wineserver -k", temp_ / "end.log");
}

// A fresh prefix costs Wine's whole first start; the Windows build's base prefix, when its
// tests made one, is copied instead (hard links, as its own test runs do).
bool WineBiab::MakePrefix() {
    const fs::path base = WindowsBin().parent_path() / "wine" / "base";
    // The marker file shows that the base prefix is finished. The copy loses the marker, and a
    // copy that fails falls through to making a new prefix.
    if (fs::exists(base / ".orvanel-ready")) {
        if (std::system(("cp -al " + Quoted((base / ".").string()) + " " + Quoted(prefix_) +
                         " && rm -f " + Quoted((prefix_ / ".orvanel-ready").string()))
                            .c_str()) == 0)
            return true;
    }
    // The steps run in order and stop at the first failure. The last one waits until the Wine
    // server has ended, so the registry change is on disk before the prefix is used.
    if (Run(Quoted(kWine) + " wineboot -i && " + Quoted(kWine) +
                R"( reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f && wineserver -w)",
            temp_ / "prefix.log") == 0)
        return true;
    missing_ = "cannot make a Wine prefix (see " + (temp_ / "prefix.log").string() + ")";
    return false;
}

fs::path WineBiab::ServerProgram() const {
    return WindowsBin() / "orvanel-link.exe";
}

std::string WineBiab::Environment() const {
    // The leading -u is an option of env, so this text has to come directly after env on a shell
    // command line.
    return "-u ORVANEL_DESKTOP WINEPREFIX=" + Quoted(prefix_) + " WINEDEBUG=-all" +
           " ORVANEL_LINK_SERVER=" + Quoted(ServerProgram());
}

LinkServerCommand WineBiab::Command() const {
    LinkServerCommand command;
    command.Arguments = {kWine, ServerProgram().string()};
    // These values are list elements and not shell text, so they stay unquoted, unlike those in
    // Environment().
    command.Environment = {"WINEPREFIX=" + prefix_.string(), "WINEDEBUG=-all"};
    command.ErrorLog = ErrorLog();
    command.WinePrefix = prefix_;
    return command;
}

std::vector<std::string> WineBiab::HostLog() const {
    std::vector<std::string> lines;
    std::ifstream in(Folder() / "host.log");
    for (std::string line; std::getline(in, line);) {
        // getline removes only the line feed, which leaves the carriage return of a Windows line
        // end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

int WineBiab::Run(const std::string& command, const fs::path& output) const {
    // No display: the prefix's null graphics driver needs none, and no window shows.
    const std::string line = "export WINEPREFIX=" + Quoted(prefix_) +
                             " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;"
                             "winemenubuilder.exe=d'; unset DISPLAY WAYLAND_DISPLAY; (" +
                             command + ") </dev/null >" + Quoted(output) + " 2>&1";
    const int status = std::system(line.c_str());
    // Gives -1 when the shell could not be started or did not exit normally, so a comparison with
    // 0 also catches that.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace orvanel::test
