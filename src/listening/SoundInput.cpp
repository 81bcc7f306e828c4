/*
 * Listens to a capture device through PortAudio, or to a SoundFeed in its place, and turns the
 * samples into heard notes on the performance's clock. Blocks arrive in Receive on another thread,
 * which queues them and keeps the time of the first one. Take empties the queue, feeds the
 * SoundListener and shifts its notes by that time. mutex_ covers only queued_ and start_; the
 * listener and the kept take are used outside it.
 */
#include "listening/SoundInput.h"

#include "listening/ListeningError.h"
#include "listening/SoundTake.h"
#include "listening/TakeRecording.h"

#include <algorithm>
#include <portaudio.h>

namespace orvanel {
namespace {

constexpr unsigned long kFramesPerBuffer = 256;

int OnSamples(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
              PaStreamCallbackFlags, void* self) {
    if (input)
        static_cast<SoundInput*>(self)->Receive(static_cast<const float*>(input), frames);
    return paContinue;
}

// The first device with exactly this name that can record; an output of the same name is passed
// over.
PaDeviceIndex DeviceNamed(const std::string& name) {
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i)
        if (const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
            info && info->maxInputChannels > 0 && info->name && name == info->name)
            return i;
    return paNoDevice;
}

} // namespace

SoundInput::SoundInput(const std::string& name, const ExpectedPlay& play, PlayClock clock)
    : clock_(std::move(clock)) {
    // Every way out after this succeeds has to call Pa_Terminate: the failures below do it
    // themselves, since the destructor does not run when a constructor throws.
    if (Pa_Initialize() != paNoError)
        throw ListeningError("the sound inputs cannot be reached");
    const PaDeviceIndex device = DeviceNamed(name);
    if (device == paNoDevice) {
        Pa_Terminate();
        throw ListeningError("the sound input " + name +
                             " is not connected: connect it or choose another in the practice "
                             "options");
    }
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    const PaStreamParameters in{device, 1, paFloat32, info->defaultLowInputLatency, nullptr};
    const int rate = static_cast<int>(info->defaultSampleRate);
    // The listener and the queue must be ready before the stream starts, because Receive may be
    // called at once.
    Hear(rate, play);
    PaStream* stream = nullptr;
    PaError e =
        Pa_OpenStream(&stream, &in, nullptr, rate, kFramesPerBuffer, paNoFlag, &OnSamples, this);
    // A stream that opened but did not start is closed here, and e keeps the error of the start
    // for the message.
    if (e == paNoError && (e = Pa_StartStream(stream)) != paNoError)
        Pa_CloseStream(stream);
    if (e != paNoError) {
        Pa_Terminate();
        throw ListeningError("the sound input " + name +
                             " cannot be opened: " + Pa_GetErrorText(e));
    }
    stream_ = stream;
}

SoundInput::SoundInput(std::unique_ptr<SoundFeed> feed, const ExpectedPlay& play, PlayClock clock)
    : clock_(std::move(clock)), feed_(std::move(feed)) {
    Hear(feed_->SampleRate(), play);
    feed_->Start([this](const float* samples, unsigned long count) { Receive(samples, count); });
}

void SoundInput::Hear(int rate, const ExpectedPlay& play) {
    rate_ = rate;
    listener_ = std::make_unique<SoundListener>(rate, RangeOf(play));
    expected_ = ExpectedPitchesOf(play);
    queued_.reserve(static_cast<std::size_t>(rate));
}

// The source is stopped before any member goes, as its thread calls Receive on this object.
SoundInput::~SoundInput() {
    if (feed_)
        feed_->Stop();
    if (stream_) {
        Pa_StopStream(static_cast<PaStream*>(stream_));
        Pa_CloseStream(static_cast<PaStream*>(stream_));
        Pa_Terminate();
    }
}

void SoundInput::Receive(const float* samples, unsigned long count) {
    const std::lock_guard lock(mutex_);
    // The clock is read once, at the first block; later times follow from counting samples.
    if (!start_)
        start_ = clock_();
    queued_.insert(queued_.end(), samples, samples + count);
}

std::vector<HeardNote> SoundInput::Take(double) {
    std::vector<float> samples;
    double start = 0;
    {
        // The lock is held just for the swap, so the sound's thread does not wait while the
        // listener works.
        const std::lock_guard lock(mutex_);
        samples.swap(queued_);
        start = start_.value_or(0);
    }
    // Done once, when the first samples have come and the start is known. With a start of 2 s, a
    // note expected at 5 s is due 3 s into the sound. The clear leaves the list surely empty after
    // the move.
    if (!expected_.empty() && !samples.empty()) {
        // The sound's clock starts at its first sample.
        for (ExpectedPitch& e : expected_)
            e.Time -= start;
        listener_->Expect(std::move(expected_));
        expected_.clear();
    }
    if (keep_) {
        // Silence from the performance's start to the first sample: the file keeps its clock.
        if (kept_.empty())
            kept_.assign(static_cast<std::size_t>(std::max(0.0, start) * rate_), 0.0f);
        kept_.insert(kept_.end(), samples.begin(), samples.end());
    }
    std::vector<HeardNote> notes = listener_->Feed(samples.data(), samples.size());
    // Back from the sound's time to the performance's.
    for (HeardNote& n : notes)
        n.Time += start;
    return notes;
}

void SoundInput::KeepTake() {
    keep_ = true;
}

// The sound itself is the take, so the heard notes are not used.
std::filesystem::path SoundInput::SaveTake(const std::filesystem::path& folder,
                                           const std::string& playedAt,
                                           const std::vector<HeardNote>&) const {
    const std::filesystem::path file = TakeFile(folder, playedAt, ".wav");
    WriteSoundTake(file, kept_, rate_);
    return file;
}

} // namespace orvanel
