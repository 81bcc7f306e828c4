#include "app/FontsWarmUp.h"

#ifdef ORVANEL_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace orvanel {

FontsWarmUp::FontsWarmUp() {
#ifdef ORVANEL_HAS_FONTCONFIG
    // FcInit is thread-safe and does nothing once the configuration is loaded, so Qt's own call
    // finds it ready.
    loading_ = std::thread([] { FcInit(); });
#endif
}

FontsWarmUp::~FontsWarmUp() {
    Wait();
}

void FontsWarmUp::Wait() {
    if (loading_.joinable())
        loading_.join();
}

} // namespace orvanel
