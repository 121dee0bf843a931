#include "app/Options.h"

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
    if (arg == "--headless") {
      options.headless = true;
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
