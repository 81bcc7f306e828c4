#pragma once
// One request line of orvanel-link's input, read into what the server does with it.

#include <stdexcept>
#include <string>
#include <string_view>

namespace orvanel {

enum class LinkRequestKind {
    Locate,
    Store,
    Connect,
    Load,
    Play,
    Stop,
    TempoUp,
    TempoDown,
    TempoRead,
    State,
    Song,
    Quit
};

struct LinkRequest {
    LinkRequestKind Kind = LinkRequestKind::State;
    std::string Path; // the file of load and store
};

// A line that is no request; its message says why.
class ELinkRequest : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Reads a request line (a trailing carriage return is ignored). Words are lower case and
// separated by one blank; the path of load and store is the rest of the line as it is.
LinkRequest ParseLinkRequest(std::string_view line);

} // namespace orvanel
