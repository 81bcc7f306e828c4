#pragma once
// A take or an input that cannot be listened to: its message says what and why.

#include <stdexcept>
#include <string>

namespace orvanel {

class ListeningError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // For the libraries listening opens on demand: a missing one is said like any input that
    // cannot be listened to.
    [[noreturn]] static void Throw(const std::string& message) { throw ListeningError(message); }
};

} // namespace orvanel
