/*
 * Opens one MIDI input by its name and collects its note-ons as heard notes, timed by the
 * performance's clock. RtMidi's thread brings each message through OnMessage to Receive, which
 * appends to heard_; Take empties that list for its caller, and mutex_ guards it between the two.
 */
#include "listening/MidiInput.h"

#include "listening/ListeningError.h"
#include "listening/MidiPorts.h"

#include <algorithm>
#include <utility>

namespace orvanel {
namespace {

void OnMessage(double, const unsigned char* bytes, std::size_t size, void* self) {
    if (bytes)
        static_cast<MidiInput*>(self)->Receive(bytes, size);
}

} // namespace

MidiInput::MidiInput(const std::string& name, PlayClock clock)
    : clock_(std::move(clock)), ports_(std::make_unique<MidiPorts>()) {
    if (!ports_->Reached())
        throw ListeningError("the MIDI input " + name +
                             " cannot be opened: the MIDI system does not answer");
    const std::vector<std::string> names = ports_->Names();
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end())
        throw ListeningError("the MIDI input " + name +
                             " is not connected: connect it or choose another in the practice "
                             "options");
    // The name's place in the list is its port number. Receive can run as soon as the port opens,
    // so this comes last, when every member is built.
    if (!ports_->Open(static_cast<unsigned>(it - names.begin()), &OnMessage, this))
        throw ListeningError("the MIDI input " + name + " cannot be opened");
}

// The port closes first: RtMidi's thread may still be delivering to Receive.
MidiInput::~MidiInput() {
    ports_.reset();
}

void MidiInput::Receive(const unsigned char* bytes, std::size_t size) {
    // Status bytes 0x90 to 0x9F are note-ons on the sixteen channels; velocity 0 means a note-off.
    if (size < 3 || (bytes[0] & 0xF0) != 0x90 || bytes[2] == 0)
        return;
    // Read before the lock, so that waiting for Take does not make the note late.
    const double now = clock_();
    const std::lock_guard lock(mutex_);
    heard_.push_back({now, static_cast<double>(bytes[1]), static_cast<double>(bytes[2])});
}

std::vector<HeardNote> MidiInput::Take(double) {
    const std::lock_guard lock(mutex_);
    return std::exchange(heard_, {});
}

} // namespace orvanel
