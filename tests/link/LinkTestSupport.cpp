#include "LinkTestSupport.h"

#include "biabfiles/BiabEncoder.h"
#include "platform/Registry.h"
#include "support/Programs.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace orvanel::test {

namespace {

// Sends to a host that has gone fail after this long, which keeps the tests short.
constexpr const char* kTestSendTimeoutMs = "2000";

// Keeps a path with blanks together as one argument of a command line. Quotes inside the text are
// not escaped, so it must hold none.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Made before main, so that nothing of the platform layer starts without the test desktop.
const bool kDesktopReady = !TestDesktop().empty();

} // namespace

const std::filesystem::path& TestDesktop() {
    // The first call makes the folder and sets both variables; later calls just return the path.
    // The folder has to be initialised before set, whose lambda reads its path.
    static TempDir desktop;
    static const bool set = [] {
        SetEnvironment("ORVANEL_DESKTOP", desktop.Path().string());
        SetEnvironment("ORVANEL_SEND_TIMEOUT_MS", kTestSendTimeoutMs);
        return true;
    }();
    (void)set;
    (void)kDesktopReady;
    return desktop.Path();
}

// Asks every 20 ms. After the limit it asks once more, so a condition that came true during the
// last sleep still counts. The wait can therefore run slightly past the limit.
bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end)
            return ready();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// An id of 0 means that a StandinHost has no process, and on POSIX ids of 0 or below address
// process groups, so these are left alone.
void EndProcess(platform::ProcessId process) {
    if (process <= 0)
        return;
    KillProcess(process);
    WaitUntil([process] { return !platform::IsProcessAlive(process); });
}

// Each call writes all three rows, so a value from an earlier test cannot decide a later lookup.
void SetRegistryRows(const std::string& ownFilename, const std::string& songCommand,
                     const std::string& programCommand) {
    using platform::RegistryRoot;
    platform::RegistryWriteString(RegistryRoot::CurrentUser, R"(SOFTWARE\Velmoran\Biab)",
                                  "BiabFilename", ownFilename);
    platform::RegistryWriteString(RegistryRoot::LocalMachine,
                                  R"(SOFTWARE\Classes\BBSONG\shell\open\command)", "", songCommand);
    platform::RegistryWriteString(RegistryRoot::LocalMachine,
                                  R"(SOFTWARE\Classes\Applications\BBW.EXE\shell\open\command)", "",
                                  programCommand);
}

void WriteSong(const std::filesystem::path& file, int tempo) {
    TBiabEncoder encoder;
    encoder.Title = "Orvanel";
    encoder.Tempo = tempo;
    std::string bytes;
    encoder.Write(bytes, {}, 1);
    // Binary mode keeps the song's bytes from being changed as line ends. The temporary stream
    // closes at the end of the statement, so the file is complete on return.
    std::ofstream(file, std::ios::binary) << bytes;
}

StandinHost::StandinHost(std::vector<std::string> options, bool startNow)
    : folder_(temp_ / "bb"), log_(temp_ / "host.log"), options_(std::move(options)) {
    std::filesystem::create_directory(folder_);
    if (startNow)
        Start();
}

StandinHost::~StandinHost() {
    // This runs before the members are destroyed, so the host is asked to end before its temporary
    // folder is removed.
    EndProcess(process_);
}

// Start() and Register() share this list, so a host started from the launcher writes to the log
// that Log() reads.
std::vector<std::string> StandinHost::Arguments() const {
    std::vector<std::string> args = {"--folder", folder_.string(), "--log", log_.string()};
    args.insert(args.end(), options_.begin(), options_.end());
    return args;
}

void StandinHost::Start() {
    std::string command = Quoted(ORVANEL_STANDIN_PATH);
    for (const std::string& a : Arguments())
        command += " " + Quoted(a);
    const auto process = platform::StartProgram(command);
    if (!process)
        throw std::runtime_error("cannot start the stand-in host");
    // Has to be set before the wait, because MainWindow() accepts only windows of process_.
    process_ = *process;
    if (!WaitUntil([this] { return MainWindow() != platform::kNoWindow; }))
        throw std::runtime_error("the stand-in host shows no window");
}

void StandinHost::Register() {
    SetRegistryRows("", "", ""); // what --register writes must be all that locates it
    std::vector<std::string> arguments = Arguments();
    arguments.insert(arguments.begin(), "--register");
    const ProgramRun run = RunProgram(ORVANEL_STANDIN_PATH, arguments, std::chrono::seconds(30));
    if (run.exitCode != 0)
        throw std::runtime_error("biab-standin --register failed: " + run.err);
}

platform::WindowHandle StandinHost::MainWindow() const {
    if (process_ <= 0)
        return platform::kNoWindow;
    // Both process and class must match, since other hosts may have windows on the same desktop.
    for (platform::WindowHandle w : platform::TopLevelWindows())
        if (platform::WindowProcessId(w) == process_ &&
            platform::WindowClassName(w) == "TBandWindow")
            return w;
    return platform::kNoWindow;
}

// Reads the file anew on each call. A log that does not exist yet gives no lines, which lets tests
// poll for the first one.
std::vector<std::string> StandinHost::Log() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> StandinHost::LogSinceMark() const {
    std::vector<std::string> lines = Log();
    // The mark is a line count and is capped at the present length: with a mark of 5 and 3 lines,
    // all 3 are dropped and the result is empty.
    lines.erase(lines.begin(),
                lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, lines.size())));
    return lines;
}

// The blank after the number prevents prefix matches: "0x4F3" keeps "0x4F3 0 0 -> 1" but not a
// line that begins with "0x4F30".
std::vector<std::string> OnlyMessages(const std::vector<std::string>& lines,
                                      const std::vector<std::string>& messages) {
    std::vector<std::string> kept;
    for (const std::string& line : lines)
        for (const std::string& m : messages)
            if (line.starts_with(m + " "))
                kept.push_back(line);
    return kept;
}

std::vector<std::string> Heads(const std::vector<std::string>& lines) {
    std::vector<std::string> heads;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string message, wParam;
        in >> message >> wParam;
        heads.push_back(message + " " + wParam);
    }
    return heads;
}

// Joins the text before the first blank to the text from the last " ->", so "0x4F3 0 0 -> 1"
// becomes "0x4F3 -> 1". A line without an arrow makes substr throw.
std::vector<std::string> Answers(const std::vector<std::string>& lines) {
    std::vector<std::string> answers;
    for (const std::string& line : lines)
        answers.push_back(line.substr(0, line.find(' ')) + line.substr(line.rfind(" ->")));
    return answers;
}

} // namespace orvanel::test
