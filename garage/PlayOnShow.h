#pragma once
// Plays an effect made of tweens from its start each time its object is shown, as a particle
// effect plays on showing: every tween on the object and below it is rewound and played forward.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Tween;
}

class PlayOnShow : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;

 private:
  std::vector<engine::Tween*> tweens_;
};
