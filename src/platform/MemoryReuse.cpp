#include "platform/MemoryReuse.h"

#include <cstdlib> // names the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvanel::platform {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // glibc gives the top of its heap back to the system as soon as a little of it is free, and
    // takes it again page by page: keep a margin of free memory at the top instead.
    constexpr int kKeptAtTheTop = 64 << 20;
    mallopt(M_TOP_PAD, kKeptAtTheTop);
#endif
}

} // namespace orvanel::platform
