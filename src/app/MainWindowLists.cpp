// The main window's library lists and the library editors that change them.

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
#include "app/StatusBadge.h"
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
#include "windows/PatternNames.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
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

// ---------------------------------------------------------------- lists

std::int32_t TfrmScales::SelectedId(const QComboBox* box) const {
    return box->currentIndex() < 0 ? -1 : box->currentData(kIdRole).toInt();
}

// The ID comes from patternIds_, which FillPatterns keeps in step with the rows of cbxRhythms_,
// and not from the item's data. An index outside patternIds_ counts as no selection, so a moment
// when the two differ gives -1 instead of a read past the end.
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
        cbxScales_->addItem(LibraryName(c.Name), c.ID);
    // The category must be selected before FillModes runs, because that method asks the library
    // for the modes of whichever category is current. With no categories the current index is -1
    // and the mode list ends up empty.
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
            cbxMode_->addItem(LibraryName(m.Name), m.ID);
        SelectById(cbxMode_, modeId);
    }
    // Reached with or without a category, so an emptied mode list also disables the actions that
    // need a mode.
    UpdateGoButtons();
}

void TfrmScales::FillSchemas(std::int32_t schemaId) {
    const std::vector<SchemaRow> schemas = db_.Schemas().List();
    cbxSchema_->clear();
    for (const SchemaRow& s : schemas)
        cbxSchema_->addItem(LibraryName(s.Name), s.ID);
    SelectById(cbxSchema_, schemaId);
    UpdateGoButtons();
}

void TfrmScales::FillPatterns(std::int32_t patternId) {
    const std::vector<RhythmRow> rows = db_.Rhythms().List();
    cbxRhythms_->clear();
    patternIds_.clear();
    // The common icon size starts at 16 by 16 (19 - 3 high) and grows in each direction to the
    // largest picture: pictures of 40 by 12 and 30 by 20 give 40 by 20.
    QSize iconSize(16, kPatternItemHeight - 3);
    for (const RhythmRow& r : rows) {
        iconSize = iconSize.expandedTo(PatternPictureSize(r.Data));
        patternIds_.push_back(r.ID);
    }
    // A second pass, since the icons need the final size. patternIds_ is already full here: adding
    // the first item to an empty box makes it current, and a handler of that change can then find
    // its ID.
    for (std::size_t i = 0; i < rows.size(); ++i)
        cbxRhythms_->addItem(PatternIcon(rows[i].Data, iconSize), PatternName(rows[i].Data),
                             patternIds_[i]);
    cbxRhythms_->SetItemIconSize(iconSize);
    const auto at = std::find(patternIds_.begin(), patternIds_.end(), patternId);
    // An unknown pattern, such as one deleted in the editor, gives the first row; an empty library
    // gives -1.
    cbxRhythms_->setCurrentIndex(at != patternIds_.end()
                                     ? static_cast<int>(at - patternIds_.begin())
                                 : patternIds_.empty() ? -1
                                                       : 0);
    UpdateGoButtons();
}

// Ready needs a mode, an instrument, a schema and a pattern together; a negative instrumentId_
// means none. The Fill methods and SetInstrumentID end here, so the buttons follow the changes
// they make. exportMenu_, preview_ and score_ may be null when it runs.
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

// ---------------------------------------------------------------- library editors

// The editor and the refill of the lists after it each report their own failure: a library
// that cannot be read (locked by another program) never ends the program.
void TfrmScales::RunLibraryEditor(const std::function<void()>& edit,
                                  const std::function<void()>& refill) {
    // The try sits inside the loop, so a failed edit does not skip the refill: the editor may have
    // changed the library before it failed. The loop walks pointers, which spares copying the
    // functions, and an empty function is passed over.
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
    // The choices are taken before the editor opens and held by value, so the refill can find the
    // same rows by ID even when the editor changed their order or names.
    const std::int32_t category = SelectedId(cbxScales_);
    const std::int32_t mode = SelectedId(cbxMode_);
    RunLibraryEditor([this] { RunScalesEditor(this, db_, *prompts_); },
                     [this, category, mode] { FillScales(category, mode); });
}

void TfrmScales::actEditInstruExecute() {
    // There is no list to refill for the instrument: the editor returns the ID to use and
    // SetInstrumentID refreshes the buttons. If the editor throws, instrumentId_ keeps its value.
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
    // An empty text means that no problem was found. A failure of the check itself counts as a
    // problem too, and its message goes into the badge rather than up to the caller.
    try {
        problem = LibraryWriteProblem(db_);
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (problem.empty())
        return;
    AddStatusBadge(this, "lblLibraryState", Tr("Changes cannot be saved"),
                   Tr("Changes cannot be saved: %1").arg(FromUtf8(problem)),
                   "color: #a00000; font-weight: bold;");
}

void TfrmScales::actCyclesExecute() {
    try {
        TfmCycles dialog(db_, silenceBars_, this);
        // Only an accepted dialog changes silenceBars_, but the circle is loaded again in both
        // cases, since the dialog was given the library and may have changed it whichever way it
        // closed.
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
        // The new values are in use from here, before anything is written. The library comes
        // first, then the style file; if the library write throws, the style file is left
        // untouched. Without a folder only the library is written.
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

} // namespace orvanel
