/*
 * Runs the main window: it fills the controls from the remembered settings, turns the current
 * choices into a song, and hands that song to Band-in-a-Box through the link. WidgetSettings is
 * the one place where the choices are collected, both for saving and for ChooseGo. Values without
 * a widget, such as the beats per bar and the folder, live in window fields that the style and
 * generation steps update. Errors from the library, the styles and the link are caught here and
 * shown through the prompts.
 */
#include "app/MainWindow.h"

#include "app/AppTranslations.h"
#include "app/ExportMenu.h"
#include "app/LinkStatus.h"
#include "app/MainWindowParts.h"
#include "app/PracticeControls.h"
#include "app/PresetsPanel.h"
#include "app/PreviewControl.h"
#include "app/ScoreControl.h"
#include "app/SongStatus.h"
#include "app/StatusBadge.h"
#include "app/WindowFit.h"
#include "biabfiles/MetronomeStyle.h"
#include "generator/SongAssembly.h"
#include "link/JoystickTempo.h"
#include "music/Pitch.h"
#include "music/TempoBounds.h"
#include "store/LibraryStore.h"
#include "store/LibraryUses.h"
#include "store/RememberedSettings.h"
#include "styles/StyleChooser.h"
#include "styles/StyleScan.h"
#include "windows/AboutDialog.h"
#include "windows/Actions.h"
#include "windows/CirclesDialog.h"
#include "windows/DigitKeys.h"
#include "windows/GlyphIcon.h"
#include "windows/InstrumentsEditor.h"
#include "windows/MetronomeDialog.h"
#include "windows/PatternsEditor.h"
#include "windows/ScalesEditor.h"
#include "windows/SchemasEditor.h"
#include "windows/SizedComboBox.h"
#include "windows/StyleChooserWindow.h"
#include "windows/Texts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvanel {

using namespace mainwindow;

namespace {

// An empty folder stays empty, because emptiness means that no folder is known. "/music/bb"
// becomes "/music/bb/", and a folder ending in either kind of slash is left alone.
std::string WithTrailingSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

} // namespace

// The actions and controls are built first, because the helpers set up after them are given
// pointers to these widgets. The remembered settings are read once the helpers and the link's
// callbacks are in place.
TfrmScales::TfrmScales(TdmDB& db, std::filesystem::path programFolder,
                       std::unique_ptr<LinkBackend> link, std::unique_ptr<UserPrompts> prompts,
                       platform::Joystick& joystick, QWidget* parent)
    : QMainWindow(parent), db_(db), programFolder_(std::move(programFolder)),
      link_(std::move(link)), prompts_(std::move(prompts)), joystick_(joystick) {
    setObjectName("TfrmScales");
    setWindowTitle("Orvanel");
    InitProgramResources();
    BuildActions();
    BuildControls();
    preview_->FollowTempoOf(edtTempo_);
    preview_->StopOnChange({cbxMode_, cbxSchema_, cbxRhythms_, cbxNoteBase_, chkUpDown_,
                            chkAddChords_, cbxBiabStyle_, edtChorus_});
    score_->RefreshOnChange(
        {cbxMode_, cbxSchema_, cbxRhythms_, chkUpDown_, chkAddChords_, cbxBiabStyle_, edtTempo_});
    // The practice controls get functions rather than values, so they see the exercise and tempo
    // as they stand when asked, with the tempo already held within its bounds.
    practice_ = new PracticeControls(
        this, db_, *prompts_,
        [this] {
            return PracticeExercise{SelectedId(cbxMode_), SelectedId(cbxSchema_), SelectedPattern(),
                                    instrumentId_};
        },
        [this] { return BoundedNumber(edtTempo_->text(), kSlowestTempo, kFastestTempo); });
    // A text that is not a number counts as 0 here, since toInt gives 0 when it fails.
    practice_->ChorusesFrom([this] { return edtChorus_->text().toInt(); });
    practice_->AddToWindow();
    preview_->OnPlayed(
        [this](const GenerationParams& p, int tempo, const std::vector<KeyPlayFigures>& figures) {
            practice_->Played({p.ModeID, p.SchemaID, p.PatternID, p.InstrumentID}, p.Tonics, true,
                              tempo, figures);
        });

    // These callbacks use the window's actions, so the destructor takes them away before the link
    // goes.
    link_->OnConnected = [this] {
        actBiabPlay_->setEnabled(true);
        actBiabStop_->setEnabled(true);
        actBiabTempo_->setEnabled(true);
    };
    // The joystick timer calls the link at each tick, so it stops when the connection goes. Only
    // the tempo action is disabled; play and stop keep the state they have.
    link_->OnDisconnected = [this] {
        StopJoystick();
        actBiabTempo_->setEnabled(false);
    };

    ReadSettings();
    // Said quietly and kept in view: the program works without Band-in-a-Box until a song is
    // to be loaded or played.
    if (const std::string why = link_->Unreachable(); !why.empty()) {
        AddStatusBadge(this, "lblLinkStatus", Tr("Band-in-a-Box not reached"),
                       Tr("Band-in-a-Box cannot be reached: %1").arg(LinkProblemText(why)));
    }
    ShowLibraryState();
    FitWindow(this, findChild<QToolBar*>("ToolBar1"));
    cbxScales_->setFocus();
    // Kept as a handle because the signal belongs to the application, which outlives the window;
    // the destructor disconnects it by hand.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget* now) { AdjustStatusBar(now); });
    // A zero timer fires once the event loop runs again. With the window as its context, the call
    // is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { FinishAfterShown(); });
}

// What the first paint does not need, once the window is shown: the style's play picture
// searches the icon theme's folders.
void TfrmScales::FinishAfterShown() {
    preview_->Action()->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
}

TfrmScales::~TfrmScales() {
    // Focus moves while the children go; the window is no longer there to show hints.
    disconnect(focusWatch_);
    // The link is destroyed after this body has run. Without its callbacks, a disconnection at
    // that point cannot reach a window that is half gone.
    link_->OnConnected = nullptr;
    link_->OnDisconnected = nullptr;
    // Covers a window destroyed without having been closed; after a normal close the saved_ flag
    // makes this do nothing.
    SaveOnExit();
}

// ---------------------------------------------------------------- start and stop

void TfrmScales::ReadSettings() {
    // The lists are filled first, each with its remembered id, and ShowSettings then sets the
    // remaining widgets and fields. The add button, the style box and the circle are brought up to
    // date from the result.
    const RememberedSettings s = ReadRememberedSettings(db_);
    FillScales(s.Scale, s.Mode);
    FillPatterns(s.Pattern);
    FillSchemas(s.Schema);
    presets_->Load();
    UpdateAddPresetButton();
    ShowSettings(s);
    UpdateGoButtons(); // the lists were filled before the instrument was known
    cbxBiabStyleSelect();
    LoadCircle();
    actMail_->setEnabled(!FromUtf8(db_.ReadConfigString(kMailSetting)).trimmed().isEmpty());

    // With an error code, is_directory answers false for a folder that cannot be reached instead
    // of throwing, so a missing drive only means that no scan starts.
    std::error_code ec;
    if (!biabFolder_.empty() && std::filesystem::is_directory(biabFolder_, ec))
        StartStyleScan(biabFolder_, programFolder_ / kStyleCatalogueFileName);
}

// The settings and the widgets, both ways, side by side: a remembered value is shown by one
// widget (or window field) and read back from it.
void TfrmScales::ShowSettings(const RememberedSettings& s) {
    instrumentId_ = s.InstrumentID;
    cbxNoteBase_->setCurrentIndex(s.Tonic);
    edtChorus_->setText(FromUtf8(s.Chorus));
    edtTempo_->setText(FromUtf8(s.Tempo));
    chkAddChords_->setChecked(s.AddChord);
    edtBiabStyle_->setText(FromUtf8(s.FileSty));
    // A stored number outside the list's rows is ignored and the list keeps its current choice;
    // this also covers -1, stored when nothing was chosen.
    if (s.UseMetro >= 0 && s.UseMetro < cbxBiabStyle_->count())
        cbxBiabStyle_->setCurrentIndex(s.UseMetro);
    metroAccents_ = s.MetroAccents;
    timebase_ = s.Timebase;
    beatsPerBar_ = s.BeatsPerBar;
    styleCategory_ = s.StyleCategory;
    biabFolder_ = s.BiabFolder;
    silenceBars_ = s.SilenceBars;
    actAutoLoad_->setChecked(s.AutoLoad);
}

// The reverse of ShowSettings, plus the ids of the four lists. A setting added to one function
// needs its line in the other, or it is lost at the next save. Generate and CurrentChoice use the
// same snapshot, so a song is made from what would be saved.
RememberedSettings TfrmScales::WidgetSettings() const {
    RememberedSettings s;
    s.Scale = SelectedId(cbxScales_);
    s.Mode = SelectedId(cbxMode_);
    s.Schema = SelectedId(cbxSchema_);
    s.Pattern = SelectedPattern();
    s.InstrumentID = instrumentId_;
    // A list with nothing selected gives -1, which is stored as the first note, 0.
    s.Tonic = std::max(0, cbxNoteBase_->currentIndex());
    s.Chorus = ToUtf8(edtChorus_->text());
    s.Tempo = ToUtf8(edtTempo_->text());
    s.AddChord = chkAddChords_->isChecked();
    s.FileSty = ToUtf8(edtBiabStyle_->text());
    s.UseMetro = cbxBiabStyle_->currentIndex();
    s.MetroAccents = metroAccents_;
    s.Timebase = timebase_;
    s.BeatsPerBar = beatsPerBar_;
    s.StyleCategory = styleCategory_;
    s.BiabFolder = biabFolder_;
    s.SilenceBars = silenceBars_;
    s.AutoLoad = actAutoLoad_->isChecked();
    return s;
}

void TfrmScales::showEvent(QShowEvent* event) {
    setWindowTitle(QString("Orvanel v.%1").arg(QString::fromStdString(ProgramVersion())));
    QMainWindow::showEvent(event);
}

void TfrmScales::closeEvent(QCloseEvent* event) {
    // The preview and the joystick are stopped before the settings are saved, so neither goes on
    // behind a closed window.
    preview_->Stop();
    StopJoystick();
    SaveOnExit();
    QMainWindow::closeEvent(event);
}

void TfrmScales::SaveOnExit() {
    // Nothing of a read-only library can be kept; the banner said so at start.
    if (saved_ || db_.IsReadOnly())
        return;
    // Set before the attempt, so a failed write is reported once when closing and not again from
    // the destructor.
    saved_ = true;
    const RememberedSettings s = WidgetSettings();
    try {
        WriteRememberedSettings(db_, s);
        presets_->SaveOrder();
    } catch (const std::exception& e) {
        prompts_->ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TfrmScales::LoadCircle() {
    // The namespace is spelled out because the plain name would find this member function, which
    // takes no argument.
    const CircleChoice circle = orvanel::LoadCircle(db_);
    circleTonics_ = circle.Tonics;
    btnGenCycle_->setToolTip(Tr(circle.Hint.c_str()));
    // Guards against a call made before the score control exists.
    if (score_)
        score_->ChoicesChanged();
}

void TfrmScales::AdjustStatusBar(QWidget* focused) {
    // Focus that left the program, went to another window or reached a control without a hint
    // leaves the last message standing.
    if (!focused || focused->window() != this || focused->toolTip().isEmpty())
        return;
    // The status bar is one line: the hint's line breaks become spaces.
    statusBar()->showMessage(focused->toolTip().replace("\r\n", " ").replace('\n', ' '));
}

// ---------------------------------------------------------------- presets

void TfrmScales::UpdateAddPresetButton() {
    // A preset consists of these four choices, so the button stays disabled while one of the lists
    // has no selection.
    presets_->SetAddEnabled(cbxScales_->currentIndex() >= 0 && cbxSchema_->currentIndex() >= 0 &&
                            cbxMode_->currentIndex() >= 0 && cbxRhythms_->currentIndex() >= 0);
}

bool TfrmScales::PresetOrderChanged() const {
    return presets_->OrderChanged();
}

// What the library no longer holds is said, not silently replaced by something else.
void TfrmScales::ApplyPreset(const PresetRow& preset) {
    QStringList missing;
    if (const int i = cbxScales_->findData(preset.Scale, kIdRole); i >= 0)
        cbxScales_->setCurrentIndex(i);
    else
        missing << Tr("scale");
    // The modes are listed again once the scale is set, so the preset's mode is looked up among
    // the right ones. The order of scale, list and mode must stay.
    FillModes(-1);
    if (const int i = cbxMode_->findData(preset.Mode, kIdRole); i >= 0)
        cbxMode_->setCurrentIndex(i);
    else
        missing << Tr("mode");
    if (const int i = cbxSchema_->findData(preset.Schema, kIdRole); i >= 0)
        cbxSchema_->setCurrentIndex(i);
    else
        missing << Tr("schema");
    // Patterns are found through patternIds_, whose positions match the rows of the list: an id in
    // third place selects row 2. The other lists carry their ids in their items.
    const auto at = std::find(patternIds_.begin(), patternIds_.end(), preset.Rhythm);
    if (at != patternIds_.end())
        cbxRhythms_->setCurrentIndex(static_cast<int>(at - patternIds_.begin()));
    else
        missing << Tr("pattern");
    UpdateGoButtons();
    if (!missing.isEmpty())
        statusBar()->showMessage(
            Tr("No longer in the library: this preset's %1. The lists show other choices in "
               "their place")
                .arg(missing.join(", ")));
}

// ---------------------------------------------------------------- style row

void TfrmScales::cbxBiabStyleSelect() {
    // Only the background changes: the box looks active for an external style and takes the button
    // colour for a built-in one. Its text can still be edited.
    const bool external = cbxBiabStyle_->currentIndex() == kExternalStyle;
    QPalette palette = edtBiabStyle_->palette();
    palette.setColor(QPalette::Base,
                     QApplication::palette().color(external ? QPalette::Base : QPalette::Button));
    edtBiabStyle_->setPalette(palette);
}

void TfrmScales::edtBiabStyleExit() {
    // The name is put in its normal form and written back before it is looked up, so the box shows
    // the name that is used. If no folder is known or no beats are found, the earlier beats per
    // bar stay.
    const std::string name = NormaliseTypedStyleName(ToUtf8(edtBiabStyle_->text()));
    edtBiabStyle_->setText(FromUtf8(name));
    try {
        if (!biabFolder_.empty())
            if (const auto beats = TypedStyleBeats(biabFolder_, name))
                beatsPerBar_ = *beats;
    } catch (const std::exception& e) {
        prompts_->ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TfrmScales::btnGetStyleClick() {
    std::optional<StyleChoice> choice;
    try {
        choice = ChooseStyle(this, biabFolder_, programFolder_ / kStyleCatalogueFileName,
                             styleCategory_, ToUtf8(edtBiabStyle_->text()));
    } catch (const std::exception& e) {
        prompts_->ShowError(this, QString::fromUtf8(e.what()));
    }
    // Reached with no choice both when the chooser was cancelled and after an error, and in either
    // case the current style stays as it was.
    if (!choice)
        return;
    const QString file = FromUtf8(choice->StyleFile);
    edtBiabStyle_->setText(file);
    // The list is switched to the external style too, as a chosen file has no effect while a
    // built-in metronome is selected. The direct call then gives the box its active colour.
    cbxBiabStyle_->setCurrentIndex(kExternalStyle);
    cbxBiabStyleSelect();
    beatsPerBar_ = choice->BeatsPerBar;
    styleCategory_ = choice->Category;
    const QString text = FromUtf8(StyleStatusText(choice->StyleFile, beatsPerBar_));
    statusBar()->showMessage(text);
    edtBiabStyle_->setToolTip(text);
}

// ---------------------------------------------------------------- number boxes

bool TfrmScales::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a box means moving to another control: switching to another program or opening
    // a menu over the box keeps what is being typed.
    const auto leaves = [event] {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    // The type is tested first because leaves() casts to a focus event, which is valid only for
    // focus events.
    if (event->type() == QEvent::FocusOut && leaves()) {
        if (watched == edtChorus_ || watched == edtTempo_)
            checkIntValues(static_cast<QLineEdit*>(watched));
        else if (watched == edtBiabStyle_)
            edtBiabStyleExit();
    }
    // The event is passed on in each case, so the box still handles its own loss of focus.
    return QMainWindow::eventFilter(watched, event);
}

// Writes the bounded number back into the box. Any box other than the chorus one gets the tempo
// limits, so a third number box would need its own case.
void TfrmScales::checkIntValues(QLineEdit* box) {
    const bool chorus = box == edtChorus_;
    box->setText(
        QString::number(BoundedNumber(box->text(), chorus ? kFewestChoruses : kSlowestTempo,
                                      chorus ? kMostChoruses : kFastestTempo)));
}

// ---------------------------------------------------------------- generation

GoOptions TfrmScales::WidgetOptions(bool circle) const {
    GoOptions o;
    o.Circle = circle;
    o.DownFirst = chkUpDown_->isChecked();
    // Tells ChooseGo which style the last successful song wrote, so it can judge whether that
    // style must be written again.
    o.LastWritten = lastWritten_;
    return o;
}

// The choice as the widgets stand, without requiring a folder as Generate does. An unreadable
// practice log is reported, but the choice is still returned.
GoChoice TfrmScales::CurrentChoice(bool circle) {
    const GoChoice go = ChooseGo(db_, WidgetSettings(), WidgetOptions(circle));
    if (!go.LogProblem.empty())
        prompts_->ShowError(this, Tr("The practice log could not be read.") + "\n" +
                                      FromUtf8(go.LogProblem));
    return go;
}

// The folder of the Band-in-a-Box program the user picks; empty when cancelled.
std::string TfrmScales::FolderToAsk() {
    const QString program =
        prompts_->AskBiabProgram(this, FromUtf8(link_->ProgramDialogFolder().string()));
    if (program.isEmpty())
        return {};
    // The link remembers the full path of the program, while the caller gets only its folder:
    // "/music/bb/prog.exe" returns "/music/bb/".
    link_->StoreBiabFilename(ToUtf8(QDir::toNativeSeparators(program)));
    return WithTrailingSeparator(ToUtf8(QFileInfo(program).absolutePath()));
}

void TfrmScales::Generate(bool circle) {
    // The button's state decides whether a song can be made, and it is tested again here because a
    // call need not come from the button itself.
    if (!btnGenScale_->isEnabled())
        return;
    // Normally done when the focus leaves a box, but a command started while typing may not move
    // the focus, so both numbers are bounded again before they are read.
    checkIntValues(edtChorus_);
    checkIntValues(edtTempo_);
    try {
        // A known folder is used without asking; the question comes only when none is known.
        GoOptions options = WidgetOptions(circle);
        options.NeedFolder = true;
        // Passed as a function, so the link is asked for its path only if ChooseGo calls it.
        options.Locate = [this] { return link_->BiabPath(); };
        GoChoice go = ChooseGo(db_, WidgetSettings(), options);
        if (go.Params.BiabFolder.empty()) {
            const std::string chosen = FolderToAsk();
            if (chosen.empty()) {
                statusBar()->showMessage(
                    Tr("Nothing was written: no Band-in-a-Box folder was chosen"));
                return;
            }
            // The choice is made a second time with the folder filled in, and its result replaces
            // the first completely. Nothing has been written up to this point, so cancelling the
            // question costs nothing.
            options.BiabFolder = chosen;
            go = ChooseGo(db_, WidgetSettings(), options);
        }
        // Reported after the last ChooseGo, so choosing twice does not show the same problem
        // twice.
        if (!go.LogProblem.empty())
            prompts_->ShowError(this, Tr("The practice log could not be read.") + "\n" +
                                          FromUtf8(go.LogProblem));
        const GenerationParams& params = go.Params;
        // The folder may have come from the link or from the user; kept here, it serves the next
        // song and is saved with the settings.
        biabFolder_ = WithTrailingSeparator(params.BiabFolder.string());
        if (go.Style)
            beatsPerBar_ = go.Style->Style.BeatsPerBar;
        // The key may have been picked by ChooseGo, so the list is set to the first one used. A
        // circle covers several keys and leaves the list alone.
        if (!circle && !params.Tonics.empty())
            cbxNoteBase_->setCurrentIndex(params.Tonics.front());
        // An exception here goes straight to the handler below, so the practice record, the status
        // line and the link see only songs that were written.
        const GenerationResult song = GenerateSong(db_, params);
        // Only a written song counts: after a failure the style is written again.
        lastWritten_ = go.Style;
        practice_->Played({params.ModeID, params.SchemaID, params.PatternID, params.InstrumentID},
                          params.Tonics, circle);
        // The catalogue is consulted only for an external style; a built-in metronome gives no
        // warning.
        const QString unknown =
            cbxBiabStyle_->currentIndex() == kExternalStyle
                ? UnknownStyleWarning(programFolder_ / kStyleCatalogueFileName, params.StyleFile)
                : QString();
        ShowLastingMessage(this, SongStatusText(params.Tonics, song, params.Choruses) +
                                     (unknown.isEmpty() ? "" : " \u2014 " + unknown));
        DriveBiab(song);
    } catch (const std::exception& e) {
        prompts_->ShowError(this, QString::fromUtf8(e.what()));
    }
}

// The song is written, which is what "Go !" is for: Band-in-a-Box out of reach is said once,
// with the file, and the window stays in front for the next choice.
void TfrmScales::DriveBiab(const GenerationResult& song) {
    // An empty reason means there is nothing to report. That includes automatic loading being
    // switched off, when the window is minimised without the link being asked.
    std::string why;
    if (actAutoLoad_->isChecked()) {
        // Asked first, so a known obstacle is reported without trying to load. A failure during
        // loading ends up in the same variable and the same message.
        why = link_->Unreachable();
        try {
            if (why.empty())
                link_->LoadSong(song.File.string());
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    if (why.empty()) {
        showMinimized();
        return;
    }
    // exchange returns the old value while setting the flag: false the first time, so the message
    // appears, and true afterwards, so later songs return here.
    if (std::exchange(linkProblemTold_, true))
        return;
    prompts_->ShowInformation(this, Tr("The song was written: %1\n\nBand-in-a-Box was not "
                                       "driven: %2.\nOpen the song in Band-in-a-Box yourself.")
                                        .arg(QDir::toNativeSeparators(FromUtf8(song.File.string())),
                                             LinkProblemText(why)));
}

// ---------------------------------------------------------------- dialogs and link

void TfrmScales::RunLinkAction(void (LinkBackend::*action)()) {
    // Takes a pointer to a link method, so simple commands share one error handler instead of each
    // having its own.
    try {
        (link_.get()->*action)();
    } catch (const std::exception& e) {
        prompts_->ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TfrmScales::actBiabTempoExecute() {
    // The timer itself is the state: the same command stops it when it runs and starts it
    // otherwise. The first tick comes after 300 ms, and each tick then sets the next interval.
    if (timJoystick_->isActive()) {
        StopJoystick();
    } else {
        timJoystick_->setInterval(300);
        timJoystick_->start();
        actBiabTempo_->setChecked(true);
    }
}

void TfrmScales::StopJoystick() {
    // Stopping a timer that is not running does nothing, so callers need not check first.
    timJoystick_->stop();
    actBiabTempo_->setChecked(false);
}

void TfrmScales::timJoystickTimer() {
    JoystickTickResult tick;
    try {
        tick = JoystickTick(joystick_, *link_);
    } catch (const std::exception& e) {
        // Stopped before the message is shown, because an open message box keeps the event loop
        // running and further ticks could raise the same error again.
        StopJoystick();
        prompts_->ShowError(this, QString::fromUtf8(e.what()));
        return;
    }
    // A failure reported without a text ends the joystick control silently.
    if (tick.Failed) {
        StopJoystick();
        if (!tick.FailureMessage.empty())
            prompts_->ShowError(this, Tr(tick.FailureMessage.c_str()));
        return;
    }
    // Changing the interval of a running timer restarts its wait, so the next tick comes a full
    // new interval from now.
    timJoystick_->setInterval(tick.IntervalMs);
    if (tick.TempoText.empty())
        actBiabTempo_->setChecked(false);
    else
        edtTempo_->setText(FromUtf8(tick.TempoText));
}

} // namespace orvanel
