#include "app/GameApp.h"

#include "app/Assets.h"
#include "app/CrashReport.h"
#include "app/Dumps.h"
#include "app/GameBoot.h"
#include "app/SaveTransfer.h"
#include "app/TextFile.h"
#include "core/GameControl.h"
#include "core/LoadPanel.h"
#include "core/TableColumns.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/platform/Display.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/ImGuiLayer.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowDisplay.h"
#include "engine/render/Graphics.h"
#include "engine/render/WorldLayer.h"
#include "engine/scene/Engine.h"
#include "engine/store/ActionAudit.h"
#include "engine/store/AuditedStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"
#include "rewards/NoticePanel.h"
#include "services/DesktopJavaBridge.h"
#include "services/DesktopMediationSdk.h"
#include "services/DesktopServices.h"
#include "services/ServicesComponents.h"

#include <chrono>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  engine::UiCamera::SetInputBlocker(nullptr);
  overlay_.reset();
  services_.reset();
  // The scene, then every static the run left (player state, tables, handlers, instances): a
  // later run in the same process (the tests) must not inherit them.
  engine_ = nullptr;
  boot_.reset();
  CrashReport::Uninstall();
  if (auditedStore_) engine::ActionAudit::SetListener({});
}

namespace {

// A broken data file stops the game on its error screen.
bool DataBroken() {
  const GameControl* control = GameControl::GetInstance();
  return control && control->loadFailed();
}

}  // namespace

// Every file the options name for writing: none may take the save's place or block the run.
bool GameApp::OutputsAllowed() const {
  // --export-save checks its own target.
  const std::pair<const char*, const std::string*> outputs[] = {{"--record", &options_.recordPath},
                                                                {"--dump-store", &options_.dumpStorePath},
                                                                {"--dump-scene", &options_.dumpScenePath},
                                                                {"--frame-stats", &options_.frameStatsPath},
                                                                {"--screenshot", &options_.screenshotPath}};
  const std::string savePath = SavePath();
  for (const auto& [option, path] : outputs) {
    if (path->empty()) continue;
    std::optional<std::string> refused = WriteRefused(*path, savePath);
    // Overwriting the script being played would lose the run it replays.
    if (!refused && option == std::string_view("--record") && !options_.scriptPath.empty() &&
        SameFile(*path, options_.scriptPath)) {
      refused = "is the --script being played";
    }
    if (refused) {
      engine::LogError(std::string(option) + " " + *path + " " + *refused + "; give another file");
      return false;
    }
  }
  return true;
}

int GameApp::Run() {
  if (!OutputsAllowed()) return 1;
  if (!options_.exportSavePath.empty()) return ExportSave(SavePath(), options_.exportSavePath) ? 0 : 1;
  if (!options_.importSavePath.empty()) {
    const std::string assetRoot =
        options_.dataDir.empty() ? std::string(GEARYARD_ASSET_DIR) : options_.dataDir;
    return ImportSave(SavePath(), options_.importSavePath, assetRoot) ? 0 : 1;
  }
  if (!SetUp()) return 1;
  if (options_.headless) {
    RunHeadless();
  } else {
#ifdef __EMSCRIPTEN__
    // The browser calls the frames from here on; the run ends in RunInBrowser's callback.
    RunInBrowser();
    return 0;
#else
    RunWindow();
#endif
  }
  const bool finished = Finish();
  if (monkey_ && !monkey_->broken().empty()) return kMonkeyBroke;
  return finished && splitActions_.empty() ? 0 : 1;
}

bool GameApp::SetUp() {
  if (!LoadScript() || !StartRecordedPlay()) return false;
  if (!options_.frameStatsPath.empty() && !frameStats_.Open(options_.frameStatsPath)) return false;
  const std::string savePath = SavePath();
  store_ = engine::SqliteStore::Open(savePath);
  if (!store_) return false;
  untoldCrash_ = CrashReport::TakeUntold(DesktopJavaBridge::FolderOf(savePath));

  std::unique_ptr<engine::Renderer> renderer;
  if (options_.headless) {
    display_ = std::make_unique<engine::HeadlessDisplay>(options_.width, options_.height);
    renderer = engine::Renderer::CreateOffscreen(options_.width, options_.height);
  } else {
    window_ = engine::Window::Open("Gearyard", options_.width, options_.height, options_.fullscreen);
    if (!window_) return false;
    display_ = std::make_unique<engine::WindowDisplay>(*window_);
    renderer = engine::Renderer::CreateForWindow(*window_);
  }
  if (!renderer || !FitsRenderer(*renderer)) return false;
  graphics_ = std::make_unique<engine::Graphics>(std::move(renderer));
  world_ = std::make_unique<engine::WorldLayer>();
  graphics_->AddLayer(world_.get());

  audio_ =
      options_.headless ? std::make_unique<engine::NullAudioBackend>() : engine::MixerAudioBackend::Open();
  if (options_.seed) random_ = std::make_unique<engine::MersenneRandom>(*options_.seed);
  BootOptions boot;
  if (!options_.dataDir.empty()) boot.assetRoot = options_.dataDir;
  boot.display = display_.get();
  boot.store = store_.get();
  if (options_.auditCommits || options_.monkey || options_.killAfterWrite) {
    auditedStore_ = std::make_unique<engine::AuditedStore>(*store_, [this](bool committed) {
      // The crash test's kill, exactly where a player's phone could die.
      if (++storeWrites_ == options_.killAfterWrite) raise(SIGKILL);
      if (!options_.killAfterWrite) return;
      const std::string_view action = engine::ActionAudit::Current();
      writeActions_.push_back((action.empty() ? std::string("the start") : std::string(action)) +
                              (committed ? " (commit)" : " (in a transaction)"));
    });
    boot.store = auditedStore_.get();
  }
  if (options_.killAfterWrite && !options_.auditCommits && !options_.monkey) {
    // Only to name each write's action: what the disk keeps after a kill is the crash test's to judge.
    engine::ActionAudit::SetListener([](const std::string&, const std::string&) {});
  } else if (options_.auditCommits || options_.monkey) {
    engine::ActionAudit::SetListener([this](const std::string& action, const std::string& commits) {
      // The action in the kind, so the monkey reports each offender once.
      const std::string failure = "one action stored in several commits (" + action + "): " + commits;
      if (monkey_) {
        monkey_->Note(engine::Time::unscaledTime, failure);
      } else {
        splitActions_.push_back(failure);
      }
    });
  }
  boot.clock = clock_.get();
  boot.random = random_.get();
  boot.audio = audio_.get();
  boot.physics = true;
  boot_ = std::make_unique<GameBoot>(boot);
  engine_ = &boot_->engine();
  engine_->AddSystem(graphics_.get());
  if (!PrepareAssets(graphics_->renderer(), atlas_, engine_->assetRoot(), ArtCacheBeside(savePath)))
    return false;
  if (!boot_->LoadLayouts()) return false;
  boot_->BuildScene();
  if (engine::UiRoot* ui = engine::UiRoot::Current()) {
    ui->SetAtlas(&atlas_);
    graphics_->AddLayer(ui);
  }
  ChooseLanguage();
  if (GameControl* control = GameControl::GetInstance()) control->devKeys = options_.devKeys;

  services_ = std::make_unique<DesktopServices>(
      *engine_, ParseAdReadiness(options_.ads).value_or(AdReadiness::Sometimes),
      DesktopJavaBridge::FolderOf(savePath));
  if (options_.debugOverlay) {
    overlay_ =
        std::make_unique<engine::ImGuiLayer>(engine::ImGuiLayer::kCjkFont, 25.0f, DebugOverlayGlyphs());
    graphics_->AddLayer(overlay_.get());
    CreateDebugOverlays(engine_->scene());
  }
  // A showing video covers everything, the debug overlays too.
  graphics_->AddLayer(&services_->videoLayer());
  StartMonkey();
  // The game's widgets don't take presses that a stand-in video or a debug window covers.
  engine::UiCamera::SetInputBlocker([this] {
    const engine::ImGuiLayer* gui = engine::ImGuiLayer::Current();
    return services_->capturesInput() || (gui && gui->capturesInput());
  });
  return true;
}

std::string GameApp::SavePath() const {
  return options_.savePath.empty() ? engine::SqliteStore::DefaultPath() : options_.savePath;
}

// The renderer's own limit (0: none told) on top of the options' fixed one.
std::string GameApp::ShotPath(const std::string& name) const {
  const std::filesystem::path path(name);
  if (options_.shotsDir.empty() || path.has_parent_path() || path.is_absolute()) return name;
  std::error_code failure;
  std::filesystem::create_directories(options_.shotsDir, failure);
  if (failure) engine::LogError("--shots " + options_.shotsDir + ": " + failure.message());
  return (std::filesystem::path(options_.shotsDir) / path).string();
}

bool GameApp::FitsRenderer(engine::Renderer& renderer) const {
  const auto [maxWidth, maxHeight] = renderer.MaxPictureSize();
  const bool wide = maxWidth > 0 && options_.width > maxWidth;
  const bool tall = maxHeight > 0 && options_.height > maxHeight;
  if (!wide && !tall) return true;
  engine::LogError("--size " + std::to_string(options_.width) + "x" + std::to_string(options_.height) +
                   " is more than this renderer holds (" + std::to_string(maxWidth) + "x" +
                   std::to_string(maxHeight) + ")");
  return false;
}

bool GameApp::LoadScript() {
  if (options_.scriptPath.empty()) return true;
  // Far more than any hand-written script; a bigger file is a mistake.
  constexpr size_t kMaxScriptBytes = 1 << 20;
  std::string error;
  const std::optional<std::string> text =
      ReadSmallFile(options_.scriptPath, kMaxScriptBytes, "script " + options_.scriptPath, error);
  if (!text) {
    engine::LogError(error);
    return false;
  }
  auto commands = ParseScript(*text, error);
  if (!commands) {
    engine::LogError(options_.scriptPath + ": " + error);
    return false;
  }
  for (const ScriptCommand& c : *commands) {
    if (c.kind != ScriptCommand::Kind::Screenshot) continue;
    if (const std::optional<std::string> refused = WriteRefused(c.file, SavePath())) {
      engine::LogError(options_.scriptPath + ": screenshot " + c.file + " " + *refused);
      return false;
    }
  }
  ScriptHost host;
  host.locate = [this](const ScriptTarget& target) { return Locate(target); };
  host.screenshot = [this](const std::string& name) {
    if (recorder_) recorder_->Screenshot(engine::Time::unscaledTime, name);
    const std::string path = ShotPath(name);
    if (graphics_->Screenshot(path)) engine::LogInfo("Screenshot: " + path);
  };
  host.setPaused = [this](bool paused) { SetAppPaused(paused); };
  host.quit = [this] { engine_->Quit(); };
  for (const ScriptCommand& c : *commands) {
    if (c.kind == ScriptCommand::Kind::Seed && !options_.seed) options_.seed = static_cast<uint32_t>(c.value);
    if (c.kind == ScriptCommand::Kind::Clock) scriptClockStart_ = c.value;
  }
  script_.emplace(std::move(*commands), std::move(host));
  return true;
}

bool GameApp::StartRecordedPlay() {
  const bool recording = !options_.recordPath.empty();
  fixedStep_ = options_.seed && (script_ || recording);
  // Every run keeps its recording for a crash report. A headless one runs as a recorded one,
  // with a seed and a clock moved by the frames, so that its report replays it exactly; a window
  // keeps the real clock (offline time must pass while it is closed), and its frames' lengths.
  if (!options_.seed) options_.seed = std::random_device()();
  if ((recording || options_.headless) && !scriptClockStart_)
    scriptClockStart_ = engine::SystemClock().NowMillis();
  if (scriptClockStart_) clock_ = std::make_unique<ScriptClock>(*scriptClockStart_);
  const int64_t clockStart = scriptClockStart_.value_or(engine::SystemClock().NowMillis());
  CrashReport::Install(DesktopJavaBridge::FolderOf(SavePath()), *options_.seed, ReplayOptions());
  crashRecorder_ =
      Recorder::Into(CrashReport::RecordingStream(), *options_.seed, clockStart, MakeRecorderHost());
  if (!recording) return true;
  std::string error;
  recorder_ =
      Recorder::Open(options_.recordPath, *options_.seed, *scriptClockStart_, MakeRecorderHost(), error);
  if (!recorder_) {
    engine::LogError(error);
    return false;
  }
  engine::LogInfo("recording to " + options_.recordPath + " with seed " + std::to_string(*options_.seed));
  return true;
}

std::string GameApp::ReplayOptions() const {
  std::string line = options_.headless ? "--headless" : "";
  line += " --size " + std::to_string(options_.width) + "x" + std::to_string(options_.height) + " --ads " +
          options_.ads;
  if (!options_.lang.empty()) line += " --lang " + options_.lang;
  if (!options_.dataDir.empty()) line += " --data " + options_.dataDir;
  if (options_.devKeys) line += " --dev-keys";
  return line;
}

RecorderHost GameApp::MakeRecorderHost() {
  RecorderHost host;
  host.screenToUi = [](engine::Vec2 pixels) {
    const engine::UiRoot* ui = engine::UiRoot::Current();
    return ui ? ui->ScreenToUi(pixels) : pixels;
  };
  host.uiToScreen = [](engine::Vec2 units) {
    const engine::UiRoot* ui = engine::UiRoot::Current();
    return ui ? ui->UiToScreen(units) : units;
  };
  return host;
}

void GameApp::SetAppPaused(bool paused) {
  if (recorder_) recorder_->Pause(engine::Time::unscaledTime, paused);
  if (crashRecorder_) crashRecorder_->Pause(engine::Time::unscaledTime, paused);
  engine_->SetAppPaused(paused);
}

// Chinese texts (column 1) for --lang zh or a Chinese system locale, else English (column 2).
void GameApp::ChooseLanguage() {
  GameControl* control = GameControl::GetInstance();
  if (!control) return;
  bool chinese = options_.lang == "zh";
  if (options_.lang.empty()) {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(var);
      if (value && *value) {
        chinese = std::string_view(value).starts_with("zh");
        break;
      }
    }
  }
  control->languageid = chinese ? LanguageCol::chinese : LanguageCol::english;
}

std::optional<engine::Vec2> GameApp::Locate(const ScriptTarget& target) const {
  const engine::UiRoot* ui = engine::UiRoot::Current();
  if (!ui) return std::nullopt;
  if (target.uiPoint) return ui->UiToScreen(*target.uiPoint);
  // The first shown object, in tree order, whose path ends with the target's.
  std::vector<const engine::GameObject*> stack{&engine_->scene().root()};
  while (!stack.empty()) {
    const engine::GameObject* object = stack.back();
    stack.pop_back();
    if (object != &engine_->scene().root()) {
      if (!object->activeInHierarchy()) continue;
      const std::string path = object->Path();
      if (path == target.path || path.ends_with("/" + target.path)) {
        if (auto rect = ui->ScreenRect(object))
          return engine::Vec2{rect->x + rect->w / 2, rect->y + rect->h / 2};
      }
    }
    for (size_t i = object->childCount(); i-- > 0;) stack.push_back(object->child(i));
  }
  return std::nullopt;
}

void GameApp::StartMonkey() {
  if (!options_.monkey) return;
  MonkeyHost host;
  host.targets = [this] {
    const engine::UiRoot* ui = engine::UiRoot::Current();
    return ui ? Monkey::PressableCentres(engine_->scene(), *ui) : std::vector<engine::Vec2>{};
  };
  host.screen = [this] {
    return engine::Vec2{static_cast<float>(display_->width()), static_cast<float>(display_->height())};
  };
  host.setPaused = [this](bool paused) { SetAppPaused(paused); };
  monkey_.emplace(*options_.monkey, std::move(host));
  engine::LogInfo("monkey: seed " + std::to_string(*options_.monkey));
}

void GameApp::AfterFrame() {
  NoteStartUp();
  if (monkey_) {
    monkey_->AfterFrame(engine::Time::unscaledTime);
    // The first break leaves a replay, as a crash does.
    if (!monkey_->broken().empty() && !monkeyReported_) {
      monkeyReported_ = true;
      const std::string report = CrashReport::Write("monkey: " + monkey_->broken().front());
      if (!report.empty()) engine::LogError("crash report: " + report);
    }
  }
}

void GameApp::NoteStartUp() {
  if (garageNoted_) return;
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
  if (!firstFrameNoted_) {
    firstFrameNoted_ = true;
    engine::LogInfo("Start-up: first frame after " + std::to_string(ms.count()) + " ms");
  }
  // The sequencer removes the loading screen as it opens the garage.
  if (!LoadPanel::instance()) {
    garageNoted_ = true;
    engine::LogInfo("Start-up: garage open after " + std::to_string(ms.count()) + " ms");
    if (!untoldCrash_.empty()) {
      engine::LogInfo("a crash report was kept: " + untoldCrash_);
      if (NoticePanel* notice = NoticePanel::instance()) notice->Show(CrashReport::NoticeText());
    }
  }
}

bool GameApp::BeforeFrame() {
  if (monkey_) monkey_->BeforeFrame(engine::Time::unscaledTime, engine_->input());
  // Script time is frames stepped, not game time: F4 or the race's pause stop game time, and
  // the lines after them must still come.
  if (script_ && !script_->BeforeFrame(engine::Time::unscaledTime, engine_->input())) {
    engine::LogError(script_->error());
    scriptFailed_ = true;
    return false;
  }
  if (recorder_) recorder_->Frame(engine::Time::unscaledTime, engine_->input());
  if (crashRecorder_) crashRecorder_->Frame(engine::Time::unscaledTime, engine_->input());
  CrashReport::Prepare(engine::Time::unscaledTime);
  return true;
}

void GameApp::StepFrame(float seconds, int64_t allocationsBefore) {
  if (!frameStats_.open()) {
    engine_->Frame(seconds);
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  engine_->Frame(seconds);
  const double totalMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const int64_t allocationsAfter = ProcessAllocations();
  const double drawMs = graphics_->lastDrawMilliseconds();
  frameStats_.Record(totalMs - drawMs, drawMs, totalMs,
                     allocationsBefore < 0 ? -1 : allocationsAfter - allocationsBefore);
}

bool GameApp::StepWindow(double elapsed) {
  // The window's events are part of its frame's allocations.
  const int64_t allocationsBefore = ProcessAllocations();
  window_->PumpEvents(*engine_);
  if (window_->minimised() != windowMinimised_) {
    windowMinimised_ = window_->minimised();
    if (recorder_) recorder_->Pause(engine::Time::unscaledTime, windowMinimised_);
    if (crashRecorder_) crashRecorder_->Pause(engine::Time::unscaledTime, windowMinimised_);
  }
  if (engine_->quitting()) return false;
  // Like a phone app in the background, a minimised game stands still: no race runs on.
  if (window_->minimised()) return true;
  // A script's quit ends the run before the frame, as headless.
  if (!BeforeFrame() || engine_->quitting()) return false;
  // The engine clamps long stalls, and its fixed steps turn any frame time into 0.02 s steps.
  // A seeded script or recording steps as headless, so it plays the same race in both.
  StepFrame(fixedStep_ ? engine::HeadlessRunner::kFrameSeconds : static_cast<float>(elapsed),
            allocationsBefore);
  AfterFrame();
  if (options_.seconds && engine::Time::unscaledTime >= *options_.seconds) return false;
  return !engine_->quitting();
}

void GameApp::RunWindow() {
  auto& display = static_cast<engine::WindowDisplay&>(*display_);
  engine::FramePacer pacer;
  while (!engine_->quitting()) {
    pacer.SetFrameRate(display.targetFrameRate());
    if (!StepWindow(pacer.WaitForNextFrame())) break;
  }
}

#ifdef __EMSCRIPTEN__
namespace {
GameApp* browserApp = nullptr;  // the app whose frames the page runs
}  // namespace

// The page's browser test reads the yard through these files, written into the page's memory.
extern "C" EMSCRIPTEN_KEEPALIVE int gearyard_write_dumps(const char* storePath, const char* scenePath) {
  return browserApp && browserApp->WriteDumps(storePath ? storePath : "", scenePath ? scenePath : "") ? 1 : 0;
}

// The page lays the game out again after a resize or a turn of the phone.
extern "C" EMSCRIPTEN_KEEPALIVE int gearyard_set_display_size(int width, int height) {
  return browserApp && browserApp->ResizeForPage(width, height) ? 1 : 0;
}

// A notice of the page ("turn your phone", "open in another tab") pauses the game under it.
extern "C" EMSCRIPTEN_KEEPALIVE void gearyard_set_covered(int turned) {
  if (browserApp) browserApp->SetPageCovered(turned != 0);
}

// IndexedDB failed to keep what the game wrote (or is not there at all): a write failure of the
// store, told as on the desktop; the page keeps the save in memory and tries again.
extern "C" EMSCRIPTEN_KEEPALIVE void gearyard_save_sync_failed(const char* reason) {
  if (browserApp) browserApp->SaveSyncFailed(reason ? reason : "");
}

void GameApp::SaveSyncFailed(const std::string& reason) {
  if (store_) store_->NoteOutsideWriteFailure(reason);
}

bool GameApp::ResizeForPage(int width, int height) {
  if (!window_ || width < 64 || height < 64 || width > kMaxWindowSide || height > kMaxWindowSide)
    return false;
  window_->SetSize(width, height);
  return true;
}

void GameApp::SetPagePause(bool hidden, bool turned) {
  const bool before = pageHidden_ || pageCovered_;
  pageHidden_ = hidden;
  pageCovered_ = turned;
  if (before != (hidden || turned)) SetAppPaused(hidden || turned);
}

void GameApp::RunInBrowser() {
  browserApp = this;
  // Each animation frame steps once with the time since the last one; the page must get control
  // back between frames, so there is no loop here.
  static constexpr auto kStep = [](void* self) {
    auto& app = *static_cast<GameApp*>(self);
    const double now = emscripten_get_now() / 1000.0;
    const double elapsed = app.lastFrameSeconds_ > 0 ? now - app.lastFrameSeconds_ : 1.0 / 60.0;
    const bool first = app.lastFrameSeconds_ == 0;
    app.lastFrameSeconds_ = now;
    const bool goOn = app.StepWindow(elapsed);
    // The page takes its loading bar down at the first frame drawn.
    if (first) EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
    if (goOn) return;
    browserApp = nullptr;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_cancel_main_loop();
    const int code = app.Finish() ? 0 : 1;
    EM_ASM(if (Module.onStopped) Module.onStopped($0);, code);
  };
  // A hidden page gets no animation frames, so its window events wait for its return: the
  // game hears of the page going to the background at once, as a phone app does, and stores
  // its offline time while the page can still sync it.
  static constexpr auto kVisibility = [](int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto& app = *static_cast<GameApp*>(self);
    app.SetPagePause(event->hidden != 0, app.pageCovered_);
    return EM_FALSE;
  };
  emscripten_set_visibilitychange_callback(this, EM_FALSE, kVisibility);
  emscripten_set_main_loop_arg(kStep, this, 0, 0);
}
#endif

void GameApp::RunHeadless() {
  // A script runs to its end (or its quit); otherwise the run lasts the given seconds.
  const bool scripted = script_.has_value();
  const double seconds = options_.seconds.value_or(scripted ? 1e9 : Options::kDefaultHeadlessSeconds);
  while (!engine_->quitting() && engine::Time::unscaledTime < seconds) {
    // The frame that plays a script's last line still runs: its key or tap takes effect.
    if (scripted && script_->finished()) return;
    if (!BeforeFrame() || engine_->quitting()) return;
    StepFrame(engine::HeadlessRunner::kFrameSeconds, ProcessAllocations());
    if (DataBroken()) return;
    AfterFrame();
  }
}

bool GameApp::Finish() {
  bool ok = !scriptFailed_ && !DataBroken();
  ok = frameStats_.Close() && ok;
  if (monkey_) {
    engine::LogInfo("monkey: " + std::to_string(monkey_->actions()) + " actions, invariants checked after " +
                    std::to_string(monkey_->checks()) + " frames, " +
                    std::to_string(monkey_->broken().size()) + " broken");
    for (const std::string& line : monkey_->broken()) engine::LogError("monkey: " + line);
  }
  for (const std::string& line : splitActions_) engine::LogError(line);
  if (options_.killAfterWrite) {
    // Each write with the action that made it, for the crash test to choose its kills.
    engine::LogInfo("kill-after-write: the run made " + std::to_string(storeWrites_) + " writes");
    for (size_t i = 0; i < writeActions_.size(); ++i) {
      engine::LogInfo("kill-after-write: write " + std::to_string(i + 1) + " by " + writeActions_[i]);
    }
  }
  if (!options_.screenshotPath.empty()) {
    const bool saved = graphics_->Screenshot(options_.screenshotPath);
    if (saved) engine::LogInfo("Screenshot: " + options_.screenshotPath);
    ok = saved && ok;
  }
  if (recorder_ && !recorder_->Finish(engine::Time::unscaledTime)) {
    engine::LogError("the recording " + options_.recordPath + " could not be written whole");
    ok = false;
  }
  engine_->Quit();
  return WriteDumps(options_.dumpStorePath, options_.dumpScenePath) && ok;
}

bool GameApp::WriteDumps(const std::string& storePath, const std::string& scenePath) const {
  bool ok = true;
  if (!storePath.empty()) ok = DumpStore(*store_, storePath) && ok;
  if (!scenePath.empty()) ok = DumpScene(engine_->scene(), scenePath) && ok;
  return ok;
}
