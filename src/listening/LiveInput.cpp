/*
 * Gives the live inputs their common parts: saving a take as MIDI unless an input overrides it,
 * replaying a stored take by the clock, and choosing the input class by kind.
 */
#include "listening/LiveInput.h"

#include "listening/ListeningError.h"
#include "listening/MidiInput.h"
#include "listening/SoundInput.h"
#include "listening/TakeRecording.h"

#include <algorithm>

namespace orvanel {

std::filesystem::path LiveInput::SaveTake(const std::filesystem::path& folder,
                                          const std::string& playedAt,
                                          const std::vector<HeardNote>& heard) const {
    const std::filesystem::path file = TakeFile(folder, playedAt, ".mid");
    WriteMidiTake(file, heard);
    return file;
}

TakeInput::TakeInput(std::vector<HeardNote> notes) : notes_(std::move(notes)) {
    // The sort is stable so that notes at equal times keep their order: a note with Revises set
    // must stay behind the one it replaces.
    std::stable_sort(notes_.begin(), notes_.end(),
                     [](const HeardNote& a, const HeardNote& b) { return a.Time < b.Time; });
}

std::vector<HeardNote> TakeInput::Take(double now) {
    std::vector<HeardNote> out;
    // next_ only moves forward, so each note is let out once, including one due exactly now;
    // sorting lets the loop stop at the first later note.
    for (; next_ < notes_.size() && notes_[next_].Time <= now; ++next_)
        out.push_back(notes_[next_]);
    return out;
}

std::unique_ptr<LiveInput> OpenLiveInput(InputKind kind, const std::string& name,
                                         const ExpectedPlay& play, PlayClock clock) {
    if (kind == InputKind::Midi)
        return std::make_unique<MidiInput>(name, std::move(clock));
    return std::make_unique<SoundInput>(name, play, std::move(clock));
}

} // namespace orvanel
