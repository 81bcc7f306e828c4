/*
 * Turns LilyPond input into page images on a worker thread and shows them one at a time, with
 * zoom, a cover for outdated pages and PDF export. ShowScore starts an engraving whose watcher
 * calls OpeningEngraved or Engraved on the window's thread; these pass the pages to ShowPages, and
 * Engraved passes a failure to ShowError. The members engraving_ and opening_ name the watchers
 * whose results still count, so a callback from another watcher is dropped. Workers read no member
 * of the window: they hold copies of the input and engraver and a share of the cancel flag. An
 * export runs beside this with its own watcher and flag.
 */
#include "windows/ScoreWindow.h"

#include "export/Engraving.h"
#ifndef _WIN32
#include "export/WarmLilyPond.h"
#endif
#include "windows/PageView.h"
#include "windows/Texts.h"
#include "windows/UserPrompts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <utility>

namespace orvanel {

namespace {

constexpr double kZoomStep = 1.25;
constexpr double kZoomLow = 0.2;
constexpr double kZoomHigh = 6.0;

QString SaveFileDialog(QWidget* parent, const QString& caption, const QString& proposed,
                       const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

QString OpenFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

// Only Windows looks for LilyPond beyond the PATH, so only there can the user point to it.
#ifdef _WIN32
constexpr bool kLilyPondChoosable = true;
#else
constexpr bool kLilyPondChoosable = false;
#endif

// A file that cannot be opened gives an empty array, which PagesOf keeps as a page, so the page
// count still equals the number of files.
QByteArray ReadBytes(const std::filesystem::path& file) {
    QFile f(QString::fromStdString(file.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<QByteArray> PagesOf(const orvanel::Engraving& engraving) {
    std::vector<QByteArray> pages;
    for (const auto& page : engraving.Files())
        pages.push_back(ReadBytes(page));
    return pages;
}

#ifdef _WIN32
// Windows has no warm LilyPond: each input gets a LilyPond of its own, pages in the format the
// page view draws.
TfmScore::Engraver ScreenEngraver() {
    return [](const std::string& input, const std::atomic<bool>* cancel) {
        return PagesOf(orvanel::Engrave(input, kScreenPages, cancel));
    };
}
#else
// Pages engraved by a LilyPond that starts warming now; it goes once the window and every
// engraving under way have let it go.
TfmScore::Engraver ScreenEngraver() {
    // std::function copies its target, so the LilyPond is held by shared_ptr: the copy of
    // engraver_ each worker takes uses the same WarmLilyPond.
    return [lilypond = std::make_shared<WarmLilyPond>()](const std::string& input,
                                                         const std::atomic<bool>* cancel) {
        return PagesOf(lilypond->Engrave(input, cancel));
    };
}
#endif

} // namespace

TfmScore::TfmScore(UserPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), askFile_(SaveFileDialog), askProgram_(OpenFileDialog),
      engraver_(ScreenEngraver()) {
    setObjectName("TfmScore");
    setWindowFlag(Qt::Window);
    setWindowTitle(Tr("Score"));
    // Must come first: the widget and action pointers have no initial value, and UpdateControls
    // and resizeEvent dereference them.
    BuildControls();
    resize(760, 900);
    UpdateControls();
}

TfmScore::~TfmScore() {
    // LilyPond stops at once; its thread ends by itself and its files go with it.
    CancelEngraving();
    // The export's worker holds its own share of this flag, so the flag stays valid after the
    // window is gone.
    if (exportCancel_)
        exportCancel_->store(true);
}

QAction* TfmScore::AddAction(const char* name, const char* text, const QKeySequence& key) {
    auto* action = new QAction(Tr(text), this);
    action->setObjectName(name);
    action->setShortcut(key);
    return action;
}

void TfmScore::BuildControls() {
    actPrevious_ = AddAction("actPreviousPage", "Previous page", QKeySequence::MoveToPreviousPage);
    actNext_ = AddAction("actNextPage", "Next page", QKeySequence::MoveToNextPage);
    actZoomIn_ = AddAction("actZoomIn", "Zoom in", QKeySequence::ZoomIn);
    actZoomOut_ = AddAction("actZoomOut", "Zoom out", QKeySequence::ZoomOut);
    actFit_ = AddAction("actFitWidth", "Fit width", QKeySequence(Qt::CTRL | Qt::Key_0));
    actExportPdf_ = AddAction("actExportPdf", "Export PDF...", QKeySequence(Qt::CTRL | Qt::Key_E));
    actPrevious_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    actNext_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    actExportPdf_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    actFindLilyPond_ = AddAction("actFindLilyPond", "Find LilyPond...", QKeySequence());
    actFindLilyPond_->setToolTip(Tr("Choose the lilypond.exe that engraves the score"));
    actFindLilyPond_->setVisible(kLilyPondChoosable);
    connect(actFindLilyPond_, &QAction::triggered, this, &TfmScore::FindLilyPond);
    // GoToPage ignores numbers outside the score, so neither page action needs a check here.
    connect(actPrevious_, &QAction::triggered, this, [this] { GoToPage(page_ - 1); });
    connect(actNext_, &QAction::triggered, this, [this] { GoToPage(page_ + 1); });
    connect(actZoomIn_, &QAction::triggered, this, [this] { ZoomBy(kZoomStep); });
    // Undoes one zoom in: 1.0 * 1.25 = 1.25, then 1.25 * 0.8 = 1.0, unless a limit cut a step
    // short.
    connect(actZoomOut_, &QAction::triggered, this, [this] { ZoomBy(1 / kZoomStep); });
    connect(actFit_, &QAction::triggered, this, &TfmScore::FitWidth);
    connect(actExportPdf_, &QAction::triggered, this, &TfmScore::ExportPdf);

    auto* bar = addToolBar(Tr("Score"));
    bar->setObjectName("tlbScore");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(actPrevious_);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName("lblPage");
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(pageLabel_);
    bar->addAction(actNext_);
    bar->addSeparator();
    bar->addActions({actZoomOut_, actZoomIn_, actFit_});
    bar->addSeparator();
    bar->addAction(actExportPdf_);
    bar->addAction(actFindLilyPond_);
    // The arrows say it: the page buttons show their names as tips only.
    for (QAction* a : {actPrevious_, actNext_})
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);

    svg_ = new PageView(this);
    svg_->setObjectName("svgPage");
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("scrPages");
    // The scroll area is not told to resize its widget, so the page keeps the size that ZoomBy and
    // FitWidth fix and is scrolled when larger than the view.
    scroll_->setWidget(svg_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    message_ = new QLabel(this);
    message_->setObjectName("lblScoreMessage");
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setMargin(24);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stack_ = new QStackedWidget(this);
    // The first widget added becomes the current one, so the window opens on the message.
    stack_->addWidget(message_);
    stack_->addWidget(scroll_);
    setCentralWidget(stack_);
    // The earlier score's pages stay in view, faded under the word that they are being
    // replaced, so that nobody plays from them.
    cover_ = new QLabel(Tr("Updating..."), stack_);
    // The cover is a child of the stack but not one of its pages, so no layout sizes it:
    // CoverStalePages and resizeEvent set its geometry by hand.
    cover_->setObjectName("lblUpdating");
    cover_->setAlignment(Qt::AlignCenter);
    cover_->setStyleSheet("QLabel { background: rgba(255, 255, 255, 215); color: #303030; "
                          "font-size: 20pt; }");
    cover_->hide();
    message_->setText(Tr("Engraving the score with LilyPond..."));

    busyLabel_ = new QLabel(this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("prgEngraving");
    progress_->setRange(0, 0); // LilyPond tells no progress: a busy bar
    progress_->setMaximumWidth(160);
    statusBar()->addWidget(busyLabel_);
    statusBar()->addPermanentWidget(progress_);
    ShowBusy(false, {});
}

void TfmScore::ShowBusy(bool busy, const QString& what) {
    busyLabel_->setText(what);
    progress_->setVisible(busy);
}

void TfmScore::CoverStalePages(bool stale) {
    // Kept even when there is no page to cover, because ErrorText reads it to tell a waiting text
    // from an error.
    stale_ = stale;
    cover_->setVisible(stale && !pages_.empty());
    if (cover_->isVisible()) {
        cover_->setGeometry(stack_->rect());
        cover_->raise();
    }
}

void TfmScore::ShowUpdating() {
    if (pages_.empty()) {
        message_->setText(Tr("Engraving the score with LilyPond..."));
        stack_->setCurrentWidget(message_);
    }
    // Goes before UpdateControls, which reads stale_ to blank the page label and disable the
    // export.
    CoverStalePages(true);
    ShowBusy(true, Tr("Engraving the score with LilyPond..."));
    UpdateControls();
}

// Starts nothing new: IsEngraving turns false while stale_ stays true until ShowPages or ShowError
// clears it.
void TfmScore::Supersede() {
    CancelEngraving();
    ShowUpdating();
}

// Can be called with nothing under way. The worker is not waited for: it sees the flag through its
// own share and ends by itself. Its finished signal may still arrive before the watcher is
// deleted; with both pointers null, Engraved and OpeningEngraved then ignore it.
void TfmScore::CancelEngraving() {
    if (cancel_)
        cancel_->store(true);
    cancel_.reset();
    for (auto* watcher : {engraving_, opening_})
        if (watcher)
            watcher->deleteLater();
    engraving_ = opening_ = nullptr;
}

QFutureWatcher<TfmScore::Pages>*
TfmScore::StartEngraving(std::string input, void (TfmScore::*done)(QFutureWatcher<Pages>*)) {
    // The signal is connected before setFuture, so even an engraving that ends at once is
    // reported. The watcher is passed to done so that it can compare it with the current one.
    auto* watcher = new QFutureWatcher<Pages>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, done] { (this->*done)(watcher); });
    // Everything is captured by value because the worker may outlive the window. cancel_ must
    // already be set, as engrave gets the raw pointer from this copy.
    watcher->setFuture(
        QtConcurrent::run([input = std::move(input), cancel = cancel_, engrave = engraver_] {
            Pages pages;
            try {
                // A cancelled engraving returns with both fields empty. Engraved would take that
                // for a failure, but CancelEngraving has already made its watcher a stranger.
                pages.Svg = engrave(input, cancel.get());
            } catch (const EngravingCancelled&) {
                // superseded or closed: nobody waits for it
            } catch (const std::exception& e) {
                pages.Error = QString::fromUtf8(e.what());
            }
            return pages;
        }));
    return watcher;
}

void TfmScore::ShowScore(std::string lilypondInput, std::string opening) {
    CancelEngraving();
    // Kept for two later uses: OpeningEngraved starts the whole from it, and Engraved moves it to
    // input_. StartEngraving therefore gets a copy.
    pending_ = std::move(lilypondInput);
    // A new flag, not the old one set back to false: workers of the superseded score still hold
    // the old one and must go on seeing true.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    // The opening first, alone: its first page comes sooner without the whole beside it, which
    // follows on the same warm LilyPond.
    if (opening.empty())
        engraving_ = StartEngraving(pending_, &TfmScore::Engraved);
    else
        opening_ = StartEngraving(std::move(opening), &TfmScore::OpeningEngraved);
    ShowUpdating();
}

// The change from opening to whole happens inside one call of OpeningEngraved, so callers on the
// window's thread see no gap between them.
bool TfmScore::IsEngraving() const {
    return engraving_ != nullptr || opening_ != nullptr;
}

void TfmScore::Engraved(QFutureWatcher<Pages>* watcher) {
    watcher->deleteLater();
    if (watcher != engraving_)
        return; // a newer score took its place
    engraving_ = nullptr;
    // The whole is the last worker to use this flag, so setting it now stops nothing; the call
    // just lets the flag go.
    CancelEngraving();
    Pages result = watcher->result();
    ShowBusy(false, {});
    // No pages without an error text also counts as a failure, since ShowPages needs at least one
    // page.
    if (!result.Error.isEmpty() || result.Svg.empty()) {
        ShowError(result.Error);
        return;
    }
    input_ = std::move(pending_);
    // Cleared before ShowPages, whose UpdateControls picks the label's wording by it.
    showsOpening_ = false;
    ShowPages(std::move(result.Svg));
    emit ScoreShown();
}

void TfmScore::OpeningEngraved(QFutureWatcher<Pages>* watcher) {
    watcher->deleteLater();
    if (watcher != opening_)
        return;
    opening_ = nullptr;
    // Started before the opening is drawn, so the whole does not wait for that. It shares the
    // opening's cancel flag, so one CancelEngraving ends either.
    engraving_ = StartEngraving(pending_, &TfmScore::Engraved);
    // With a two-page opening, a reader at page_ 1 sees it at once (1 >= 2 is false), while one at
    // page_ 3 stays under the cover.
    Pages result = watcher->result();
    // A failed opening says nothing the whole will not; a reader on a later page of the
    // previous score keeps it, covered, until the whole is there.
    if (!result.Error.isEmpty() || result.Svg.empty() ||
        (!pages_.empty() && page_ >= static_cast<int>(result.Svg.size())))
        return;
    input_.clear(); // these pages are not the score a PDF would be made of
    showsOpening_ = true;
    ShowPages(std::move(result.Svg));
}

void TfmScore::ShowPages(std::vector<QByteArray> pages) {
    pages_ = std::move(pages);
    // The reader keeps the page number where possible: page_ 4 in a new score of three pages
    // becomes clamp(4, 0, 2) = 2. An empty list would make the upper bound -1, so both callers
    // rule it out.
    page_ = std::clamp(page_, 0, PageCount() - 1);
    CoverStalePages(false);
    stack_->setCurrentWidget(scroll_);
    ShowPage();
}

void TfmScore::ShowError(const QString& message) {
    // Callers outside may report an error while an engraving runs; without this its pages would
    // later replace the message.
    CancelEngraving();
    ShowBusy(false, {});
    pages_.clear();
    CoverStalePages(false);
    showsOpening_ = false;
    input_.clear();
    pending_.clear();
    page_ = 0;
    message_->setText(Tr("The score cannot be shown.") + "\n\n" + message);
    stack_->setCurrentWidget(message_);
    UpdateControls();
    // Sent for errors too, so whoever waits for a score gets an end either way.
    emit ScoreShown();
}

// The label message_ holds both waiting texts and errors; the conditions leave out the waits begun
// by ShowScore and Supersede.
QString TfmScore::ErrorText() const {
    return pages_.empty() && !stale_ && !IsEngraving() ? message_->text() : QString();
}

void TfmScore::GoToPage(int page) {
    if (page < 0 || page >= PageCount())
        return;
    page_ = page;
    ShowPage();
    scroll_->verticalScrollBar()->setValue(0);
}

// Needs page_ to lie inside pages_, which GoToPage and ShowPages ensure. Loading comes first
// because both branches size the widget from PageSize(); ZoomBy(1.0) applies the present zoom to
// the new page.
void TfmScore::ShowPage() {
    svg_->Load(pages_[static_cast<std::size_t>(page_)]);
    if (fit_)
        FitWidth();
    else
        ZoomBy(1.0);
    UpdateControls();
}

void TfmScore::ZoomBy(double factor) {
    if (pages_.empty())
        return;
    // A zoom chosen by hand ends fitting, so resizing the window no longer changes it.
    fit_ = false;
    // At 5.0 a step in gives 6.25, cut to 6.0; a step out from there gives 4.8.
    zoom_ = std::clamp(zoom_ * factor, kZoomLow, kZoomHigh);
    svg_->setFixedSize(svg_->PageSize() * zoom_);
    UpdateControls();
}

void TfmScore::FitWidth() {
    if (pages_.empty())
        return;
    // At least 1, so that a page without a width does not cause a division by zero.
    const int page = std::max(1, svg_->PageSize().width());
    const int room = scroll_->viewport()->width() - 2; // without a horizontal scroll bar
    // A page 600 wide in a viewport of 752 has room 750, so the zoom becomes 750 / 600 = 1.25.
    zoom_ = std::clamp(static_cast<double>(room) / page, kZoomLow, kZoomHigh);
    svg_->setFixedSize(svg_->PageSize() * zoom_);
    fit_ = true;
    UpdateControls();
}

void TfmScore::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    cover_->setGeometry(stack_->rect());
    if (fit_)
        FitWidth();
}

void TfmScore::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // exchange sets painted_ and returns its old value, so later repaints send no signal.
    if (!std::exchange(painted_, true))
        emit FirstPainted();
}

// Works out every state afresh from the members, so it has to run after a change to the pages,
// page_, zoom_, stale_, input_ or exporting_.
void TfmScore::UpdateControls() {
    const bool shown = !pages_.empty();
    pageLabel_->setText(!shown || stale_ ? QString()
                        : showsOpening_  ? Tr("Page %1 of ...").arg(page_ + 1)
                                         : Tr("Page %1 of %2").arg(page_ + 1).arg(PageCount()));
    actPrevious_->setEnabled(shown && page_ > 0);
    actNext_->setEnabled(shown && page_ + 1 < PageCount());
    // Comparing doubles exactly works here because clamp returns the limit itself once it is
    // reached.
    actZoomIn_->setEnabled(shown && zoom_ < kZoomHigh);
    actZoomOut_->setEnabled(shown && zoom_ > kZoomLow);
    actFit_->setEnabled(shown);
    actExportPdf_->setEnabled(shown && !stale_ && !input_.empty() && exporting_ == nullptr);
}

void TfmScore::FindLilyPond() {
    const QString program =
        askProgram_(this, Tr("Where is lilypond.exe?"), QString(), Tr("LilyPond (lilypond.exe)"));
    if (!program.isEmpty())
        emit LilyPondChosen(program);
}

void TfmScore::ExportPdf() {
    if (input_.empty() || exporting_)
        return;
    const QString folder = pdfFolder_.isEmpty() ? QDir::homePath() : pdfFolder_;
    QString file = askFile_(this, Tr("Export PDF"), QDir(folder).filePath("Orvanel.pdf"),
                            Tr("PDF files (*.pdf)"));
    if (file.isEmpty())
        return;
    // "score" becomes "score.pdf", while "score.v2" already has a suffix and stays as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += ".pdf";
    pdfFolder_ = QFileInfo(file).absolutePath();
    // Separate from cancel_, so a newer score does not stop a PDF being written.
    exportCancel_ = std::make_shared<std::atomic<bool>>(false);
    exporting_ = new QFutureWatcher<QString>(this);
    connect(exporting_, &QFutureWatcherBase::finished, this, [this, file] {
        // An empty string means success; the worker turns exceptions into their text.
        const QString error = exporting_->result();
        exporting_->deleteLater();
        exporting_ = nullptr;
        exportCancel_.reset();
        // An engraving may still be under way, in which case the busy bar goes back to it.
        ShowBusy(IsEngraving(),
                 IsEngraving() ? Tr("Engraving the score with LilyPond...") : QString());
        if (error.isEmpty())
            statusBar()->showMessage(Tr("PDF written: %1").arg(QDir::toNativeSeparators(file)));
        else
            prompts_.ShowError(this, error);
        UpdateControls();
        emit PdfExported();
    });
    // The path travels as UTF-16, so names outside the local 8-bit code page survive on Windows.
    exporting_->setFuture(
        QtConcurrent::run([input = input_, cancel = exportCancel_, target = file.toStdU16String()] {
            try {
                WriteEngravedPdf(input, std::filesystem::path(target), cancel.get());
                return QString();
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
        }));
    ShowBusy(true, Tr("Writing the PDF..."));
    UpdateControls();
}

} // namespace orvanel
