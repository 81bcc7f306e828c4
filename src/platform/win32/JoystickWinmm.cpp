// The joystick through the multimedia interface (winmm's joyGetPosEx).

#include "platform/Joystick.h"
#include "platform/win32/Win32Support.h"

#include <cstring>
#include <mmsystem.h>

namespace orvanel::platform {

namespace {

static_assert(sizeof(JOYINFOEX) == sizeof(JoyInfoEx));
constexpr unsigned kMaxJoysticks = 16;

class WinmmJoystick final : public Joystick {
public:
    // The size and the number are checked here, as the multimedia interface does not check
    // them the same way on every Windows.
    unsigned GetPosEx(unsigned id, JoyInfoEx& info) override {
        if (info.size != sizeof(JoyInfoEx))
            return kMmSysErrInvalParam;
        if (id >= kMaxJoysticks)
            return kMmSysErrBadDeviceId;
        JOYINFOEX reading{};
        std::memcpy(static_cast<void*>(&reading), static_cast<const void*>(&info), sizeof reading);
        const MMRESULT code = ::joyGetPosEx(id, &reading);
        if (code == JOYERR_NOERROR)
            std::memcpy(static_cast<void*>(&info), static_cast<const void*>(&reading),
                        sizeof reading);
        return code;
    }
};

} // namespace

Joystick& SystemJoystick() {
    static WinmmJoystick joystick;
    return joystick;
}

} // namespace orvanel::platform
