#pragma once
// Reads an outside text file (a script, an exported save) whole, refusing what is not a plain
// file or is larger than the caller allows.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The file's bytes; nullopt with `error` saying why (`what` names the file in it: "script x").
std::optional<std::string> ReadSmallFile(const std::string& path, size_t maxBytes, const std::string& what,
                                         std::string& error);

// Why the program may not write `target`, or nullopt: it must be a plain file or nothing, and
// neither the save at `savePath` nor one of the save's companion files (-wal, -shm, -journal),
// whose loss would take committed progress with it.
std::optional<std::string> WriteRefused(const std::string& target, const std::string& savePath);

// What an error line quotes of outside text (an argument, a script line, an entry): at most 80
// characters, cut at a whole character and marked "..." when cut.
std::string Excerpt(std::string_view text);

// Whether two paths name the same file (both there and one file, or the same path once made
// absolute): writing one would overwrite the other.
bool SameFile(const std::string& a, const std::string& b);
