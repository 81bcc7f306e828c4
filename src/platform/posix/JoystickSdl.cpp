// The joystick of this machine, read through SDL2. SDL's joystick numbers 0, 1, ... are the
// joysticks 1, 2, ... of the multimedia interface.

#include "platform/Joystick.h"

#include <SDL.h>
#include <algorithm>
#include <mutex>

namespace orvanel::platform {

namespace {

constexpr unsigned kMaxJoysticks = 16;

// Shifts SDL's signed range of -32768 to 32767 up to 0 to 65535, so an axis at 0 reads 32768. An
// axis the joystick lacks reads 32767, about the middle, so it looks at rest.
std::uint32_t AxisPosition(SDL_Joystick* joystick, int axis) {
    if (axis >= SDL_JoystickNumAxes(joystick))
        return 32767;
    return static_cast<std::uint32_t>(SDL_JoystickGetAxis(joystick, axis) + 32768);
}

// Directions are hundredths of a degree clockwise from up: right is 90 degrees, so 9000. A centred
// hat, or a joystick without one, gives 0xFFFF.
std::uint32_t PointOfView(SDL_Joystick* joystick) {
    if (SDL_JoystickNumHats(joystick) < 1)
        return 0xFFFF;
    switch (SDL_JoystickGetHat(joystick, 0)) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return 0xFFFF;
    }
}

class SdlJoystick final : public Joystick {
public:
    // The lock covers started_ and the open_ slots for the whole reading. On any error info is
    // left as the caller passed it, since only Fill writes to it.
    unsigned GetPosEx(unsigned id, JoyInfoEx& info) override {
        std::lock_guard lock(mutex_);
        if (info.size != sizeof(JoyInfoEx))
            return kMmSysErrInvalParam;
        // Also keeps id within open_, which Open indexes without a check of its own.
        if (id >= kMaxJoysticks)
            return kMmSysErrBadDeviceId;
        if (!Start())
            return kMmSysErrNoDriver;
        SDL_JoystickUpdate(); // also notices joysticks plugged in or out
        SDL_Joystick* joystick = Open(id);
        if (joystick == nullptr)
            return kJoyErrUnplugged;
        Fill(joystick, info);
        return kJoyErrNoError;
    }

private:
    // The hints must be set before SDL starts: the first keeps SDL from installing its own signal
    // handlers, the second lets input arrive while no SDL window has the focus. After a failure
    // started_ stays false, so the next reading tries again.
    bool Start() {
        if (!started_) {
            SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
            started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        }
        return started_;
    }

    SDL_Joystick* Open(unsigned id) {
        // A reference to the slot, so that opening or closing below updates the cache. A joystick
        // that was pulled out is closed first, and the same call can then open whatever now has
        // that number.
        SDL_Joystick*& joystick = open_[id];
        if (joystick != nullptr && !SDL_JoystickGetAttached(joystick)) {
            SDL_JoystickClose(joystick);
            joystick = nullptr;
        }
        if (joystick == nullptr && static_cast<int>(id) < SDL_NumJoysticks())
            joystick = SDL_JoystickOpen(static_cast<int>(id));
        return joystick;
    }

    static void Fill(SDL_Joystick* joystick, JoyInfoEx& info) {
        info.xPos = AxisPosition(joystick, 0);
        info.yPos = AxisPosition(joystick, 1);
        info.zPos = AxisPosition(joystick, 2);
        info.rPos = AxisPosition(joystick, 3);
        info.uPos = AxisPosition(joystick, 4);
        info.vPos = AxisPosition(joystick, 5);
        info.buttons = 0;
        info.buttonNumber = 0;
        // At most 32 buttons, as shifting 1U any further is undefined. With buttons 0 and 3 held,
        // buttons is 1 + 8 = 9 and buttonNumber is 2.
        int buttons = std::min(SDL_JoystickNumButtons(joystick), 32);
        for (int b = 0; b < buttons; ++b) {
            if (SDL_JoystickGetButton(joystick, b)) {
                info.buttons |= 1U << b;
                ++info.buttonNumber;
            }
        }
        info.pov = PointOfView(joystick);
    }

    std::mutex mutex_;
    bool started_ = false;
    SDL_Joystick* open_[kMaxJoysticks] = {};
};

} // namespace

Joystick& SystemJoystick() {
    static SdlJoystick joystick;
    return joystick;
}

} // namespace orvanel::platform
