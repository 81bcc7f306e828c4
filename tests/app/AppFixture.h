#pragma once
// A program folder with its own library, and stand-ins for Band-in-a-Box and for the user's
// answers, so the window tests run the real main window without outside programs.

#include "app/MainWindow.h"
#include "link/LinkBackend.h"
#include "platform/Joystick.h"
#include "store/LibraryStore.h"
#include "windows/UserPrompts.h"

#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvanel::test {

class FakeLink : public LinkBackend {
public:
    std::string Folder;              // what BiabPath answers
    std::string StoredProgram;       // the last StoreBiabFilename
    std::vector<std::string> Loaded; // songs asked to load
    std::string Why;                 // what Unreachable answers
    std::string LoadFailure;         // when set, LoadSong fails with it
    int Plays = 0;
    std::deque<std::string> Tempi; // what the next TempoText calls answer

    std::string LocateBiab() override { return Folder.empty() ? "" : Folder + "bbw.exe"; }
    std::string BiabPath() override { return Folder; }
    void StoreBiabFilename(const std::string& file) override { StoredProgram = file; }
    std::string Unreachable() const override { return Why; }
    void Connect() override {}
    void LoadSong(const std::string& file) override;
    void Play() override { ++Plays; }
    void Stop() override {}
    void TempoStep(bool) override {}
    std::string TempoText() override;
    bool Connected() override { return true; }
    bool ActionPending() override { return false; }
    std::string CurrentSong() override { return Loaded.empty() ? "" : Loaded.back(); }
    // Raises OnConnected as a connection does.
    void Connects() { Raise(OnConnected); }
};

// A joystick whose readings the test gives: each a result code and a Y position.
class FakeJoystick : public platform::Joystick {
public:
    std::deque<std::pair<unsigned, std::uint32_t>> Readings;
    unsigned GetPosEx(unsigned id, platform::JoyInfoEx& info) override;
};

class FakePrompts : public UserPrompts {
public:
    std::deque<std::optional<QString>> Answers; // the next input boxes' answers
    QStringList Prompts;                        // the input boxes asked: "caption|prompt|initial"
    QString Program;                            // the file picked when asked for bbw.exe
    int ProgramAsked = 0;
    QString ProgramStartFolder; // where the last dialog for bbw.exe opened
    QStringList Errors;
    QStringList Informations;
    std::vector<QUrl> Opened;
    QStringList Questions;          // the confirmations asked
    std::deque<bool> Confirmations; // their answers; Yes once none is left

    std::optional<QString> AskText(QWidget*, const QString& caption, const QString& prompt,
                                   const QString& initial) override;
    QString AskBiabProgram(QWidget*, const QString& startFolder) override;
    void ShowError(QWidget*, const QString& message) override { Errors << message; }
    void ShowInformation(QWidget*, const QString& message) override { Informations << message; }
    void OpenUrl(const QUrl& url) override { Opened.push_back(url); }
    bool Confirm(QWidget*, const QString& question) override;
};

// IDs of the rows a fresh test library holds.
struct LibraryIds {
    std::int32_t Major = 0, Minor = 0;      // categories
    std::int32_t Ionian = 0, Dorian = 0;    // modes of Major
    std::int32_t Aeolian = 0;               // mode of Minor
    std::int32_t Plain = 0, Thirds = 0;     // schemas
    std::int32_t Quarters = 0, Eighths = 0; // patterns
    std::int32_t Flute = 0;                 // instrument
};

// A program folder with a library, and a Band-in-a-Box folder beside it.
class TestProgram {
public:
    // filled: the library gets two categories, three modes, two schemas, two patterns and an
    // instrument; otherwise it stays empty.
    explicit TestProgram(bool filled = true);
    ~TestProgram();

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path BiabFolder() const { return folder_ / "biab"; }
    TdmDB& Db() { return *db_; }
    const LibraryIds& Ids() const { return ids_; }

    // Starts the main window (closing a running one first, as at the end of a program run)
    // with the stand-in link, or with the link given.
    TfrmScales& Start();
    TfrmScales& Start(std::unique_ptr<LinkBackend> link);
    // Closes the window as the user does, which saves the settings.
    void Stop();
    // Opens the library again as a user who may read its file but not write it; false where
    // this system lets the tests' user write it anyway (Wine run by root).
    [[nodiscard]] bool ReopenReadOnly();
    TfrmScales& Window() { return *window_; }
    FakeLink& Link() { return *link_; }
    FakeJoystick& Joystick() { return joystick_; }
    FakePrompts& Prompts() { return *prompts_; }

private:
    QTemporaryDir dir_;
    std::filesystem::path folder_;
    std::unique_ptr<TdmDB> db_;
    LibraryIds ids_;
    std::unique_ptr<TfrmScales> window_;
    FakeLink* link_ = nullptr;
    FakeJoystick joystick_;
    FakePrompts* prompts_ = nullptr;
};

// The child of the window with that object name; fails the test when there is none.
template <typename T> T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    if (!child)
        throw std::runtime_error(std::string("no child named ") + name);
    return child;
}

// Runs action on the next modal dialog once it is shown (the dialog is open when action runs).
void OnNextModal(std::function<void(QWidget*)> action);

// A Windows bitmap of the given size, as pattern pictures are stored.
Bytes BmpPicture(int width, int height, QColor colour);

// Names of the settings rows of the library.
QStringList SettingNames(TdmDB& db);

// The song the generator makes for these tonics from the running window's other choices.
std::string ExpectedSong(TestProgram& p, const std::vector<int>& tonics, int beats,
                         const std::string& style);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

} // namespace orvanel::test
