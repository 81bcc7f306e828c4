#pragma once
// The multimedia joystick interface: one position reading of a joystick.
//
// Use:
//   platform::JoyInfoEx info;                       // size 52, flags 0xFF (every field)
//   unsigned code = platform::SystemJoystick().GetPosEx(platform::kJoystickId1, info);
//   if (code == platform::kJoyErrNoError) use(info.yPos);   // 0..65535
//
// Code that reads the joystick takes a Joystick& so tests can hand it a stand-in. The system
// joystick on this machine is read through SDL2; the first joystick SDL finds is joystick 1.

#include <cstdint>

namespace orvanel::platform {

// The reading, laid out as Windows' JOYINFOEX (52 bytes).
struct JoyInfoEx {
    std::uint32_t size = 52;
    std::uint32_t flags = 0xFF;
    std::uint32_t xPos = 0; // axes: 0..65535, 32767 or 32768 at the centre
    std::uint32_t yPos = 0;
    std::uint32_t zPos = 0;
    std::uint32_t rPos = 0;
    std::uint32_t uPos = 0;
    std::uint32_t vPos = 0;
    std::uint32_t buttons = 0;      // bit n set: button n+1 pressed
    std::uint32_t buttonNumber = 0; // number of buttons pressed
    std::uint32_t pov = 0xFFFF;     // hundredths of a degree, 0xFFFF when centred
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
};
static_assert(sizeof(JoyInfoEx) == 52);

inline constexpr unsigned kJoystickId1 = 0;
inline constexpr unsigned kJoystickId2 = 1;

// Result codes of GetPosEx.
inline constexpr unsigned kJoyErrNoError = 0;
inline constexpr unsigned kMmSysErrBadDeviceId = 2; // no such joystick number
inline constexpr unsigned kMmSysErrNoDriver = 6;    // no joystick driver
inline constexpr unsigned kMmSysErrInvalParam = 11; // the reading's size is not 52
inline constexpr unsigned kJoyErrParms = 165;       // Windows: no joystick of that number
inline constexpr unsigned kJoyErrUnplugged = 167;   // the joystick is not plugged in

class Joystick {
public:
    virtual ~Joystick() = default;
    // Reads joystick id into info (info.size must be 52); kJoyErrNoError or a failure code.
    virtual unsigned GetPosEx(unsigned id, JoyInfoEx& info) = 0;
};

// The joystick of this machine.
Joystick& SystemJoystick();

} // namespace orvanel::platform
