// The joystick through the multimedia interface (winmm's joyGetPosEx).

#include "platform/Joystick.h"
#include "platform/win32/Win32Support.h"

#include <cstring>
#include <mmsystem.h>

namespace orvanel::platform {

namespace {

static_assert(sizeof(JOYINFOEX) == sizeof(JoyInfoEx));

class WinmmJoystick final : public Joystick {
public:
    unsigned GetPosEx(unsigned id, JoyInfoEx& info) override {
        JOYINFOEX reading{};
        std::memcpy(static_cast<void*>(&reading), static_cast<const void*>(&info), sizeof reading);
        const MMRESULT code = ::joyGetPosEx(id, &reading);
        if (code == JOYERR_NOERROR)
            std::memcpy(static_cast<void*>(&info), static_cast<const void*>(&reading), sizeof reading);
        return code;
    }
};

} // namespace

Joystick& SystemJoystick() {
    static WinmmJoystick joystick;
    return joystick;
}

} // namespace orvanel::platform
