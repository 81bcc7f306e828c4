#include "biabfiles/FolderFlushes.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace orvanel {

namespace {

// The flushes not yet ended, and the one thread that does them in turn. The thread is started
// at the first flush and kept: a "Go !" should not pay for starting one. One object, so that
// the flush function is still there when the program's end waits for the last flushes.
class Flushes {
public:
    ~Flushes() {
        {
            const std::lock_guard lock(guard_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (worker_.joinable())
            worker_.join();
    }

    void Add(std::unique_ptr<filebytes::FolderLock> folder,
             std::vector<std::filesystem::path> held) {
        {
            const std::lock_guard lock(guard_);
            waiting_.push_back({std::move(folder), std::move(held)});
            if (!worker_.joinable())
                worker_ = std::thread([this] { Work(); });
        }
        changed_.notify_all();
    }

    void WaitAll() {
        std::unique_lock lock(guard_);
        changed_.wait(lock, [this] { return waiting_.empty() && !flushing_; });
    }

    void SetFlush(std::function<void(const filebytes::FolderLock&)> flush) {
        const std::lock_guard lock(guard_);
        flush_ = std::move(flush);
    }

private:
    struct Pending {
        std::unique_ptr<filebytes::FolderLock> Folder;
        std::vector<std::filesystem::path> Held;
    };

    // Flushes the folders in the order given; at the program's end, the waiting ones first.
    void Work() {
        std::unique_lock lock(guard_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty())
                return;
            Pending next = std::move(waiting_.front());
            waiting_.pop_front();
            std::unique_ptr<filebytes::FolderLock> folder = std::move(next.Folder);
            flushing_ = true;
            const std::function<void(const filebytes::FolderLock&)> flush = flush_;
            lock.unlock();
            for (const std::filesystem::path& file : next.Held)
                filebytes::Remove(file);
            // A folder that cannot be flushed keeps its files in place either way.
            try {
                if (flush)
                    flush(*folder);
                else
                    folder->Flush();
            } catch (...) {
            }
            // The folder is let go as soon as its flush ends.
            folder.reset();
            lock.lock();
            flushing_ = false;
            changed_.notify_all();
        }
    }

    std::mutex guard_;
    std::condition_variable changed_;
    std::deque<Pending> waiting_;
    bool flushing_ = false;
    bool stopping_ = false;
    std::function<void(const filebytes::FolderLock&)> flush_;
    std::thread worker_;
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

void FlushInBackground(std::unique_ptr<FolderLock> lock, std::vector<std::filesystem::path> held) {
    TheFlushes().Add(std::move(lock), std::move(held));
}

void SetFolderFlushForTests(std::function<void(const FolderLock&)> flush) {
    TheFlushes().SetFlush(std::move(flush));
}

} // namespace filebytes
} // namespace orvanel
