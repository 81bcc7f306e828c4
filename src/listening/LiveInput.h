#pragma once
// Where the notes come from while the preview plays: an input opened by name (a MIDI input
// through RtMidi, a microphone or line input through PortAudio heard by a SoundListener), or a
// take given whole and let out as the clock passes its notes (a take played again; the tests'
// stand-in for a musician). Every note's time is on the performance's clock.

#include "listening/ExpectedNotes.h"
#include "listening/HeardNote.h"
#include "practice/ListeningSettings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvanel {

// The performance's clock in seconds (the count-in's first beat at 0); read from any thread.
using PlayClock = std::function<double()>;

class LiveInput {
public:
    virtual ~LiveInput() = default;
    // The notes heard since the last call, up to the clock's time now.
    virtual std::vector<HeardNote> Take(double now) = 0;
    // Its notes' levels are loudness (worth a spread), not MIDI velocities.
    virtual bool FromSound() const { return false; }
    // Keep what comes in for SaveTake (a sound input keeps its samples).
    virtual void KeepTake() {}
    // Writes the take into that folder, named by the time played: the notes heard as a MIDI
    // file (the sound as a WAV file for a sound input). Throws ListeningError.
    virtual std::filesystem::path SaveTake(const std::filesystem::path& folder,
                                           const std::string& playedAt,
                                           const std::vector<HeardNote>& heard) const;
};

// The notes of a take, each let out once the clock has reached it.
class TakeInput : public LiveInput {
public:
    explicit TakeInput(std::vector<HeardNote> notes);
    std::vector<HeardNote> Take(double now) override;

private:
    std::vector<HeardNote> notes_;
    std::size_t next_ = 0;
};

// Opens the input of that kind and name, its notes timed by the clock. Throws ListeningError
// when it is not present or cannot be opened. The play's notes tune the sound's hearing.
std::unique_ptr<LiveInput> OpenLiveInput(InputKind kind, const std::string& name,
                                         const ExpectedPlay& play, PlayClock clock);

} // namespace orvanel
