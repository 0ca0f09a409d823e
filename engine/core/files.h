#pragma once
// File helpers: whole-file reads and atomic replacement (write a temporary
// file beside the target, flush it to disk, then rename it over the target).
#include <functional>
#include <optional>
#include <string>

namespace engine {

std::optional<std::string> ReadFile(const std::string& path);
// Replaces `path` with `data` so that a reader sees the old or the new file,
// never a mix. Creates missing parent folders. False (logged) on failure.
bool WriteFileAtomic(const std::string& path, const std::string& data);
// Moves a damaged file (or whatever is in its place, a folder even) out of
// the way: to "<path>.damaged", or "<path>.damaged-N" when that is taken, and
// returns the new name. When nothing can be moved, removes it and returns "".
std::string SetAside(const std::string& path);
// Flushes the folder holding `path` to disk, so that a rename into it
// outlives a power cut (best effort: nothing happens when it can't be opened).
void SyncFolderOf(const std::string& path);
bool FileExists(const std::string& path);
bool MakeDirectories(const std::string& path);

// Tests simulate a crash during an atomic write: the hook is asked at each
// stage ("open", "write" after each chunk with the bytes so far, "sync",
// "rename") and returning true stops the write there, as a power cut would.
using WriteInterruption = std::function<bool(const std::string& stage, size_t bytesWritten)>;
void SetWriteInterruptionForTests(WriteInterruption hook);

}  // namespace engine
