#pragma once
// The system's MIDI inputs, through RtMidi's C functions (the ALSA sequencer on Linux): their
// names, and one of them opened to deliver its messages.

#include <cstddef>
#include <string>
#include <vector>

struct RtMidiWrapper;

namespace orvanel {

class MidiPorts {
public:
    // Delivers one MIDI message, on RtMidi's own thread.
    using Receiver = void (*)(double, const unsigned char* bytes, std::size_t size, void* data);

    // Throws ListeningError only when RtMidi itself cannot be loaded; a system without a
    // sequencer has no inputs.
    MidiPorts();
    ~MidiPorts();
    MidiPorts(const MidiPorts&) = delete;
    MidiPorts& operator=(const MidiPorts&) = delete;

    // Whether the sequencer answered.
    bool Reached() const;
    // The inputs' names, in port order.
    std::vector<std::string> Names() const;
    // Opens input `port`, its messages to `receive`; false when it does not open.
    bool Open(unsigned port, Receiver receive, void* data);

private:
    RtMidiWrapper* in_;
    bool open_ = false;
};

} // namespace orvanel
