/*
 * Names what occupies a path and, where that is no plain file, renames it out of the way.
 * ClearSideFilePath takes both its decision and the wording of its error line from NotAPlainFile.
 * A failed rename is logged and returned as false, not thrown.
 */
#include "engine/base/PlainFile.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::optional<std::string> NotAPlainFile(const std::string& path) {
  std::error_code error;
  // Follows links, so a link to a folder counts as a folder; a failed query ends in the default
  // case.
  const fs::file_status status = fs::status(path, error);
  switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
      return std::nullopt;
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a plain file";
  }
}

bool ClearSideFilePath(const std::string& path, std::string_view owner) {
  const std::optional<std::string> what = NotAPlainFile(path);
  if (!what) return true;
  std::error_code error;
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path + ".not-a-file-" + std::to_string(n);
    // Looks at the link itself, because a dangling link also occupies the name.
    if (!fs::exists(fs::symlink_status(aside, error))) break;
  }
  fs::rename(path, aside, error);
  const std::string said = std::string(owner) + ": " + path + " is " + *what;
  if (error) {
    LogError(said + " and cannot be moved aside (" + error.message() + "); going on without it");
    return false;
  }
  LogError(said + "; moved it to " + aside + " and going on without it");
  return true;
}

}  // namespace engine
