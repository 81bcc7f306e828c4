#pragma once
// A take recorded as sound (WAV, FLAC): its samples mixed to one channel, then heard note by
// note within the exercise's range.

#include "listening/ExpectedNotes.h"
#include "listening/HeardNote.h"
#include "listening/SoundListener.h"

#include <filesystem>
#include <vector>

namespace orvanel {

struct Sound {
    std::vector<float> Samples; // mono
    int SampleRate = 44100;
};

// Throws ListeningError when the file cannot be read as sound.
Sound ReadSound(const std::filesystem::path& file);

// The range of the exercise's notes.
SoundListenerRange RangeOf(const ExpectedPlay& play);

// The exercise's notes on a sound's clock, whose start is at soundStart seconds of the
// performance.
std::vector<ExpectedPitch> ExpectedPitchesOf(const ExpectedPlay& play, double soundStart = 0);

} // namespace orvanel
