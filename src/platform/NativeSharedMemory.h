#pragma once
// What TMemMap needs of each system: map and unmap a named block shared between processes.
// One implementation file per system.

#include <cstddef>
#include <string>

namespace orvanel::platform::native {

// A writable view of the named block, at least bytes long, created when missing; null on
// failure.
void* MapNamedBlock(const std::string& name, std::size_t bytes);

// False when unmapping failed.
bool UnmapNamedBlock(void* view, std::size_t bytes);

} // namespace orvanel::platform::native
