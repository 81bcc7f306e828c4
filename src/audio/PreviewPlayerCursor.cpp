// What the preview says of where it is, the same whichever synthesizer plays it.

#include "audio/PerformanceCursor.h"
#include "audio/PreviewPlayer.h"

namespace orvanel {

void PreviewPlayer::SetTempoScale(double scale) {
    if (cursor_)
        cursor_->SetTempoScale(scale);
}

long PreviewPlayer::Tick() const {
    return cursor_ ? cursor_->Tick() : 0;
}

const Performance* PreviewPlayer::Played() const {
    return cursor_ ? &cursor_->Played() : nullptr;
}

} // namespace orvanel
