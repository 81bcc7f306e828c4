#pragma once
// Tempo by joystick: where the stick's Y axis sits decides how often the timer ticks and
// which way each tick steps Band-in-a-Box's tempo.

#include "platform/Joystick.h"

#include <cstdint>
#include <string>

namespace orvanel {

class TBiab32;
class LinkBackend;

enum class TempoMove { None, Down, Up };

struct JoystickStep {
    int IntervalMs; // the joystick timer's next interval
    TempoMove Move;
};

// The step for a Y position (0..65535): far from the centre steps every 100 ms, near it
// every 300 ms, and the centre band does not step.
JoystickStep JoystickStepFor(std::uint32_t y);

// The message shown for a failed joystick reading; empty for the codes that show nothing.
std::string JoystickFailureMessage(unsigned code);

// What one tick of the joystick timer did.
struct JoystickTickResult {
    bool Failed = false;        // the reading failed: the timer stops and its button is released
    std::string FailureMessage; // shown once when not empty (English; the window translates)
    int IntervalMs = 300;       // the timer's next interval
    std::string TempoText;      // Band-in-a-Box's tempo; empty releases the button
};

// Reads joystick 1, steps the link's tempo by the rule above and reads the tempo back.
JoystickTickResult JoystickTick(platform::Joystick& joystick, TBiab32& link);
JoystickTickResult JoystickTick(platform::Joystick& joystick, LinkBackend& link);

} // namespace orvanel
