#pragma once
// The main window: the choices a practice song needs, the two "Go !" buttons, the presets
// panel, the library editors' entries and the Band-in-a-Box remote control. What one "Go !"
// writes is decided by the choice layer from the widgets' settings; the window shows it.

#include "choice/GoChoice.h"
#include "link/LinkBackend.h"
#include "platform/Joystick.h"
#include "store/RememberedSettings.h"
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
struct PresetRow;
struct GenerationResult;
class PresetsPanel;
class SizedComboBox;
class ExportMenu;
class PreviewControl;
class ScoreControl;
class PracticeControls;
struct GenerationParams;

class TfrmScales : public QMainWindow {
    Q_OBJECT
public:
    // programFolder holds the library (already open as db) and the style catalogue; the
    // joystick steps Band-in-a-Box's tempo.
    TfrmScales(TdmDB& db, std::filesystem::path programFolder, std::unique_ptr<LinkBackend> link,
               std::unique_ptr<UserPrompts> prompts = std::make_unique<UserPrompts>(),
               platform::Joystick& joystick = platform::SystemJoystick(),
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

    // Both "Go !" buttons: the single tonic, or the circle.
    void Generate(bool circle);
    // The choice of the current widgets, as both "Go !" buttons, the preview and the exports
    // use it (the folder and the metronome style only as far as known without asking).
    GoChoice CurrentChoice(bool circle);
    // The widgets' values as the settings remembered from one run to the next.
    RememberedSettings WidgetSettings() const;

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
    bool PresetOrderChanged() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildActions();
    void ReadSettings();
    void FinishAfterShown();
    void ShowSettings(const RememberedSettings& s);
    void LoadCircle();
    void ApplyPreset(const PresetRow& preset);
    GoOptions WidgetOptions(bool circle) const;
    std::string FolderToAsk();
    void DriveBiab(const GenerationResult& song);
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
    void RunLinkAction(void (LinkBackend::*action)());
    void AdjustStatusBar(QWidget* focused);
    std::int32_t SelectedId(const QComboBox* box) const;
    std::int32_t SelectedPattern() const;

    TdmDB& db_;
    std::filesystem::path programFolder_;
    std::unique_ptr<LinkBackend> link_;
    std::unique_ptr<UserPrompts> prompts_;
    platform::Joystick& joystick_;

    std::string biabFolder_;
    std::vector<int> circleTonics_;
    std::int32_t instrumentId_ = -1;
    std::array<std::uint8_t, 4> metroAccents_ = {80, 80, 80, 80};
    std::vector<std::int32_t> patternIds_;
    std::optional<WrittenStyle> lastWritten_; // by a "Go !" of this session
    bool linkProblemTold_ = false;            // why Band-in-a-Box was not driven, said once
    int silenceBars_ = 0;
    std::uint8_t timebase_ = 16;
    std::uint8_t beatsPerBar_ = 4;
    std::string styleCategory_;
    bool saved_ = false;
    QMetaObject::Connection focusWatch_;

    QComboBox* cbxScales_ = nullptr;
    QComboBox* cbxMode_ = nullptr;
    QComboBox* cbxSchema_ = nullptr;
    SizedComboBox* cbxRhythms_ = nullptr;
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
    PresetsPanel* presets_ = nullptr;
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
