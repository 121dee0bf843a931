#pragma once
// Sits on a scroll list's content and springs it until the chosen child sits at the list's
// origin. CenterOn picks the child; after a drag the list asks for the one nearest the middle.
// onCenter is called once for each centring that starts.
#include "engine/base/CallbackList.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiSpring.h"

#include <functional>
#include <string_view>

namespace engine {

class GameObject;

class UiCenterOnChild : public Component {
 public:
  float springStrength = 8.0f;
  std::function<void(GameObject* centered)> onCenter;
  // Raised when the content has come to rest on the centred child.
  CallbackList<> onFinished;

  // The child chosen last; nullptr once it has left this object.
  GameObject* centeredObject() const;
  // Ignores anything that is not a child of this object.
  void CenterOn(GameObject* child);
  void CenterOn(std::string_view childName);
  // Centres the shown child nearest the middle, allowing for a flick of `velocity` (the
  // list's own units per second).
  void Recenter(Vec2 velocity = {});
  void Stop() { spring_.active = false; }
  bool moving() const { return spring_.active; }

  void LateUpdate() override;
  // Fields: "springStrength", "onFinished" (calls by name).
  void LoadFields(const LayoutFields& fields) override;

 private:
  // The axes the content moves on: the scroll list's above, else both.
  Vec3 Axes() const;
  // Where the child sits relative to the list's origin, on those axes.
  Vec3 OffsetOf(const GameObject& child) const;

  UiSpring spring_;
  GameObject* centered_ = nullptr;
};

}  // namespace engine
