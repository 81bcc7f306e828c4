#pragma once
// Listening while the main window's preview plays: the input opened when the preview starts,
// a LiveSession following it on its own thread, the live view fed from the window's thread,
// the closed ladder's tempo handed to the preview, and at the end the figures for "Played it"
// and the take kept beside the practice log when asked for.

#include "listening/LiveSession.h"
#include "practice/ListeningSettings.h"
#include "practice/PracticeSettings.h"

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QMainWindow;
class QTimer;

namespace orvanel {

class PreviewPlayer;
class TfmLiveView;
class TdmDB;

class ListeningControl : public QObject {
    Q_OBJECT
public:
    // The input to listen to, given the notes expected and the clock (tests give a take).
    using InputMaker =
        std::function<std::unique_ptr<LiveInput>(const ExpectedPlay&, const PlayClock&)>;

    ListeningControl(QMainWindow* window, TdmDB& db);
    ~ListeningControl() override;

    void SetInputMaker(InputMaker maker) { maker_ = std::move(maker); }
    // The names of the inputs present of a kind (tests stand in for the system's).
    void SetPresentInputs(std::function<std::vector<std::string>(InputKind)> present) {
        present_ = std::move(present);
    }

    // Before a preview starts: whether it is listened to (the settings say so), and then the
    // options it plays with (with the closed ladder, every chorus at the ladder's start; the
    // ladder then sets each next chorus's tempo). Throws ListeningError when the input is not
    // there.
    bool Prepare(PerformanceOptions& options);
    // The listened preview has started: listening follows its clock.
    void Begin(const PreviewPlayer& player);
    // Stops listening (finished: the preview played to its end); keeps the figures, and the
    // take when asked for (its file is told in the status bar, a failure to write it too).
    void End(bool finished = false);
    bool Active() const { return session_ != nullptr && running_; }

    // The tempo the closed ladder has set, relative to the performance's own (1 without it).
    double LadderScale() const { return session_ ? session_->LadderScale() : 1; }
    // Why the closed ladder moved the tempo or not, after its first decision.
    const QString& LadderStatus() const { return ladderStatus_; }
    // The Tempo box's scale of the preview, for the timing judged.
    void SetTempoScale(double scale);
    // The figures of the keys judged in the last listened preview (empty when not listened).
    std::vector<KeyPlayFigures> Figures() const;
    // Told when the closed ladder sets a new tempo (the preview applies it).
    void OnLadder(std::function<void()> changed) { onLadder_ = std::move(changed); }

    // The live view, made when a listened preview first shows it, not with the main window.
    TfmLiveView* View();

private:
    void Poll();

    QMainWindow* window_;
    TdmDB& db_;
    InputMaker maker_;
    std::function<std::vector<std::string>(InputKind)> present_;
    std::string input_; // the input chosen for this preview
    TfmLiveView* view_ = nullptr;
    QTimer* timer_;
    std::unique_ptr<ExpectedPlay> clockPlay_;
    const PreviewPlayer* player_ = nullptr;
    std::unique_ptr<LiveSession> session_;
    bool running_ = false;
    PracticeSettings practice_;
    ListeningSettings listening_;
    std::optional<CleanChorusLadder> ladder_;
    QString ladderStatus_;
    std::function<void()> onLadder_;
};

} // namespace orvanel
