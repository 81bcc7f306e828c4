#pragma once
// A take or an input that cannot be listened to: its message says what and why.

#include <stdexcept>

namespace orvanel {

class ListeningError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvanel
