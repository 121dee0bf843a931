/*
 * Chooses a child of the scroll content and springs the content until that child lies on the
 * list's origin. Both Recenter and the lookup by name end in CenterOn(GameObject*), which sets the
 * spring's goal, and LateUpdate steps the spring towards it. Offsets are taken in the parent
 * list's space, along its scroll axes only.
 */
#include "engine/ui/UiCenterOnChild.h"

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MethodCall.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiScrollList.h"

namespace engine {
namespace {

// How far ahead a flick's speed is followed when choosing the child to centre.
constexpr float kFlickSeconds = 0.1f;

}  // namespace

Vec3 UiCenterOnChild::Axes() const {
  const GameObject* list = gameObject().parent();
  const UiScrollList* scroll = list ? list->GetComponent<UiScrollList>() : nullptr;
  // Without a scroll list above, both axes count; z is masked out either way.
  if (!scroll) return {1, 1, 0};
  const Vec2 a = scroll->axis();
  return {a.x, a.y, 0};
}

Vec3 UiCenterOnChild::OffsetOf(const GameObject& child) const {
  const GameObject* list = gameObject().parent();
  const Vec3 world = child.transform().position();
  const Vec3 inList = list ? list->transform().InverseTransformPoint(world) : world;
  return Vec3::Scale(inList, Axes());
}

GameObject* UiCenterOnChild::centeredObject() const {
  // Checked against the children, so a destroyed or moved card is never handed out.
  const GameObject& self = gameObject();
  for (size_t i = 0; i < self.childCount(); ++i) {
    if (self.child(i) == centered_) return centered_;
  }
  return nullptr;
}

void UiCenterOnChild::CenterOn(GameObject* child) {
  if (!child || child->parent() != &gameObject()) return;
  centered_ = child;
  // Moving the content back by the child's offset brings the child to the origin: content at x
  // -100 with the child at 250 gives a goal of -350.
  spring_.Start(transform().localPosition - OffsetOf(*child), springStrength);
  if (onCenter) onCenter(child);
}

void UiCenterOnChild::CenterOn(std::string_view childName) { CenterOn(gameObject().FindChild(childName)); }

void UiCenterOnChild::Recenter(Vec2 velocity) {
  // At 1500 units per second this adds 150, so a child at -150 scores 0 and beats one at the
  // origin.
  const Vec3 flick = Vec3::Scale(Vec3{velocity.x, velocity.y, 0}, Axes()) * kFlickSeconds;
  GameObject* nearest = nullptr;
  float best = 0.0f;
  const GameObject& self = gameObject();
  for (size_t i = 0; i < self.childCount(); ++i) {
    GameObject* child = self.child(i);
    if (!child->activeInHierarchy()) continue;
    const float distance = (OffsetOf(*child) + flick).Length();
    // On equal distances the earlier child stays chosen.
    if (!nearest || distance < best) {
      nearest = child;
      best = distance;
    }
  }
  // With no child shown this passes nullptr, which CenterOn ignores, leaving any spring already
  // running.
  CenterOn(nearest);
}

void UiCenterOnChild::LateUpdate() {
  if (spring_.Step(transform().localPosition, Time::unscaledDeltaTime)) onFinished.Invoke();
}

void UiCenterOnChild::LoadFields(const LayoutFields& fields) {
  springStrength = fields.Float("springStrength", springStrength);
  MethodCall::AddAll(fields, "onFinished", gameObject(), onFinished);
}

}  // namespace engine
