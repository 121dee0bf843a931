// Gearyard: reads the command line and runs the game.
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/Log.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
  std::signal(SIGXFSZ,
              SIG_IGN);  // a file size limit fails the write, like a full disk, instead of killing us
  std::string error;
  auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    engine::LogError("gearyard: " + error);
    return 2;
  }
  if (options->help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  return GameApp(std::move(*options)).Run();
}
