#pragma once
// The main window's "Preview": the current choices played through the synthesiser without
// writing the song file, with the key, bar and tempo playing shown in the status bar.

#include "choice/GoChoice.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QLineEdit;
class QMainWindow;
class QTimer;

namespace orvanel {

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
    // Told, when a preview ends or is stopped, what it played and the tempo it had reached.
    void OnPlayed(std::function<void(const GenerationParams&, int tempo)> played) {
        onPlayed_ = std::move(played);
    }

    bool Playing() const;
    void Start();
    void Stop();

private:
    void ShowPlace();
    void FollowTempo();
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
    std::function<void(const GenerationParams&, int)> onPlayed_;
};

} // namespace orvanel
