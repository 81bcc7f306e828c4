/*
 * Refuses any song request by throwing, before anything is read or written.
 */
#include "app/Generation.h"

#include <stdexcept>

namespace orvanel {

std::filesystem::path WriteSong(TdmDB&, const GoRequest&)
{
    throw std::runtime_error("The song generator is not part of this build yet");
}

} // namespace orvanel
