/*
 * Decodes a sound file to mono samples and puts an exercise in the listener's terms: the pitch
 * range to hear in, and note times counted from the sound's first sample.
 */
#include "listening/SoundTake.h"

#include "listening/ListeningError.h"

#include <algorithm>
#include <sndfile.h>

namespace orvanel {

Sound ReadSound(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!f)
        throw ListeningError("cannot read the take " + file.string() + ": " + sf_strerror(nullptr));
    Sound sound;
    sound.SampleRate = info.samplerate;
    const int channels = std::max(info.channels, 1);
    std::vector<float> block(4096 * static_cast<std::size_t>(channels));
    for (sf_count_t got; (got = sf_readf_float(f, block.data(), 4096)) > 0;)
        for (sf_count_t i = 0; i < got; ++i) {
            float sum = 0;
            // Channels are interleaved, so stereo frame 3 is samples 6 and 7; 0.5 and 0.1 there
            // average to 0.3.
            for (int c = 0; c < channels; ++c)
                sum += block[static_cast<std::size_t>(i * channels + c)];
            sound.Samples.push_back(sum / static_cast<float>(channels));
        }
    sf_close(f);
    // Checked after the close, so this throw leaves no file open.
    if (sound.SampleRate < 8000)
        throw ListeningError("the take " + file.string() + " is not sound this can hear");
    return sound;
}

SoundListenerRange RangeOf(const ExpectedPlay& play) {
    if (play.Notes().empty())
        return {};
    // Inverted ends let the first note set both: pitches 60, 72, 55 give 55 to 72.
    SoundListenerRange r{127, 0};
    for (const ExpectedNote& n : play.Notes()) {
        r.LowPitch = std::min(r.LowPitch, n.Pitch);
        r.HighPitch = std::max(r.HighPitch, n.Pitch);
    }
    return r;
}

// With soundStart 2, a note at 5 s lands at 3 s; one before the start turns negative.
std::vector<ExpectedPitch> ExpectedPitchesOf(const ExpectedPlay& play, double soundStart) {
    std::vector<ExpectedPitch> notes;
    notes.reserve(play.Notes().size());
    for (const ExpectedNote& n : play.Notes())
        notes.push_back({n.Time - soundStart, n.Pitch});
    return notes;
}

} // namespace orvanel
