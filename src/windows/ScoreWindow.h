#pragma once
// The "Score" window: the exercise engraved by LilyPond, shown page by page. Engraving runs on
// a background thread, on a LilyPond the window keeps warm from the moment it opens; a newer
// score supersedes one still being engraved (that LilyPond is ended), and closing the window
// ends it too. The score's opening is engraved first for a first page soon; the whole's pages
// replace it. Pages of a score that is no longer the current one are covered at once.

#include <QFutureWatcher>
#include <QKeySequence>
#include <QMainWindow>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QProgressBar;
class QScrollArea;
class QStackedWidget;

namespace orvanel {

class PageView;
class UserPrompts;

class TfmScore : public QMainWindow {
    Q_OBJECT
public:
    // The save-file dialog: caption, proposed file, filter; empty when cancelled.
    using AskFile = std::function<QString(QWidget* parent, const QString& caption,
                                          const QString& proposed, const QString& filter)>;
    // Engraves LilyPond input into SVG pages (the window's warm LilyPond unless replaced);
    // throws EngravingError, EngravingCancelled once cancel is set.
    using Engraver = std::function<std::vector<QByteArray>(const std::string& lilypondInput,
                                                           const std::atomic<bool>* cancel)>;

    TfmScore(UserPrompts& prompts, QWidget* parent = nullptr);
    ~TfmScore() override;

    // Engraves the LilyPond input and shows its pages once they are ready; the pages shown
    // until then are covered. An opening (the score's first part) is engraved first and its
    // pages shown until the whole's are ready.
    void ShowScore(std::string lilypondInput, std::string opening = {});
    // The choices changed: the score under way is no longer wanted and the pages shown are no
    // longer current; they are covered until ShowScore brings the new score.
    void Supersede();
    // Shows message in place of the pages (the score could not be made).
    void ShowError(const QString& message);
    void SetAskFile(AskFile ask) { askFile_ = std::move(ask); }
    // The open-file dialog of "Find LilyPond...": caption, proposed folder, filter.
    void SetAskProgram(AskFile ask) { askProgram_ = std::move(ask); }
    void SetEngraver(Engraver engraver) { engraver_ = std::move(engraver); }

    int PageCount() const { return static_cast<int>(pages_.size()); }
    int Page() const { return page_; }
    bool IsEngraving() const;
    // The pages shown are the opening's; the whole score is still being engraved.
    bool ShowsOpening() const { return showsOpening_; }
    // The pages shown are not of the current score: they are covered with "Updating...".
    bool ShowsStalePages() const { return stale_ && !pages_.empty(); }
    QString ErrorText() const;
    double Zoom() const { return zoom_; }

    void GoToPage(int page);
    void ZoomBy(double factor);
    void FitWidth();
    // "Export PDF...": asks for the file, engraves the PDF in the background and writes it.
    void ExportPdf();
    // "Find LilyPond..." (where LilyPond is a separate install, Windows): asks for lilypond.exe
    // and tells LilyPondChosen.
    void FindLilyPond();

signals:
    // The window was painted for the first time.
    void FirstPainted();
    // The pages of the last score are shown, or its error.
    void ScoreShown();
    // An "Export PDF..." ended (written or failed).
    void PdfExported();
    // The user pointed to this lilypond program.
    void LilyPondChosen(const QString& program);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Pages {
        std::vector<QByteArray> Svg;
        QString Error;
    };
    QAction* AddAction(const char* name, const char* text, const QKeySequence& key);
    void BuildControls();
    void CancelEngraving();
    QFutureWatcher<Pages>* StartEngraving(std::string input,
                                          void (TfmScore::*done)(QFutureWatcher<Pages>*));
    void Engraved(QFutureWatcher<Pages>* watcher);
    void OpeningEngraved(QFutureWatcher<Pages>* watcher);
    void ShowPages(std::vector<QByteArray> pages);
    void ShowPage();
    void UpdateControls();
    void ShowBusy(bool busy, const QString& what);
    void CoverStalePages(bool stale);
    void ShowUpdating();

    UserPrompts& prompts_;
    AskFile askFile_;
    AskFile askProgram_;
    Engraver engraver_;
    std::string input_;   // the LilyPond input of the pages shown
    std::string pending_; // the one being engraved
    bool stale_ = false;  // the pages shown are of an earlier score
    bool painted_ = false;
    std::vector<QByteArray> pages_;
    bool showsOpening_ = false;
    int page_ = 0;
    double zoom_ = 1.0;
    bool fit_ = true;
    QString pdfFolder_;

    // The engraving under way: its watchers (the whole, the opening) and the flag that ends
    // their LilyPonds.
    QFutureWatcher<Pages>* engraving_ = nullptr;
    QFutureWatcher<Pages>* opening_ = nullptr;
    std::shared_ptr<std::atomic<bool>> cancel_;
    QFutureWatcher<QString>* exporting_ = nullptr;
    std::shared_ptr<std::atomic<bool>> exportCancel_;

    QStackedWidget* stack_;
    QLabel* message_;
    QLabel* cover_; // over stale pages
    QScrollArea* scroll_;
    PageView* svg_;
    QLabel* pageLabel_;
    QProgressBar* progress_;
    QLabel* busyLabel_;
    QAction* actPrevious_;
    QAction* actNext_;
    QAction* actZoomIn_;
    QAction* actZoomOut_;
    QAction* actFit_;
    QAction* actExportPdf_;
    QAction* actFindLilyPond_;
};

} // namespace orvanel
