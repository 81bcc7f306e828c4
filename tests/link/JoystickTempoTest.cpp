#include "link/JoystickTempo.h"

#include "LinkTestSupport.h"
#include "link/Biab32.h"

#include <gtest/gtest.h>

namespace orvanel::test {
namespace {

class FakeJoystick : public platform::Joystick {
public:
    unsigned code = platform::kJoyErrNoError;
    std::uint32_t y = 32767;
    unsigned GetPosEx(unsigned id, platform::JoyInfoEx& info) override {
        EXPECT_EQ(id, platform::kJoystickId1);
        EXPECT_EQ(info.size, 52u);
        EXPECT_EQ(info.flags, 0xFFu);
        info.yPos = y;
        return code;
    }
};

// The rows sit on both sides of each limit. Below 18000 or above 50000 the interval is 100 ms,
// otherwise 300 ms; below 28000 the tempo goes down, above 35000 up, and from 28000 to 35000 it
// stays.
TEST(JoystickTempo, YPositionGivesIntervalAndStep) {
    const struct {
        std::uint32_t y;
        int interval;
        TempoMove move;
    } cases[] = {
        {0, 100, TempoMove::Down},     {17999, 100, TempoMove::Down}, {18000, 300, TempoMove::Down},
        {27999, 300, TempoMove::Down}, {28000, 300, TempoMove::None}, {32767, 300, TempoMove::None},
        {35000, 300, TempoMove::None}, {35001, 300, TempoMove::Up},   {50000, 300, TempoMove::Up},
        {50001, 100, TempoMove::Up},   {65535, 100, TempoMove::Up},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        const JoystickStep step = JoystickStepFor(c.y);
        EXPECT_EQ(step.IntervalMs, c.interval);
        EXPECT_EQ(step.Move, c.move);
    }
}

// Codes 5 and 165 fail with an empty message, so a caller has to look at Failed and not at the
// text.
TEST(JoystickTempo, FailedReadingStopsWithItsMessage) {
    const struct {
        unsigned code;
        const char* message;
    } cases[] = {
        {2, "Bad Joystick ID"},
        {6, "No driver found"},
        {11, "Invalid parameter"},
        {167, "Joystick not plugged"},
        {5, ""},
        {165, ""},
    };
    TBiab32 link;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        FakeJoystick joystick;
        joystick.code = c.code;
        const JoystickTickResult tick = JoystickTick(joystick, link);
        EXPECT_TRUE(tick.Failed);
        EXPECT_EQ(tick.FailureMessage, c.message);
        EXPECT_EQ(tick.TempoText, "");
    }
}

TEST(JoystickTempo, WithoutTempoControlsTheTickShows120) {
    TBiab32 link;
    FakeJoystick joystick;
    joystick.y = 60000;
    const JoystickTickResult tick = JoystickTick(joystick, link);
    EXPECT_FALSE(tick.Failed);
    EXPECT_EQ(tick.IntervalMs, 100);
    EXPECT_EQ(tick.TempoText, "120");
}

TEST(JoystickTempo, TicksStepTheHostTempo) {
    StandinHost host;
    TBiab32 link;
    link.Connect();
    FakeJoystick joystick;
    // From the host's 140 the ticks give 141, 142, 142, 141 and 140. A far position such as 50001
    // moves the tempo by one, just as 40000 does; it differs in the interval.
    const struct {
        std::uint32_t y;
        const char* tempo;
    } ticks[] = {{50001, "141"}, {40000, "142"}, {30000, "142"}, {20000, "141"}, {100, "140"}};
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.y);
        joystick.y = t.y;
        EXPECT_EQ(JoystickTick(joystick, link).TempoText, t.tempo);
    }
}

} // namespace
} // namespace orvanel::test
