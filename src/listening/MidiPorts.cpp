/*
 * Wraps one RtMidi input handle: created with the object, asked for its port names, then opened on
 * one port with a callback. Failures show in the handle's ok flag, read after the calls, and come
 * out as an empty list or false.
 */
#include "listening/MidiPorts.h"

#include <cstring>
#include <rtmidi/rtmidi_c.h>

namespace orvanel {
namespace {

// RtMidi's error texts are not kept past the call that failed, so only its flag is read.
bool Ok(const RtMidiWrapper* in) {
    return in && in->ok && in->ptr;
}

std::string PortName(RtMidiPtr in, unsigned port) {
    int length = 0;
    // Without a buffer the call only gives the length the name needs.
    if (rtmidi_get_port_name(in, port, nullptr, &length) != 0 || !in->ok || length <= 0)
        return {};
    std::string name(static_cast<std::size_t>(length), '\0');
    if (rtmidi_get_port_name(in, port, name.data(), &length) < 0 || !in->ok)
        return {};
    // Cuts the string at its terminating zero, which the length may count; otherwise comparing it
    // with a chosen name would fail.
    name.resize(std::strlen(name.c_str()));
    return name;
}

} // namespace

MidiPorts::MidiPorts() : in_(rtmidi_in_create(RTMIDI_API_UNSPECIFIED, "Orvanel", 100)) {}

MidiPorts::~MidiPorts() {
    if (open_) {
        rtmidi_in_cancel_callback(in_);
        rtmidi_close_port(in_);
    }
    rtmidi_in_free(in_);
}

bool MidiPorts::Reached() const {
    return Ok(in_);
}

std::vector<std::string> MidiPorts::Names() const {
    std::vector<std::string> names;
    if (!Ok(in_))
        return names;
    const unsigned count = rtmidi_get_port_count(in_);
    // A port with an empty name still takes its place, so an index in the list stays the port
    // number Open expects.
    for (unsigned port = 0; in_->ok && port < count; ++port)
        names.push_back(PortName(in_, port));
    return in_->ok ? names : std::vector<std::string>{};
}

bool MidiPorts::Open(unsigned port, Receiver receive, void* data) {
    if (!Ok(in_))
        return false;
    // The callback is set before the port opens, so the first message already finds it.
    rtmidi_in_set_callback(in_, receive, data);
    rtmidi_in_ignore_types(in_, true, true, true);
    rtmidi_open_port(in_, port, "Orvanel listening");
    open_ = in_->ok;
    if (!open_)
        rtmidi_in_cancel_callback(in_);
    return open_;
}

} // namespace orvanel
