// Engraving on Windows: lilypond.exe found through the lookup (the user's choice, the PATH, the
// usual install folders), run with CreateProcess in a private folder, inside a job so that
// cancelling also ends what it started.

#include "biabfiles/FileBytes.h"
#include "export/Engraving.h"
#include "export/LilyPondFiles.h"
#include "export/LilyPondLookup.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>
#include <utility>
#include <windows.h>

namespace orvanel {

namespace fs = std::filesystem;
using lilypond::kBaseName;
using lilypond::kLogName;
using lilypond::MessageTail;
using lilypond::OutputFiles;
using lilypond::ReadText;

namespace {

constexpr auto kCancelPoll = std::chrono::milliseconds(20);
// Sharp on a screen at the Score window's usual zooms.
constexpr const char* kPngResolution = "-dresolution=110";

// Reads the wide form of the variable, so a folder name outside the ANSI code page survives. An
// unset and an empty variable both give an empty path.
fs::path EnvironmentFolder(const wchar_t* variable) {
    const wchar_t* value = ::_wgetenv(variable);
    return value && *value ? fs::path(value) : fs::path();
}

// Gathers where to look: the user's choice, the PATH text and the install roots. It only collects
// them; FindLilyPond hands the result to FirstLilyPond, which does the search.
LilyPondPlaces SystemPlaces() {
    LilyPondPlaces places;
    places.chosen = ChosenLilyPond();
    if (const char* path = std::getenv("PATH"))
        places.path = path;
    fs::path local = EnvironmentFolder(L"LOCALAPPDATA");
    // An unset LOCALAPPDATA stays an empty path here. Joined with "Programs" it would become a
    // relative path, looked up from whatever the current folder is.
    places.installRoots = {EnvironmentFolder(L"ProgramFiles"),
                           EnvironmentFolder(L"ProgramFiles(x86)"),
                           local.empty() ? local : local / "Programs", fs::path("C:/")};
    return places;
}

// A folder of its own under the user's temporary folder (which only that user can read).
fs::path PrivateFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            fs::temp_directory_path() / ("orvanel-score-" + std::to_string(random()));
        // With an error code the call does not throw. It returns false both on failure and when
        // the name already exists, so a folder is accepted only if this call made it, and
        // otherwise another random number is tried.
        std::error_code ec;
        if (fs::create_directory(folder, ec))
            return folder;
    }
    throw EngravingError("cannot make a temporary folder for engraving");
}

// Quotes one argument for the command line, so that C:\Program Files\x.exe stays one argument
// instead of splitting at its blank. A quote inside the argument becomes \".
std::wstring Quoted(const std::wstring& argument) {
    std::wstring out = L"\"";
    for (wchar_t c : argument)
        out += c == L'"' ? std::wstring(L"\\\"") : std::wstring(1, c);
    return out + L"\"";
}

// Closes its Windows handle on every way out of a scope, exceptions included. Null and
// INVALID_HANDLE_VALUE both count as no handle, since CreateJobObjectW fails with the first and
// CreateFileW with the second. Do not copy one: both copies would close the same handle.
struct Handle {
    HANDLE h = nullptr;
    ~Handle() {
        if (h && h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
};

// Runs the program in folder, its output in log, until it ends (its exit code) or cancel is set.
int RunIn(const fs::path& folder, const std::vector<fs::path>& args, const fs::path& log,
          const std::atomic<bool>* cancel, int niceness) {
    // The TRUE makes the two files below inheritable. Without it the child could not use them as
    // its standard handles, even though CreateProcessW is told to inherit.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    Handle out{::CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr)};
    // Standard input is the null device, so a program that reads it meets the end of input instead
    // of waiting.
    Handle in{::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            OPEN_EXISTING, 0, nullptr)};
    if (out.h == INVALID_HANDLE_VALUE)
        throw EngravingError("cannot write LilyPond's messages into " + log.string());
    // The program itself comes first, as the child's own name for itself. The string must be
    // writable, because CreateProcessW may modify the command line it is given.
    std::wstring line;
    for (const fs::path& a : args)
        line += (line.empty() ? L"" : L" ") + Quoted(a.wstring());
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in.h;
    start.hStdOutput = out.h;
    start.hStdError = out.h;
    // Processes the child starts join its job too, so one call can end them all. With the
    // kill-on-close limit, whatever still runs in the job ends when this function returns or
    // throws and the handle closes.
    Handle job{::CreateJobObjectW(nullptr, nullptr)};
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(job.h, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    PROCESS_INFORMATION process{};
    // Started suspended, so the child is in the job before it runs its first instruction. Started
    // running, it could launch a process of its own outside the job, which a cancel would then
    // miss.
    const DWORD flags =
        CREATE_NO_WINDOW | CREATE_SUSPENDED | (niceness > 0 ? BELOW_NORMAL_PRIORITY_CLASS : 0);
    if (!::CreateProcessW(args.front().c_str(), line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                          folder.c_str(), &start, &process))
        throw EngravingError("cannot start " + args.front().string() + " (Windows error " +
                             std::to_string(::GetLastError()) + ")");
    Handle thread{process.hThread}, child{process.hProcess};
    ::AssignProcessToJobObject(job.h, child.h);
    ::ResumeThread(thread.h);
    // Without a cancel flag the wait is endless and cannot time out, so the loop body, which reads
    // cancel without a null check, is not entered. With one, the flag is looked at every 20 ms.
    while (::WaitForSingleObject(child.h, cancel ? 20 : INFINITE) == WAIT_TIMEOUT) {
        // TerminateJobObject does not wait for the processes to end, so the child is waited for
        // before the exception leaves and the caller's objects for the folder are destroyed.
        if (cancel->load()) {
            ::TerminateJobObject(job.h, 1);
            ::WaitForSingleObject(child.h, INFINITE);
            throw EngravingCancelled();
        }
    }
    // Starts at 1 so that, if the exit code cannot be read, the run counts as failed.
    DWORD exit = 1;
    ::GetExitCodeProcess(child.h, &exit);
    return static_cast<int>(exit);
}

} // namespace

fs::path FindLilyPond() {
    if (fs::path found = FirstLilyPond(SystemPlaces()); !found.empty())
        return found;
    throw EngravingError("LilyPond is not installed (no lilypond.exe on the PATH or in its usual "
                         "install folders); install LilyPond for Windows to see the score, or "
                         "choose its lilypond.exe with \"Find LilyPond...\" in the Score window");
}

// Finds the program before making a folder, so a missing LilyPond leaves nothing behind. The
// input, the log and the output then share one private folder, and the output files are picked up
// from there after the run.
Engraving Engrave(const std::string& lilypondInput, EngravedFormat format,
                  const std::atomic<bool>* cancel, int niceness) {
    const fs::path program = FindLilyPond();
    Engraving out(PrivateFolder(), {});
    const fs::path input = out.Folder() / (std::string(kBaseName) + ".ly");
    // Binary mode keeps the line endings as they are in the input.
    std::ofstream(input, std::ios::binary) << lilypondInput;
    const fs::path log = out.Folder() / kLogName;
    // The output name and the input name are relative: RunIn makes the private folder the child's
    // current folder, so both resolve there.
    std::vector<fs::path> args{program, "-dno-point-and-click", "-o", kBaseName};
    if (format == EngravedFormat::Pdf)
        args.emplace_back("--pdf");
    else if (format == EngravedFormat::PngPages)
        args.insert(args.end(), {"--png", kPngResolution});
    else
        args.emplace_back("--svg");
    args.push_back(input.filename());
    const int exit = RunIn(out.Folder(), args, log, cancel, niceness);
    out.files_ = OutputFiles(out.Folder(), format);
    // An exit code of 0 is not enough: a run that left no output file is reported as a failure
    // too, with the end of the log as the reason. Callers may therefore rely on at least one file.
    if (exit != 0 || out.files_.empty())
        throw EngravingError("lilypond could not engrave the score:" + MessageTail(ReadText(log)));
    return out;
}

void WriteEngravedPdf(const std::string& lilypondInput, const fs::path& file,
                      const std::atomic<bool>* cancel) {
    // The target is replaced only after the engraving has succeeded, so a failed or cancelled one
    // leaves an existing file untouched. Taking the first file needs no check, because Engrave
    // throws when there is none.
    const Engraving pdf = Engrave(lilypondInput, EngravedFormat::Pdf, cancel);
    ReplaceFileBytes(file, ReadText(pdf.Files().front()));
}

} // namespace orvanel
