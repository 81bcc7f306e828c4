// Window records as any process of the user can write them: parsed, and several of them laid
// in the desktop folder under a window of this process, then searched as the link searches
// for the tempo controls. Input: records separated by a blank line.

#include "FuzzSupport.h"
#include "platform/Desktop.h"
#include "platform/Windowing.h"
#include "platform/posix/PosixSupport.h"
#include "platform/posix/WindowRecords.h"

#include <unistd.h>

namespace {

using namespace orvanel;
using namespace orvanel::platform;

WindowHandle root = kNoWindow;

std::vector<std::string> Records(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty() && out.size() < 16) {
        const std::size_t end = text.find("\n\n");
        out.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv(kDesktopVariable, fuzz::PrivateFolder().c_str(), 1);
    root = CreateOwnWindow("Fuzz", "TFuzz", nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto area = posix::DesktopArea("windows");
    std::vector<std::filesystem::path> laid;
    for (const std::string& text : Records(fuzz::AsText({data, size}))) {
        auto record = posix::ParseWindowRecord(text);
        if (!record) {
            // Laid as it is, under a name of its own: it must be passed over.
            laid.push_back(area / std::to_string(2000000 + laid.size()));
            fuzz::WriteBytes(laid.back(), text);
            continue;
        }
        if (record->handle == root)
            continue;
        // As if the records' process were alive: this one.
        record->pid = ::getpid();
        const auto again = posix::ParseWindowRecord(posix::FormatWindowRecord(*record));
        if (!again || again->title != record->title || again->className != record->className ||
            again->parent != record->parent || again->socket != record->socket)
            std::abort();
        laid.push_back(area / std::to_string(record->handle));
        fuzz::WriteBytes(laid.back(), posix::FormatWindowRecord(*record));
    }
    DescendantWindows(root);
    FindDescendantByClass(root, "TSpinEdit");
    TopLevelWindows();
    for (const auto& file : laid) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    return 0;
}
