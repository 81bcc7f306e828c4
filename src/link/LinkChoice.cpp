/*
 * Decides how Band-in-a-Box is reached and builds the matching backend. ChooseLink only inspects
 * the settings, the environment and the disk, and gives back a LinkChoice; MakeLinkBackend then
 * turns that into an object, and MakeChosenLink runs one after the other. Outside Windows the
 * checks go from desktop variable to Wine, prefix and server program, and the first one that fails
 * supplies the reason carried in Why.
 */
#include "link/LinkChoice.h"

#include "platform/Process.h"

#include <cstdlib>

namespace orvanel {

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
constexpr const char* kServerProgram = "orvanel-link.exe";
constexpr const char* kWineProgram = "wine";

// A variable that is set but empty counts as unset, so the value_or fallbacks of the callers apply
// to it too.
std::optional<std::string> NonEmpty(const EnvironmentLookup& environment, const char* name) {
    auto value = environment(name);
    if (value && value->empty())
        return std::nullopt;
    return value;
}

// The program's full path from the PATH folders; empty when none holds it.
fs::path FindOnPath(const std::string& program, const std::string& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        // With no further colon find gives npos, which min cuts to the length. For "/a:/b" the
        // pieces are 0 to 2 and 3 to 5, then start becomes 6 and the loop ends.
        const std::size_t end = std::min(path.find(':', start), path.size());
        const fs::path candidate = fs::path(path.substr(start, end - start)) / program;
        std::error_code ec;
        // An empty entry is skipped, since joining it would give a bare "wine" looked up in the
        // current folder.
        if (end > start && fs::is_regular_file(candidate, ec) &&
            (fs::status(candidate, ec).permissions() & fs::perms::owner_exec) != fs::perms::none)
            return candidate;
        start = end + 1;
    }
    return {};
}

fs::path DefaultErrorLog(const EnvironmentLookup& environment) {
    if (auto state = NonEmpty(environment, "XDG_STATE_HOME"))
        return fs::path(*state) / "orvanel" / "orvanel-link.log";
    return fs::path(NonEmpty(environment, "HOME").value_or("/tmp")) / ".local" / "state" /
           "orvanel" / "orvanel-link.log";
}

LinkChoice Unreachable(std::string why) {
    LinkChoice choice;
    choice.Why = std::move(why);
    return choice;
}
#endif

} // namespace

std::string LinkReason(const char* reason, const std::string& path) {
    std::string text = reason;
    // Replaces the first %1 only, so a path that itself contains %1 is not expanded again.
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}

#ifndef _WIN32
fs::path ServerProgramFor(const fs::path& programFolder) {
    const fs::path beside = programFolder / kServerProgram;
    const fs::path installed = programFolder.parent_path() / "lib" / "orvanel" / kServerProgram;
    // The error code overloads make a path that cannot be examined count as absent instead of
    // throwing.
    std::error_code ec;
    return !fs::is_regular_file(beside, ec) && fs::is_regular_file(installed, ec) ? installed
                                                                                  : beside;
}
#endif

std::optional<std::string> ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

LinkChoice ChooseLink(const LinkChoiceSettings& settings, const EnvironmentLookup& environment) {
#ifdef _WIN32
    (void)environment;
    return {LinkKind::Direct, {}, {}, settings.RelayFolder};
#else
    // Tested before Wine is looked for, so any non-empty value, even "0", selects the link in this
    // process.
    if (NonEmpty(environment, "ORVANEL_DESKTOP"))
        return {LinkKind::Direct, {}, {}, settings.RelayFolder};
    const fs::path wine = FindOnPath(kWineProgram, NonEmpty(environment, "PATH").value_or(""));
    if (wine.empty())
        return Unreachable(kNoWine);
    fs::path prefix = settings.WinePrefix;
    if (prefix.empty())
        prefix = NonEmpty(environment, "WINEPREFIX")
                     .value_or(NonEmpty(environment, "HOME").value_or("") + "/.wine");
    std::error_code ec;
    // The drive_c folder is what marks a directory as a prefix here; an existing folder without it
    // is refused.
    if (!fs::is_directory(prefix / "drive_c", ec))
        return Unreachable(LinkReason(kNoWinePrefix, prefix.string()));
    fs::path server = settings.ServerProgram;
    if (server.empty())
        server = NonEmpty(environment, "ORVANEL_LINK_SERVER")
                     .value_or(ServerProgramFor(platform::OwnProgramPath().parent_path()).string());
    if (!fs::is_regular_file(server, ec))
        return Unreachable(LinkReason(kNoLinkServer, server.string()));

    LinkChoice choice;
    choice.Kind = LinkKind::Wine;
    choice.Command.Arguments = {wine.string(), server.string()};
    // Passes on the prefix that was just checked, so a prefix from the settings overrides an
    // inherited WINEPREFIX.
    choice.Command.Environment = {"WINEPREFIX=" + prefix.string()};
    // Wine's own diagnostics only fill the log unless the user asked for them.
    if (!NonEmpty(environment, "WINEDEBUG"))
        choice.Command.Environment.push_back("WINEDEBUG=-all");
    choice.Command.ErrorLog =
        settings.ErrorLog.empty() ? DefaultErrorLog(environment) : settings.ErrorLog;
    choice.Command.WinePrefix = prefix;
    return choice;
#endif
}

std::unique_ptr<LinkBackend> MakeLinkBackend(const LinkChoice& choice) {
    switch (choice.Kind) {
    case LinkKind::Direct:
        return MakeDirectLink(choice.RelayFolder);
#ifndef _WIN32
    case LinkKind::Wine: {
        std::error_code ec;
        // A failure to create the log's folder is ignored here, and the backend is still built.
        fs::create_directories(choice.Command.ErrorLog.parent_path(), ec);
        return MakeServerLink(choice.Command);
    }
#endif
    default:
        return MakeUnreachableLink(choice.Why);
    }
}

std::unique_ptr<LinkBackend> MakeChosenLink(const LinkChoiceSettings& settings) {
    return MakeLinkBackend(ChooseLink(settings));
}

} // namespace orvanel
