#pragma once
// Debug overlay: the frame rate measured over a couple of seconds, in orange at the top left.
#include "engine/scene/Component.h"

class FPS : public engine::Component {
 public:
  float fpsMeasuringDelta = 2.0f;
  int TargetFrame = 60;
  float timePassed = 0.0f;
  int m_FrameCount = 0;
  float m_FPS = 0.0f;

  void LoadFields(const engine::LayoutFields& fields) override;
  void Start() override;
  void Update() override;
  void OnGUI() override;
};
