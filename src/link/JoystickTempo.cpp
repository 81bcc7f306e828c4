/*
 * Turns one reading of joystick 1 into at most one tempo step and the wait before the next
 * reading. Both JoystickTick overloads run the same template, so either kind of link follows one
 * rule.
 */
#include "link/JoystickTempo.h"

#include "link/Biab32.h"
#include "link/LinkBackend.h"

namespace orvanel {

JoystickStep JoystickStepFor(std::uint32_t y) {
    // The first limit that fits wins, so the limits must stay in rising order: 18000 already gives
    // 300 ms down, 35000 still rests, 35001 steps up.
    if (y < 18000)
        return {100, TempoMove::Down};
    if (y < 28000)
        return {300, TempoMove::Down};
    if (y <= 35000)
        return {300, TempoMove::None};
    if (y <= 50000)
        return {300, TempoMove::Up};
    return {100, TempoMove::Up};
}

std::string JoystickFailureMessage(unsigned code) {
    switch (code) {
    case 2:
        return "Bad Joystick ID";
    case 6:
        return "No driver found";
    case 11:
        return "Invalid parameter";
    case 167:
        return "Joystick not plugged";
    default:
        return "";
    }
}

namespace {

// One tick against anything that steps and reads a tempo.
template <typename Link> JoystickTickResult Tick(platform::Joystick& joystick, Link& link) {
    JoystickTickResult result;
    platform::JoyInfoEx info;
    const unsigned code = joystick.GetPosEx(platform::kJoystickId1, info);
    if (code != platform::kJoyErrNoError) {
        // Returns before the link is touched, leaving the interval at 300 and the tempo text
        // empty.
        result.Failed = true;
        result.FailureMessage = JoystickFailureMessage(code);
        return result;
    }
    const JoystickStep step = JoystickStepFor(info.yPos);
    result.IntervalMs = step.IntervalMs;
    if (step.Move != TempoMove::None)
        link.TempoStep(step.Move == TempoMove::Up);
    result.TempoText = link.TempoText();
    return result;
}

} // namespace

JoystickTickResult JoystickTick(platform::Joystick& joystick, TBiab32& link) {
    return Tick(joystick, link);
}

JoystickTickResult JoystickTick(platform::Joystick& joystick, LinkBackend& link) {
    return Tick(joystick, link);
}

} // namespace orvanel
