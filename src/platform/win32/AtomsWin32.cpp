// Global atoms of the system.

#include "platform/Atoms.h"
#include "platform/win32/Win32Support.h"

namespace orvanel::platform {

namespace {
constexpr std::size_t kMaxName = 255;
}

Atom AddGlobalAtom(std::string_view name) {
    const std::wstring wide = win32::Widen(name);
    if (wide.empty() || wide.size() > kMaxName)
        return kNoAtom;
    return ::GlobalAddAtomW(wide.c_str());
}

std::string GlobalAtomName(Atom atom, std::size_t maxLength) {
    if (atom == kNoAtom)
        return {};
    wchar_t name[kMaxName + 1];
    const UINT length = ::GlobalGetAtomNameW(atom, name, kMaxName + 1);
    std::string text = win32::Narrow(std::wstring_view(name, length));
    if (text.size() > maxLength)
        text.resize(maxLength);
    return text;
}

bool DeleteGlobalAtom(Atom atom) {
    // GlobalDeleteAtom answers 0 on success and the atom itself on failure, and some systems
    // answer 0 for an atom that never was: it is looked up first.
    wchar_t name[2];
    if (atom == kNoAtom || ::GlobalGetAtomNameW(atom, name, 2) == 0)
        return false;
    return ::GlobalDeleteAtom(atom) == 0;
}

} // namespace orvanel::platform
