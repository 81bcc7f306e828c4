#pragma once
// The main window's "Preview": the current choices played through the synthesiser without
// writing the song file, with the key, bar and tempo playing shown in the status bar.

#include "choice/GoChoice.h"
#include "practice/PracticeLog.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QMainWindow;
class QTimer;

namespace orvanel {

class ListeningControl;
class PreviewPlayer;
class TdmDB;
class UserPrompts;
struct PlaybackPlace;

// The status bar's text for the place playing, at that tempo (the Tempo box's change included).
QString PreviewPlaceText(const PlaybackPlace& place, int tempo);

class PreviewControl : public QObject {
    Q_OBJECT
public:
    using ParamsSource = std::function<GoChoice()>;

    PreviewControl(QMainWindow* window, TdmDB& db, UserPrompts& prompts, ParamsSource params);
    ~PreviewControl() override;

    // "Preview" (F5): starts, or stops what plays.
    QAction* Action() const { return action_; }
    // The tempo of this box is followed while playing.
    void FollowTempoOf(QLineEdit* tempoBox);
    // Any change of these widgets stops the sound.
    void StopOnChange(const QList<QObject*>& widgets);
    // A FluidSynth audio driver instead of the one it finds (tests).
    void SetAudioDriver(std::string driver) { driver_ = std::move(driver); }
    // Told, when a preview ends or is stopped, what it played, the tempo it had reached and,
    // when it was listened to, the figures of the keys played.
    using PlayedHandler = std::function<void(const GenerationParams&, int tempo,
                                             const std::vector<KeyPlayFigures>& figures)>;
    void OnPlayed(PlayedHandler played) { onPlayed_ = std::move(played); }
    // Listening while the preview plays (none in a build without listening).
    ListeningControl* Listening() const { return listening_; }

    bool Playing() const;
    void Start();
    void Stop();

private:
    void ShowPlace();
    void FollowTempo();
    void ApplyTempoScale();
    int TempoReached() const;

    QMainWindow* window_;
    TdmDB& db_;
    UserPrompts& prompts_;
    ParamsSource params_;
    QLineEdit* tempoBox_ = nullptr;
    QAction* action_;
    QTimer* timer_;
    std::string driver_;
    std::unique_ptr<PreviewPlayer> player_;
    int startTempo_ = 0;
    double tempoScale_ = 1;
    std::optional<GenerationParams> started_; // of the preview not yet told as played
    PlayedHandler onPlayed_;
    ListeningControl* listening_ = nullptr;
};

} // namespace orvanel
