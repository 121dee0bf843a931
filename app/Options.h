#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool headless = false;
  int width = 540;  // pixels, portrait by default
  int height = 1170;
  bool fullscreen = false;
  std::string screenshotPath;      // empty: no screenshot at exit
  std::optional<float> seconds;    // run time; unset: until closed (window) or 3 s (headless)
  std::string savePath;            // empty: the store in the user's data folder
  std::string dataDir;             // empty: the shipped assets
  std::string lang;                // "zh", "en", or empty: the system's language
  std::string scriptPath;          // timed input to play (see Script.h)
  std::string shotsDir;            // where a script's screenshots named without a folder go; empty: here
  std::string dumpStorePath;       // every stored key, written at exit
  std::string dumpScenePath;       // the scene tree, written at exit
  std::string frameStatsPath;      // one CSV row per frame: times and heap allocations
  std::string ads = "sometimes";   // whether a stand-in rewarded video is ready: always, never, sometimes
  bool debugOverlay = false;       // the SDK testers and frame-rate displays
  std::optional<uint32_t> seed;    // fixes every random draw, so a scripted run repeats exactly
  bool devKeys = false;            // F8 (erase the save), Z, J and K; F4 pauses without it too
  std::optional<uint32_t> monkey;  // random play from this seed, with invariants checked
  bool help = false;               // print the options and stop
  std::optional<uint32_t> killAfterWrite;  // SIGKILL right after the store's Nth write
  // Not on the command line: tests set it. An action stored in several commits is an error
  // line and exit code 1 (the monkey always checks it, as one of its invariants).
  bool auditCommits = false;

  // Save transfer and recorded play.
  std::string exportSavePath;  // write every stored key of the save to this file, then stop
  std::string importSavePath;  // replace the save with this file's content, then stop
  std::string recordPath;      // write the player's input as a script replaying this run

  static constexpr float kDefaultHeadlessSeconds = 3.0f;
};

// nullopt (with `error` set) for an unknown, incomplete or malformed argument.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// What --help prints: every option with its meaning.
std::string UsageText();

// The largest width and height the renderer is sure to hold.
inline constexpr int kMaxWindowSide = 4096;
