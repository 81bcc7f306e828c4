#pragma once
// The inputs the musician can play into: MIDI inputs (RtMidi, over the ALSA sequencer on
// Linux) and sound inputs (PortAudio), listed by name. The choice is remembered by name; a
// missing device is a clear message, never a wait.

#include "practice/ListeningSettings.h"

#include <string>
#include <vector>

namespace orvanel {

// The names of the inputs present now; none when the system has none (or no way to reach
// them). Throws ListeningError when the library that lists them (RtMidi, PortAudio) is missing.
std::vector<std::string> MidiInputNames();
std::vector<std::string> SoundInputNames();
std::vector<std::string> InputNames(InputKind kind);

// The input to listen to: the remembered one when it is present, else the first one. Throws
// ListeningError saying what to do when there is none.
std::string ChooseInput(InputKind kind, const std::vector<std::string>& present,
                        const std::string& remembered);

} // namespace orvanel
