#pragma once

namespace orvanel::platform {

// Keeps freed memory of a few megabytes inside the program for the next exercise, song or
// export instead of handing it back to the system at once: each block taken again from the
// system is paid page by page, which made exporting a large song several times slower. Blocks
// of tens of megabytes (rendered sound) still go back when freed. Called first thing in main.
void KeepFreedMemoryForReuse();

} // namespace orvanel::platform
