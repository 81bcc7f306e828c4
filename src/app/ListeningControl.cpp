/*
 * Runs listening beside a preview. Prepare reads the settings and chooses the input, Begin builds
 * the session from them, a timer calls Poll to carry the session's news to the live view, and End
 * stops it all and saves the take. Prepare must come before Begin, which uses the input, ladder
 * and settings it stored. The session outlives End, so the figures can still be asked for until
 * the next Prepare.
 */
#include "app/ListeningControl.h"

#include "app/LiveView.h"
#include "app/StatusBadge.h"
#include "audio/PreviewPlayer.h"
#include "listening/InputDevices.h"
#include "listening/ListeningError.h"
#include "listening/LogFigures.h"
#include "listening/TakeRecording.h"
#include "practice/PracticeLog.h"
#include "store/LibraryStore.h"
#include "windows/Texts.h"

#include <QMainWindow>
#include <QTimer>

namespace orvanel {
namespace {

// The live view follows the verdicts this often: a note's colour comes within a blink.
constexpr int kLiveRefreshMs = 40;

} // namespace

ListeningControl::ListeningControl(QMainWindow* window, TdmDB& db)
    : QObject(window), window_(window), db_(db), timer_(new QTimer(this)) {
    present_ = [](InputKind kind) { return InputNames(kind); };
    // Reads the kind and the input when called, so it opens what the latest Prepare chose.
    maker_ = [this](const ExpectedPlay& play, const PlayClock& clock) {
        return OpenLiveInput(listening_.Kind, input_, play, clock);
    };
    connect(timer_, &QTimer::timeout, this, &ListeningControl::Poll);
}

ListeningControl::~ListeningControl() {
    if (session_)
        session_->Stop();
}

bool ListeningControl::Prepare(PerformanceOptions& options) {
    // A session still running ends under its own settings, before they are read again below.
    End();
    session_.reset();
    listening_ = ReadListeningSettings(db_);
    practice_ = ReadPracticeSettings(db_);
    if (!listening_.On)
        return false;
    // Said before a note plays: no input, no listened preview.
    input_ = ChooseInput(listening_.Kind, present_(listening_.Kind), listening_.Input());
    ladder_.reset();
    ladderStatus_.clear();
    if (practice_.LadderOn && practice_.LadderCleanOnly) {
        ladder_.emplace(practice_.Ladder, practice_.Clean);
        options.ChorusTempos = {practice_.Ladder.Start};
    }
    return true;
}

void ListeningControl::Begin(const PreviewPlayer& player) {
    player_ = &player;
    // The clock keeps a plain pointer to this copy, so the copy must outlive the session. Prepare
    // drops the old session before this line replaces the copy.
    clockPlay_ = std::make_unique<ExpectedPlay>(*player.Played());
    const PlayClock clock = [play = clockPlay_.get(), &player] {
        return play->SecondsAt(player.Tick());
    };
    std::unique_ptr<LiveInput> input = maker_(*clockPlay_, clock);
    session_ = std::make_unique<LiveSession>(*player.Played(), std::move(input), clock, ladder_);
    if (listening_.RecordTake)
        session_->KeepTake();
    View()->Begin(practice_.Clean);
    view_->show();
    view_->raise();
    session_->Start();
    running_ = true;
    timer_->start(kLiveRefreshMs);
}

TfmLiveView* ListeningControl::View() {
    if (!view_)
        view_ = new TfmLiveView(window_);
    return view_;
}

void ListeningControl::SetTempoScale(double scale) {
    if (session_)
        session_->SetTempoScale(scale);
}

void ListeningControl::Poll() {
    if (!session_)
        return;
    const LiveNews news = session_->TakeNews();
    view_->Show(news, session_->Running(), session_->Play());
    // The status is stored before the callback runs, so the callback can already read it.
    for (const ChorusEnd& c : news.ChorusesEnded)
        if (c.Ladder) {
            ladderStatus_ =
                LadderStatusLine(*c.Ladder, practice_.Clean, practice_.Ladder.ChorusesPerStep);
            view_->SayLadder(c.Chorus, ladderStatus_);
            if (onLadder_)
                onLadder_();
        }
}

void ListeningControl::End(bool finished) {
    if (!session_ || !running_)
        return;
    // Cleared first, so a second End returns at once and the take is saved once.
    running_ = false;
    timer_->stop();
    session_->Stop();
    if (finished)
        session_->Finish();
    // The timer is stopped, so this last call shows the verdicts and chorus ends that came after
    // its final tick.
    Poll();
    if (!listening_.RecordTake)
        return;
    try {
        const auto log = PracticeLog::In(db_.Path().parent_path()).File();
        const auto file = session_->SaveTake(TakesFolder(log), PracticeTimeNow());
        ShowLastingMessage(window_, Tr("Take kept: %1").arg(FromUtf8(file.string())));
    } catch (const ListeningError& e) {
        ShowLastingMessage(
            window_,
            Tr("The take could not be kept: %1").arg(AsSentence(QString::fromUtf8(e.what()))));
    }
}

std::vector<KeyPlayFigures> ListeningControl::Figures() const {
    return session_ ? LogFigures(session_->Figures()) : std::vector<KeyPlayFigures>{};
}

} // namespace orvanel
