#pragma once
// Which way Band-in-a-Box is reached, for the main window and orvanel-cli alike:
//   - on Windows, and on this machine's stand-in desktop (ORVANEL_DESKTOP set: tests and
//     development), the link in this process;
//   - otherwise on Linux, when Wine and a prefix are there, orvanel-link.exe under Wine in
//     the chosen prefix (the setting, else WINEPREFIX, else ~/.wine);
//   - otherwise nothing, with the reason as a status.

#include "link/LinkBackend.h"
#include "link/ServerLink.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvanel {

struct LinkChoiceSettings {
    std::filesystem::path WinePrefix; // a prefix chosen by the user; empty: the usual one
    // orvanel-link.exe; empty: ORVANEL_LINK_SERVER when set (a build folder), else
    // ServerProgramFor the program's folder.
    std::filesystem::path ServerProgram;
    std::filesystem::path ErrorLog; // Wine's messages; empty: the user's state folder
    // The link in this process: where its relay program is written; empty: the program
    // file's folder.
    std::filesystem::path RelayFolder;
};

enum class LinkKind { Direct, Wine, Unreachable };

// Why Band-in-a-Box cannot be reached through Wine; %1 stands for the path named.
inline constexpr const char* kNoWine = "Wine is not installed";
inline constexpr const char* kNoWinePrefix = "there is no Wine prefix at %1";
inline constexpr const char* kNoLinkServer = "the link server %1 is missing";

// The reason with the path in place of %1.
std::string LinkReason(const char* reason, const std::string& path = {});

struct LinkChoice {
    LinkKind Kind = LinkKind::Unreachable;
    std::string Why;                   // Unreachable: the reason, to be shown as a status
    LinkServerCommand Command;         // Wine: how the server is started
    std::filesystem::path RelayFolder; // Direct: where the relay program is written
};

// Environment lookups, so the choice can be tried with any environment.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> ProcessEnvironment(const std::string& name);

#ifndef _WIN32
// The link server of a program in programFolder: beside it (a build folder, a portable copy),
// else where an installed program's package puts it, PREFIX/lib/orvanel/ for PREFIX/bin/.
// The one beside it when neither is there, to be named as missing.
std::filesystem::path ServerProgramFor(const std::filesystem::path& programFolder);
#endif

LinkChoice ChooseLink(const LinkChoiceSettings& settings,
                      const EnvironmentLookup& environment = ProcessEnvironment);

std::unique_ptr<LinkBackend> MakeLinkBackend(const LinkChoice& choice);

// The two at once, for the program's own environment.
std::unique_ptr<LinkBackend> MakeChosenLink(const LinkChoiceSettings& settings = {});

} // namespace orvanel
