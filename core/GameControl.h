#pragma once
// The scene controller: first object to run. Fixes the display settings, owns the event
// dispatcher, loads the data tables over the first frames, holds the game state, and
// reacts to the app going to the background, coming back or closing.
#include <memory>

#include "core/EventDispatcher.h"
#include "engine/Component.h"

namespace engine {
class AssetRequest;
class GameObject;
}  // namespace engine

enum class GameState { Load = 0, Running = 1, Pause = 2 };

class GameControl : public engine::Component {
 public:
  GameControl();
  ~GameControl() override;

  static GameControl* GetInstance() { return _instance; }

  GameState gameState = GameState::Load;
  std::unique_ptr<EventDispatcher> events;
  // Column of the Language table whose texts are loaded.
  int languageid = 2;
  // Screen width divided by height; panels lay out for tablets at 0.75 and above.
  float radio = 0.0f;
  // Parent of pooled objects that are put aside or placed in the world.
  engine::GameObject* model = nullptr;

  // Ignores an absent handler; otherwise registers it (kept when `save`).
  virtual void AddEvent(IEventType type, eventHandlerObj eh, bool save);
  void SendEvent(IEventType type, const EventArgs& objs);
  void RemoveEvent(IEventType type, eventHandlerObj eh = {});
  void ClearEvent(IEventType type, bool isAll);

  void Pause();
  void Running();
  // Stores the moment the player left under "_lastOnlineTime".
  void SaveOffLineTime();
  void refeshVideo(const EventArgs& objs);
  // Starts reading the ten tables, one file per frame step.
  void LoadFileInfo();

  // True once the loading routine has stopped on a broken or missing file.
  bool loadFailed() const { return loadFailed_; }

  void LoadFields(const engine::LayoutFields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static inline GameControl* _instance = nullptr;

  void StepLoading();
  void HandleDeveloperKeys();

  int loadingFile_ = -1;  // index of the file being read, -1 when not loading
  std::shared_ptr<const engine::AssetRequest> request_;
  bool loadFailed_ = false;
};
