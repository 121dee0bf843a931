#pragma once
// Owns the scene and the engine services and runs one frame in a fixed order:
// input, fixed steps (0.02 s of game time each), frame hooks, due timers, systems such as
// tweens, after-frame hooks, drawing, then deferred destruction.
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/StreamingAssets.h"

namespace engine {

class Display;

// Engine-wide work that runs in the frame alongside the components (physics, tweens, drawing).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterTimers(float /*dt*/) {}
  virtual void Draw() {}
};

class Engine {
 public:
  // The asset root holds Excel/ and layouts/.
  Engine(Display& display, std::string assetRoot);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; there is one per process at a time.
  static Engine& Current();
  static bool Exists();

  Scene& scene() { return scene_; }
  Input& input() { return input_; }
  Display& display() { return display_; }
  StreamingAssets& streamingAssets() { return streaming_; }
  ComponentRegistry& components() { return registry_; }
  Resources& resources() { return resources_; }
  const std::string& assetRoot() const { return assetRoot_; }

  // Not owned; systems run in the order they were added.
  void AddSystem(FrameSystem* system) { systems_.push_back(system); }
  void RemoveSystem(FrameSystem* system);

  // Advances one frame by `realSeconds` of wall time (scaled by the time scale).
  void Frame(float realSeconds);

  // App life cycle: sent to the background (true) or brought back (false); closing.
  void SetAppPaused(bool paused);
  void SetAppFocus(bool focused);
  void Quit();
  bool quitting() const { return quitting_; }

 private:
  Display& display_;
  std::string assetRoot_;
  Scene scene_;
  Input input_;
  StreamingAssets streaming_;
  ComponentRegistry registry_;
  Resources resources_;
  std::vector<FrameSystem*> systems_;
  double fixedAccumulator_ = 0.0;
  bool quitting_ = false;
};

// Steps frames at 60 per second of game time, as fast as the machine allows.
class HeadlessRunner {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  explicit HeadlessRunner(Engine& engine) : engine_(engine) {}
  void RunFrames(int frames);
  // Whole frames covering at least `seconds` of wall time.
  void RunSeconds(float seconds);

 private:
  Engine& engine_;
};

}  // namespace engine
