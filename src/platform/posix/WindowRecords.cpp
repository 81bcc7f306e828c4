/*
 * Keeps each window's state as key=value lines in a file named by its handle, and converts between
 * that text and WindowRecord. Reads of a window go through LoadLive, which deletes a record that
 * is malformed, misnamed or left by an ended process, so even a query can change the folder.
 * Changes, removals and the serial counter take turns on one .lock file; SaveWindow and the plain
 * reads take no lock.
 */
#include "platform/posix/WindowRecords.h"

#include "platform/posix/PosixSupport.h"

#include <charconv>
#include <unistd.h>

namespace orvanel::platform::posix {

namespace {

fs::path WindowsArea() {
    return DesktopArea("windows");
}

fs::path RecordPath(WindowHandle window) {
    return WindowsArea() / std::to_string(window);
}

// from_chars leaves value at zero when there is no leading number or it does not fit, and stops at
// the first other character: "12ab" gives 12, "x" gives 0.
template <typename Number> Number ParseNumber(std::string_view text) {
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

// The keys must match those ParseWindowRecord compares, as it silently skips a key it does not
// know.
std::string FormatWindowRecord(const WindowRecord& r) {
    std::string out;
    auto line = [&out](std::string_view key, const std::string& value) {
        out.append(key).append("=").append(EscapeLine(value)).append("\n");
    };
    line("handle", std::to_string(r.handle));
    line("pid", std::to_string(r.pid));
    line("start", std::to_string(r.processStart));
    line("socket", r.socket);
    line("parent", std::to_string(r.parent));
    line("z", std::to_string(r.z));
    line("topmost", r.topmost ? "1" : "0");
    line("visible", r.visible ? "1" : "0");
    line("show", std::to_string(r.showCommand));
    line("class", r.className);
    line("title", r.title);
    return out;
}

std::optional<WindowRecord> ParseWindowRecord(const std::string& text) {
    WindowRecord r;
    std::size_t pos = 0;
    // The last line may lack its newline: end becomes the text's size, and pos then passes it and
    // ends the loop. Missing keys keep their defaults and a repeated key takes its last value.
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        // Only the first equals sign separates, so "title=a=b" gives the title "a=b".
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        std::string_view key = line.substr(0, eq);
        std::string value = UnescapeLine(line.substr(eq + 1));
        if (key == "handle")
            r.handle = ParseNumber<WindowHandle>(value);
        else if (key == "pid")
            r.pid = ParseNumber<std::int64_t>(value);
        else if (key == "start")
            r.processStart = ParseNumber<std::uint64_t>(value);
        else if (key == "socket")
            r.socket = value;
        else if (key == "parent")
            r.parent = ParseNumber<WindowHandle>(value);
        else if (key == "z")
            r.z = ParseNumber<std::uint64_t>(value);
        else if (key == "topmost")
            r.topmost = value == "1";
        else if (key == "visible")
            r.visible = value == "1";
        else if (key == "show")
            r.showCommand = ParseNumber<int>(value);
        else if (key == "class")
            r.className = value;
        else if (key == "title")
            r.title = value;
    }
    // A window cannot be its own parent: such a record would make every search of its
    // children endless.
    if (r.handle == kNoWindow || r.pid <= 0 || r.parent == r.handle)
        return std::nullopt;
    return r;
}

namespace {

// This process's own id is accepted without a look at the start time. For another process the
// start time must match, because the system reuses ids; one that cannot be read counts as ended.
bool OwnerAlive(const WindowRecord& r) {
    if (r.pid == ::getpid())
        return true;
    auto start = ProcessStartTime(r.pid);
    return start && *start == r.processStart;
}

// The record in file, when it is a live window's; stale and malformed records are removed.
// The file's name is the handle: a record that names another window is not trusted.
std::optional<WindowRecord> LoadLive(const fs::path& file) {
    auto text = ReadFileText(file);
    if (!text)
        return std::nullopt;
    auto record = ParseWindowRecord(*text);
    // A file named 1005 that holds handle=1007 is removed here, even if process and start time are
    // right.
    if (!record || file.filename() != std::to_string(record->handle) || !OwnerAlive(*record)) {
        std::error_code ec;
        fs::remove(file, ec);
        return std::nullopt;
    }
    return record;
}

} // namespace

std::uint64_t NextSerial() {
    fs::path area = WindowsArea();
    // Held across both the read and the write: otherwise two processes could both read 1004 and
    // both hand out 1005.
    FileLock lock(area / ".lock");
    fs::path counter = area / ".serial";
    // The first serial is 1000, also when the counter is missing or unreadable as a number; a
    // stored 1004 gives 1005.
    std::uint64_t next = 1000;
    if (auto text = ReadFileText(counter))
        next = std::max<std::uint64_t>(next, ParseNumber<std::uint64_t>(*text) + 1);
    WriteFileAtomically(counter, std::to_string(next));
    return next;
}

std::optional<WindowRecord> LoadWindow(WindowHandle window) {
    if (window == kNoWindow)
        return std::nullopt;
    return LoadLive(RecordPath(window));
}

std::vector<WindowRecord> LiveWindows() {
    std::vector<WindowRecord> out;
    std::error_code ec;
    // If the folder cannot be opened, ec takes the error and the loop sees no entries.
    for (const auto& entry : fs::directory_iterator(WindowsArea(), ec)) {
        std::string name = entry.path().filename().string();
        // Only all-digit names are records. Without this test LoadLive would take .serial for a
        // malformed record and delete it, and the numbering would start over.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (auto record = LoadLive(entry.path()))
            out.push_back(std::move(*record));
    }
    return out;
}

// Takes no lock of its own: UpdateWindow calls it with the lock held, and CreateOwnWindow for a
// handle it has just drawn.
void SaveWindow(const WindowRecord& record) {
    WriteFileAtomically(RecordPath(record.handle), FormatWindowRecord(record));
}

void RemoveWindowRecord(WindowHandle window) {
    // Under the lock, so that a change made by another process cannot bring the record back.
    FileLock lock(WindowsArea() / ".lock");
    std::error_code ec;
    fs::remove(RecordPath(window), ec);
}

bool UpdateWindow(WindowHandle window, const std::function<void(WindowRecord&)>& change) {
    if (window == kNoWindow)
        return false;
    FileLock lock(WindowsArea() / ".lock");
    // Read again under the lock, so that change starts from the latest record and does not undo
    // what another process has just written.
    auto record = LoadWindow(window);
    if (!record)
        return false;
    // change must leave the handle alone, since SaveWindow derives the file's name from it.
    change(*record);
    SaveWindow(*record);
    return true;
}

} // namespace orvanel::platform::posix
