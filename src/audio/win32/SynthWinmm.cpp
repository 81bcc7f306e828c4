// The Windows MIDI synthesizer (the default MIDI output, through the MIDI mapper) as the
// synthesiser: events go out as they are applied; the sound is the system's, not ours.

#include "audio/Synth.h"

#include <algorithm>
#include <stdexcept>
#include <windows.h>
// needs windows.h before it
#include <mmsystem.h>

namespace orvanel {

namespace {

HMIDIOUT Out(void* handle) {
    return static_cast<HMIDIOUT>(handle);
}

void Send(void* handle, int status, int data1, int data2 = 0) {
    if (handle)
        midiOutShortMsg(Out(handle), static_cast<DWORD>(status | (data1 << 8) | (data2 << 16)));
}

constexpr int kAllSoundOff = 120;
constexpr int kChannels = 16;

} // namespace

// The sound font belongs to FluidSynth: the system synthesizer has its own sounds. The path
// "null" names no output at all: events go nowhere (tests, machines without MIDI output).
Synth::Synth(const std::filesystem::path& output, bool /*samplesOnDemand*/) {
    if (output == kNoMidiOutput)
        return;
    HMIDIOUT handle = nullptr;
    if (midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        throw std::runtime_error("no audio output could be opened for the preview (the Windows "
                                 "MIDI synthesizer is missing or in use)");
    midiOut_ = handle;
}

Synth::~Synth() {
    if (midiOut_) {
        Silence();
        midiOutClose(Out(midiOut_));
    }
}

void Synth::Apply(const PerformanceEvent& e) {
    switch (e.Kind) {
    case PerformanceKind::Program:
        Send(midiOut_, 0xC0 | e.Channel, e.Value);
        break;
    case PerformanceKind::NoteOn:
        Send(midiOut_, 0x90 | e.Channel, e.Value, e.Velocity);
        break;
    case PerformanceKind::NoteOff:
        Send(midiOut_, 0x80 | e.Channel, e.Value);
        break;
    default:
        break;
    }
}

// The sound leaves through the MIDI output, not through these buffers.
void Synth::Write(int frames, float* left, float* right) {
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
}

void Synth::Silence() {
    for (int channel = 0; channel < kChannels; ++channel)
        Send(midiOut_, 0xB0 | channel, kAllSoundOff);
}

// The system synthesizer does not tell its voices.
int Synth::ActiveVoices() const {
    return 0;
}

} // namespace orvanel
