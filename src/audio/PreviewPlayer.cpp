/*
 * Plays a performance live by letting the audio driver's thread pull sound from a cursor over a
 * synthesiser kept between performances. Start stops what was playing before it replaces the
 * cursor, because Pull reads that cursor without a lock.
 */
#include "audio/PreviewPlayer.h"

#include <algorithm>
#include <fluidsynth.h>
#include <stdexcept>
#include <utility>

namespace orvanel {

PreviewPlayer::PreviewPlayer(std::filesystem::path soundFont, std::string driver)
    : soundFont_(std::move(soundFont)), driverName_(std::move(driver)) {}

PreviewPlayer::~PreviewPlayer() {
    Stop();
}

void PreviewPlayer::Start(Performance performance) {
    Stop();
    if (!synth_)
        synth_ = std::make_unique<Synth>(soundFont_);
    if (!driverName_.empty())
        fluid_settings_setstr(synth_->Settings(), "audio.driver", driverName_.c_str());
    cursor_ = std::make_unique<PerformanceCursor>(std::move(performance), *synth_);
    driver_ = new_fluid_audio_driver2(synth_->Settings(), &PreviewPlayer::Pull, this);
    if (!driver_)
        throw std::runtime_error("no audio output could be opened for the preview");
}

// The order matters: the cursor is told to stop, deleting the driver ends the calls to Pull, and
// only then is the synthesiser silenced from this thread.
void PreviewPlayer::Stop() {
    if (cursor_)
        cursor_->RequestStop();
    if (driver_)
        delete_fluid_audio_driver(std::exchange(driver_, nullptr));
    if (synth_)
        synth_->Silence();
}

int PreviewPlayer::Pull(void* self, int frames, int, float*[], int outCount, float* out[]) {
    auto* player = static_cast<PreviewPlayer*>(self);
    if (outCount < 2)
        return FLUID_FAILED;
    const int played = player->cursor_->Render(frames, out[0], out[1]);
    // Once the performance has ended, played is 0 and the whole block is silence, until Stop
    // removes the driver.
    std::fill(out[0] + played, out[0] + frames, 0.0f);
    std::fill(out[1] + played, out[1] + frames, 0.0f);
    return FLUID_OK;
}

bool PreviewPlayer::Playing() const {
    return driver_ && cursor_ && !cursor_->Finished();
}

} // namespace orvanel
