#pragma once
// The command line of the game.
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool headless = false;
  std::string savePath;  // empty: the store in the user's data folder
  std::string dataDir;   // empty: the shipped assets
};

// nullopt (with `error` set) for an unknown or incomplete argument.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
