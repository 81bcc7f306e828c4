/*
 * Plays the current choices as sound and reports the place reached in the status bar. Start builds
 * the exercise from params_, hands its performance to the player and starts a timer; each tick
 * runs ShowPlace, which rewrites the status text or, once the player has ended by itself, calls
 * Stop. The button, a changed choice, a failed start and a natural end all go through Stop, which
 * tells onPlayed_ what was played, once for each preview, by emptying started_.
 */
#include "app/PreviewControl.h"

#include "app/ChoiceChanges.h"
#ifdef ORVANEL_HAS_LISTENING
#include "app/ListeningControl.h"
#include "listening/ListeningError.h"
#endif
#include "audio/PreviewPlayer.h"
#include "audio/SoundFont.h"
#include "export/ExerciseExport.h"
#include "store/LibraryStore.h"
#include "windows/Texts.h"
#include "windows/UserPrompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <cmath>

namespace orvanel {

namespace {

constexpr int kPlaceRefreshMs = 100;

} // namespace

QString PreviewPlaceText(const PlaybackPlace& place, int tempo) {
    // Bar 0 stands for the count-in, so neither key nor chorus is named.
    if (place.Bar == 0)
        return Tr("Preview: count-in, %1 bpm").arg(tempo);
    return Tr("Preview: key %1, bar %2, chorus %3, %4 bpm")
        .arg(QString::fromUtf8(place.Key))
        .arg(place.Bar)
        .arg(place.Chorus)
        .arg(tempo);
}

PreviewControl::PreviewControl(QMainWindow* window, TdmDB& db, UserPrompts& prompts,
                               ParamsSource params)
    : QObject(window), window_(window), db_(db), prompts_(prompts), params_(std::move(params)),
      action_(new QAction(Tr("Preview"), window)), timer_(new QTimer(this)) {
    action_->setObjectName("actPreview");
    action_->setCheckable(true);
    action_->setShortcut(QKeySequence(Qt::Key_F5));
    action_->setToolTip(Tr("Play the current choices (F5 starts and stops)"));
    // The triggered signal comes from the user only, so the setChecked calls in Start and Stop do
    // not come back here.
    connect(action_, &QAction::triggered, this, [this] { Playing() ? Stop() : Start(); });
    connect(timer_, &QTimer::timeout, this, &PreviewControl::ShowPlace);
#ifdef ORVANEL_HAS_LISTENING
    listening_ = new ListeningControl(window, db);
    listening_->OnLadder([this] {
        ApplyTempoScale();
        if (Playing())
            ShowPlace();
    });
#endif
}

void PreviewControl::FollowTempoOf(QLineEdit* tempoBox) {
    tempoBox_ = tempoBox;
    connect(tempoBox_, &QLineEdit::textChanged, this, &PreviewControl::FollowTempo);
}

// Defined here because the header only declares PreviewPlayer, and unique_ptr needs the whole type
// to delete it.
PreviewControl::~PreviewControl() = default;

void PreviewControl::StopOnChange(const QList<QObject*>& widgets) {
    OnChoiceChange(widgets, this, [this] { Stop(); });
}

bool PreviewControl::Playing() const {
    return player_ && player_->Playing();
}

void PreviewControl::Start() {
    Stop(); // one that ended unnoticed is told as played first
    try {
        const GoChoice go = params_();
        const GenerationParams& params = go.Params;
        const Exercise e = BuildExercise(db_, params);
        PerformanceOptions options = PracticePerformance(go.Practice, e);
        bool listened = false;
#ifdef ORVANEL_HAS_LISTENING
        listened = listening_->Prepare(options);
#endif
        // The player is made at the first start and kept, so the sound font setting and driver_
        // are taken then and not read again.
        if (!player_)
            player_ = std::make_unique<PreviewPlayer>(SoundFontSetting(db_), driver_);
        player_->Start(BuildPerformance(e.Inputs, e.Params, e.Song, options));
        startTempo_ = params.Tempo;
        // The scale is relative to the tempo this preview starts at, so what the box did to an
        // earlier preview is dropped.
        tempoScale_ = 1;
#ifdef ORVANEL_HAS_LISTENING
        if (listened)
            listening_->Begin(*player_);
#endif
        (void)listened;
        // Set only once the sound has started: a start that throws reaches Stop with started_
        // empty and is not told as played.
        started_ = params;
        action_->setChecked(true);
        timer_->start(kPlaceRefreshMs);
        ShowPlace();
    }
#ifdef ORVANEL_HAS_LISTENING
    catch (const ListeningError& e) {
        Stop();
        prompts_.ShowError(window_, AsSentence(Tr(e.what())));
    }
#endif
    catch (const std::exception& e) {
        // Also unticks the button, which the user's click had already ticked.
        Stop();
        prompts_.ShowError(window_, QString::fromUtf8(e.what()));
    }
}

void PreviewControl::Stop() {
    // Read before the player is stopped; afterwards a preview cut short could not be told from one
    // that ended by itself.
    [[maybe_unused]] const bool finished = player_ && !player_->Playing();
    if (player_)
        player_->Stop();
    timer_->stop();
    action_->setChecked(false);
    window_->statusBar()->clearMessage();
    std::vector<KeyPlayFigures> figures;
#ifdef ORVANEL_HAS_LISTENING
    listening_->End(finished);
    figures = listening_->Figures();
#endif
    // The exchange empties started_ before the handler is called, so a second Stop, even one made
    // from the handler, tells nothing.
    if (const std::optional<GenerationParams> played = std::exchange(started_, std::nullopt);
        played && onPlayed_)
        onPlayed_(*played, TempoReached(), figures);
}

void PreviewControl::FollowTempo() {
    // An empty or half-typed box that is no number gives 0, and the sound then keeps its tempo.
    const int tempo = tempoBox_ ? tempoBox_->text().toInt() : 0;
    if (Playing() && tempo > 0 && startTempo_ > 0) {
        // A preview started at 120 with 90 typed in gets 0.75; without the cast the division would
        // give 0.
        tempoScale_ = static_cast<double>(tempo) / startTempo_;
        ApplyTempoScale();
    }
}

// The Tempo box's change times the closed ladder's tempo.
void PreviewControl::ApplyTempoScale() {
    double scale = tempoScale_;
#ifdef ORVANEL_HAS_LISTENING
    listening_->SetTempoScale(tempoScale_);
    scale *= listening_->LadderScale();
#endif
    if (player_)
        player_->SetTempoScale(scale);
}

// The tempo heard at the place reached: the chorus's own tempo (the ladder's step) as the
// Tempo box has moved it since the start.
int PreviewControl::TempoReached() const {
    const Performance* played = player_ ? player_->Played() : nullptr;
    if (!played)
        return startTempo_;
    double scale = tempoScale_;
#ifdef ORVANEL_HAS_LISTENING
    scale *= listening_->LadderScale();
#endif
    // Rounded to the nearest whole number: a chorus at 130 with a scale of 0.75 is 97.5 and is
    // told as 98.
    return static_cast<int>(std::lround(PlaceAt(*played, player_->Tick()).Tempo * scale));
}

void PreviewControl::ShowPlace() {
    // The timer is what notices a natural end; Stop then clears the bar and tells the preview as
    // played.
    if (!Playing()) {
        Stop();
        return;
    }
    QString text = PreviewPlaceText(PlaceAt(*player_->Played(), player_->Tick()), TempoReached());
#ifdef ORVANEL_HAS_LISTENING
    if (!listening_->LadderStatus().isEmpty())
        text += " \u2014 " + listening_->LadderStatus();
#endif
    window_->statusBar()->showMessage(text);
}

} // namespace orvanel
