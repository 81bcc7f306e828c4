#pragma once
// The last step of replacing files, the folder flush that makes the renames last, runs on a
// background thread once the files are in place: a "Go !" returns its result without waiting
// for the disk. The folder stays locked until its flush ends, so a next replacement in it waits
// for it, and the programs wait for every pending flush before they end. The flushes are done by
// one thread kept for the process: a process forked without a new program replaces no files.

#include "biabfiles/FileBytesSystem.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace orvanel {

// Waits until every folder flush started so far has ended. Both programs call it before they
// end (it is also done when the program's static objects go).
void WaitForFolderFlushes();

namespace filebytes {

// On a background thread: removes the former files' second names (`held`), flushes the locked
// folder, then releases the lock.
void FlushInBackground(std::unique_ptr<FolderLock> lock,
                       std::vector<std::filesystem::path> held = {});

// What a flush does (FolderLock::Flush); tests put in one they can hold up and observe. An
// empty function puts back the real flush.
void SetFolderFlushForTests(std::function<void(const FolderLock&)> flush);

} // namespace filebytes
} // namespace orvanel
