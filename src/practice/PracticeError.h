#pragma once
// A practice option or the practice log that cannot be used; the message says which and why.

#include <stdexcept>

namespace orvanel {

class PracticeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvanel
