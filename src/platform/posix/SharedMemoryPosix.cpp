// Named shared memory on this machine: a file per name in the desktop folder, mapped shared.
// The file outlives the views, as a mapping stays open until the process ends.

#include "platform/NativeSharedMemory.h"
#include "platform/posix/PosixSupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanel::platform::native {

void* MapNamedBlock(const std::string& name, std::size_t bytes) {
    if (name.empty()) {
        void* view =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        return view == MAP_FAILED ? nullptr : view;
    }
    posix::fs::path file;
    try {
        file = posix::DesktopArea("shm") / posix::FileNameFor(name);
    } catch (const std::exception&) {
        return nullptr;
    }
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    void* view = MAP_FAILED;
    struct stat st {};
    // Growing happens under a lock so that two processes opening the block at once agree.
    if (posix::LockExclusive(fd) && ::fstat(fd, &st) == 0 &&
        (static_cast<std::size_t>(st.st_size) >= bytes ||
         ::ftruncate(fd, static_cast<off_t>(bytes)) == 0))
        view = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // Unlocked by hand: the mapping keeps the open file, and with it the lock, until unmapped.
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return view == MAP_FAILED ? nullptr : view;
}

bool UnmapNamedBlock(void* view, std::size_t bytes) {
    return ::munmap(view, bytes) == 0;
}

} // namespace orvanel::platform::native
