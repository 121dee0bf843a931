#pragma once
// A skid mark that gives itself back to the pool a second after it is laid.
#include "engine/scene/Component.h"

class DestoySelf : public engine::Component {
 public:
  DestoySelf();
  void Init();
};
