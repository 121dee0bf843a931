#pragma once
// The one start-up path of the game, shared by the program, the test fixtures and the
// benchmarks: hands the engine its services, builds the engine with its systems, registers
// every component, loads the layouts and builds the scene, the controller and the screens.
// What differs between them (window or headless display, SQLite or memory store, system or
// fixed clock, seeded or scripted draws, real or null audio) is handed in.
#include <memory>
#include <string>
#include <vector>

class GameControl;

namespace engine {
class AudioBackend;
class Display;
class Engine;
class GameObject;
class KeyValueStore;
class Physics;
class RandomSource;
class SpriteAtlas;
class TweenSystem;
class WallClock;
}  // namespace engine

// Clears every static the game keeps between scenes: the screens' and managers' instances,
// the player state, the data tables, the object pool, the event dispatcher's handlers, the
// publisher bridge and the notifications, and the services handed to the engine. A new run in
// the same process (the tests) starts as the process did. Not while a scene is alive.
void ResetGameState();

struct BootOptions {
  // Holds Excel/ and layouts/.
  std::string assetRoot = GEARYARD_ASSET_DIR;
  // Not owned; they must outlive the boot. The display is required.
  engine::Display* display = nullptr;
  engine::KeyValueStore* store = nullptr;    // nullptr: the save store's own stand-in
  const engine::WallClock* clock = nullptr;  // nullptr: the system clock
  engine::RandomSource* random = nullptr;    // nullptr: the default draws
  engine::AudioBackend* audio = nullptr;     // nullptr: no sound
  // The race's rigid bodies; the garage alone does without.
  bool physics = false;
};

class GameBoot {
 public:
  // Starts clean (ResetGameState), hands in the services and makes the engine, its tween and
  // physics systems, with every component type the layouts may name.
  explicit GameBoot(const BootOptions& options);
  // The scene goes first, then every static the run left behind.
  ~GameBoot();
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  engine::Engine& engine() { return *engine_; }
  const std::string& assetRoot() const { return assetRoot_; }

  // Reads every layout file and checks what they name (Resources::CheckWiring) and that every
  // screen of the start-up list has its template and component; false on any fault, one error
  // line each.
  bool LoadLayouts();
  // The scene file's objects, as the program starts: the sequencer then makes the screens.
  void BuildScene();
  // A bare controller object ("GameControl" with its "Models" child).
  GameControl& CreateController();
  // Runs frames until the controller has read the tables (at most 30); false if it did not.
  bool RunUntilLoaded(GameControl& control);
  // The race's objects from their template, with the controller's road fields (end gate,
  // ground, revival effect, road scale) set as the scene file sets them; nullptr without one.
  engine::GameObject* BuildRace(GameControl& control);
  // The interface root ("UI Root": the UI root and its camera, drawing from `atlas` if given)
  // and under it, all at once, the screens of the scene file's start-up list in its order, but
  // those named in `without`.
  struct Ui {
    engine::GameObject* root = nullptr;
    std::vector<std::string> missing;  // screens without a template
  };
  Ui CreateUi(engine::SpriteAtlas* atlas = nullptr, const std::vector<std::string>& without = {});

  // The screen templates the scene file's start-up sequencer makes, in order; empty (logged)
  // when the file can't be read.
  static std::vector<std::string> SceneScreens(const std::string& assetRoot);

 private:
  std::string assetRoot_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::TweenSystem> tweens_;
  std::unique_ptr<engine::Physics> physics_;
};
