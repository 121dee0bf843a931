#pragma once
// Keeps a widget over a point of the 3D world: after every frame update it projects the
// target (plus an offset) through the game camera and moves the widget to the same place on
// the interface, hiding the widget's children while that point is off screen.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class GameObject;
class UiCamera;

class UIFollowTarget : public Component {
 public:
  GameObject* target = nullptr;
  // World offset added to the target's position.
  Vec3 offSet;
  Camera* gameCamera = nullptr;
  // Taken from the toolkit's current interface camera when missing at enable time.
  UiCamera* uiCamera = nullptr;
  // Whether a point outside the viewport hides the children.
  bool disableIfInvisible = true;

  // Shows or hides every child; the widget itself stays active.
  void SetVisible(bool val);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  // Fields: "target", "offSet", "disableIfInvisible".
  void LoadFields(const LayoutFields& fields) override;

 protected:
  // Called after every placement pass with whether the target was on screen.
  virtual void OnUpdate(bool /*isVisible*/) {}

 private:
  GameObject* mTrans = nullptr;
  bool mIsVisible = false;
};

}  // namespace engine
