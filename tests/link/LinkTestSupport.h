#pragma once
// What the link's tests share: a private desktop for the whole test process, stand-in hosts
// started in their own processes and ended afterwards, their message logs, and song files.

#include "platform/Process.h"
#include "platform/Windowing.h"
#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvanel::test {

// The desktop folder of this test process (ORVANEL_DESKTOP), made before the first test.
const std::filesystem::path& TestDesktop();

// Polls until ready() or the time is over; the last answer of ready().
bool WaitUntil(const std::function<bool()>& ready,
               std::chrono::milliseconds limit = std::chrono::milliseconds(8000));

// Ends a process and waits (bounded) until it is gone.
void EndProcess(platform::ProcessId process);

// Sets the three registry entries that locate Band-in-a-Box (empty text: no path).
void SetRegistryRows(const std::string& ownFilename, const std::string& songCommand,
                     const std::string& programCommand);

// A valid song file with the given tempo.
void WriteSong(const std::filesystem::path& file, int tempo);

// A stand-in host with its own folder and message log.
class StandinHost {
public:
    // Starts biab-standin with options (e.g. {"--16bit"}), unless startNow is false.
    explicit StandinHost(std::vector<std::string> options = {}, bool startNow = true);
    ~StandinHost();

    void Start();
    // Writes the launcher bbw.exe and registers it, as `biab-standin --register` does.
    void Register();

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path ProgramFile() const { return folder_ / "bbw.exe"; }
    const TempDir& Temp() const { return temp_; }
    platform::ProcessId Process() const { return process_; }
    // The host's main window (the first top-level window of its process).
    platform::WindowHandle MainWindow() const;
    // Adopts a host process started by someone else (the link), so it is ended with this.
    void Adopt(platform::ProcessId process) { process_ = process; }
    // Adopts the host process that a link started from the registered launcher.
    void AdoptStartedHost();

    // The log lines, and those after the mark.
    std::vector<std::string> Log() const;
    void MarkLog() { mark_ = Log().size(); }
    std::vector<std::string> LogSinceMark() const;

private:
    std::vector<std::string> Arguments() const;

    TempDir temp_;
    std::filesystem::path folder_;
    std::filesystem::path log_;
    std::vector<std::string> options_;
    platform::ProcessId process_ = 0;
    std::size_t mark_ = 0;
};

// Lines that start with one of the message numbers (e.g. "0x4F3"), in order.
std::vector<std::string> OnlyMessages(const std::vector<std::string>& lines,
                                      const std::vector<std::string>& messages);

// Message number and wParam of each line ("0x4F3 0"), for lines whose lParam is a pointer.
std::vector<std::string> Heads(const std::vector<std::string>& lines);

// A line's message and answer ("0x4F3 -> 1").
std::vector<std::string> Answers(const std::vector<std::string>& lines);

} // namespace orvanel::test
