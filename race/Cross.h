#pragma once
// A materialised crossroad: starts its traffic on the two lanes, places its decorations and,
// on the last one, the diamonds and the finish trigger; gives it all back when recycled.
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "race/Footprint.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine
class CrossData;

class Cross : public engine::Component {
 public:
  static inline float baseDistance = 17.3f;
  static inline float pointSpeedIndex = 1.47f;

  std::vector<engine::GameObject*> modelPoints;
  std::vector<engine::GameObject*> Apoints;
  std::vector<engine::GameObject*> Bpoints;
  std::vector<engine::GameObject*> npcs;
  std::vector<engine::GameObject*> models;
  int index = 0;
  float cycleTime = 0.0f;

  Cross();
  void Init(CrossData& crossData, int groupId);
  void RandomModel(int index, CrossData& crossData);
  void SetHonglvDeng();
  void NormalEnvironment();
  void BuildingAndCoin();
  void Recycle();
  // Gives one of its decorations or diamonds back to the pool ahead of the rest; false when
  // obj is not (or no longer) one of them.
  bool GiveBack(engine::GameObject* obj);
  // Where its finish trigger stands; none on every crossroad but the last, and once the car has
  // left it.
  std::optional<Footprint> FinishTrigger() const;

  void LoadFields(const engine::LayoutFields& fields) override;
  // Its traffic cars waiting for their start are hidden and get no frame: they warn from here.
  void Update() override;

 private:
  void PlaceStones(const std::vector<int>& spots);

  float waitTime = 0.0f;
  CrossData* crossData = nullptr;
  engine::BoxCollider* box = nullptr;
};
