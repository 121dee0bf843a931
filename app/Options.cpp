/*
 * Turns the command line into an Options value and builds the help text. ParseOptions walks the
 * arguments once, checks values as it meets them with the small parsers, and after the loop
 * rejects options that do not go together. The first problem ends the parse with a message in
 * `error` and no Options, so a caller never sees a half-filled one. UsageText prints a separate
 * table that the parser does not read.
 */
#include "app/Options.h"

#include "app/TextFile.h"
#include "engine/base/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace {

// Smaller sizes are typing mistakes. SDL's software renderer, which draws the headless
// picture, tells no limit of its own; 4096 a side is as far as it has been tried (a race at
// 4096x4096), and as much as every GPU holds. The window's renderer is asked for its own limit
// once it exists.
constexpr int kMinSide = 64;
constexpr int kMaxSide = kMaxWindowSide;

// Help text only: ParseOptions never looks at it, so a new option needs an entry in the table and
// a branch in the parser, and a default quoted in the table has to change along with the one in
// Options.h.
struct OptionHelp {
  const char* option;
  const char* meaning;
};

// The README's table of options, in the same order.
constexpr OptionHelp kOptionHelp[] = {
    {"--headless",
     "no window: draws into an offscreen picture and steps exactly 60 frames per second of game "
     "time, as fast as the machine allows"},
    {"--size WxH", "window or picture size in pixels (default 540x1170, portrait; 64 to 4096 a side)"},
    {"--fullscreen", "full-screen window"},
    {"--seconds S", "stop after S seconds (headless default: 3, or the end of the script)"},
    {"--screenshot FILE.png", "save the last frame at exit"},
    {"--script FILE", "play timed input; works in the window too, for demos"},
    {"--shots DIR",
     "the folder (made if missing) for the script's screenshots named without a folder of their "
     "own (default: the current folder)"},
    {"--dump-store FILE.json", "write every stored key with its kind and value at exit"},
    {"--dump-scene FILE.json",
     "write the scene tree at exit: names, active flags, and for widgets their screen "
     "rectangle and text or sprite name"},
    {"--frame-stats FILE",
     "write one CSV row per frame: frame,logic_ms,draw_ms,total_ms,allocations (heap allocations of "
     "the whole process during the frame; -1 where the build cannot count them)"},
    {"--save FILE", "the save store (default: $XDG_DATA_HOME/gearyard/save.db)"},
    {"--data DIR", "the asset folder holding Excel/ and layouts/ (default: the shipped assets/)"},
    {"--lang zh|en",
     "Chinese (Language column 1) or English (column 2); by default the system locale decides"},
    {"--ads always|never|sometimes",
     "whether the desktop stand-in for the advert SDK has a rewarded video ready "
     "(default: sometimes)"},
    {"--debug-overlay", "the SDK test panels and frame-rate displays"},
    {"--seed N", "fixes every random draw (traffic, gifts, bubbles), so a scripted run repeats exactly"},
    {"--dev-keys", "the developer keys F8 (erase the save), Z, J (race level 1) and K; F4 pauses without it"},
    {"--monkey SEED",
     "random taps, drags, holds, F4 and pauses over the shown widgets for --seconds, checking the "
     "game's invariants every frame; non-zero exit when one broke"},
    {"--export-save FILE.json",
     "write every stored key of the save with its kind and value to FILE.json, then exit"},
    {"--import-save FILE.json",
     "replace the save with FILE.json's content, checked key by key (the save before it is kept "
     "beside it), then exit"},
    {"--record FILE",
     "write everything the player does as a script, headed by the seed, that --script FILE replays "
     "exactly"},
    {"--kill-after-write N",
     "for the crash test: the game kills itself (SIGKILL) right after the store's Nth write (a value, an "
     "erase or a transaction's commit) and logs at exit how many writes a run that lived made"},
    {"--help", "print these options and exit"},
};

// True only when the whole text is one number. from_chars stops at the first character it can't
// use, so "540px" reads 540 but leaves `ptr` short of the end. Empty text, a leading space or plus
// sign, and a number too big for int fail too. `out` may already be written when this returns
// false.
bool ParseInt(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseSize(std::string_view text, int& width, int& height) {
  // Splits at the first x: "540x1170" gives 540 and 1170, while "540x1170x2" fails on "1170x2".
  // The npos test has to come first, because npos + 1 wraps to 0 and the second part would be the
  // whole text. Width and height are written before their range is checked, so on failure the
  // caller must drop them, as ParseOptions does.
  const size_t x = text.find('x');
  return x != std::string_view::npos && ParseInt(text.substr(0, x), width) &&
         ParseInt(text.substr(x + 1), height) && width >= kMinSide && height >= kMinSide &&
         width <= kMaxSide && height <= kMaxSide;
}

bool ParseSeed(std::string_view text, uint32_t& out) {
  // Read as 64 bits so that values just outside the range still parse and can be compared:
  // 4294967296 is read in full and then turned away for being above UINT32_MAX, and -1 for being
  // below 0. `out` is untouched on failure.
  int64_t seed = -1;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (failure != std::errc() || end != text.data() + text.size() || seed < 0 || seed > int64_t{UINT32_MAX}) {
    return false;
  }
  out = static_cast<uint32_t>(seed);
  return true;
}

bool ParseSeconds(std::string_view text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = engine::ReadDecimal(text.data(), end, out);
  // Zero, negative numbers, infinity and NaN are refused, as is a number with anything left over
  // after it.
  return ec == std::errc() && ptr == end && std::isfinite(out) && out > 0.0f;
}

// --export-save, --import-save and --record: true when args[i] is one of them (then `error` says
// what is wrong with its value, if anything).
bool ParseTransferOption(const std::vector<std::string>& args, size_t& i, Options& options,
                         std::string& error) {
  // Points at the field that takes the path. It is still null after the comparisons when the
  // argument is none of these, and then neither `i` nor `error` has changed.
  std::string* into = nullptr;
  if (args[i] == "--export-save") into = &options.exportSavePath;
  if (args[i] == "--import-save") into = &options.importSavePath;
  if (args[i] == "--record") into = &options.recordPath;
  if (!into) return false;
  // A missing value still returns true, because the option was recognised; the caller tells the
  // two cases apart by `error`, which therefore has to be empty on entry.
  if (i + 1 >= args.size()) {
    error = args[i] + " needs a value";
  } else {
    *into = args[++i];
  }
  return true;
}

// An export or an import is the whole run: nothing else may be asked of it.
bool TransferOptionsFit(const Options& options, std::string& error) {
  // An empty path counts as the option not being given.
  const bool exporting = !options.exportSavePath.empty();
  const bool importing = !options.importSavePath.empty();
  if (exporting && importing) {
    // With both together ruled out here, the branch below can name the one that was given.
    error = "--export-save and --import-save: give one of them";
  } else if ((exporting || importing) &&
             (!options.scriptPath.empty() || !options.recordPath.empty() || options.monkey)) {
    error = std::string(exporting ? "--export-save" : "--import-save") +
            " only reads or writes the save: it does not go with --script, --record or --monkey";
  } else {
    return true;
  }
  return false;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    // Stays bound to the option's name after value() moves `i` on, so the messages below can still
    // quote it.
    const std::string& arg = args[i];
    // Takes the next argument whatever it looks like, even one starting with dashes, and steps `i`
    // past it so the loop doesn't read it as an option. A repeated option overwrites the earlier
    // value: after --lang zh --lang en, en stands.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--size") {
      if (!value(text)) return std::nullopt;
      if (!ParseSize(text, options.width, options.height)) {
        error = "--size wants WIDTHxHEIGHT in pixels, " + std::to_string(kMinSide) + " to " +
                std::to_string(kMaxSide) + " a side (the renderer holds no more), not " + Excerpt(text);
        return std::nullopt;
      }
    } else if (arg == "--seconds") {
      if (!value(text)) return std::nullopt;
      float seconds = 0;
      if (!ParseSeconds(text, seconds)) {
        error = "--seconds wants a positive number, not " + Excerpt(text);
        return std::nullopt;
      }
      options.seconds = seconds;
    } else if (arg == "--screenshot") {
      if (!value(options.screenshotPath)) return std::nullopt;
      if (!options.screenshotPath.ends_with(".png")) {
        error = "--screenshot wants a .png file, not " + Excerpt(options.screenshotPath);
        return std::nullopt;
      }
    } else if (arg == "--lang") {
      if (!value(options.lang)) return std::nullopt;
      if (options.lang != "zh" && options.lang != "en") {
        error = "--lang wants zh or en, not " + Excerpt(options.lang);
        return std::nullopt;
      }
    } else if (arg == "--ads") {
      if (!value(options.ads)) return std::nullopt;
      if (options.ads != "always" && options.ads != "never" && options.ads != "sometimes") {
        error = "--ads wants always, never or sometimes, not " + Excerpt(options.ads);
        return std::nullopt;
      }
    } else if (arg == "--seed" || arg == "--monkey") {
      if (!value(text)) return std::nullopt;
      uint32_t seed = 0;
      if (!ParseSeed(text, seed)) {
        error =
            arg + " wants a whole number from 0 to " + std::to_string(UINT32_MAX) + ", not " + Excerpt(text);
        return std::nullopt;
      }
      (arg == "--seed" ? options.seed : options.monkey) = seed;
    } else if (arg == "--kill-after-write") {
      if (!value(text)) return std::nullopt;
      uint32_t count = 0;
      // ParseSeed lets 0 through, but the writes are counted from 1, so it is refused here.
      if (!ParseSeed(text, count) || count == 0) {
        error = "--kill-after-write wants a whole number from 1 to " + std::to_string(UINT32_MAX) + ", not " +
                text.substr(0, 80);
        return std::nullopt;
      }
      options.killAfterWrite = count;
    } else if (arg == "--dev-keys") {
      options.devKeys = true;
    } else if (arg == "--help" || arg == "-h") {
      // Only sets the flag: parsing goes on, so a bad argument later on the line still ends in an
      // error.
      options.help = true;
    } else if (arg == "--debug-overlay") {
      options.debugOverlay = true;
    } else if (arg == "--script") {
      if (!value(options.scriptPath)) return std::nullopt;
    } else if (arg == "--shots") {
      if (!value(options.shotsDir)) return std::nullopt;
    } else if (arg == "--dump-store") {
      if (!value(options.dumpStorePath)) return std::nullopt;
    } else if (arg == "--dump-scene") {
      if (!value(options.dumpScenePath)) return std::nullopt;
    } else if (arg == "--frame-stats") {
      if (!value(options.frameStatsPath)) return std::nullopt;
    } else if (arg == "--save") {
      if (!value(options.savePath)) return std::nullopt;
    } else if (arg == "--data") {
      if (!value(options.dataDir)) return std::nullopt;
    } else if (ParseTransferOption(args, i, options, error)) {
      if (!error.empty()) return std::nullopt;
    } else {
      error = "unknown argument " + Excerpt(arg) + " (--help lists the options)";
      return std::nullopt;
    }
  }
  // Checked after the loop so that the order of the arguments makes no difference. --monkey 0
  // counts too, since the test is whether the optional is set, not what number it holds.
  if (options.monkey && !options.scriptPath.empty()) {
    error = "--monkey and --script both drive the input: give one of them";
    return std::nullopt;
  }
  if (!TransferOptionsFit(options, error)) return std::nullopt;
  return options;
}

std::string UsageText() {
  std::string text = "Usage: gearyard [OPTIONS]\n\nOptions:\n";
  // The longest option text sets the column. That is the --ads entry with 28 characters, so
  // "--help" with 6 gets 28 + 2 - 6 = 24 spaces, and each meaning starts after 32 characters.
  // Because `width` is the largest size, the subtraction can't wrap below zero.
  size_t width = 0;
  for (const OptionHelp& o : kOptionHelp) width = std::max(width, std::string_view(o.option).size());
  for (const OptionHelp& o : kOptionHelp) {
    text += "  " + std::string(o.option) + std::string(width + 2 - std::string_view(o.option).size(), ' ') +
            o.meaning + "\n";
  }
  return text;
}
