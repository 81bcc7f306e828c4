#pragma once
// The system's fonts made ready on the other core while the program starts. Where fonts are
// found through fontconfig (Linux), reading and parsing its configuration is a third of the
// work before the first window shows, and Qt's list of the fonts a tenth more; neither needs
// anything of the program. The configuration is read while the window system is connected,
// Qt's list filled while the library is opened; the window, when it first measures a text,
// waits only for what is left (Qt guards its font list with a lock).

#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvanel {

class FontsWarmUp {
public:
    FontsWarmUp(); // starts reading the configuration; nothing where fontconfig is not used
    ~FontsWarmUp();
    FontsWarmUp(const FontsWarmUp&) = delete;
    FontsWarmUp& operator=(const FontsWarmUp&) = delete;

    // Once the QApplication exists: fill Qt's font list when the configuration is read.
    void ContinueWithQt();
    // Returns when the work is done or given up; called before the QApplication is destroyed.
    void Finish();

private:
    enum class Next { Wait, Qt, Stop };

    void Work();

    std::mutex mutex_;
    std::condition_variable told_;
    Next next_ = Next::Wait;
    std::thread worker_;
};

} // namespace orvanel
