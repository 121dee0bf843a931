#pragma once
// One run of the game: opens the store, picks the backend (a window, or an offscreen picture
// when headless), builds the engine, the drawing and the scene, runs the frames and, at the end,
// saves the screenshot and quits the engine.
#include "app/Options.h"

#include <memory>
#include <optional>
#include <string>

#include "app/Monkey.h"
#include "app/Script.h"
#include "engine/SpriteAtlas.h"

class DesktopServices;
class GameBoot;

namespace engine {
class AudioBackend;
class ImGuiLayer;
class RandomSource;
class Renderer;
class Display;
class Engine;
class Graphics;
class SqliteStore;
class Window;
class WorldLayer;
}  // namespace engine

class GameApp {
 public:
  explicit GameApp(Options options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // The process's exit code: 0, 1 when something could not be set up or saved, or
  // kMonkeyBroke when the monkey saw an invariant break.
  int Run();
  static constexpr int kMonkeyBroke = 3;

  // Writes the store and the scene as --dump-store and --dump-scene do (an empty path: not that
  // one); false when a file could not be written.
  bool WriteDumps(const std::string& storePath, const std::string& scenePath) const;

 private:
  bool SetUp();
  bool FitsRenderer(engine::Renderer& renderer) const;
  bool LoadScript();
  void ChooseLanguage();
  // Feeds the script's input for the coming frame; false once the run should end.
  bool BeforeFrame();
  void AfterFrame();
  void StartMonkey();
  std::optional<engine::Vec2> Locate(const ScriptTarget& target) const;
  // One frame of the window's loop: events, then the frame unless minimised; false once the run
  // should end. The desktop loop paces it; in a browser, the page's animation frames call it.
  bool StepWindow(double elapsed);
  void RunWindow();
#ifdef __EMSCRIPTEN__
  void RunInBrowser();
#endif
  void RunHeadless();
  bool Finish();

  Options options_;
  // Declared in the order they are made; the engine goes first, while drawing still works.
  std::unique_ptr<engine::SqliteStore> store_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Display> display_;
  std::unique_ptr<engine::Graphics> graphics_;
  std::unique_ptr<engine::WorldLayer> world_;
  std::unique_ptr<engine::AudioBackend> audio_;
  engine::SpriteAtlas atlas_;
  std::unique_ptr<engine::RandomSource> random_;
  // The engine with its systems and the scene; its end resets every static of the game.
  std::unique_ptr<GameBoot> boot_;
  engine::Engine* engine_ = nullptr;  // the boot's
  std::unique_ptr<DesktopServices> services_;
  std::unique_ptr<engine::ImGuiLayer> overlay_;
  std::optional<ScriptPlayer> script_;
  std::optional<Monkey> monkey_;
  bool scriptFailed_ = false;
  double lastFrameSeconds_ = 0;  // the browser's clock at the last frame
  bool pageHidden_ = false;      // the page is in the background: the app is paused
};
