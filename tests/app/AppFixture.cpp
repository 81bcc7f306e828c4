/*
 * Runs the real main window on a temporary folder, with fakes that answer from queues filled by
 * the test and record what they were asked. TestProgram creates the library, adds its rows and
 * starts the window, which takes ownership of the link and the prompts; the raw pointers kept here
 * hold only until Stop. Answers must be queued before the action that asks for them. The free
 * functions drive modal dialogs and work out the song and bytes a test compares with.
 */
#include "app/AppFixture.h"

#include "generator/SongAssembly.h"
#include "music/NoteValues.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <sqlite3.h>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace orvanel::test {

void FakeLink::LoadSong(const std::string& file) {
    // A failed load is not recorded, so CurrentSong still gives the last song that did load.
    if (!LoadFailure.empty())
        throw std::runtime_error(LoadFailure);
    Loaded.push_back(file);
}

std::string FakeLink::TempoText() {
    // Each call uses up one text: with "120" and "121" queued, the third call gives an empty
    // string.
    if (Tempi.empty())
        return "";
    std::string next = Tempi.front();
    Tempi.pop_front();
    return next;
}

unsigned FakeJoystick::GetPosEx(unsigned, platform::JoyInfoEx& info) {
    // With no reading left the joystick counts as unplugged, and info stays as the caller filled
    // it.
    if (Readings.empty())
        return platform::kJoyErrUnplugged;
    const auto [code, y] = Readings.front();
    Readings.pop_front();
    info.yPos = y;
    return code;
}

std::optional<QString> FakePrompts::AskText(QWidget*, const QString& caption, const QString& prompt,
                                            const QString& initial) {
    // Recorded before an answer is looked up, so a box that ends as cancelled is still listed.
    Prompts << caption + "|" + prompt + "|" + initial;
    if (Answers.empty())
        return std::nullopt;
    // Both values are taken before pop_front destroys the entry. A queued nullopt is used up like
    // a text, whereas an empty queue cancels without using anything.
    const bool cancelled = !Answers.front().has_value();
    const QString text = Answers.front().value_or(QString());
    Answers.pop_front();
    if (cancelled)
        return std::nullopt;
    return text;
}

bool FakePrompts::Confirm(QWidget*, const QString& question) {
    Questions << question;
    if (Confirmations.empty())
        return true;
    const bool yes = Confirmations.front();
    Confirmations.pop_front();
    return yes;
}

QString FakePrompts::AskBiabProgram(QWidget*, const QString& startFolder) {
    ++ProgramAsked;
    ProgramStartFolder = startFolder;
    // Not used up: the same file is given at each call, and an empty one stands for a cancelled
    // dialog.
    return Program;
}

Bytes BmpPicture(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return Bytes(bytes.begin(), bytes.end());
}

TestProgram::TestProgram(bool filled) {
    // The system's own separators, as the program's own paths have them.
    folder_ = QDir::toNativeSeparators(dir_.path()).toStdString();
    // The library file is created first, for TdmDB to open just below.
    TdmDB::CreateEmpty(TdmDB::PathIn(folder_));
    std::filesystem::create_directories(BiabFolder());
    db_ = std::make_unique<TdmDB>(folder_);
    if (!filled)
        return;
    // Steps in semitones, adding up to an octave: 2+2+1+2+2+2+1 = 12. Dorian below is the same row
    // begun at its second step. Categories go in before the modes, which need the IDs Append
    // returns.
    const Bytes major = {2, 2, 1, 2, 2, 2, 1};
    ids_.Major = db_->ModeCategs().Append({0, "Major", 7, major});
    ids_.Minor = db_->ModeCategs().Append({0, "Minor", 7, {2, 1, 2, 2, 1, 2, 2}});
    ids_.Ionian = db_->Modes().Append({0, ids_.Major, 1, "Ionian", major});
    ids_.Dorian = db_->Modes().Append({0, ids_.Major, 2, "Dorian", {2, 1, 2, 2, 2, 1, 2}});
    ids_.Aeolian = db_->Modes().Append({0, ids_.Minor, 1, "Aeolian", {2, 1, 2, 2, 1, 2, 2}});
    ids_.Plain = db_->Schemas().Append({0, "Plain", 1, 1, {}, {}});
    ids_.Thirds = db_->Schemas().Append({0, "Thirds", 2, 2, {}, {}});
    const auto note = [](TNoteType t) { return static_cast<std::uint8_t>(t); };
    ids_.Quarters = db_->Rhythms().Append(
        {0, {note(TNoteType::ntNoire)}, BmpPicture(60, 19, QColor(200, 220, 255))});
    ids_.Eighths = db_->Rhythms().Append(
        {0, {note(TNoteType::ntCroche)}, BmpPicture(40, 19, QColor(255, 220, 200))});
    ids_.Flute = db_->Instruments().Append({0, "Flute", 0, 60, 84, "C"});
}

TestProgram::~TestProgram() {
    // joystick_ is declared after window_ and would be destroyed before it, while the window it
    // was given to still lived; so the window goes first.
    window_.reset();
}

TfrmScales& TestProgram::Start() {
    auto link = std::make_unique<FakeLink>();
    link->Folder = (BiabFolder() / "").string(); // with the final separator, as located
    FakeLink* fake = link.get();
    TfrmScales& w = Start(std::move(link));
    // Set only after the other Start, whose Stop clears link_ when a window was running. With a
    // link of the test's own, link_ stays null and Link() must not be called.
    link_ = fake;
    return w;
}

TfrmScales& TestProgram::Start(std::unique_ptr<LinkBackend> link) {
    Stop();
    auto prompts = std::make_unique<FakePrompts>();
    prompts_ = prompts.get();
    window_ =
        std::make_unique<TfrmScales>(*db_, folder_, std::move(link), std::move(prompts), joystick_);
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get()))
        throw std::runtime_error("the main window did not become active");
    return *window_;
}

void TestProgram::Stop() {
    if (!window_)
        return;
    // The fakes belong to the window and die with it, hence the pointers are cleared below; Link()
    // and Prompts() are valid again only after a new Start.
    window_->close();
    window_.reset();
    link_ = nullptr;
    prompts_ = nullptr;
}

bool TestProgram::ReopenReadOnly() {
    Stop();
    db_.reset();
    using std::filesystem::perms;
    // QTemporaryDir makes a folder for its owner alone; 0755 lets the other user below enter it,
    // while 0444 takes writing away from the file's owner too.
    std::filesystem::permissions(folder_, perms(0755));
    std::filesystem::permissions(TdmDB::PathIn(folder_), perms(0444));
#ifdef _WIN32
    // Windows keeps its users from writing a read-only file; Wine run by root does not.
    db_ = std::make_unique<TdmDB>(folder_);
#else
    // Root may write any file: it opens the library as nobody, then is root again.
    const bool root = ::geteuid() == 0;
    // Only the effective user changes, the real one stays root, which is what allows the way back
    // after the library is opened.
    if (root && ::seteuid(65534) != 0)
        throw std::runtime_error("cannot act as another user");
    db_ = std::make_unique<TdmDB>(folder_);
    if (root && ::seteuid(0) != 0)
        throw std::runtime_error("cannot be root again");
#endif
    return db_->IsReadOnly();
}

void OnNextModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Call this before opening the dialog: exec() blocks, and the timer then fires from the
    // dialog's own event loop. If no dialog opens, it goes on polling and takes whichever comes
    // later.
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before action runs, since action may process events while the dialog is
            // still open and would be started a second time.
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

QStringList SettingNames(TdmDB& db) {
    QStringList names;
    sqlite3_stmt* statement = nullptr;
    // If this fails, statement stays null, the first step gives no row and the list comes back
    // empty.
    sqlite3_prepare_v2(db.Handle(), "SELECT Name FROM tblConfig", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        names << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return names;
}

// The song the generator makes for these tonics from the window's other choices.
std::string ExpectedSong(TestProgram& p, const std::vector<int>& tonics, int beats,
                         const std::string& style) {
    TfrmScales& w = p.Window();
    GenerationParams params;
    params.ModeID = Child<QComboBox>(&w, "cbxMode")->currentData().toInt();
    params.SchemaID = Child<QComboBox>(&w, "cbxSchema")->currentData().toInt();
    // Patterns are found by their row in the list, whereas modes and schemas carry their ID as
    // item data.
    params.PatternID = w.PatternIDs().at(Child<QComboBox>(&w, "cbxRhythms")->currentIndex());
    params.InstrumentID = w.InstrumentID();
    params.Tonics = tonics;
    params.DownFirst = Child<QCheckBox>(&w, "chkUpDown")->isChecked();
    params.ChordPerBar = Child<QCheckBox>(&w, "chkAddChords")->isChecked();
    params.Choruses = Child<QLineEdit>(&w, "edtChorus")->text().toInt();
    params.Tempo = Child<QLineEdit>(&w, "edtTempo")->text().toInt();
    params.StyleFile = style;
    params.BeatsPerBar = beats;
    params.SilenceBars = w.SilenceBars();
    params.BiabFolder = p.BiabFolder();
    return BuildSong(LoadSongInputs(p.Db(), params), params).Bytes;
}

std::string ReadFile(const std::filesystem::path& file) {
    // Binary keeps line ends as stored on Windows. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the next one reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace orvanel::test
