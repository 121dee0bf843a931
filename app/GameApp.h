#pragma once
// One run of the game: opens the store, picks the backend (a window, or an offscreen picture
// when headless), builds the engine, the drawing and the scene, runs the frames and, at the end,
// saves the screenshot and quits the engine.
#include "app/Options.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameStats.h"
#include "app/Monkey.h"
#include "app/Recorder.h"
#include "app/Script.h"
#include "engine/render/SpriteAtlas.h"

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
class AuditedStore;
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
#ifdef __EMSCRIPTEN__
  // The page's new layout: the window takes the size, as a desktop window resized by the player.
  bool ResizeForPage(int width, int height);
  // What the store wrote did not reach the browser's storage.
  void SaveSyncFailed(const std::string& reason);
  // A notice of the page covers the game ("turn your phone", "open in another tab"): paused.
  void SetPageCovered(bool turned) { SetPagePause(pageHidden_, turned); }
#endif

 private:
  bool OutputsAllowed() const;
  bool SetUp();
  std::string SavePath() const;
  // Where a script's screenshot `name` is written: under --shots when it names no folder.
  std::string ShotPath(const std::string& name) const;
  bool FitsRenderer(engine::Renderer& renderer) const;
  bool LoadScript();
  // The seed, the clock and the recording: a script's head sets the first two unless the
  // command line gives a seed; a recording without either draws a seed and reads the clock.
  bool StartRecordedPlay();
  static RecorderHost MakeRecorderHost();
  // The options that shape a run, as a replay of its crash report needs them.
  std::string ReplayOptions() const;
  // The app going to the background or back, told to the engine and the recording.
  void SetAppPaused(bool paused);
  void ChooseLanguage();
  // Feeds the script's input for the coming frame; false once the run should end.
  bool BeforeFrame();
  void AfterFrame();
  // Logs the first frame and the garage's opening, in milliseconds since the program started.
  void NoteStartUp();
  void StartMonkey();
  std::optional<engine::Vec2> Locate(const ScriptTarget& target) const;
  // One engine frame, its times and allocations written to --frame-stats when asked; the
  // allocations count from `allocationsBefore` (ProcessAllocations() when the loop's turn began).
  void StepFrame(float seconds, int64_t allocationsBefore);
  // One frame of the window's loop: events, then the frame unless minimised; false once the run
  // should end. The desktop loop paces it; in a browser, the page's animation frames call it.
  bool StepWindow(double elapsed);
  void RunWindow();
#ifdef __EMSCRIPTEN__
  void RunInBrowser();
  // Hidden or covered by a notice of the page, the game is paused.
  void SetPagePause(bool hidden, bool turned);
#endif
  void RunHeadless();
  bool Finish();

  Options options_;
  // Declared in the order they are made; the engine goes first, while drawing still works.
  std::unique_ptr<engine::SqliteStore> store_;
  std::unique_ptr<engine::AuditedStore> auditedStore_;  // over store_, when commits are audited
  std::vector<std::string> splitActions_;               // actions audited in several commits
  uint32_t storeWrites_ = 0;                            // for --kill-after-write
  std::vector<std::string> writeActions_;               // the action of each of them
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
  FrameStats frameStats_;
  std::optional<int64_t> scriptClockStart_;  // from the script's head
  std::unique_ptr<ScriptClock> clock_;
  std::unique_ptr<Recorder> recorder_;
  std::unique_ptr<Recorder> crashRecorder_;  // the crash report's, in memory
  std::string untoldCrash_;                  // a report of an earlier run, told at the garage
  bool monkeyReported_ = false;
  // A seeded script or recording steps 1/60 s a frame in the window too, as headless does.
  bool fixedStep_ = false;
  bool scriptFailed_ = false;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  bool firstFrameNoted_ = false;
  bool garageNoted_ = false;
  bool windowMinimised_ = false;
  double lastFrameSeconds_ = 0;  // the browser's clock at the last frame
  bool pageHidden_ = false;      // the page is in the background: the app is paused
  bool pageCovered_ = false;     // a notice of the page covers the game: the app is paused
};
