#pragma once
// A MIDI input played into live (MidiPorts: RtMidi, the ALSA sequencer on Linux): each note-on is
// timed by the performance's clock the moment it arrives, on RtMidi's own thread.

#include "listening/LiveInput.h"

#include <mutex>

namespace orvanel {

class MidiPorts;

class MidiInput : public LiveInput {
public:
    // Throws ListeningError when no input has that name or it does not open.
    MidiInput(const std::string& name, PlayClock clock);
    ~MidiInput() override;
    std::vector<HeardNote> Take(double now) override;

    // One MIDI message as it arrives: a note-on with a velocity is a note heard.
    void Receive(const unsigned char* bytes, std::size_t size);

private:
    PlayClock clock_;
    std::unique_ptr<MidiPorts> ports_;
    std::mutex mutex_;
    std::vector<HeardNote> heard_;
};

} // namespace orvanel
