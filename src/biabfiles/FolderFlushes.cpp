#include "biabfiles/FolderFlushes.h"

#include <chrono>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

namespace orvanel {

namespace {

// The flushes still running, and the flush itself. One object, so that the flush function is
// still there when the program's end waits for the last flushes.
struct Flushes {
    std::mutex Guard;
    std::vector<std::future<void>> Pending;
    std::function<void(const filebytes::FolderLock&)> Flush;

    ~Flushes() { WaitAll(); }

    void WaitAll() {
        std::vector<std::future<void>> running;
        {
            const std::lock_guard lock(Guard);
            running.swap(Pending);
        }
        for (std::future<void>& f : running)
            f.wait();
    }
};

Flushes& TheFlushes() {
    static Flushes flushes;
    return flushes;
}

} // namespace

void WaitForFolderFlushes() {
    TheFlushes().WaitAll();
}

namespace filebytes {

void FlushInBackground(std::unique_ptr<FolderLock> lock) {
    Flushes& flushes = TheFlushes();
    const std::lock_guard guard(flushes.Guard);
    // Finished flushes are let go here, so that the list stays short over a long session.
    std::erase_if(flushes.Pending, [](const std::future<void>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    std::function<void(const FolderLock&)> flush = flushes.Flush;
    flushes.Pending.push_back(std::async(
        std::launch::async, [held = std::move(lock), flush = std::move(flush)]() mutable noexcept {
            // Released when the flush ends, not when the future goes (which keeps this function).
            const std::unique_ptr<FolderLock> folder = std::move(held);
            // A folder that cannot be flushed keeps its files in place either way.
            try {
                if (flush)
                    flush(*folder);
                else
                    folder->Flush();
            } catch (...) {
            }
        }));
}

void SetFolderFlushForTests(std::function<void(const FolderLock&)> flush) {
    Flushes& flushes = TheFlushes();
    const std::lock_guard guard(flushes.Guard);
    flushes.Flush = std::move(flush);
}

} // namespace filebytes
} // namespace orvanel
