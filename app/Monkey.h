#pragma once
// Random play for soak runs: taps, drags and holds over the widgets that are shown, F4, and the
// app going to the background and back, all drawn from one seed. After every frame it checks
// what must always hold (gold never negative, every level within the Shop table, the store
// agreeing with the player state) and keeps the first break of each kind for the report.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/Input.h"

namespace engine {
class GameObject;
class Scene;
class UiRoot;
}  // namespace engine

// What the monkey needs from the game.
struct MonkeyHost {
  // Screen-pixel centres of the widgets a player could press now.
  std::function<std::vector<engine::Vec2>()> targets;
  // The screen size in pixels.
  std::function<engine::Vec2()> screen;
  std::function<void(bool)> setPaused;
};

class Monkey {
 public:
  Monkey(uint32_t seed, MonkeyHost host);

  // Feeds the input for the coming frame; `now` is the unscaled time in seconds.
  void BeforeFrame(double now, engine::Input& input);
  // Checks the invariants against the game as it stands after a frame.
  void AfterFrame(double now);
  // A broken invariant seen elsewhere ("kind: details"), kept like those AfterFrame finds.
  void Note(double now, const std::string& failure);

  // One line per broken invariant (its first break); empty while all hold.
  const std::vector<std::string>& broken() const { return broken_; }
  long actions() const { return actions_; }
  long checks() const { return checks_; }

  // The invariants of the game, each failure as a line; the yard slots are looked for under
  // `scene` when given. Used by AfterFrame.
  static std::vector<std::string> CheckGame(engine::Scene* scene);

  // Helpers for the host: the centres of the shown widgets that take presses.
  static std::vector<engine::Vec2> PressableCentres(engine::Scene& scene, const engine::UiRoot& ui);

 private:
  struct Gesture {
    engine::Vec2 from, to;
    double start = 0, duration = 0;
    bool pressed = false;
  };
  void StartAction(double now, engine::Input& input);
  engine::Vec2 RandomPoint();
  double Uniform(double low, double high);

  std::mt19937 random_;
  MonkeyHost host_;
  std::optional<Gesture> gesture_;
  double nextAction_ = 0;
  // A pause by F4 or by the app going away is undone at this time (0: none running).
  double undoF4At_ = 0, resumeAppAt_ = 0;
  std::vector<std::string> broken_;
  std::vector<std::string> brokenKinds_;
  long actions_ = 0, checks_ = 0;
};
