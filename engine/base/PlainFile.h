#pragma once
// What stands at a path the game is about to open. Only a plain file, or nothing, is opened: a
// folder reads as empty or fails the stream, a FIFO blocks the open or the read forever, and a
// device may never end.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Nullopt when `path` is a regular file (a link to one counts) or nothing at all; otherwise
// what it is instead: "a folder", "a FIFO", "a device", "a socket", or "not a plain file".
std::optional<std::string> NotAPlainFile(const std::string& path);

// For a file the game keeps beside the save and can do without (notifications, reports, the
// art cache): whatever stands at `path` and is not a plain file is renamed to
// "<path>.not-a-file-<n>", with one error line from `owner` naming both, so the game starts
// without it. False when it is still in the way (it could not be moved).
bool ClearSideFilePath(const std::string& path, std::string_view owner);

}  // namespace engine
