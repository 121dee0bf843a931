/*
 * Drag events move the content object directly and build a smoothed velocity, which LateUpdate
 * then spends as a glide until the content is slow or out of bounds and a spring takes over. On
 * release a UiCenterOnChild on the content gets the velocity instead, if there is one. Drag, glide
 * and spring take turns: a drag start clears the other two, and LateUpdate runs neither while
 * dragging_ is set. Shifts are worked out in the list object's own units, with boxes and
 * conversions from the current UiRoot.
 */
#include "engine/ui/UiScrollList.h"

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutValues.h"
#include "engine/ui/UiCenterOnChild.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiWidget.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr float kRestrictStrength = 13.0f;
// With the default damping of 6, a glide at this speed has only about 5 / 6 = 0.83 units left to
// go, so ending it here hardly shows.
constexpr float kStopSpeed = 5.0f;  // UI units per second

}  // namespace

// Without a set content the first child is looked up on each call, so reordering the children
// changes what moves. Null when there are no children.
GameObject* UiScrollList::content() const {
  if (content_) return content_;
  const GameObject& self = gameObject();
  return self.childCount() > 0 ? self.child(0) : nullptr;
}

Vec2 UiScrollList::axis() const { return movement == Movement::Horizontal ? Vec2{1, 0} : Vec2{0, 1}; }

bool UiScrollList::Handles(UiEventType type) const {
  return type == UiEventType::DragStart || type == UiEventType::Drag || type == UiEventType::DragEnd;
}

void UiScrollList::OnPointerEvent(const UiPointerEvent& event) {
  GameObject* moving = content();
  if (!moving) return;
  switch (event.type) {
    case UiEventType::DragStart:
      dragging_ = true;
      // A glide or spring still running would go on after the release, the spring towards a target
      // chosen before this drag.
      velocity_ = {};
      spring_.active = false;
      if (auto* centre = moving->GetComponent<UiCenterOnChild>()) centre->Stop();
      break;
    case UiEventType::Drag: {
      const UiRoot* root = UiRoot::Current();
      const std::optional<UiAffine> fromUi = root ? root->AffineOf(gameObject()).Inverse() : std::nullopt;
      if (!fromUi) return;
      const Vec2 a = axis();
      // Only the linear part of the inverse applies, since a delta is a direction and must not
      // pick up the list's offset. In a list scaled by 2, a delta of 10 moves the content by 5.
      const Vec2 local{(fromUi->a * event.delta.x + fromUi->c * event.delta.y) * a.x,
                       (fromUi->b * event.delta.x + fromUi->d * event.delta.y) * a.y};
      moving->transform().localPosition += Vec3{local.x, local.y, 0};
      const float dt = Time::unscaledDeltaTime;
      // Averages the old speed with this move's: 10 units in 0.02 s is 500 per second, so from
      // rest the velocity becomes 250, then 375 after a second such move.
      if (dt > 0) velocity_ = velocity_ * 0.5f + local * (0.5f / dt);
      movedThisFrame_ = true;
      break;
    }
    case UiEventType::DragEnd:
      dragging_ = false;
      Release();
      break;
    default:
      break;
  }
}

void UiScrollList::Release() {
  GameObject* moving = content();
  if (auto* centre = moving ? moving->GetComponent<UiCenterOnChild>() : nullptr) {
    centre->Recenter(velocity_);
    velocity_ = {};
    return;
  }
  // With speed left, LateUpdate glides first and calls Restrict itself; at rest that branch is
  // skipped, so the spring must start here.
  if (velocity_ == Vec2{}) Restrict();
}

float UiScrollList::BoundsShift() const {
  const UiRoot* root = UiRoot::Current();
  const UiWidget* view = gameObject().GetComponent<UiWidget>();
  const GameObject* moving = content();
  if (!restrictWithinBounds || !root || !view || !moving) return 0.0f;
  const std::optional<RectF> box = root->Bounds(*moving, gameObject());
  if (!box) return 0.0f;
  const RectF v = view->LocalRect();
  // Along the axis: the content's low and high edges against the viewport's.
  const bool horizontal = movement == Movement::Horizontal;
  const float lo = horizontal ? box->x : box->y, hi = lo + (horizontal ? box->w : box->h);
  const float viewLo = horizontal ? v.x : v.y, viewHi = viewLo + (horizontal ? v.w : v.h);
  // Lists start at the left, or at the top.
  if (hi - lo <= viewHi - viewLo) return horizontal ? viewLo - lo : viewHi - hi;
  // The content is longer than the view here, so at most one end can show a gap. With a view of
  // -200..200 and content at -150..450, the shift is -50.
  if (lo > viewLo) return viewLo - lo;
  if (hi < viewHi) return viewHi - hi;
  return 0.0f;
}

void UiScrollList::ShowChild(const GameObject& child) {
  const UiRoot* root = UiRoot::Current();
  const UiWidget* view = gameObject().GetComponent<UiWidget>();
  GameObject* moving = content();
  if (!root || !view || !moving) return;
  const std::optional<RectF> box = root->Bounds(child, gameObject());
  const std::optional<RectF> all = root->Bounds(*moving, gameObject());
  if (!box || !all) return;
  const RectF v = view->LocalRect();
  const Vec2 a = axis();
  const auto along = [&](const RectF& r) {
    return std::pair{a.x * r.x + a.y * r.y, a.x * (r.x + r.w) + a.y * (r.y + r.h)};
  };
  const auto [lo, hi] = along(*box);
  const auto [viewLo, viewHi] = along(v);
  const auto [allLo, allHi] = along(*all);
  // The least move that brings the child wholly into view, the content still filling the view.
  float shift = lo < viewLo ? viewLo - lo : hi > viewHi ? viewHi - hi : 0.0f;
  // Keeps both ends of the content at or beyond the view's edges; the length test also guarantees
  // that clamp's lower limit is below its upper one.
  if (allHi - allLo > viewHi - viewLo) shift = std::clamp(shift, viewHi - allHi, viewLo - allLo);
  moving->transform().localPosition += Vec3{shift * a.x, shift * a.y, 0};
  velocity_ = {};
  spring_.active = false;
}

void UiScrollList::Restrict() {
  const float shift = BoundsShift();
  if (std::fabs(shift) < UiSpring::kArrival) return;
  // Not null here: BoundsShift returns 0 without a content, and the check above has then returned.
  GameObject* moving = content();
  const Vec2 a = axis();
  spring_.Start(moving->transform().localPosition + Vec3{shift * a.x, shift * a.y, 0}, kRestrictStrength);
}

void UiScrollList::LateUpdate() {
  GameObject* moving = content();
  if (!moving) return;
  const float dt = Time::unscaledDeltaTime;
  if (dragging_) {
    // A pointer held still loses its speed.
    if (!movedThisFrame_) velocity_ = velocity_ * 0.5f;
    movedThisFrame_ = false;
    return;
  }
  // A reference, so the glide's move is already in place when BoundsShift and Restrict read the
  // position below.
  Vec3& position = moving->transform().localPosition;
  if (!(velocity_ == Vec2{})) {
    position += Vec3{velocity_.x * dt, velocity_.y * dt, 0};
    // Exponential decay makes the loss depend on elapsed time and not on the frame count: at
    // damping 6, about 55% of the speed is left after 0.1 s.
    velocity_ = velocity_ * std::exp(-momentumDamping * dt);
    const bool slow = std::sqrt(velocity_.x * velocity_.x + velocity_.y * velocity_.y) < kStopSpeed;
    if (slow || std::fabs(BoundsShift()) >= UiSpring::kArrival) {
      velocity_ = {};
      Restrict();
    }
  }
  spring_.Step(position, dt);
}

void UiScrollList::LoadFields(const LayoutFields& fields) {
  const LayoutValues values(fields, gameObject());
  movement = values.ReadEnum<Movement>(
      "movement", {{"horizontal", Movement::Horizontal}, {"vertical", Movement::Vertical}}, movement);
  if (fields.Has("content")) content_ = fields.Object("content");
  momentumDamping = fields.Float("momentumDamping", momentumDamping);
  restrictWithinBounds = fields.Bool("restrictWithinBounds", restrictWithinBounds);
}

}  // namespace engine
