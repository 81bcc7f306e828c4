// RtMidi's C functions, which the MIDI inputs call (MidiPorts.cpp), opened on the first call
// (see platform/LibraryOnDemand.h): only listening to a MIDI input, or listing them, loads
// RtMidi with ALSA and JACK. Its C functions keep RtMidi's C++ classes out of this seam.

#include "listening/ListeningError.h"
#include "platform/LibraryOnDemand.h"

#include <rtmidi/rtmidi_c.h>

namespace {

orvanel::platform::LibraryOnDemand& RtMidi() {
    static orvanel::platform::LibraryOnDemand library(ORVANEL_RTMIDI_SONAME, "RtMidi",
                                                      &orvanel::ListeningError::Throw);
    return library;
}

} // namespace

extern "C" {

RtMidiInPtr rtmidi_in_create(enum RtMidiApi api, const char* clientName,
                             unsigned int queueSizeLimit) {
    ORVANEL_REAL(RtMidi(), rtmidi_in_create);
    return real(api, clientName, queueSizeLimit);
}
void rtmidi_in_free(RtMidiInPtr device) {
    ORVANEL_REAL(RtMidi(), rtmidi_in_free);
    real(device);
}
unsigned int rtmidi_get_port_count(RtMidiPtr device) {
    ORVANEL_REAL(RtMidi(), rtmidi_get_port_count);
    return real(device);
}
int rtmidi_get_port_name(RtMidiPtr device, unsigned int portNumber, char* bufOut, int* bufLen) {
    ORVANEL_REAL(RtMidi(), rtmidi_get_port_name);
    return real(device, portNumber, bufOut, bufLen);
}
void rtmidi_open_port(RtMidiPtr device, unsigned int portNumber, const char* portName) {
    ORVANEL_REAL(RtMidi(), rtmidi_open_port);
    real(device, portNumber, portName);
}
void rtmidi_close_port(RtMidiPtr device) {
    ORVANEL_REAL(RtMidi(), rtmidi_close_port);
    real(device);
}
void rtmidi_in_set_callback(RtMidiInPtr device, RtMidiCCallback callback, void* userData) {
    ORVANEL_REAL(RtMidi(), rtmidi_in_set_callback);
    real(device, callback, userData);
}
void rtmidi_in_cancel_callback(RtMidiInPtr device) {
    ORVANEL_REAL(RtMidi(), rtmidi_in_cancel_callback);
    real(device);
}
void rtmidi_in_ignore_types(RtMidiInPtr device, bool midiSysex, bool midiTime, bool midiSense) {
    ORVANEL_REAL(RtMidi(), rtmidi_in_ignore_types);
    real(device, midiSysex, midiTime, midiSense);
}

} // extern "C"
