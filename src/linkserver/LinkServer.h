#pragma once
// The link server's work: each request line runs one operation of the link (TBiab32) and
// writes the link's events and then one answer line (the protocol in link/LinkProtocol.h).
// No failure of an operation ends the server: it becomes an "error" answer.

#include "link/Biab32.h"

#include <functional>
#include <string>
#include <string_view>

namespace orvanel {

class LinkServer {
public:
    using LineWriter = std::function<void(const std::string& line)>;

    explicit LinkServer(LineWriter write);

    // Handles one request line; false once the request was quit.
    bool Handle(std::string_view line);

    TBiab32& Link() { return biab_; }

private:
    std::string Answer(std::string_view line, bool& quit);
    void Event(std::string_view name);

    LineWriter write_;
    TBiab32 biab_;
};

} // namespace orvanel
