/*
 * Runs ReplaceFilesTogether and ReplaceFileBytes on real files and checks what is left on disk.
 * The fixture gives each test an empty temporary folder and the paths of a style and a song; a
 * test writes former files, replaces them, then reads back contents, permissions and the folder's
 * listing. The replacement goes on working in the background after it returns, so a listing has to
 * wait for that work before it can be compared. Processes started here supply the pids of one
 * ended and one running process, which the test of leftover temporary files puts into file names.
 */
#include "biabfiles/FileBytes.h"

#include "biabfiles/FolderFlushes.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orvanel {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps Windows from translating line ends. A file that cannot be opened reads as an
// empty string, so a missing file shows up as a failed comparison and not as an exception.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // bytes are on file before the test goes on.
    std::ofstream(p, std::ios::binary) << bytes;
}

// The folder's names once the background work of the replacements (freeing the former files
// under their second names) has ended.
std::vector<std::string> Names(const fs::path& folder) {
    WaitForFolderFlushes();
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order. Sorting is by byte, so capitals come
    // first: "Orvanel.mgu" stands before "scales.sty" in the expected lists.
    std::sort(names.begin(), names.end());
    return names;
}

#ifdef _WIN32
// A process of this program, started paused so that it does nothing; ended when asked or at
// the end of the test. Its handle stays open, so that its pid is not given to another process.
class OtherProcess {
public:
    OtherProcess() {
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        // CreateProcessW may write into its command line, so it gets the buffer of a string and
        // not a literal. The quotes keep a path with spaces in one piece.
        std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_list_tests";
        STARTUPINFOW startup{};
        // Windows reads the structure's size from this field, so it must be set before the call.
        startup.cb = sizeof startup;
        // CREATE_SUSPENDED holds the first thread before it runs any code, and nothing here
        // resumes it, so the process exists without running the tests a second time.
        if (!::CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                              nullptr, nullptr, &startup, &process_))
            ADD_FAILURE() << "no process started: " << ::GetLastError();
        ::CloseHandle(process_.hThread);
    }
    ~OtherProcess() {
        // The test may have called End() already. Terminating an ended process only returns an
        // error, and the wait on its handle returns at once.
        End();
        ::CloseHandle(process_.hProcess);
    }
    // Termination is asynchronous, so the wait makes sure the process has really ended before its
    // pid is used as that of an ended one.
    void End() {
        ::TerminateProcess(process_.hProcess, 1);
        ::WaitForSingleObject(process_.hProcess, INFINITE);
    }
    std::string Pid() const { return std::to_string(process_.dwProcessId); }

private:
    PROCESS_INFORMATION process_{};
};
#else
mode_t Mode(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits: a
    // regular file of mode 0100640 gives 0640. When stat fails the zeroed structure gives 0.
    return st.st_mode & 07777;
}

// The pid of a process that has ended.
pid_t EndedProcess() {
    // The child leaves through _exit, so it neither runs the parent's exit handlers nor writes out
    // its copied stream buffers. The parent then reaps it with waitpid; until then the child would
    // be a zombie whose pid still counts as existing.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}
#endif

class ReplaceFiles : public ::testing::Test {
protected:
    // Declared before the two paths, since members are initialised in order of declaration and
    // both are built from it.
    test::TempDir dir;
    fs::path style = dir / "scales.sty", song = dir / "Orvanel.mgu";
};

TEST_F(ReplaceFiles, ReplacesBothAndLeavesNoTemporaryFile) {
    // The first pass creates the files, the second replaces files whose contents are known to
    // differ from the new ones.
    for (bool existed : {false, true}) {
        if (existed) {
            WriteAll(style, "former style");
            WriteAll(song, "former song");
        }
        ReplaceFilesTogether({{style, "new style"}, {song, "new song"}});
        EXPECT_EQ(ReadAll(style), "new style");
        EXPECT_EQ(ReadAll(song), "new song");
        EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"Orvanel.mgu", "scales.sty"}));
    }
}

// Band-in-a-Box folders and songs are often named in the user's language.
TEST_F(ReplaceFiles, NamesBeyondAscii) {
    // The u8 literals are taken as UTF-8 and converted to the platform's own path encoding,
    // whatever the narrow code page is.
    const fs::path folder = dir.Path() / u8"Übungen ♪ 練習";
    fs::create_directory(folder);
    const fs::path s = folder / u8"gammes é.sty", m = folder / u8"Gamme ré ♯.mgu";
    // The empty string stands for a pass without former files.
    for (const char* former : {"", "former"}) {
        if (*former) {
            WriteAll(s, former);
            WriteAll(m, former);
        }
        ReplaceFilesTogether({{s, "new style"}, {m, "new song"}});
        EXPECT_EQ(ReadAll(s), "new style");
        EXPECT_EQ(ReadAll(m), "new song");
        std::vector<fs::path> names;
        // Names() is not used here because it turns names into narrow strings, which on Windows
        // may have no room for these characters. Paths are compared instead, so the wait has to be
        // made by hand.
        WaitForFolderFlushes();
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<fs::path>{m.filename(), s.filename()}));
    }
}

// The song cannot take the place of a folder of its name: the style already put in place is
// put back as it was (or removed when there was none).
TEST_F(ReplaceFiles, FailureOfTheSecondLeavesBothAsTheyWere) {
    for (bool styleExisted : {true, false}) {
        // A folder for each pass in place of the fixture's, so that neither the style nor the
        // blocking folder of the first pass reaches the second.
        test::TempDir d;
        const fs::path s = d / "scales.sty", blocked = d / "Orvanel.mgu";
        if (styleExisted) {
            WriteAll(s, "former style");
#ifndef _WIN32
            ::chmod(s.c_str(), 0640);
#endif
        }
        // A folder under the song's name makes the second replacement fail when the first has
        // already been prepared.
        fs::create_directory(blocked);
        try {
            ReplaceFilesTogether({{s, "new style"}, {blocked, "new song"}});
            ADD_FAILURE() << "not refused";
        } catch (const std::runtime_error& e) {
            // Only the start of the message is compared, since the reason that follows comes from
            // the system and differs between platforms.
            EXPECT_NE(std::string(e.what()).find("cannot write the file " + blocked.string()),
                      std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(fs::is_directory(blocked));
        if (styleExisted) {
            EXPECT_EQ(ReadAll(s), "former style");
#ifndef _WIN32
            // The mode shows that the style came back with its permissions too, not just with its
            // contents.
            EXPECT_EQ(Mode(s), 0640u);
#endif
            EXPECT_EQ(Names(d.Path()), (std::vector<std::string>{"Orvanel.mgu", "scales.sty"}));
        } else {
            EXPECT_EQ(Names(d.Path()), std::vector<std::string>{"Orvanel.mgu"});
        }
    }
}

#ifdef _WIN32
// Windows has no permission bits to keep; its read-only attribute is the write protection.
TEST_F(ReplaceFiles, KeepsAttributesAndRefusesReadOnlyFiles) {
    const struct {
        const char* name;
        DWORD attributes; // 0: no former file
        bool refused;
    } cases[] = {
        {"new file", 0, false},
        {"normal", FILE_ATTRIBUTE_NORMAL, false},
        {"read-only", FILE_ATTRIBUTE_READONLY, true},
    };
    for (const auto& c : cases) {
        fs::remove(song);
        if (c.attributes != 0) {
            WriteAll(song, "former song");
            ::SetFileAttributesW(song.wstring().c_str(), c.attributes);
        }
        try {
            ReplaceFilesTogether({{style, "new style"}, {song, "new song"}});
            // Reached only when nothing was thrown, so a read-only song that was replaced all the
            // same fails here.
            EXPECT_FALSE(c.refused) << c.name;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(c.refused) << c.name << ": " << e.what();
            EXPECT_EQ(std::string(e.what()),
                      "the file " + song.string() + " is write-protected; it was left as it was");
        }
        EXPECT_EQ(ReadAll(song), c.refused ? "former song" : "new song") << c.name;
        const DWORD after = ::GetFileAttributesW(song.wstring().c_str());
        // The attribute must survive a refusal and must not appear on a song that was replaced.
        EXPECT_EQ((after & FILE_ATTRIBUTE_READONLY) != 0, c.refused) << c.name;
        ::SetFileAttributesW(song.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove(style);
    }
}
#else
TEST_F(ReplaceFiles, KeepsPermissionsAndRefusesWriteProtectedFiles) {
    // The mask can only be read by setting it, so it is set to 0 for a moment and put back by the
    // next call.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A new file should get the usual 0666 less the umask, for example 0644 under a umask of 022;
    // an existing one keeps the mode it had.
    const struct {
        const char* name;
        int mode; // -1: no former file
        bool refused;
        mode_t after;
    } cases[] = {
        {"new file", -1, false, 0666 & ~mask}, {"private", 0600, false, 0600},
        {"group readable", 0640, false, 0640}, {"executable", 0755, false, 0755},
        {"write-protected", 0444, true, 0444}, {"nobody may write", 0400, true, 0400},
    };
    for (const auto& c : cases) {
        fs::remove(song);
        if (c.mode >= 0) {
            WriteAll(song, "former song");
            ::chmod(song.c_str(), static_cast<mode_t>(c.mode));
        }
        try {
            ReplaceFilesTogether({{style, "new style"}, {song, "new song"}});
            EXPECT_FALSE(c.refused) << c.name;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(c.refused) << c.name << ": " << e.what();
            EXPECT_EQ(std::string(e.what()),
                      "the file " + song.string() + " is write-protected; it was left as it was");
        }
        EXPECT_EQ(ReadAll(song), c.refused ? "former song" : "new song") << c.name;
        EXPECT_EQ(Mode(song), c.after) << c.name;
        fs::remove(style);
    }
    // A refusal changes neither file.
    WriteAll(style, "former style");
    // The song is still the 0400 file of the last case, so the refusal comes from the second file
    // of the pair. The style is writable and listed first, and must still be left alone.
    EXPECT_THROW(ReplaceFilesTogether({{style, "new style"}, {song, "new song"}}),
                 std::runtime_error);
    EXPECT_EQ(ReadAll(style), "former style");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"Orvanel.mgu", "scales.sty"}));
}
#endif

TEST_F(ReplaceFiles, RemovesTemporaryFilesOfEndedProcessesOnly) {
#ifdef _WIN32
    OtherProcess endedProcess, runningProcess;
    endedProcess.End();
    const std::string ended = endedProcess.Pid();
    const std::string running = runningProcess.Pid();
    const std::string own = std::to_string(::GetCurrentProcessId());
#else
    const std::string ended = std::to_string(EndedProcess());
    // The parent process is still running while this test does, which makes its pid a dependable
    // example.
    const std::string running = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
#endif
    // Each name departs from a removable leftover in one respect. Removable means: the name of a
    // file written here, the pid of an ended process, six characters, then ".part".
    const std::vector<std::string> kept = {
        "Orvanel.mgu.1x2.abcdef.part",            // not a pid
        "Orvanel.mgu." + ended + ".abcdefg.part", // not six characters
        "Orvanel.mgu." + ended + ".abcdef.tmp",   // not ours
        "Orvanel.mgu." + own + ".abcdef.part",    // this process's own
        "scales.sty." + running + ".abcdef.part", // a running process's
        "notes.txt." + ended + ".abcdef.part",    // not a file written here
    };
    const std::vector<std::string> stale = {
        "Orvanel.mgu." + ended + ".abcdef.part",
        "scales.sty." + ended + ".Zz0129.part",
    };
    for (const std::string& name : kept)
        WriteAll(dir / name, "x");
    for (const std::string& name : stale)
        WriteAll(dir / name, "x");
    // One call for both files, so leftovers of either name are due for removal.
    ReplaceFilesTogether({{style, "new style"}, {song, "new song"}});
    std::vector<std::string> expected = kept;
    expected.push_back("Orvanel.mgu");
    expected.push_back("scales.sty");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.Path()), expected);
}

TEST_F(ReplaceFiles, MissingFolderIsReported) {
    // The folder "none" is not created, and the replacement must report that and not make it.
    const fs::path missing = dir / "none" / "Orvanel.mgu";
    try {
        ReplaceFileBytes(missing, "song");
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot write the file " + missing.string() + ": No such file or directory");
    }
}

} // namespace
} // namespace orvanel
