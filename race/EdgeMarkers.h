#pragma once
// Points at warned traffic the player cannot see yet: for each traffic car that has warned and
// is still coming while its bubble's spot is off the screen, a marker at the screen's edge on
// its side, level with its lane, until it comes into view. Its children are the markers, each
// with an "Arrow" child that it turns to point out of the screen.
#include <cstddef>
#include <vector>

#include "engine/scene/Component.h"

class Car;
class NPC;

class EdgeMarkers : public engine::Component {
 public:
  // Whether a marker shows `npc` now.
  bool Marks(const NPC* npc) const;
  // Whether it is shown (not waiting for its start) with the spot its bubble floats at on the
  // screen.
  static bool InView(const NPC& npc);
  // It has warned and can still reach the path of `car` (driving, or waiting for its start).
  static bool StillComing(const NPC& npc, const Car& car);

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Place(engine::GameObject& marker, const NPC& npc);
  void HideFrom(size_t first);

  std::vector<const NPC*> marked_;  // one per marker, in child order; none while hidden
};
