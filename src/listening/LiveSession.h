#pragma once
// Listening while the preview plays: a thread of its own takes the notes the input heard,
// follows the exercise with them (LiveFollower) and keeps the news for the window, which takes
// it when it looks: the verdicts as they come, the figures of each key and chorus once all
// their notes are judged, and with the closed ladder the tempo of the next chorus. The window
// never waits for the input, and the input never waits for the window.

#include "listening/KeyFigures.h"
#include "listening/LiveFollower.h"
#include "listening/LiveInput.h"
#include "practice/CleanChorusLadder.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace orvanel {

struct ChorusEnd {
    int Chorus = 1;
    ChorusFigures Figures;
    std::optional<LadderDecision> Ladder; // with the closed ladder
};

// What happened since the window last looked.
struct LiveNews {
    // In the order decided; a later verdict of the same expected note replaces the earlier.
    std::vector<NoteVerdict> Verdicts;
    std::vector<KeyFigures> KeysEnded;
    std::vector<ChorusEnd> ChorusesEnded;
};

// The key being played, as far as it is judged.
struct RunningFigure {
    std::string Key;
    int Chorus = 0; // 0 before the first note
    int Judged = 0;
    int Right = 0;
};

class LiveSession {
public:
    // The clock gives the performance's time on its own tempos (the preview's tick); ladder:
    // the closed ladder deciding the choruses' tempi.
    LiveSession(const Performance& performance, std::unique_ptr<LiveInput> input, PlayClock clock,
                std::optional<CleanChorusLadder> ladder = std::nullopt);
    ~LiveSession();
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Listens on a thread of its own until Stop.
    void Start();
    void Stop();
    // One round: the notes heard up to the clock's time now, then the notes gone by unplayed.
    void Step();
    // The performance has played to its end (after Stop): the last notes' windows are closed,
    // those not played are missed.
    void Finish();

    // The performance plays this many times faster than its own tempos (the Tempo box moved):
    // a note's timing is judged in the time the player heard.
    void SetTempoScale(double scale) { scale_.store(scale); }
    // How much faster than the performance's own tempo the closed ladder wants the chorus
    // now playing (1 without the ladder); the preview follows it.
    double LadderScale() const { return ladderScale_.load(); }

    LiveNews TakeNews();
    RunningFigure Running() const;
    // The figures of every key whose notes are all judged, in the order played.
    std::vector<KeyFigures> Figures() const;
    // The notes heard so far, on the performance's clock.
    std::vector<HeardNote> Heard() const;
    const ExpectedPlay& Play() const { return play_; }

    // Keep the take from now on (before Start).
    void KeepTake() { input_->KeepTake(); }
    // After Stop: the take written into that folder (LiveInput::SaveTake).
    std::filesystem::path SaveTake(const std::filesystem::path& folder,
                                   const std::string& playedAt) const {
        return input_->SaveTake(folder, playedAt, Heard());
    }

private:
    void Round(double now);
    void Record(std::vector<NoteVerdict> verdicts, int heard);
    void EndPassages();
    ChorusEnd EndChorus(int chorus);

    ExpectedPlay play_;
    LiveFollower follower_;
    std::unique_ptr<LiveInput> input_;
    PlayClock clock_;
    std::optional<CleanChorusLadder> ladder_;
    int ladderStart_ = 0;                  // the tempo every chorus of the performance has
    std::vector<std::size_t> passageEnds_; // one past each passage's last note
    std::atomic<double> scale_{1};
    std::atomic<double> ladderScale_{1};
    std::atomic<bool> stop_{false};
    std::thread thread_;

    mutable std::mutex mutex_; // over what follows
    Assessment judged_;        // Notes: one per expected note, valid below the follower's
    std::vector<HeardNote> heard_;
    std::size_t judgedCount_ = 0; // the follower's, for the window's thread
    std::size_t passagesDone_ = 0;
    std::vector<double> passageScales_; // the tempo scale as each passage ended
    LiveNews news_;
};

} // namespace orvanel
