#include "app/MainWindow.h"

#include "app/AppTranslations.h"
#include "app/ExportMenu.h"
#include "app/PracticeControls.h"
#include "app/PreviewControl.h"
#include "app/ScoreControl.h"
#include "app/PresetsList.h"
#include "app/SongStatus.h"
#include "biabfiles/MetronomeStyle.h"
#include "generator/SongAssembly.h"
#include "music/TempoBounds.h"
#include "link/JoystickTempo.h"
#include "music/Pitch.h"
#include "store/LibraryStore.h"
#include "store/LibraryText.h"
#include "store/LibraryUses.h"
#include "store/RememberedSettings.h"
#include "styles/StyleChooser.h"
#include "styles/StyleScan.h"
#include "windows/AboutDialog.h"
#include "windows/Actions.h"
#include "windows/CirclesDialog.h"
#include "windows/InstrumentsEditor.h"
#include "windows/PatternsEditor.h"
#include "windows/ScalesEditor.h"
#include "windows/SchemasEditor.h"
#include "windows/DigitKeys.h"
#include "windows/GlyphIcon.h"
#include "windows/MetronomeDialog.h"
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
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvanel {
namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kChorusLow = 1, kChorusHigh = 40;
constexpr int kExternalStyle = 2;
constexpr int kPatternItemHeight = 19;
// The maker's address for "Send an email...", kept in the settings table.
constexpr const char* kMailSetting = "KeyMailTo";

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void SelectById(QComboBox* box, std::int32_t id) {
    const int index = box->findData(id, kIdRole);
    box->setCurrentIndex(index >= 0 ? index : (box->count() > 0 ? 0 : -1));
}

std::string WithTrailingSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

} // namespace

TfrmScales::TfrmScales(TdmDB& db, std::filesystem::path programFolder,
                       std::unique_ptr<BiabLink> link, std::unique_ptr<UserPrompts> prompts,
                       QWidget* parent)
    : QMainWindow(parent), db_(db), programFolder_(std::move(programFolder)),
      link_(std::move(link)), prompts_(std::move(prompts)) {
    setObjectName("TfrmScales");
    setWindowTitle("Orvanel");
    InitProgramResources();
    BuildActions();
    BuildControls();
    preview_->FollowTempoOf(edtTempo_);
    preview_->StopOnChange({cbxMode_, cbxSchema_, cbxRhythms_, cbxNoteBase_, chkUpDown_,
                            chkAddChords_, cbxBiabStyle_, edtChorus_});
    score_->RefreshOnChange({cbxMode_, cbxSchema_, cbxRhythms_, chkUpDown_, chkAddChords_,
                             cbxBiabStyle_, edtTempo_});
    practice_ = new PracticeControls(
        this, db_, *prompts_,
        [this] {
            return PracticeExercise{SelectedId(cbxMode_), SelectedId(cbxSchema_), SelectedPattern(),
                                    instrumentId_};
        },
        [this] { return BoundedNumber(edtTempo_->text(), kSlowestTempo, kFastestTempo); });
    practice_->AddToWindow();
    preview_->OnPlayed([this](const GenerationParams& p, int tempo) {
        practice_->Played({p.ModeID, p.SchemaID, p.PatternID, p.InstrumentID}, p.Tonics, true,
                          tempo);
    });

    link_->OnConnected = [this] {
        actBiabPlay_->setEnabled(true);
        actBiabStop_->setEnabled(true);
        actBiabTempo_->setEnabled(true);
    };
    link_->OnDisconnected = [this] {
        StopJoystick();
        actBiabTempo_->setEnabled(false);
    };

    ReadSettings();
    // Said quietly and kept in view: the program works without Band-in-a-Box until a song is
    // to be loaded or played.
    if (const std::string why = link_->Unreachable(); !why.empty()) {
        auto* status = new QLabel(Tr("Band-in-a-Box cannot be reached: %1").arg(FromUtf8(why)));
        status->setObjectName("lblLinkStatus");
        statusBar()->addPermanentWidget(status);
    }
    ShowLibraryState();
    cbxScales_->setFocus();
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget* now) { AdjustStatusBar(now); });
}

TfrmScales::~TfrmScales() {
    // Focus moves while the children go; the window is no longer there to show hints.
    disconnect(focusWatch_);
    link_->OnConnected = nullptr;
    link_->OnDisconnected = nullptr;
    SaveOnExit();
}

// ---------------------------------------------------------------- building the window

void TfrmScales::BuildActions() {
    const auto make = [this](const char* name, const char* caption, const char* hint,
                             const QIcon& icon) { return MakeAction(this, name, caption, hint, icon); };
    const QColor library(0x2f, 0x6d, 0x9c), biab(0x3a, 0x8a, 0x4a), quit(0xa8, 0x3a, 0x3a);
    actEditScales_ = make("actEditScales", "Scales", "Edit scales", GlyphIcon("Sc", library));
    actEditInstru_ =
        make("actEditInstru", "Instruments", "Edit instruments", GlyphIcon("In", library));
    actEditSchemas_ = make("actEditSchemas", "Schemas", "Edit schemas", GlyphIcon("Sh", library));
    actEditArtic_ = make("actEditArtic", "Patterns", "Edit patterns",
                         GlyphIcon(QString(QChar(0x266A)), library));
    actCycles_ = make("actCycles", "Circles", "Edit the circle of scales",
                      GlyphIcon(QString(QChar(0x21BB)), QColor(0x6a, 0x4c, 0x93)));
    actMetronome_ = make("actMetronome", "Metronome", "Metronome",
                         GlyphIcon(QString(QChar(0x2669)), QColor(0x6a, 0x4c, 0x93)));
    actBiabPlay_ = make("actBiabPlay", "Play", "Play", GlyphIcon(QString(QChar(0x25B6)), biab));
    actBiabStop_ = make("actBiabStop", "Stop", "Stop", GlyphIcon(QString(QChar(0x25A0)), biab));
    actBiabTempo_ = make("actBiabTempo", "Biab Tempo", "Change Biab Tempo using a JoyStick",
                         GlyphIcon("J", biab));
    actQuit_ = make("actQuit", "Exit", "Bye bye :-)", GlyphIcon(QString(QChar(0x00D7)), quit));
    actQuit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    actQuit_->setMenuRole(QAction::QuitRole);
    actBiabTempo_->setCheckable(true);

    for (QAction* a : {actBiabPlay_, actBiabStop_, actBiabTempo_})
        a->setEnabled(false);

    actAutoLoad_ = new QAction(Tr("Auto-load in Biab"), this);
    actAutoLoad_->setObjectName("actAutoLoad");
    actAutoLoad_->setCheckable(true);
    actAutoLoad_->setChecked(true);
    actHelp_ = new QAction(Tr("Online Help"), this);
    actHelp_->setObjectName("actHelp");
    actHelp_->setShortcut(QKeySequence::HelpContents);
    actMail_ = new QAction(Tr("Send an email..."), this);
    actMail_->setObjectName("actMail");
    actAbout_ = new QAction(Tr("About..."), this);
    actAbout_->setObjectName("actAbout");
    actAbout_->setMenuRole(QAction::AboutRole);

    connect(actEditScales_, &QAction::triggered, this, [this] { actEditScalesExecute(); });
    connect(actEditInstru_, &QAction::triggered, this, [this] { actEditInstruExecute(); });
    connect(actEditSchemas_, &QAction::triggered, this, [this] { actEditSchemasExecute(); });
    connect(actEditArtic_, &QAction::triggered, this, [this] { actEditArticExecute(); });
    connect(actCycles_, &QAction::triggered, this, [this] { actCyclesExecute(); });
    connect(actMetronome_, &QAction::triggered, this, [this] { actMetronomeExecute(); });
    connect(actBiabPlay_, &QAction::triggered, this, [this] { RunLinkAction(&BiabLink::Play); });
    connect(actBiabStop_, &QAction::triggered, this, [this] { RunLinkAction(&BiabLink::Stop); });
    connect(actBiabTempo_, &QAction::triggered, this, [this] { actBiabTempoExecute(); });
    connect(actQuit_, &QAction::triggered, this, &QWidget::close);
    connect(actHelp_, &QAction::triggered, this, [this] {
        // The help page travels inside the program; the browser gets a copy of it.
        const QString language = QLocale().language() == QLocale::French ? "-fr" : "";
        QString source = QString(":/help/orvanel-help%1.html").arg(language);
        if (!QFile::exists(source))
            source = ":/help/orvanel-help.html";
        const QString target = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                   .filePath(QFileInfo(source).fileName());
        QFile::remove(target);
        if (QFile::copy(source, target)) {
            // A copy of a built-in file is read-only; the next copy must be able to replace it
            // (a read-only file cannot be removed on every system).
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            prompts_->OpenUrl(QUrl::fromLocalFile(target));
        } else {
            prompts_->ShowError(this, Tr("The help page could not be opened"));
        }
    });
    connect(actMail_, &QAction::triggered, this, [this] {
        const QString address = FromUtf8(db_.ReadConfigString(kMailSetting)).trimmed();
        if (address.isEmpty())
            return;
        // The address is only ever the message's recipient, whatever characters it holds.
        QUrl mail;
        mail.setScheme("mailto");
        mail.setPath(address);
        QUrlQuery query;
        query.addQueryItem("subject", "Orvanel");
        mail.setQuery(query);
        prompts_->OpenUrl(mail);
    });
    connect(actAbout_, &QAction::triggered, this, [this] {
        TfrmAbout about(this);
        about.exec();
    });

    auto* toolbar = addToolBar(Tr("Tools"));
    toolbar->setObjectName("ToolBar1");
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(24, 24));
    toolbar->addActions({actEditScales_, actEditInstru_, actEditSchemas_, actEditArtic_, actCycles_,
                         actMetronome_});
    toolbar->addSeparator();
    toolbar->addActions({actBiabPlay_, actBiabStop_, actBiabTempo_});
    toolbar->addSeparator();
    preview_ = new PreviewControl(this, db_, *prompts_, [this] { return CurrentParams(true); });
    preview_->Action()->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    toolbar->addAction(preview_->Action());
    score_ = new ScoreControl(this, db_, *prompts_, [this] { return CurrentParams(true); });
    toolbar->addAction(score_->Action());
    toolbar->addSeparator();
    toolbar->addAction(actQuit_);
    if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(actBiabTempo_)))
        button->setObjectName("tlbtJoystick");

    QMenu* file = menuBar()->addMenu(Tr("&File"));
    file->addAction(actAutoLoad_);
    file->addSeparator();
    exportMenu_ = new ExportMenu(this, db_, *prompts_,
                                 [this](bool circle) { return CurrentParams(circle); });
    exportMenu_->AddTo(file);
    file->addSeparator();
    file->addAction(preview_->Action());
    file->addAction(score_->Action());
    file->addSeparator();
    file->addAction(actQuit_);
    QMenu* edit = menuBar()->addMenu(Tr("&Edit"));
    edit->addActions({actEditScales_, actEditInstru_, actEditSchemas_, actEditArtic_, actCycles_,
                      actMetronome_});
    QMenu* help = menuBar()->addMenu("?");
    help->addAction(actHelp_);
    help->addAction(actMail_);
    help->addSeparator();
    help->addAction(actAbout_);

    timJoystick_ = new QTimer(this);
    timJoystick_->setObjectName("timJoystick");
    timJoystick_->setInterval(300);
    connect(timJoystick_, &QTimer::timeout, this, [this] { timJoystickTimer(); });
}

void TfrmScales::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    const auto combo = [central](const char* name, const char* hint) {
        auto* box = new QComboBox(central);
        box->setObjectName(name);
        box->setToolTip(Tr(hint));
        box->setEditable(false);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
        return box;
    };
    const auto label = [central](const char* text, QWidget* buddy) {
        auto* l = new QLabel(Tr(text), central);
        l->setBuddy(buddy);
        return l;
    };
    const auto check = [central](const char* name, const char* text, const char* hint) {
        auto* c = new QCheckBox(Tr(text), central);
        c->setObjectName(name);
        c->setToolTip(Tr(hint));
        return c;
    };
    const auto button = [central](const char* name, const QString& text, const char* hint) {
        auto* b = new QPushButton(text, central);
        b->setObjectName(name);
        b->setToolTip(Tr(hint));
        b->setEnabled(false);
        return b;
    };

    cbxScales_ = combo("cbxScales", "Type of scale");
    cbxMode_ = combo("cbxMode", "Scale Mode");
    cbxSchema_ = combo("cbxSchema", "Step Schema");
    cbxRhythms_ = combo("cbxRhythms", "Pattern to apply (not visible in Biab)");
    // A long pattern's picture is cut at the box's edge rather than widening the window.
    cbxRhythms_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    chkUpDown_ = check("chkUpDown", "Down then Up", "Begin to go down then go up");
    chkAddChords_ = check("chkAddChords", "1 chord / bar", "Add a chord on each bar");
    cbxBiabStyle_ =
        combo("cbxBiabStyle", "Play with internal metronome or choose an external style");
    cbxBiabStyle_->addItems({Tr("Metronome 3/4"), Tr("Metronome 4/4"), Tr("External style ->")});
    cbxBiabStyle_->setCurrentIndex(-1);
    edtBiabStyle_ = new QLineEdit(central);
    edtBiabStyle_->setObjectName("edtBiabStyle");
    edtBiabStyle_->setToolTip(Tr("Name of the external style"));
    btnGetStyle_ = new QToolButton(central);
    btnGetStyle_->setObjectName("btnGetStyle");
    btnGetStyle_->setText("...");
    btnGetStyle_->setToolTip(Tr("Choose an external style"));
    btnGetStyle_->setAutoRaise(true);
    cbxNoteBase_ =
        combo("cbxNoteBase", "Choose the tonic you want if you generate a single scale.\r\n"
                             "(this parameter has no effect if you generate a circle)");
    for (std::string_view name : TonicNames)
        cbxNoteBase_->addItem(QString::fromLatin1(name.data(), name.size()));
    cbxNoteBase_->setMinimumContentsLength(3);
    cbxNoteBase_->setCurrentIndex(0);

    const auto numberBox = [this, central](const char* name, const char* text, const char* hint) {
        auto* box = new QLineEdit(text, central);
        box->setObjectName(name);
        box->setToolTip(Tr(hint));
        box->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]*"), box));
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance("000000") + 16);
        new NumberBoxFilter(box, [this] { StopJoystick(); });
        box->installEventFilter(this);
        return box;
    };
    edtChorus_ = numberBox("edtChorus", "3",
                           "Number of choruses you want in Biab.\r\n(warning: many notes + "
                           "circle = risk of overflow in Biab)");
    edtTempo_ = numberBox("edtTempo", "80", "Enter the tempo.\r\n(you can use + - keys too)");

    btnGenScale_ = button("btnGenScale", Tr("Go !"), "Generate the scale");
    btnGenCycle_ = button("btnGenCycle", Tr("Go !"), "Generate the circle of the fifths");
    // Keyboard shortcuts of the Go buttons, active anywhere in the window. The focus moves to
    // the button first, as with a mouse click, so the box being typed in applies its rules
    // (bounds, style file name) before the song is made.
    const auto goShortcut = [this](QPushButton* go, QKeySequence keys) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, go, [go] {
            if (!go->isEnabled())
                return;
            go->setFocus(Qt::ShortcutFocusReason);
            go->click();
        });
    };
    goShortcut(btnGenScale_, QKeySequence(Qt::CTRL | Qt::Key_G));
    goShortcut(btnGenCycle_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    for (QPushButton* go : {btnGenScale_, btnGenCycle_}) {
        go->setMinimumWidth(72);
        go->setIcon(GlyphIcon(QString(QChar(0x266B)), QColor(0xc0, 0x6a, 0x1c)));
    }

    lstPresets_ = new PresetsList(central);
    lstPresets_->setObjectName("lstPresets");
    lstPresets_->setToolTip(Tr("Favorite settings. You can order them by drag and drop."));
    lstPresets_->setMinimumWidth(170);
    btnAddPreset_ = button("btnAddPreset", ">>", "Add these parameters to presets");
    btnAddPreset_->setMaximumWidth(40);
    btnDelPreset_ = button("btnDelPreset", Tr("Delete"), "Delete selected preset");
    btnRenPreset_ = button("btnRenPreset", Tr("Rename"), "Rename selected preset");
    btnUp_ = button("btnUp", "", "Move item to top");
    btnDown_ = button("btnDown", "", "Move item to bottom");
    btnUp_->setIcon(GlyphIcon(QString(QChar(0x25B2)), QColor(0x3b, 0x6e, 0xa8)));
    btnDown_->setIcon(GlyphIcon(QString(QChar(0x25BC)), QColor(0x3b, 0x6e, 0xa8)));

    // Left: the song's choices, one row per subject.
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);
    form->setColumnStretch(1, 1);
    int row = 0;
    form->addWidget(label("Scale :", cbxScales_), row, 0);
    form->addWidget(cbxScales_, row++, 1, 1, 4);
    form->addWidget(label("Mode :", cbxMode_), row, 0);
    form->addWidget(cbxMode_, row++, 1, 1, 4);
    form->addWidget(label("Schema :", cbxSchema_), row, 0);
    form->addWidget(cbxSchema_, row++, 1, 1, 4);
    form->addWidget(label("Pattern :", cbxRhythms_), row, 0);
    form->addWidget(cbxRhythms_, row++, 1, 1, 4);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkUpDown_);
    checks->addSpacing(16);
    checks->addWidget(chkAddChords_);
    checks->addStretch();
    form->addLayout(checks, row++, 1, 1, 4);
    form->addWidget(label("Biab Style :", cbxBiabStyle_), row, 0);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(cbxBiabStyle_);
    styleRow->addWidget(edtBiabStyle_, 1);
    styleRow->addWidget(btnGetStyle_);
    form->addLayout(styleRow, row++, 1, 1, 4);

    auto* numbers = new QHBoxLayout;
    numbers->addWidget(edtChorus_);
    numbers->addSpacing(16);
    numbers->addWidget(label("Tempo :", edtTempo_));
    numbers->addWidget(edtTempo_);
    numbers->addStretch();
    form->addWidget(label("Chorus :", edtChorus_), row, 0);
    form->addLayout(numbers, row++, 1, 1, 4);

    // The single scale's Go sits by its tonic; the circle's Go at the end of the row.
    auto* goRow = new QHBoxLayout;
    goRow->addWidget(cbxNoteBase_);
    goRow->addWidget(btnGenScale_);
    goRow->addStretch();
    goRow->addWidget(label("Circle :", btnGenCycle_));
    goRow->addWidget(btnGenCycle_);
    form->addWidget(label("Tonic :", cbxNoteBase_), row, 0);
    form->addLayout(goRow, row++, 1, 1, 4);
    form->setRowStretch(row, 1);

    // Right: the presets panel.
    auto* presetMoves = new QHBoxLayout;
    presetMoves->addWidget(btnDelPreset_);
    presetMoves->addWidget(btnRenPreset_);
    presetMoves->addStretch();
    presetMoves->addWidget(btnUp_);
    presetMoves->addWidget(btnDown_);
    auto* presets = new QVBoxLayout;
    presets->addWidget(new QLabel(Tr("Presets :"), central));
    presets->addWidget(lstPresets_, 1);
    presets->addLayout(presetMoves);
    auto* addColumn = new QVBoxLayout;
    addColumn->addStretch();
    addColumn->addWidget(btnAddPreset_);
    addColumn->addStretch();

    auto* layout = new QHBoxLayout(central);
    layout->addLayout(form, 3);
    layout->addLayout(addColumn);
    layout->addLayout(presets, 2);

    auto* status = new QStatusBar(this);
    status->setObjectName("StatusBar1");
    setStatusBar(status);

    connect(cbxScales_, &QComboBox::activated, this, [this] { FillModes(-1); });
    connect(cbxMode_, &QComboBox::activated, this, [this] { UpdateGoButtons(); });
    connect(cbxBiabStyle_, &QComboBox::activated, this, [this] { cbxBiabStyleSelect(); });
    connect(btnGetStyle_, &QToolButton::clicked, this, [this] { btnGetStyleClick(); });
    connect(btnGenScale_, &QPushButton::clicked, this, [this] { Generate(false); });
    connect(btnGenCycle_, &QPushButton::clicked, this, [this] { Generate(true); });
    connect(btnAddPreset_, &QPushButton::clicked, this, [this] { AddPreset(); });
    connect(btnDelPreset_, &QPushButton::clicked, this, [this] { DeletePreset(); });
    connect(btnRenPreset_, &QPushButton::clicked, this, [this] { RenamePreset(); });
    connect(btnUp_, &QPushButton::clicked, this, [this] {
        const int i = lstPresets_->currentRow();
        MovePreset(i, i - 1);
    });
    connect(btnDown_, &QPushButton::clicked, this, [this] {
        const int i = lstPresets_->currentRow();
        MovePreset(i, i + 1);
    });
    connect(lstPresets_, &QListWidget::itemClicked, this, [this] { DisplayPreset(); });
    connect(lstPresets_, &QListWidget::itemSelectionChanged, this,
            [this] { UpdatePresetButtons(); });
    connect(lstPresets_, &PresetsList::moveRequested, this,
            [this](int from, int to) { MovePreset(from, to); });
    edtBiabStyle_->installEventFilter(this);

    setTabOrder(cbxScales_, cbxMode_);
    setTabOrder(cbxMode_, cbxSchema_);
    setTabOrder(cbxSchema_, cbxRhythms_);
    resize(860, 380); // the whole toolbar in view, in French too
}

// ---------------------------------------------------------------- start and stop

void TfrmScales::ReadSettings() {
    const RememberedSettings s = ReadRememberedSettings(db_);
    FillScales(s.Scale, s.Mode);
    FillPatterns(s.Pattern);
    FillSchemas(s.Schema);
    LoadPresetList();
    UpdateAddPresetButton();
    instrumentId_ = s.InstrumentID;
    UpdateGoButtons(); // the lists were filled before the instrument was known
    cbxNoteBase_->setCurrentIndex(s.Tonic);
    edtChorus_->setText(FromUtf8(s.Chorus));
    edtTempo_->setText(FromUtf8(s.Tempo));
    chkAddChords_->setChecked(s.AddChord);
    edtBiabStyle_->setText(FromUtf8(s.FileSty));
    lastStyleIndex_ = s.UseMetro;
    if (s.UseMetro >= 0 && s.UseMetro < cbxBiabStyle_->count())
        cbxBiabStyle_->setCurrentIndex(s.UseMetro);
    cbxBiabStyleSelect();
    metroAccents_ = s.MetroAccents;
    timebase_ = s.Timebase;
    lastStyleBeats_ = 1;
    beatsPerBar_ = s.BeatsPerBar;
    styleCategory_ = s.StyleCategory;
    biabFolder_ = s.BiabFolder;
    silenceBars_ = s.SilenceBars;
    LoadCircle();
    actAutoLoad_->setChecked(s.AutoLoad);
    actMail_->setEnabled(!FromUtf8(db_.ReadConfigString(kMailSetting)).trimmed().isEmpty());

    std::error_code ec;
    if (!biabFolder_.empty() && std::filesystem::is_directory(biabFolder_, ec))
        StartStyleScan(biabFolder_, programFolder_ / kStyleCatalogueFileName);
}

void TfrmScales::showEvent(QShowEvent* event) {
    setWindowTitle(QString("Orvanel  v.%1").arg(QString::fromStdString(ProgramVersion())));
    QMainWindow::showEvent(event);
}

void TfrmScales::closeEvent(QCloseEvent* event) {
    preview_->Stop();
    StopJoystick();
    SaveOnExit();
    QMainWindow::closeEvent(event);
}

void TfrmScales::SaveOnExit() {
    // Nothing of a read-only library can be kept; the banner said so at start.
    if (saved_ || db_.IsReadOnly())
        return;
    saved_ = true;
    RememberedSettings s;
    s.Scale = SelectedId(cbxScales_);
    s.Mode = SelectedId(cbxMode_);
    s.InstrumentID = instrumentId_;
    s.Schema = SelectedId(cbxSchema_);
    s.Pattern = SelectedPattern();
    s.UseMetro = cbxBiabStyle_->currentIndex();
    s.Tonic = std::max(0, cbxNoteBase_->currentIndex());
    s.Chorus = ToUtf8(edtChorus_->text());
    s.Tempo = ToUtf8(edtTempo_->text());
    s.FileSty = ToUtf8(edtBiabStyle_->text());
    s.BiabFolder = biabFolder_;
    s.SilenceBars = silenceBars_;
    s.BeatsPerBar = beatsPerBar_;
    s.AddChord = chkAddChords_->isChecked();
    s.AutoLoad = actAutoLoad_->isChecked();
    s.StyleCategory = styleCategory_;
    try {
        WriteRememberedSettings(db_, s);
        if (presetOrderChanged_) {
            std::vector<std::int32_t> order;
            for (int i = 0; i < lstPresets_->count(); ++i)
                order.push_back(lstPresets_->item(i)->data(kIdRole).toInt());
            db_.WritePresetsOrder(order);
            presetOrderChanged_ = false;
        }
    } catch (const std::exception& e) {
        prompts_->ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TfrmScales::LoadCircle() {
    const CircleChoice circle = orvanel::LoadCircle(db_);
    circleTonics_ = circle.Tonics;
    circleRandomOrder_ = circle.RandomOrder;
    btnGenCycle_->setToolTip(Tr(circle.Hint.c_str()));
    if (score_)
        score_->ChoicesChanged();
}

// ---------------------------------------------------------------- lists

std::int32_t TfrmScales::SelectedId(const QComboBox* box) const {
    return box->currentIndex() < 0 ? -1 : box->currentData(kIdRole).toInt();
}

std::int32_t TfrmScales::SelectedPattern() const {
    const int index = cbxRhythms_->currentIndex();
    if (index < 0 || index >= static_cast<int>(patternIds_.size()))
        return -1;
    return patternIds_[static_cast<std::size_t>(index)];
}

// Each list is read before it is emptied: a library that cannot be read leaves it as it was.
void TfrmScales::FillScales(std::int32_t categoryId, std::int32_t modeId) {
    const std::vector<ModeCategRow> categories = db_.ModeCategs().List();
    cbxScales_->clear();
    for (const ModeCategRow& c : categories)
        cbxScales_->addItem(FromUtf8(c.Name), c.ID);
    SelectById(cbxScales_, categoryId);
    FillModes(modeId);
}

void TfrmScales::FillModes(std::int32_t modeId) {
    const bool category = cbxScales_->currentIndex() >= 0;
    const std::vector<ModeRow> modes =
        category ? db_.ModesOf(SelectedId(cbxScales_)) : std::vector<ModeRow>{};
    cbxMode_->clear();
    if (category) {
        for (const ModeRow& m : modes)
            cbxMode_->addItem(FromUtf8(m.Name), m.ID);
        SelectById(cbxMode_, modeId);
    }
    UpdateGoButtons();
}

void TfrmScales::FillSchemas(std::int32_t schemaId) {
    const std::vector<SchemaRow> schemas = db_.Schemas().List();
    cbxSchema_->clear();
    for (const SchemaRow& s : schemas)
        cbxSchema_->addItem(FromUtf8(s.Name), s.ID);
    SelectById(cbxSchema_, schemaId);
    UpdateGoButtons();
}

void TfrmScales::FillPatterns(std::int32_t patternId) {
    const std::vector<RhythmRow> rows = db_.Rhythms().List();
    cbxRhythms_->clear();
    patternIds_.clear();
    std::vector<QImage> pictures;
    QSize iconSize(16, kPatternItemHeight - 3);
    for (const RhythmRow& r : rows) {
        pictures.push_back(QImage::fromData(r.Graphic.data(), static_cast<int>(r.Graphic.size())));
        iconSize = iconSize.expandedTo(pictures.back().size());
        patternIds_.push_back(r.ID);
    }
    // Each picture at the top left of an item as wide as the widest one.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        QPixmap item(iconSize);
        item.fill(Qt::transparent);
        QPainter painter(&item);
        painter.drawImage(0, 0, pictures[i]);
        painter.end();
        cbxRhythms_->addItem(QIcon(item), QString(), patternIds_[i]);
    }
    cbxRhythms_->setIconSize(iconSize);
    const auto at = std::find(patternIds_.begin(), patternIds_.end(), patternId);
    cbxRhythms_->setCurrentIndex(at != patternIds_.end()
                                     ? static_cast<int>(at - patternIds_.begin())
                                 : patternIds_.empty() ? -1
                                                       : 0);
    UpdateGoButtons();
}

void TfrmScales::UpdateGoButtons() {
    const bool ready = cbxMode_->currentIndex() >= 0 && instrumentId_ >= 0 &&
                       cbxSchema_->currentIndex() >= 0 && cbxRhythms_->currentIndex() >= 0;
    btnGenScale_->setEnabled(ready);
    btnGenCycle_->setEnabled(ready);
    if (exportMenu_)
        exportMenu_->SetEnabled(ready);
    if (preview_) {
        preview_->Stop(); // the instrument or the lists changed
        preview_->Action()->setEnabled(ready);
    }
    if (score_) {
        score_->Action()->setEnabled(ready);
        score_->ChoicesChanged();
    }
}

void TfrmScales::SetInstrumentID(std::int32_t id) {
    instrumentId_ = id;
    UpdateGoButtons();
}

void TfrmScales::AdjustStatusBar(QWidget* focused) {
    if (!focused || focused->window() != this || focused->toolTip().isEmpty())
        return;
    // The status bar is one line: the hint's line breaks become spaces.
    statusBar()->showMessage(focused->toolTip().replace("\r\n", " ").replace('\n', ' '));
}

// ---------------------------------------------------------------- presets

void TfrmScales::LoadPresetList() {
    lstPresets_->clear();
    const std::vector<std::int32_t> order = db_.ReadPresetsOrder();
    std::vector<PresetRow> presets = db_.Presets().List();
    if (!order.empty()) {
        const auto position = [&order](std::int32_t id) {
            const auto at = std::find(order.begin(), order.end(), id);
            return at == order.end() ? -1 : static_cast<int>(at - order.begin());
        };
        std::stable_sort(presets.begin(), presets.end(),
                         [&](const PresetRow& a, const PresetRow& b) {
                             return position(a.ID) < position(b.ID);
                         });
    }
    for (const PresetRow& p : presets) {
        auto* item = new QListWidgetItem(FromUtf8(p.Caption), lstPresets_);
        item->setData(kIdRole, p.ID);
    }
    presetOrderChanged_ = presets.size() > order.size();
    UpdatePresetButtons();
}

void TfrmScales::UpdateAddPresetButton() {
    btnAddPreset_->setEnabled(cbxScales_->currentIndex() >= 0 && cbxSchema_->currentIndex() >= 0 &&
                              cbxMode_->currentIndex() >= 0 && cbxRhythms_->currentIndex() >= 0);
}

void TfrmScales::UpdatePresetButtons() {
    const int i = lstPresets_->currentItem() && lstPresets_->currentItem()->isSelected()
                      ? lstPresets_->currentRow()
                      : -1;
    btnDelPreset_->setEnabled(i >= 0);
    btnRenPreset_->setEnabled(i >= 0);
    btnDown_->setEnabled(i >= 0 && i + 1 < lstPresets_->count());
    btnUp_->setEnabled(i > 0);
}

void TfrmScales::AddPreset() {
    if (cbxScales_->currentIndex() < 0 || cbxMode_->currentIndex() < 0 ||
        cbxSchema_->currentIndex() < 0 || cbxRhythms_->currentIndex() < 0)
        return;
    if (db_.IsReadOnly()) {
        prompts_->ShowError(this, Tr("The library file is read-only: presets cannot be added"));
        return;
    }
    const QString proposal =
        cbxSchema_->currentText() + " " + cbxScales_->currentText() + " " + cbxMode_->currentText();
    const auto name = prompts_->AskText(this, Tr("Add preset"),
                                        Tr("Please enter a name for this preset"), proposal);
    if (!name || name->isEmpty())
        return;
    PresetRow row;
    row.Scale = SelectedId(cbxScales_);
    row.Mode = SelectedId(cbxMode_);
    row.Schema = SelectedId(cbxSchema_);
    row.Rhythm = SelectedPattern();
    row.Caption = LibraryText(ToUtf8(*name), 50);
    const std::int32_t id = db_.Presets().Append(row);
    auto* item = new QListWidgetItem(*name, lstPresets_);
    item->setData(kIdRole, id);
    presetOrderChanged_ = true;
    UpdatePresetButtons();
}

void TfrmScales::DisplayPreset() {
    UpdatePresetButtons();
    QListWidgetItem* item = lstPresets_->currentItem();
    if (!item || !item->isSelected())
        return;
    const auto preset = db_.Presets().Find(item->data(kIdRole).toInt());
    // What the library no longer holds is said, not silently replaced by something else.
    QStringList missing;
    if (preset) {
        if (const int i = cbxScales_->findData(preset->Scale, kIdRole); i >= 0)
            cbxScales_->setCurrentIndex(i);
        else
            missing << Tr("scale");
        FillModes(-1);
        if (const int i = cbxMode_->findData(preset->Mode, kIdRole); i >= 0)
            cbxMode_->setCurrentIndex(i);
        else
            missing << Tr("mode");
        if (const int i = cbxSchema_->findData(preset->Schema, kIdRole); i >= 0)
            cbxSchema_->setCurrentIndex(i);
        else
            missing << Tr("schema");
        const auto at = std::find(patternIds_.begin(), patternIds_.end(), preset->Rhythm);
        if (at != patternIds_.end())
            cbxRhythms_->setCurrentIndex(static_cast<int>(at - patternIds_.begin()));
        else
            missing << Tr("pattern");
        UpdateGoButtons();
    }
    QGuiApplication::clipboard()->setText(item->text());
    if (!missing.isEmpty())
        statusBar()->showMessage(
            Tr("No longer in the library: this preset's %1. The lists show other choices in "
               "their place")
                .arg(missing.join(", ")));
}

void TfrmScales::RenamePreset() {
    QListWidgetItem* item = lstPresets_->currentItem();
    if (!item || !item->isSelected())
        return;
    const auto name = prompts_->AskText(
        this, Tr("Add preset"), Tr("Please enter a new name for this preset"), item->text());
    if (!name || name->isEmpty())
        return;
    auto preset = db_.Presets().Find(item->data(kIdRole).toInt());
    if (!preset)
        return;
    preset->Caption = LibraryText(ToUtf8(*name), 50);
    db_.Presets().Update(*preset);
    item->setText(*name);
}

void TfrmScales::DeletePreset() {
    QListWidgetItem* item = lstPresets_->currentItem();
    if (!item || !item->isSelected())
        return;
    db_.Presets().Delete(item->data(kIdRole).toInt());
    delete item;
    lstPresets_->clearSelection();
    lstPresets_->setCurrentRow(-1);
    UpdatePresetButtons();
}

void TfrmScales::MovePreset(int from, int to) {
    if (from < 0 || from >= lstPresets_->count() || to < 0 || to >= lstPresets_->count())
        return;
    QListWidgetItem* item = lstPresets_->takeItem(from);
    lstPresets_->insertItem(to, item);
    lstPresets_->setCurrentRow(to);
    item->setSelected(true);
    UpdatePresetButtons();
    presetOrderChanged_ = true;
}

// ---------------------------------------------------------------- style row

void TfrmScales::cbxBiabStyleSelect() {
    const bool external = cbxBiabStyle_->currentIndex() == kExternalStyle;
    QPalette palette = edtBiabStyle_->palette();
    palette.setColor(QPalette::Base,
                     QApplication::palette().color(external ? QPalette::Base : QPalette::Button));
    edtBiabStyle_->setPalette(palette);
}

void TfrmScales::edtBiabStyleExit() {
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
    if (!choice)
        return;
    const QString file = FromUtf8(choice->StyleFile);
    edtBiabStyle_->setText(file);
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
    if (event->type() == QEvent::FocusOut && leaves()) {
        if (watched == edtChorus_ || watched == edtTempo_)
            checkIntValues(static_cast<QLineEdit*>(watched));
        else if (watched == edtBiabStyle_)
            edtBiabStyleExit();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmScales::checkIntValues(QLineEdit* box) {
    const bool chorus = box == edtChorus_;
    box->setText(QString::number(BoundedNumber(box->text(), chorus ? kChorusLow : kSlowestTempo,
                                               chorus ? kChorusHigh : kFastestTempo)));
}

// ---------------------------------------------------------------- generation

GenerationParams TfrmScales::CurrentParams(bool circle) const {
    const int choice = cbxBiabStyle_->currentIndex();
    GenerationParams params;
    // The keys of a "Go !", a preview and an export: in the practice settings' order.
    const std::vector<int> chosen =
        circle ? circleTonics_ : std::vector<int>{cbxNoteBase_->currentIndex()};
    params.Tonics = practice_ ? practice_->KeysToPlay(chosen, circle, circleRandomOrder_) : chosen;
    params.ModeID = SelectedId(cbxMode_);
    params.SchemaID = SelectedId(cbxSchema_);
    params.PatternID = SelectedPattern();
    params.InstrumentID = instrumentId_;
    params.DownFirst = chkUpDown_->isChecked();
    params.ChordPerBar = chkAddChords_->isChecked();
    params.Choruses = edtChorus_->text().toInt();
    params.Tempo = edtTempo_->text().toInt();
    params.StyleFile =
        choice == kExternalStyle ? ToUtf8(edtBiabStyle_->text()) : kMetronomeStyleName;
    params.BeatsPerBar = choice == kExternalStyle ? beatsPerBar_ : choice == 1 ? 4 : 3;
    params.SilenceBars = silenceBars_;
    return params;
}

void TfrmScales::Generate(bool circle) {
    if (!btnGenScale_->isEnabled())
        return;
    checkIntValues(edtChorus_);
    checkIntValues(edtTempo_);
    try {
        biabFolder_ = link_->BiabPath();
        if (biabFolder_.empty()) {
            const QString program =
                prompts_->AskBiabProgram(this, FromUtf8(link_->ProgramDialogFolder()));
            if (!program.isEmpty()) {
                biabFolder_ = WithTrailingSeparator(ToUtf8(QFileInfo(program).absolutePath()));
                link_->StoreBiabFilename(ToUtf8(QDir::toNativeSeparators(program)));
            }
        }
        if (biabFolder_.empty())
            return;
        const std::filesystem::path folder(biabFolder_);
        const int choice = cbxBiabStyle_->currentIndex();
        GenerationParams params;
        if (choice != kExternalStyle) {
            beatsPerBar_ = choice == 1 ? 4 : 3;
            // A changed metronome or a missing style file: the style is written with the song.
            if (choice != lastStyleIndex_ || lastStyleBeats_ != beatsPerBar_ ||
                !std::filesystem::exists(folder / kMetronomeStyleName))
                params.MetronomeStyle = MetronomeSettings{metroAccents_, beatsPerBar_, timebase_};
        }

        const std::optional<MetronomeSettings> metronome = params.MetronomeStyle;
        params = CurrentParams(circle);
        params.MetronomeStyle = metronome;
        if (!circle && !params.Tonics.empty())
            cbxNoteBase_->setCurrentIndex(params.Tonics.front());
        params.BiabFolder = folder;
        const GenerationResult song = GenerateSong(db_, params);
        // Only a written style counts as the last one: after a failure it is written again.
        if (choice != kExternalStyle)
            lastStyleBeats_ = beatsPerBar_;
        lastStyleIndex_ = choice;
        practice_->Played({params.ModeID, params.SchemaID, params.PatternID, params.InstrumentID},
                          params.Tonics, circle);
        statusBar()->showMessage(SongStatusText(params.Tonics, song, params.Choruses));
        if (actAutoLoad_->isChecked())
            link_->LoadSong(song.File.string());
        showMinimized();
    } catch (const std::exception& e) {
        prompts_->ShowError(this, QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------- dialogs and link

// ---------------------------------------------------------------- library editors

// The editor and the refill of the lists after it each report their own failure: a library
// that cannot be read (locked by another program) never ends the program.
void TfrmScales::RunLibraryEditor(const std::function<void()>& edit,
                                  const std::function<void()>& refill) {
    for (const std::function<void()>* step : {&edit, &refill}) {
        try {
            if (*step)
                (*step)();
        } catch (const std::exception& e) {
            prompts_->ShowError(this, QString::fromUtf8(e.what()));
        }
    }
    UpdateAddPresetButton();
}

void TfrmScales::actEditScalesExecute() {
    const std::int32_t category = SelectedId(cbxScales_);
    const std::int32_t mode = SelectedId(cbxMode_);
    RunLibraryEditor([this] { RunScalesEditor(this, db_, *prompts_); },
                     [this, category, mode] { FillScales(category, mode); });
}

void TfrmScales::actEditInstruExecute() {
    RunLibraryEditor(
        [this] { SetInstrumentID(RunInstrumentsEditor(this, db_, *prompts_, instrumentId_)); }, {});
}

void TfrmScales::actEditSchemasExecute() {
    const std::int32_t schema = SelectedId(cbxSchema_);
    RunLibraryEditor([this] { RunSchemasEditor(this, db_, *prompts_); },
                     [this, schema] { FillSchemas(schema); });
}

void TfrmScales::actEditArticExecute() {
    const std::int32_t pattern = SelectedPattern();
    RunLibraryEditor([this] { RunPatternsEditor(this, db_, *prompts_); },
                     [this, pattern] { FillPatterns(pattern); });
}

// Said once at start, and kept in sight: changes made in this session cannot be saved.
void TfrmScales::ShowLibraryState() {
    std::string problem;
    try {
        problem = LibraryWriteProblem(db_);
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (problem.empty())
        return;
    auto* banner = new QLabel(Tr("Changes cannot be saved: %1").arg(FromUtf8(problem)), this);
    banner->setObjectName("lblLibraryState");
    banner->setStyleSheet("color: #a00000; font-weight: bold;");
    statusBar()->addPermanentWidget(banner);
}

void TfrmScales::actCyclesExecute() {
    try {
        TfmCycles dialog(db_, silenceBars_, this);
        if (dialog.exec() == QDialog::Accepted)
            silenceBars_ = dialog.SilenceBars();
        LoadCircle();
    } catch (const std::exception& e) {
        prompts_->ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TfrmScales::actMetronomeExecute() {
    try {
        TfmMetronome dialog(metroAccents_, timebase_, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        metroAccents_ = dialog.Accents();
        timebase_ = dialog.Timebase();
        WriteMetronomeSettings(db_, metroAccents_, timebase_);
        if (!biabFolder_.empty())
            WriteMetronomeStyle(std::filesystem::path(biabFolder_) / kMetronomeStyleName,
                                {metroAccents_, beatsPerBar_, timebase_});
    } catch (const std::exception& e) {
        prompts_->ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TfrmScales::RunLinkAction(void (BiabLink::*action)()) {
    try {
        (link_.get()->*action)();
    } catch (const std::exception& e) {
        prompts_->ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TfrmScales::actBiabTempoExecute() {
    if (timJoystick_->isActive()) {
        StopJoystick();
    } else {
        timJoystick_->setInterval(300);
        timJoystick_->start();
        actBiabTempo_->setChecked(true);
    }
}

void TfrmScales::StopJoystick() {
    timJoystick_->stop();
    actBiabTempo_->setChecked(false);
}

void TfrmScales::timJoystickTimer() {
    JoystickTickResult tick;
    try {
        tick = link_->JoystickTick();
    } catch (const std::exception& e) {
        StopJoystick();
        prompts_->ShowError(this, QString::fromUtf8(e.what()));
        return;
    }
    if (tick.Failed) {
        StopJoystick();
        if (!tick.FailureMessage.empty())
            prompts_->ShowError(this, Tr(tick.FailureMessage.c_str()));
        return;
    }
    timJoystick_->setInterval(tick.IntervalMs);
    if (tick.TempoText.empty())
        actBiabTempo_->setChecked(false);
    else
        edtTempo_->setText(FromUtf8(tick.TempoText));
}

} // namespace orvanel
