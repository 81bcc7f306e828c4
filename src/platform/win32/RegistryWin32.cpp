// The system registry (HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE).

#include "platform/Registry.h"
#include "platform/win32/Win32Support.h"

#include <vector>

namespace orvanel::platform {

namespace {

// Any root other than CurrentUser ends up as HKEY_LOCAL_MACHINE.
HKEY RootKey(RegistryRoot root) {
    return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// An open key, closed with the object.
class Key {
public:
    Key() = default;
    // A Key that was never opened still holds null and has nothing to close. Because closing
    // happens here, the functions below can return early or throw without leaking the handle.
    ~Key() {
        if (key_ != nullptr)
            ::RegCloseKey(key_);
    }
    // A copy would hold the same handle, and the second destructor would close it again.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // The API writes the opened handle through this pointer. Pass only a Key that is not open yet,
    // since an earlier handle would be overwritten without being closed.
    HKEY* Out() { return &key_; }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Every failure gives false, so a missing key and one that denies read access look alike to the
// callers.
bool OpenForReading(RegistryRoot root, std::string_view key, Key& out) {
    return ::RegOpenKeyExW(RootKey(root), win32::Widen(key).c_str(), 0, KEY_READ, out.Out()) ==
           ERROR_SUCCESS;
}

// RegCreateKeyExW opens the key if it exists and otherwise creates it, with any missing parents,
// so writers need no separate check.
void Create(RegistryRoot root, std::string_view key, Key& out) {
    const LSTATUS status = ::RegCreateKeyExW(RootKey(root), win32::Widen(key).c_str(), 0, nullptr,
                                             0, KEY_READ | KEY_WRITE, nullptr, out.Out(), nullptr);
    // Registry functions return their error code directly; GetLastError is not involved.
    if (status != ERROR_SUCCESS)
        throw ERegistryException("cannot create the registry key " + std::string(key) + " (error " +
                                 std::to_string(status) + ")");
}

// The size counts bytes, not characters, and for text it must include the terminating NUL.
void SetValue(RegistryRoot root, std::string_view key, std::string_view valueName, DWORD type,
              const void* data, DWORD size) {
    Key open;
    Create(root, key, open);
    const LSTATUS status = ::RegSetValueExW(open.Get(), win32::Widen(valueName).c_str(), 0, type,
                                            static_cast<const BYTE*>(data), size);
    if (status != ERROR_SUCCESS)
        throw ERegistryException("cannot write the registry value " + std::string(valueName) +
                                 " (error " + std::to_string(status) + ")");
}

} // namespace

bool RegistryKeyExists(RegistryRoot root, std::string_view key) {
    Key open;
    return OpenForReading(root, key, open);
}

void RegistryCreateKey(RegistryRoot root, std::string_view key) {
    Key open;
    Create(root, key, open);
}

// A missing key or value gives nullopt, while a value that is there but is not text throws. The
// value is queried twice: first for its type and size, then for its data.
std::optional<std::string> RegistryReadString(RegistryRoot root, std::string_view key,
                                              std::string_view valueName) {
    Key open;
    if (!OpenForReading(root, key, open))
        return std::nullopt;
    const std::wstring name = win32::Widen(valueName);
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(open.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException("Invalid data type for '" + std::string(valueName) + "'");
    // The extra element makes room for odd byte counts: 7 bytes give 7 / 2 + 1 = 4 elements, which
    // is 8 bytes.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    // On input this is the buffer's capacity in bytes; the call replaces it with the bytes stored.
    // A value that has outgrown the buffer since the first query makes the call fail, and the
    // result is nullopt.
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(open.Get(), name.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The stored text may or may not end with its NUL.
    std::wstring_view text(data.data(), size / sizeof(wchar_t));
    if (const auto nul = text.find(L'\0'); nul != std::wstring_view::npos)
        text = text.substr(0, nul);
    return win32::Narrow(text);
}

void RegistryWriteString(RegistryRoot root, std::string_view key, std::string_view valueName,
                         std::string_view value) {
    const std::wstring wide = win32::Widen(value);
    SetValue(root, key, valueName, REG_SZ, wide.c_str(),
             static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

void RegistryWriteNumber(RegistryRoot root, std::string_view key, std::string_view valueName,
                         std::uint32_t value) {
    const DWORD number = value;
    SetValue(root, key, valueName, REG_DWORD, &number, sizeof number);
}

} // namespace orvanel::platform
