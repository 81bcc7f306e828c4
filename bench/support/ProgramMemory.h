#pragma once

#include "platform/MemoryReuse.h"

namespace orvanel::bench {

// The benchmarks measure with memory kept the way the programs keep it (set before main).
[[maybe_unused]] static const bool kProgramMemory = (platform::KeepFreedMemoryForReuse(), true);

} // namespace orvanel::bench
