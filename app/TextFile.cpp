/*
 * Guards the program's file access: reads are bounded and writes are checked before they happen.
 * WriteRefused only judges a path, using SameFile for the save and its companions, and opens
 * nothing itself. Failures come back as sentence fragments or an error string, not exceptions of
 * this code's own.
 */
#include "app/TextFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/PlainFile.h"

std::optional<std::string> ReadSmallFile(const std::string& path, size_t maxBytes, const std::string& what,
                                         std::string& error) {
  // A folder would read as empty and a device (/dev/zero) would never end.
  std::error_code failure;
  if (!std::filesystem::is_regular_file(path, failure)) {
    error = what + " is not a file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + what;
    return std::nullopt;
  }
  // One byte over the limit is requested, so a file of exactly maxBytes passes and a longer one
  // shows itself without being read whole.
  std::string text(maxBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(maxBytes + 1));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > maxBytes) {
    error = what + " is larger than " +
            (maxBytes >= (1u << 20) ? std::to_string(maxBytes >> 20) + " MB"
                                    : std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> WriteRefused(const std::string& target, const std::string& savePath) {
  if (SameFile(target, savePath)) return "is the save itself";
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    if (SameFile(target, savePath + companion)) return "is the save's " + std::string(companion) + " file";
  }
  if (const std::optional<std::string> what = engine::NotAPlainFile(target)) return "is " + *what;
  return std::nullopt;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code failure;
  // This fails when either file does not exist yet; the resolved paths are then compared instead.
  if (std::filesystem::equivalent(a, b, failure)) return true;
  const auto full = [](const std::string& path) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(path, ignored);
  };
  return full(a) == full(b);
}

std::string Excerpt(std::string_view text) {
  constexpr size_t kQuoted = 80;
  if (text.size() <= kQuoted) return std::string(text);
  // text[cut] is the first byte dropped. With a three-byte character at 79 to 81, text[80] is a
  // continuation byte, so cut becomes 79 and the whole character goes.
  size_t cut = kQuoted;
  // Never half a UTF-8 sequence: back off its continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}
