#pragma once
// Debug overlay: a small draggable window with the frame rate of the last half second,
// green when smooth, red when slow, yellow at ten frames a second or fewer.
#include "engine/base/Color.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Component.h"

#include <string>

class HUDFPS : public engine::Component {
 public:
  HUDFPS();

  // Green at 30 or more, red above 10, yellow at 10 or fewer.
  static engine::Color ColorFor(float fps);
  // Measures the rate since the last call and resets the counters.
  void MeasureFps();

  engine::RectF startRect{10, 10, 75, 50};
  bool updateColor = true;
  bool allowDrag = true;
  float frequency = 0.5f;
  int nbDecimal = 1;
  float accum = 0.0f;
  int frames = 0;
  engine::Color color{1, 1, 1, 1};
  std::string sFPS;

  void LoadFields(const engine::LayoutFields& fields) override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  bool placed_ = false;
};
