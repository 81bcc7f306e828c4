#include "app/LinkStatus.h"

#include "link/LinkChoice.h"
#include "windows/Texts.h"

#include <optional>

namespace orvanel {

namespace {

struct Rewording {
    const char* reason; // as the link gives it, %1 for the path
    const char* plain;  // what the user reads, %1 for the same path
};

constexpr Rewording kRewordings[] = {
    {kNoWine, "Band-in-a-Box runs under Wine on this system, and Wine is not installed"},
    {kNoWinePrefix, "Band-in-a-Box runs under Wine on this system, and there is no Wine prefix "
                    "at %1"},
    {kNoLinkServer, "the program that reaches Band-in-a-Box under Wine, %1, is missing"},
};

// The path of why when it is the reason with a path in place of %1.
std::optional<std::string> PathIn(const std::string& why, const std::string& reason) {
    const std::size_t at = reason.find("%1");
    if (at == std::string::npos)
        return why == reason ? std::optional<std::string>("") : std::nullopt;
    const std::string before = reason.substr(0, at), after = reason.substr(at + 2);
    if (why.size() < before.size() + after.size() || why.compare(0, before.size(), before) != 0 ||
        why.compare(why.size() - after.size(), after.size(), after) != 0)
        return std::nullopt;
    return why.substr(before.size(), why.size() - before.size() - after.size());
}

} // namespace

QString LinkProblemText(const std::string& why) {
    for (const Rewording& r : kRewordings)
        if (const auto path = PathIn(why, r.reason)) {
            QString text = Tr(r.plain);
            return text.contains("%1") ? text.arg(FromUtf8(*path)) : text;
        }
    return FromUtf8(why);
}

} // namespace orvanel
