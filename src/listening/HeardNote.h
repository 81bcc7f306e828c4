#pragma once
// One note the musician played, as an input or a take heard it.

namespace orvanel {

struct HeardNote {
    double Time = 0;  // seconds on the take's clock
    double Pitch = 0; // MIDI note number at concert pitch, fractional when heard from sound
    double Level = 0; // loudness in dB (sound) or the MIDI velocity; only compared within a take
    // The note heard just before heard again better (from sound: an attack that first sounded
    // a harmonic): this one replaces it, with its start.
    bool Revises = false;
};

} // namespace orvanel
