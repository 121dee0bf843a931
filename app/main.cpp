// Gearyard: reads the command line and runs the game.
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/base/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The exit code; in a browser, a run that could not start is also told to the page, which
// otherwise would wait for a first frame that never comes.
int Stopped(int code) {
#ifdef __EMSCRIPTEN__
  if (code != 0) EM_ASM(if (Module.onStopped) Module.onStopped($0);, code);
#endif
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ,
              SIG_IGN);  // a file size limit fails the write, like a full disk, instead of killing us
  std::string error;
  auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    engine::LogError("gearyard: " + error);
    return Stopped(2);
  }
  if (options->help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
#ifdef __EMSCRIPTEN__
  // In a browser the frames come after main has returned, so the app outlives it.
  static std::unique_ptr<GameApp> app;
  app = std::make_unique<GameApp>(std::move(*options));
  return Stopped(app->Run());
#else
  return GameApp(std::move(*options)).Run();
#endif
}
