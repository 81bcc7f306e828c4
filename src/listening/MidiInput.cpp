#include "listening/MidiInput.h"

#include "listening/ListeningError.h"

#include <rtmidi/RtMidi.h>
#include <utility>

namespace orvanel {
namespace {

void OnMessage(double, std::vector<unsigned char>* message, void* self) {
    if (message)
        static_cast<MidiInput*>(self)->Receive(message->data(), message->size());
}

} // namespace

MidiInput::MidiInput(const std::string& name, PlayClock clock) : clock_(std::move(clock)) {
    try {
        in_ = std::make_unique<RtMidiIn>(RtMidi::UNSPECIFIED, "Orvanel");
        in_->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {});
        for (unsigned i = 0; i < in_->getPortCount(); ++i)
            if (in_->getPortName(i) == name) {
                in_->setCallback(&OnMessage, this);
                in_->ignoreTypes(true, true, true);
                in_->openPort(i, "Orvanel listening");
                return;
            }
    } catch (const RtMidiError& e) {
        throw ListeningError("the MIDI input " + name + " cannot be opened: " + e.getMessage());
    }
    throw ListeningError("the MIDI input " + name +
                         " is not connected: connect it or choose another in the practice "
                         "options");
}

MidiInput::~MidiInput() {
    if (in_) {
        in_->cancelCallback();
        in_->closePort();
    }
}

void MidiInput::Receive(const unsigned char* bytes, std::size_t size) {
    if (size < 3 || (bytes[0] & 0xF0) != 0x90 || bytes[2] == 0)
        return;
    const double now = clock_();
    const std::lock_guard lock(mutex_);
    heard_.push_back({now, static_cast<double>(bytes[1]), static_cast<double>(bytes[2])});
}

std::vector<HeardNote> MidiInput::Take(double) {
    const std::lock_guard lock(mutex_);
    return std::exchange(heard_, {});
}

} // namespace orvanel
