// Named shared memory backed by the paging file. The mapping handle of each name stays open
// until the process ends, so the block and its data outlive every view (a later block of the
// same name, of this process or another, sees them).

#include "platform/NativeSharedMemory.h"
#include "platform/win32/Win32Support.h"

#include <map>
#include <mutex>

namespace orvanel::platform::native {

namespace {

std::mutex& MappingsMutex() {
    static std::mutex mutex;
    return mutex;
}

// One open mapping per name, never closed.
std::map<std::wstring, HANDLE>& Mappings() {
    static std::map<std::wstring, HANDLE> mappings;
    return mappings;
}

HANDLE CreateMapping(const std::wstring& name, std::size_t bytes) {
    const auto size = static_cast<std::uint64_t>(bytes);
    return ::CreateFileMappingW(
        INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, static_cast<DWORD>(size >> 32),
        static_cast<DWORD>(size & 0xFFFFFFFF), name.empty() ? nullptr : name.c_str());
}

} // namespace

void* MapNamedBlock(const std::string& name, std::size_t bytes) {
    const std::wstring wide = win32::Widen(name);
    HANDLE mapping = nullptr;
    if (wide.empty()) {
        mapping = CreateMapping(wide, bytes);
    } else {
        std::lock_guard lock(MappingsMutex());
        auto found = Mappings().find(wide);
        mapping = found != Mappings().end() ? found->second : CreateMapping(wide, bytes);
        if (mapping != nullptr)
            Mappings()[wide] = mapping;
    }
    if (mapping == nullptr)
        return nullptr;
    // A block made smaller by someone else cannot give this many bytes: the view fails.
    void* view = ::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, bytes);
    if (wide.empty())
        ::CloseHandle(mapping); // an unnamed block lives as long as its view
    return view;
}

bool UnmapNamedBlock(void* view, std::size_t) {
    return ::UnmapViewOfFile(view) != 0;
}

} // namespace orvanel::platform::native
