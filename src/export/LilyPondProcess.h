#pragma once
// LilyPond as a POSIX process: the private folders it works in, starting and ending it. For the
// export layer's own use.

#include "export/LilyPondFiles.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvanel::lilypond {

// A folder only this user can read, under the system's temporary folder.
std::filesystem::path PrivateFolder();

// Starts args[0] in folder with these descriptors as its standard input, output and error, in a
// process group of its own (so that End also ends what it started); its process id.
pid_t Start(const std::filesystem::path& folder, std::vector<std::string> args, int in, int out,
            int err);

// Ends the process and its group at once and collects it.
void End(pid_t pid);

} // namespace orvanel::lilypond
