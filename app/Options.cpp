#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace {

// Sizes past these are typing mistakes, not screens.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

bool ParseInt(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  return x != std::string_view::npos && ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) &&
         width >= kMinSide && height >= kMinSide && width <= kMaxSide && height <= kMaxSide;
}

bool ParseSeconds(std::string_view text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out) && out > 0.0f;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
        error = "--size wants WIDTHxHEIGHT in pixels (" + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
                "), not " + text;
        return std::nullopt;
      }
    } else if (arg == "--seconds") {
      if (!value(text)) return std::nullopt;
      float seconds = 0;
      if (!ParseSeconds(text, seconds)) {
        error = "--seconds wants a positive number, not " + text;
        return std::nullopt;
      }
      options.seconds = seconds;
    } else if (arg == "--screenshot") {
      if (!value(options.screenshotPath)) return std::nullopt;
      if (!options.screenshotPath.ends_with(".png")) {
        error = "--screenshot wants a .png file, not " + options.screenshotPath;
        return std::nullopt;
      }
    } else if (arg == "--lang") {
      if (!value(options.lang)) return std::nullopt;
      if (options.lang != "zh" && options.lang != "en") {
        error = "--lang wants zh or en, not " + options.lang;
        return std::nullopt;
      }
    } else if (arg == "--ads") {
      if (!value(options.ads)) return std::nullopt;
      if (options.ads != "always" && options.ads != "never" && options.ads != "sometimes") {
        error = "--ads wants always, never or sometimes, not " + options.ads;
        return std::nullopt;
      }
    } else if (arg == "--seed") {
      if (!value(text)) return std::nullopt;
      int64_t seed = -1;
      const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), seed);
      if (failure != std::errc() || end != text.data() + text.size() || seed < 0 || seed > int64_t{UINT32_MAX}) {
        error = "--seed wants a whole number from 0 to " + std::to_string(UINT32_MAX) + ", not " + text;
        return std::nullopt;
      }
      options.seed = static_cast<uint32_t>(seed);
    } else if (arg == "--debug-overlay") {
      options.debugOverlay = true;
    } else if (arg == "--script") {
      if (!value(options.scriptPath)) return std::nullopt;
    } else if (arg == "--dump-store") {
      if (!value(options.dumpStorePath)) return std::nullopt;
    } else if (arg == "--dump-scene") {
      if (!value(options.dumpScenePath)) return std::nullopt;
    } else if (arg == "--save") {
      if (!value(options.savePath)) return std::nullopt;
    } else if (arg == "--data") {
      if (!value(options.dataDir)) return std::nullopt;
    } else {
      error = "unknown argument " + arg;
      return std::nullopt;
    }
  }
  return options;
}
