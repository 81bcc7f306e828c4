#include "app/FontsWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

#ifdef ORVANEL_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace orvanel {

FontsWarmUp::FontsWarmUp() {
#ifdef ORVANEL_HAS_FONTCONFIG
    worker_ = std::thread([this] { Work(); });
#endif
}

FontsWarmUp::~FontsWarmUp() {
    Finish();
}

void FontsWarmUp::Work() {
#ifdef ORVANEL_HAS_FONTCONFIG
    // FcInit is thread-safe and does nothing once the configuration is loaded, so Qt's own call
    // finds it ready.
    FcInit();
#endif
    std::unique_lock lock(mutex_);
    told_.wait(lock, [this] { return next_ != Next::Wait; });
    if (next_ == Next::Qt) {
        lock.unlock();
        QFontDatabase::families(); // fills Qt's list under Qt's own lock
    }
}

void FontsWarmUp::ContinueWithQt() {
    {
        const std::lock_guard lock(mutex_);
        if (next_ == Next::Wait)
            next_ = Next::Qt;
    }
    told_.notify_one();
}

void FontsWarmUp::Finish() {
    {
        const std::lock_guard lock(mutex_);
        if (next_ == Next::Wait)
            next_ = Next::Stop;
    }
    told_.notify_one();
    if (worker_.joinable())
        worker_.join();
}

} // namespace orvanel
