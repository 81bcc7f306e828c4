// The main window's actions, menus, toolbar, controls and layout.

#include "app/AppTranslations.h"
#include "app/ExportMenu.h"
#include "app/LinkStatus.h"
#include "app/MainWindow.h"
#include "app/MainWindowParts.h"
#include "app/PracticeControls.h"
#include "app/PresetsPanel.h"
#include "app/PreviewControl.h"
#include "app/ScoreControl.h"
#include "app/SongStatus.h"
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
#include "windows/HelpWindow.h"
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

// ---------------------------------------------------------------- building the window

void TfrmScales::BuildActions() {
    // Binds the window as first argument, so that each call below gives only the object name, the
    // caption, the hint and the icon.
    const auto make = [this](const char* name, const char* caption, const char* hint,
                             const QIcon& icon) {
        return MakeAction(this, name, caption, hint, icon);
    };
    // The colour groups the actions: blue for the four library editors, green for the
    // Band-in-a-Box commands, red for Exit. Circles and Metronome share a purple written out at
    // their own calls.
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
    // On macOS Qt reads Qt::CTRL as the Command key, and the quit role below lets Qt move the
    // entry to the application menu there.
    actQuit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    actQuit_->setMenuRole(QAction::QuitRole);
    // A checkable action flips its state before triggered is emitted, so a handler that reads
    // isChecked() sees the new state, not the old one.
    actBiabTempo_->setCheckable(true);

    // The remote-control actions start disabled and nothing in this method enables them. The state
    // sits on the action, so the toolbar buttons made from it below follow it by themselves.
    for (QAction* a : {actBiabPlay_, actBiabStop_, actBiabTempo_})
        a->setEnabled(false);

    // The actions from here to About bypass the helper: they get no icon or hint, and their
    // captions go through Tr here.
    actAutoLoad_ = new QAction(Tr("Auto-load in Biab"), this);
    actAutoLoad_->setObjectName("actAutoLoad");
    actAutoLoad_->setCheckable(true);
    // On by default. Nothing is connected to the action yet at this point, so setting the check
    // mark runs no handler.
    actAutoLoad_->setChecked(true);
    actHelp_ = new QAction(Tr("Online Help"), this);
    actHelp_->setObjectName("actHelp");
    // The platform's own help key, which is F1 on Windows.
    actHelp_->setShortcut(QKeySequence::HelpContents);
    actMail_ = new QAction(Tr("Send an email..."), this);
    actMail_->setObjectName("actMail");
    actAbout_ = new QAction(Tr("About..."), this);
    actAbout_->setObjectName("actAbout");
    actAbout_->setMenuRole(QAction::AboutRole);

    // The triggered signal carries a checked flag; these lambdas drop it and call the private
    // handlers without arguments. Passing the window as context ends each connection when the
    // window is destroyed.
    connect(actEditScales_, &QAction::triggered, this, [this] { actEditScalesExecute(); });
    connect(actEditInstru_, &QAction::triggered, this, [this] { actEditInstruExecute(); });
    connect(actEditSchemas_, &QAction::triggered, this, [this] { actEditSchemasExecute(); });
    connect(actEditArtic_, &QAction::triggered, this, [this] { actEditArticExecute(); });
    connect(actCycles_, &QAction::triggered, this, [this] { actCyclesExecute(); });
    connect(actMetronome_, &QAction::triggered, this, [this] { actMetronomeExecute(); });
    // Play and Stop share one path: RunLinkAction receives the LinkBackend member to call, so
    // whatever it does around the call is the same for both.
    connect(actBiabPlay_, &QAction::triggered, this, [this] { RunLinkAction(&LinkBackend::Play); });
    connect(actBiabStop_, &QAction::triggered, this, [this] { RunLinkAction(&LinkBackend::Stop); });
    connect(actBiabTempo_, &QAction::triggered, this, [this] { actBiabTempoExecute(); });
    // Exit goes through close(), so it reaches closeEvent just as the window's own close button
    // does. Quitting the application directly here could bypass that handler.
    connect(actQuit_, &QAction::triggered, this, &QWidget::close);
    // The help opens in a window of its own, inside the program.
    connect(actHelp_, &QAction::triggered, this, [this] { ShowHelp(this); });
    connect(actMail_, &QAction::triggered, this, [this] {
        // Read at each click, not once at start, so a changed setting counts the next time. A
        // missing or blank address ends the action without opening anything.
        const QString address = FromUtf8(db_.ReadConfigString(kMailSetting)).trimmed();
        if (address.isEmpty())
            return;
        // The address is only ever the message's recipient, whatever characters it holds.
        QUrl mail;
        mail.setScheme("mailto");
        // setPath takes decoded text by default, so a "?" in the setting is encoded as %3F and
        // cannot begin a query of its own; the subject stays the one added below.
        mail.setPath(address);
        QUrlQuery query;
        query.addQueryItem("subject", "Orvanel");
        mail.setQuery(query);
        prompts_->OpenUrl(mail);
    });
    connect(actAbout_, &QAction::triggered, this, [this] {
        // The dialog lives on the stack: exec() blocks until it is closed, and it is destroyed on
        // return.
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
    // The control gets a function, not a finished choice, so it can ask for the widgets' state at
    // the time of use. It passes true, so the preview works on the circle. It must be created
    // before the File menu below, which reuses its action.
    preview_ = new PreviewControl(this, db_, *prompts_, [this] { return CurrentChoice(true); });
    toolbar->addAction(preview_->Action());
    // As for the preview, the circle's choice is used, but only its Params are handed on; the rest
    // of the GoChoice is dropped.
    score_ = new ScoreControl(this, db_, *prompts_, [this] { return CurrentChoice(true).Params; });
    toolbar->addAction(score_->Action());
    toolbar->addSeparator();
    toolbar->addAction(actQuit_);
    // The button exists only once the action has been added to the toolbar, so this must come
    // after addActions. The cast gives null if the toolbar made some other kind of widget, and the
    // name is then not set.
    if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(actBiabTempo_)))
        button->setObjectName("tlbtJoystick");

    QMenu* file = menuBar()->addMenu(Tr("&File"));
    file->addAction(actAutoLoad_);
    file->addSeparator();
    // Unlike the preview and the score, the export menu passes the circle flag itself, so it can
    // ask for the single scale as well as the circle.
    exportMenu_ =
        new ExportMenu(this, db_, *prompts_, [this](bool circle) { return CurrentChoice(circle); });
    exportMenu_->AddTo(file);
    file->addSeparator();
    // These are the same action objects as on the toolbar, so enabling, disabling or renaming one
    // changes both places.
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

    // Only prepared here, not started. Once running, it calls timJoystickTimer every 300 ms, a
    // little over three times a second.
    timJoystick_ = new QTimer(this);
    timJoystick_->setObjectName("timJoystick");
    timJoystick_->setInterval(300);
    connect(timJoystick_, &QTimer::timeout, this, [this] { timJoystickTimer(); });
}

// Works in three stages: create the widgets, lay them out, then connect their signals. The layout
// stage needs every control, presets_ included, to exist already. The scale, mode, schema and
// pattern boxes are left empty here.
void TfrmScales::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    const auto combo = [central](const char* name, const char* hint, int characters = 12) {
        auto* box = new SizedComboBox(characters, central);
        box->setObjectName(name);
        box->setToolTip(Tr(hint));
        return box;
    };
    // The buddy is what receives the focus from a label's mnemonic. It must exist when the label
    // is made, so the labels are created in the layout stage, after the controls.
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
    // Takes text that is already translated, unlike the helpers above, and translates only the
    // hint. The buttons start disabled, and nothing in this method enables them.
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
    // The order fixes the indexes: 0 is the 3/4 metronome, 1 the 4/4 one and 2 the external style.
    // Code that tests the index depends on it.
    cbxBiabStyle_->addItems({Tr("Metronome 3/4"), Tr("Metronome 4/4"), Tr("External style ->")});
    // Adding items to an empty combo box selects the first by itself; this undoes it, so that no
    // style counts as chosen yet.
    cbxBiabStyle_->setCurrentIndex(-1);
    edtBiabStyle_ = new QLineEdit(central);
    edtBiabStyle_->setObjectName("edtBiabStyle");
    edtBiabStyle_->setToolTip(Tr("Name of the external style"));
    btnGetStyle_ = new QToolButton(central);
    btnGetStyle_->setObjectName("btnGetStyle");
    btnGetStyle_->setText("...");
    btnGetStyle_->setToolTip(Tr("Choose an external style"));
    btnGetStyle_->setAutoRaise(true);
    cbxNoteBase_ = combo("cbxNoteBase",
                         "Choose the tonic you want if you generate a single scale.\r\n"
                         "(this parameter has no effect if you generate a circle)",
                         3);
    // A string_view need not end in a null character, so the length is passed along. Each item's
    // position in the box is also its index in TonicNames.
    for (std::string_view name : TonicNames)
        cbxNoteBase_->addItem(QString::fromLatin1(name.data(), name.size()));
    cbxNoteBase_->setCurrentIndex(0);

    const auto numberBox = [this, central](const char* name, const char* text, const char* hint) {
        auto* box = new QLineEdit(text, central);
        box->setObjectName(name);
        box->setToolTip(Tr(hint));
        // The pattern must match the whole text: "120", "-5", a lone "-" and an empty box pass,
        // while "1.5" and "+3" are refused. It sets no bounds, so code reading the box must cope
        // with an empty or out-of-range value.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]*"), box));
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance("000000") + 16);
        new NumberBoxFilter(box, [this] { StopJoystick(); });
        // Qt calls the filter installed last first, so the window's eventFilter sees this box's
        // events before any filter installed on it earlier.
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
        // The action appears in no menu or toolbar, so its shortcut works only because addAction
        // below attaches it to the window.
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, go, [go] {
            // The action stays enabled even when its button is not, so the button's state is
            // tested here; otherwise the keys do nothing and the focus stays where it is.
            if (!go->isEnabled())
                return;
            go->setFocus(Qt::ShortcutFocusReason);
            // click() tests the enabled state again, so if leaving the previous box has just
            // disabled the button, no song is made.
            go->click();
        });
    };
    goShortcut(btnGenScale_, QKeySequence(Qt::CTRL | Qt::Key_G));
    goShortcut(btnGenCycle_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    for (QPushButton* go : {btnGenScale_, btnGenCycle_}) {
        go->setMinimumWidth(72);
        go->setIcon(GlyphIcon(QString(QChar(0x266B)), QColor(0xc0, 0x6a, 0x1c)));
    }

    presets_ = new PresetsPanel(
        central, db_, *prompts_,
        [this]() -> std::optional<PresetProposal> {
            // An index of -1 means that nothing is selected. A preset needs all four choices, so a
            // single missing one yields no proposal.
            if (cbxScales_->currentIndex() < 0 || cbxMode_->currentIndex() < 0 ||
                cbxSchema_->currentIndex() < 0 || cbxRhythms_->currentIndex() < 0)
                return std::nullopt;
            PresetRow row;
            row.Scale = SelectedId(cbxScales_);
            row.Mode = SelectedId(cbxMode_);
            row.Schema = SelectedId(cbxSchema_);
            row.Rhythm = SelectedPattern();
            // The text joins schema, scale and mode as displayed: "Thirds", "Major" and "Ionian"
            // give "Thirds Major Ionian". The pattern is left out, so two presets that differ only
            // in pattern get the same proposed text.
            return PresetProposal{row, cbxSchema_->currentText() + " " + cbxScales_->currentText() +
                                           " " + cbxMode_->currentText()};
        },
        [this](const PresetRow& preset) { ApplyPreset(preset); });

    // Left: the song's choices, one row per subject.
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);
    form->setColumnStretch(1, 1);
    // The label is placed with row and the field beside it with row++, so both share a line and
    // the next pair moves down. Inserting a line needs exactly one increment.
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
    // The name box alone has a stretch factor, so it takes the spare width while the combo box and
    // the "..." button keep their size.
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
    // Eight lines have been placed, in rows 0 to 7, so row is now 8: an empty row that takes the
    // spare height and keeps the others together at the top.
    form->setRowStretch(row, 1);

    // The Add button is obtained from the presets panel but placed outside it, between the form
    // and the list. Equal stretches above and below keep it centred vertically.
    auto* addColumn = new QVBoxLayout;
    addColumn->addStretch();
    addColumn->addWidget(presets_->AddButton());
    addColumn->addStretch();

    auto* layout = new QHBoxLayout(central);
    // Spare width is shared three to two between the form and the presets; the button's column has
    // no stretch and gets none of it while they can grow.
    layout->addLayout(form, 3);
    layout->addLayout(addColumn);
    layout->addWidget(presets_, 2);

    auto* status = new QStatusBar(this);
    status->setObjectName("StatusBar1");
    setStatusBar(status);

    // activated is sent only when the user picks an item, not when code changes the index, so
    // filling these boxes or applying a preset does not set off the handlers. Code that changes a
    // box must call the follow-up itself.
    connect(cbxScales_, &QComboBox::activated, this, [this] { FillModes(-1); });
    connect(cbxMode_, &QComboBox::activated, this, [this] { UpdateGoButtons(); });
    connect(cbxBiabStyle_, &QComboBox::activated, this, [this] { cbxBiabStyleSelect(); });
    connect(btnGetStyle_, &QToolButton::clicked, this, [this] { btnGetStyleClick(); });
    connect(btnGenScale_, &QPushButton::clicked, this, [this] { Generate(false); });
    connect(btnGenCycle_, &QPushButton::clicked, this, [this] { Generate(true); });
    // The style name box shares the window's eventFilter with the two number boxes, so that method
    // has to tell them apart by the watched object.
    edtBiabStyle_->installEventFilter(this);

    // Each call puts its second widget right after its first, so the pairs must chain: the end of
    // one is the start of the next.
    setTabOrder(cbxScales_, cbxMode_);
    setTabOrder(cbxMode_, cbxSchema_);
    setTabOrder(cbxSchema_, cbxRhythms_);
    resize(860, 380); // the whole toolbar in view, in French too
}

} // namespace orvanel
