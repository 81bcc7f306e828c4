/*
 * Turns one line of text into a LinkRequest or throws ELinkRequest. Requests without an operand
 * are looked up whole in a table; what remains is tried as a word followed by a path or a tempo
 * step. The result owns its path, so it may outlive the line.
 */
#include "linkserver/LinkRequest.h"

#include "link/LinkProtocol.h"

namespace orvanel {

namespace {

using namespace linkproto;

struct Plain {
    std::string_view line;
    LinkRequestKind kind;
};

constexpr Plain kPlainRequests[] = {
    {kLocate, LinkRequestKind::Locate},   {kConnect, LinkRequestKind::Connect},
    {kPlay, LinkRequestKind::Play},       {kStop, LinkRequestKind::Stop},
    {kTempo, LinkRequestKind::TempoRead}, {kState, LinkRequestKind::State},
    {kSong, LinkRequestKind::Song},       {kQuit, LinkRequestKind::Quit},
};

LinkRequest WithPath(LinkRequestKind kind, std::string_view word, std::string_view path) {
    if (path.empty())
        throw ELinkRequest(std::string(word) + " needs a path");
    return {kind, std::string(path)};
}

} // namespace

LinkRequest ParseLinkRequest(std::string_view line) {
    line = WithoutCarriageReturn(line);
    // Whole lines are compared, so the tempo word alone is a read here, and only one with an
    // operand gets as far as the step check below.
    for (const Plain& p : kPlainRequests)
        if (line == p.line)
            return {p.kind, {}};
    if (auto path = AfterWord(line, kLoad))
        return WithPath(LinkRequestKind::Load, kLoad, *path);
    if (auto path = AfterWord(line, kStore))
        return WithPath(LinkRequestKind::Store, kStore, *path);
    if (auto step = AfterWord(line, kTempo)) {
        if (*step == kUp)
            return {LinkRequestKind::TempoUp, {}};
        if (*step == kDown)
            return {LinkRequestKind::TempoDown, {}};
        throw ELinkRequest("tempo takes up, down or nothing");
    }
    // Quotes at most 40 characters, which keeps the answer short for a long stray line.
    throw ELinkRequest("unknown request \"" + std::string(line.substr(0, 40)) + "\"");
}

} // namespace orvanel
