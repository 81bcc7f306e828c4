#pragma once
// Global atoms: small numbers naming strings, shared by every process of the desktop.
//
// Use:
//   Atom a = platform::AddGlobalAtom("12345");   // 0 on failure
//   std::string name = platform::GlobalAtomName(a, 255);
//   platform::DeleteGlobalAtom(a);
//
// As on Windows: names are 1 to 255 characters and compared without regard to ASCII case;
// adding an existing name gives its atom and counts one more reference; deleting drops one
// reference and removes the atom at zero. Atoms are 0xC000 to 0xFFFF.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvanel::platform {

using Atom = std::uint16_t;
inline constexpr Atom kNoAtom = 0;

// The atom of name (added, or counted once more); kNoAtom when the name is empty, too long or
// the table is full.
Atom AddGlobalAtom(std::string_view name);

// The atom's name, cut to maxLength characters; empty when there is no such atom.
std::string GlobalAtomName(Atom atom, std::size_t maxLength = 255);

// Drops one reference; false when there is no such atom.
bool DeleteGlobalAtom(Atom atom);

} // namespace orvanel::platform
