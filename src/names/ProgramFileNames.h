#pragma once
// The usual name of the library file, known both to the layer that opens it (store) and to the
// one that finds the program's folder by it (platform), without either linking the other.

namespace orvanel {

inline constexpr const char* kLibraryFileName = "Orvanel.tdb";

} // namespace orvanel
