#pragma once
// The scene controller: first object to run. Fixes the display settings, owns the event
// dispatcher, loads the data tables over the first frames, holds the game state, and
// reacts to the app going to the background, coming back or closing.
#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/TableColumns.h"
#include "engine/base/CallbackList.h"
#include "engine/base/Color.h"
#include "engine/base/RecordList.h"
#include "engine/base/StaticInstance.h"
#include "engine/scene/Component.h"

namespace engine {
class AssetRequest;
class GameObject;
}  // namespace engine
class CrossData;
class RaceLink;

class TableCheck;

enum class GameState { Load = 0, Running = 1, Pause = 2 };

class GameControl : public engine::Component {
 public:
  GameControl();
  ~GameControl() override;

  static GameControl* GetInstance() { return _instance; }

  GameState gameState = GameState::Load;
  std::unique_ptr<EventDispatcher> events;
  // Column of the Language table whose texts are loaded.
  int languageid = LanguageCol::english;
  // Screen width divided by height; panels lay out for tablets at 0.75 and above.
  float radio = 0.0f;
  // Parent of pooled objects that are put aside or placed in the world.
  engine::GameObject* model = nullptr;
  // F8 (erase the save), Z, J and K act only when set (the game's --dev-keys): one stray key
  // press must not wipe a player's save. F4 pauses and resumes either way.
  bool devKeys = false;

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

  // --- The race road: its crossroads, the end gate and the ground that follows the car ---
  // The fields are the controller's; the operations forward to the race's road (RaceLink).
  engine::GameObject* menObj = nullptr;
  engine::GameObject* reLiveEffect = nullptr;
  engine::GameObject* plane = nullptr;
  // Extra distance between the last crossroad slot and the end gate.
  float lengthen = 0.0f;
  // Filled by the race's road, which knows the records in full.
  RecordList<CrossData> crossPoints;
  // The tiled floor, first tile nearest the start; the race itself uses the one ground plane.
  std::vector<engine::GameObject*> planes;
  float carLastPostion = 0.0f;
  static inline float crossWidth = 1.19f;

  // Builds the current level's road and places the end gate; the car is not moved.
  void Init();
  // Shows crossroads from less than 15 units behind the car to 30 ahead, hides the rest.
  void Refresh();
  // After a revival's Init: the crossing under the car at z and the first one that starts
  // ahead of it run no traffic, so the revived car can neither be hit while it waits for start nor
  // meet traffic the moment it drives off.
  void ClearCrossingsAt(float z);
  // Straight-line distance from the player car to the end gate.
  float GetEndDistance() const;

  // Lays 23 two-coloured tiles from the pool, in the current level's city colours.
  void LoadPlane();
  // Moves the rearmost tile ahead once the car has driven two slots further.
  void RefreshPlane();
  void SetPlaneColor(engine::Color c1, engine::Color c2);
  void ChangePanelColor(engine::Color c1, engine::Color c2, float t);

  // Plugged in by the race when its components are registered; null leaves the road idle.
  static void SetRaceLink(RaceLink* race) { race_ = race; }

  // True once the loading routine has stopped on a broken or missing file; loadError() is
  // the line that names it, also shown on screen.
  bool loadFailed() const { return loadFailed_; }
  const std::string& loadError() const { return loadError_; }

  void LoadFields(const engine::LayoutFields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  engine::GameObject* OfflineRewardScreen() const;
  static inline engine::StaticInstance<GameControl> _instance;
  static inline RaceLink* race_ = nullptr;

  void StepLoading();
  // F4 (pause), Escape or the Android back key (the topmost panel), and the developer keys.
  void HandleDeveloperKeys();
#ifdef GEARYARD_TEST_CRASH
  static void CrashOnPurpose();
#endif

  int loadingFile_ = -1;  // index of the file being read, -1 when not loading
  std::shared_ptr<const engine::AssetRequest> request_;
  std::unique_ptr<TableCheck> check_;
  std::vector<std::string> texts_;  // one per file, sized once: the check views them
  bool loadFailed_ = false;
  std::string loadError_;
  // The player state's gold changes, raised here as updateResouce.
  engine::CallbackHandle goldHandle_ = 0;
};
