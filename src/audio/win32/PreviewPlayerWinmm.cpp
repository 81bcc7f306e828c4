// The preview on Windows: the cursor that paces the offline renderer is driven here by the
// clock, a few milliseconds at a time, and its events go straight to the MIDI output. The
// status texts, the ladder and the muted bars come from the same performance as on Linux.

#include "audio/PreviewPlayer.h"

#include <chrono>
#include <stdexcept>
#include <utility>
#include <vector>
#include <windows.h>
// needs windows.h before it
#include <mmsystem.h>

namespace orvanel {

namespace {

// Short enough that a note is heard within a few milliseconds of its place.
constexpr auto kStep = std::chrono::milliseconds(5);

// The drivers a caller may name: the default MIDI output, or none (events dropped).
std::filesystem::path OutputOf(const std::string& driver) {
    if (driver.empty())
        return {};
    if (driver == kNoMidiOutput)
        return kNoMidiOutput;
    throw std::runtime_error("no audio output could be opened for the preview (unknown output " +
                             driver + ")");
}

} // namespace

PreviewPlayer::PreviewPlayer(std::filesystem::path soundFont, std::string driver)
    : soundFont_(std::move(soundFont)), driverName_(std::move(driver)) {}

PreviewPlayer::~PreviewPlayer() {
    Stop();
}

void PreviewPlayer::Start(Performance performance) {
    Stop();
    if (!synth_)
        synth_ = std::make_unique<Synth>(OutputOf(driverName_));
    cursor_ = std::make_unique<PerformanceCursor>(std::move(performance), *synth_);
    clock_ = std::thread([this] { Clock(); });
}

void PreviewPlayer::Clock() {
    // Windows' default timer tick (15.6 ms) would blur fast notes.
    timeBeginPeriod(1);
    std::vector<float> scratch;
    auto last = std::chrono::steady_clock::now();
    double owed = 0; // frames of time passed but not yet played
    while (!cursor_->Finished()) {
        std::this_thread::sleep_for(kStep);
        const auto now = std::chrono::steady_clock::now();
        owed += std::chrono::duration<double>(now - last).count() * kSampleRate;
        last = now;
        const int frames = static_cast<int>(owed);
        owed -= frames;
        scratch.resize(static_cast<std::size_t>(frames));
        cursor_->Render(frames, scratch.data(), scratch.data());
    }
    timeEndPeriod(1);
}

void PreviewPlayer::Stop() {
    if (cursor_)
        cursor_->RequestStop();
    if (clock_.joinable())
        clock_.join();
    if (synth_)
        synth_->Silence();
}

bool PreviewPlayer::Playing() const {
    return clock_.joinable() && cursor_ && !cursor_->Finished();
}

} // namespace orvanel
