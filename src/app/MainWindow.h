#pragma once
// The main window: the choices a practice song needs, the two "Go !" buttons, the presets
// panel, the library editors' entries and the Band-in-a-Box remote control.

#include "app/BiabLink.h"
#include "windows/UserPrompts.h"

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace orvanel {

class TdmDB;
class PresetsList;
class ExportMenu;
class PreviewControl;
class ScoreControl;
class PracticeControls;
struct GenerationParams;

class TfrmScales : public QMainWindow {
    Q_OBJECT
public:
    // programFolder holds the library (already open as db) and the style catalogue.
    TfrmScales(TdmDB& db, std::filesystem::path programFolder, std::unique_ptr<BiabLink> link,
               std::unique_ptr<UserPrompts> prompts = std::make_unique<UserPrompts>(),
               QWidget* parent = nullptr);
    ~TfrmScales() override;

    // Writes the remembered settings and, when it changed, the presets order. Runs once, when
    // the window closes (or is destroyed without closing).
    void SaveOnExit();

    void FillScales(std::int32_t categoryId, std::int32_t modeId);
    void FillModes(std::int32_t modeId);
    void FillSchemas(std::int32_t schemaId);
    void FillPatterns(std::int32_t patternId);
    void UpdateGoButtons();
    void UpdateAddPresetButton();

    void AddPreset();
    void DisplayPreset();
    void RenamePreset();
    void DeletePreset();
    void MovePreset(int from, int to);

    // Both "Go !" buttons: the single tonic, or the circle.
    void Generate(bool circle);
    // The choices both "Go !" buttons and the exports use (without the Band-in-a-Box folder).
    GenerationParams CurrentParams(bool circle) const;

    const std::string& BiabFolder() const { return biabFolder_; }
    const std::vector<int>& CircleTonics() const { return circleTonics_; }
    std::int32_t InstrumentID() const { return instrumentId_; }
    void SetInstrumentID(std::int32_t id);
    const std::array<std::uint8_t, 4>& MetroAccents() const { return metroAccents_; }
    std::uint8_t Timebase() const { return timebase_; }
    std::uint8_t BeatsPerBar() const { return beatsPerBar_; }
    int SilenceBars() const { return silenceBars_; }
    const std::string& StyleCategory() const { return styleCategory_; }
    const std::vector<std::int32_t>& PatternIDs() const { return patternIds_; }
    bool PresetOrderChanged() const { return presetOrderChanged_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildActions();
    void ReadSettings();
    void LoadCircle();
    void LoadPresetList();
    void UpdatePresetButtons();
    void cbxBiabStyleSelect();
    void edtBiabStyleExit();
    void btnGetStyleClick();
    void checkIntValues(QLineEdit* box);
    void StopJoystick();
    void timJoystickTimer();
    void RunLibraryEditor(const std::function<void()>& edit, const std::function<void()>& refill);
    void ShowLibraryState();
    void actEditScalesExecute();
    void actEditInstruExecute();
    void actEditSchemasExecute();
    void actEditArticExecute();
    void actCyclesExecute();
    void actMetronomeExecute();
    void actBiabTempoExecute();
    void RunLinkAction(void (BiabLink::*action)());
    void AdjustStatusBar(QWidget* focused);
    std::int32_t SelectedId(const QComboBox* box) const;
    std::int32_t SelectedPattern() const;

    TdmDB& db_;
    std::filesystem::path programFolder_;
    std::unique_ptr<BiabLink> link_;
    std::unique_ptr<UserPrompts> prompts_;

    std::string biabFolder_;
    std::vector<int> circleTonics_;
    bool circleRandomOrder_ = false;
    std::int32_t instrumentId_ = -1;
    std::array<std::uint8_t, 4> metroAccents_ = {80, 80, 80, 80};
    std::vector<std::int32_t> patternIds_;
    std::uint8_t lastStyleBeats_ = 1;
    int lastStyleIndex_ = -1;
    int silenceBars_ = 0;
    std::uint8_t timebase_ = 16;
    std::uint8_t beatsPerBar_ = 4;
    std::string styleCategory_;
    bool presetOrderChanged_ = false;
    bool saved_ = false;
    QMetaObject::Connection focusWatch_;

    QComboBox* cbxScales_ = nullptr;
    QComboBox* cbxMode_ = nullptr;
    QComboBox* cbxSchema_ = nullptr;
    QComboBox* cbxRhythms_ = nullptr;
    QCheckBox* chkUpDown_ = nullptr;
    QCheckBox* chkAddChords_ = nullptr;
    QComboBox* cbxBiabStyle_ = nullptr;
    QLineEdit* edtBiabStyle_ = nullptr;
    QToolButton* btnGetStyle_ = nullptr;
    QComboBox* cbxNoteBase_ = nullptr;
    QLineEdit* edtChorus_ = nullptr;
    QLineEdit* edtTempo_ = nullptr;
    QPushButton* btnGenScale_ = nullptr;
    QPushButton* btnGenCycle_ = nullptr;
    PresetsList* lstPresets_ = nullptr;
    QPushButton* btnAddPreset_ = nullptr;
    QPushButton* btnDelPreset_ = nullptr;
    QPushButton* btnRenPreset_ = nullptr;
    QPushButton* btnUp_ = nullptr;
    QPushButton* btnDown_ = nullptr;
    QTimer* timJoystick_ = nullptr;
    PracticeControls* practice_ = nullptr;

    QAction* actEditScales_ = nullptr;
    QAction* actEditInstru_ = nullptr;
    QAction* actEditSchemas_ = nullptr;
    QAction* actEditArtic_ = nullptr;
    QAction* actCycles_ = nullptr;
    QAction* actMetronome_ = nullptr;
    QAction* actBiabPlay_ = nullptr;
    QAction* actBiabStop_ = nullptr;
    QAction* actBiabTempo_ = nullptr;
    QAction* actQuit_ = nullptr;
    QAction* actAutoLoad_ = nullptr;
    QAction* actHelp_ = nullptr;
    QAction* actMail_ = nullptr;
    QAction* actAbout_ = nullptr;
    ExportMenu* exportMenu_ = nullptr;
    PreviewControl* preview_ = nullptr;
    ScoreControl* score_ = nullptr;
};

} // namespace orvanel
