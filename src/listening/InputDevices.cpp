/*
 * Asks RtMidi or PortAudio afresh on every call for the inputs present, and picks one by name.
 * ChooseInput works purely on the list it is handed, so it opens no device itself.
 */
#include "listening/InputDevices.h"

#include "listening/ListeningError.h"
#include "listening/MidiPorts.h"

#include <algorithm>
#include <portaudio.h>

namespace orvanel {

std::vector<std::string> MidiInputNames() {
    std::vector<std::string> names = MidiPorts().Names(); // no sequencer to ask: none
    std::erase(names, std::string());
    return names;
}

std::vector<std::string> SoundInputNames() {
    std::vector<std::string> names;
    // PortAudio wants one Pa_Terminate for each successful Pa_Initialize, and none after a failed
    // one, hence the early return.
    if (Pa_Initialize() != paNoError)
        return names;
    const PaDeviceIndex count = Pa_GetDeviceCount();
    // A negative count is PortAudio's error code and simply yields no names. Each name is copied,
    // because the device info belongs to PortAudio and is not valid after Pa_Terminate.
    for (PaDeviceIndex i = 0; i < count; ++i)
        if (const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
            info && info->maxInputChannels > 0 && info->name)
            names.emplace_back(info->name);
    Pa_Terminate();
    return names;
}

std::vector<std::string> InputNames(InputKind kind) {
    return kind == InputKind::Midi ? MidiInputNames() : SoundInputNames();
}

std::string ChooseInput(InputKind kind, const std::vector<std::string>& present,
                        const std::string& remembered) {
    if (present.empty())
        throw ListeningError(
            kind == InputKind::Midi
                ? "No MIDI input is connected: plug in a MIDI keyboard, wind controller or "
                  "MIDI guitar (or choose the microphone), then try again."
                : "No microphone or line input was found: connect one (or choose a MIDI "
                  "input), then try again.");
    // Names are compared exactly; when two devices share one, the result is the same string.
    const auto it = std::find(present.begin(), present.end(), remembered);
    return it != present.end() ? *it : present.front();
}

} // namespace orvanel
