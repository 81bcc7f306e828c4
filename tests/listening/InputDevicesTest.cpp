// Inputs chosen by name; no input is a message that says what to do.

#include "listening/InputDevices.h"

#include "listening/ListeningError.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

TEST(InputDevices, TheRememberedInputWhenPresentElseTheFirst) {
    const std::vector<std::string> present = {"USB Keyboard MIDI 1", "EWI USB"};
    const struct {
        const char* Remembered;
        const char* Chosen;
    } cases[] = {{"EWI USB", "EWI USB"},
                 {"", "USB Keyboard MIDI 1"},
                 {"Unplugged synth", "USB Keyboard MIDI 1"},
                 {"ewi usb", "USB Keyboard MIDI 1"}};
    for (const auto& c : cases)
        EXPECT_EQ(ChooseInput(InputKind::Midi, present, c.Remembered), c.Chosen) << c.Remembered;
}

TEST(InputDevices, NoInputIsAClearMessage) {
    for (InputKind kind : {InputKind::Midi, InputKind::Sound}) {
        try {
            ChooseInput(kind, {}, "EWI USB");
            ADD_FAILURE() << "no input chosen from none";
        } catch (const ListeningError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(kind == InputKind::Midi ? "No MIDI input" : "No microphone"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("try again"), std::string::npos) << text;
        }
    }
}

TEST(InputDevices, ListingReturnsWhateverThisMachineHasWithoutFailing) {
    // A machine without sound cards or a sequencer gives empty lists, never an error or a
    // wait; names present are never empty.
    for (InputKind kind : {InputKind::Midi, InputKind::Sound})
        for (const std::string& name : InputNames(kind))
            EXPECT_FALSE(name.empty());
}

} // namespace
} // namespace orvanel
