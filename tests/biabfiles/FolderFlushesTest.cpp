// The folder flush after a replacement runs in the background: held up here through the test
// seam, to see what waits for it and what does not.

#include "biabfiles/FolderFlushes.h"

#include "biabfiles/FileBytes.h"
#include "support/TempDir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>

namespace orvanel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every flush waits until Release(); counts the flushes begun.
class HeldFlushes : public ::testing::Test {
protected:
    void SetUp() override {
        filebytes::SetFolderFlushForTests([this](const filebytes::FolderLock&) {
            ++begun_;
            released_.wait();
            if (failing_)
                throw std::runtime_error("the disk said no");
        });
    }
    void TearDown() override {
        Release();
        WaitForFolderFlushes();
        filebytes::SetFolderFlushForTests({});
    }
    void Release() {
        if (!releasedOnce_.exchange(true))
            release_.set_value();
    }
    template <typename T> static bool Ended(const std::future<T>& f) {
        // Long enough for a replacement of a few bytes that nothing holds up.
        return f.wait_for(200ms) == std::future_status::ready;
    }

    test::TempDir dir_;
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
    std::atomic<bool> releasedOnce_ = false;
    std::atomic<int> begun_ = 0;
    bool failing_ = false;
};

TEST_F(HeldFlushes, TheReplacementReturnsWithItsFileInPlaceBeforeTheFlushEnds) {
    const fs::path song = dir_.Path() / "Orvanel.mgu";
    ReplaceFileBytes(song, "first");
    EXPECT_EQ(ReadAll(song), "first");
}

TEST_F(HeldFlushes, ANextReplacementInTheFolderWaitsForThePendingFlush) {
    const fs::path song = dir_.Path() / "Orvanel.mgu";
    ReplaceFileBytes(song, "first");
    auto next = std::async(std::launch::async, [&] { ReplaceFileBytes(song, "second"); });
    EXPECT_FALSE(Ended(next));
    EXPECT_EQ(ReadAll(song), "first");
    Release();
    next.get();
    EXPECT_EQ(ReadAll(song), "second");
    WaitForFolderFlushes();
    EXPECT_EQ(begun_, 2);
}

TEST_F(HeldFlushes, TheProgramsEndWaitsForPendingFlushes) {
    ReplaceFileBytes(dir_.Path() / "scales.sty", "style");
    auto end = std::async(std::launch::async, [] { WaitForFolderFlushes(); });
    EXPECT_FALSE(Ended(end));
    Release();
    EXPECT_TRUE(Ended(end));
}

TEST_F(HeldFlushes, TheFolderIsFreeForOtherWritersOnceItsFlushEnds) {
    ReplaceFileBytes(dir_.Path() / "Orvanel.mgu", "first");
    Release();
    // Another writer (another process, as its lock is not shared) locks the folder itself.
    auto other =
        std::async(std::launch::async, [&] { const filebytes::FolderLock lock(dir_.Path()); });
    EXPECT_TRUE(Ended(other));
    WaitForFolderFlushes(); // lets the other writer end even when it waited
}

TEST_F(HeldFlushes, AFailedFlushLeavesTheFilesAndTheNextReplacementAsTheyAre) {
    failing_ = true;
    const fs::path song = dir_.Path() / "Orvanel.mgu";
    ReplaceFileBytes(song, "first");
    Release();
    WaitForFolderFlushes();
    ReplaceFileBytes(song, "second");
    EXPECT_EQ(ReadAll(song), "second");
}

} // namespace
} // namespace orvanel
