#pragma once
// The system's font configuration loaded on the other core while the program starts. Where
// fonts are found through fontconfig (Linux), reading and parsing its configuration files is a
// third of the work before the first window shows, and needs nothing of the program: it runs
// while the window system is connected and the library opened, and the window waits for what
// is left only when it first measures a text.

#include <thread>

namespace orvanel {

class FontsWarmUp {
public:
    FontsWarmUp(); // starts the loading; nothing where fontconfig is not used
    ~FontsWarmUp();
    FontsWarmUp(const FontsWarmUp&) = delete;
    FontsWarmUp& operator=(const FontsWarmUp&) = delete;

    // Returns once the configuration is loaded: called before the first text is measured, so
    // that the window does not load it a second time alongside.
    void Wait();

private:
    std::thread loading_;
};

} // namespace orvanel
