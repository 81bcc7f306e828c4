#pragma once
// The main window's "Preview": the current choices played through the synthesiser without
// writing the song file, with the key and bar playing shown in the status bar.

#include "generator/SongAssembly.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLineEdit;
class QMainWindow;
class QTimer;

namespace orvanel {

class PreviewPlayer;
class TdmDB;
class UserPrompts;

class PreviewControl : public QObject {
    Q_OBJECT
public:
    using ParamsSource = std::function<GenerationParams()>;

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

    bool Playing() const;
    void Start();
    void Stop();

private:
    void ShowPlace();
    void FollowTempo();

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
};

} // namespace orvanel
