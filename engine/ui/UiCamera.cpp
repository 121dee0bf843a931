/*
 * Runs one pointer gesture at a time, driven by Update: Begin on a press, Track while it lasts,
 * End on release. HitWidget finds the widget under the pointer, and Deliver climbs from it to the
 * nearest object that handles the event type. The widget and receiver pointers kept between frames
 * are raw, so the Forget functions must clear them when their objects go.
 */
#include "engine/ui/UiCamera.h"

#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/store/ActionAudit.h"
#include "engine/ui/UiWidget.h"

namespace engine {
namespace {

UiCamera* g_camera = nullptr;

bool Handles(const GameObject& object, UiEventType type) {
  for (size_t i = 0; i < object.componentCount(); ++i) {
    auto* h = dynamic_cast<const UiPointerHandler*>(object.component(i));
    // A disabled handler does not count, so the event climbs past it to a parent.
    if (h && h->isActiveAndEnabled() && h->Handles(type)) return true;
  }
  return false;
}

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

UiCamera* UiCamera::Current() { return g_camera; }

UiRoot* UiCamera::root() const { return gameObject().GetComponent<UiRoot>(); }

GameObject* UiCamera::lastHit() {
  return g_camera && g_camera->lastHitWidget_ ? &g_camera->lastHitWidget_->gameObject() : nullptr;
}

Vec3 UiCamera::lastWorldPosition() { return g_camera ? g_camera->lastWorld_ : Vec3{}; }

void UiCamera::Forget(const UiWidget* widget) {
  if (!g_camera) return;
  // With the pressed widget gone, the rest of the gesture sends no Drag, Release or Click, but
  // pressed_ stays set until End.
  if (g_camera->pressWidget_ == widget) g_camera->pressWidget_ = nullptr;
  if (g_camera->hoverWidget_ == widget) g_camera->hoverWidget_ = nullptr;
  if (g_camera->lastHitWidget_ == widget) g_camera->lastHitWidget_ = nullptr;
}

void UiCamera::Forget(const GameObject* handlerObject) {
  if (g_camera && g_camera->dragReceiver_ == handlerObject) g_camera->dragReceiver_ = nullptr;
}

void UiCamera::Awake() {
  if (!g_camera) g_camera = this;
  entries_.reserve(512);
}

void UiCamera::OnDestroy() {
  // Only the camera holding the slot clears it, so destroying a second camera leaves the current
  // one in place.
  if (g_camera == this) g_camera = nullptr;
}

void UiCamera::LoadFields(const LayoutFields& fields) {
  dragThreshold = fields.Float("dragThreshold", dragThreshold);
}

GameObject* UiCamera::pressedObject() const { return pressWidget_ ? &pressWidget_->gameObject() : nullptr; }

Vec3 UiCamera::ScreenToWorld(Vec2 screenPixels) const {
  const UiRoot* r = root();
  return r ? r->ScreenToWorld(screenPixels) : Vec3{};
}

UiWidget* UiCamera::HitWidget(Vec2 screenPixels) {
  const UiRoot* r = root();
  if (!r) return nullptr;
  const Vec2 ui = r->ScreenToUi(screenPixels);
  r->Collect(entries_);
  // Walked from the back, so where widgets overlap the later entry wins.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (!it->widget->raycastTarget) continue;
    if (it->clip && !it->clip->Contains(ui)) continue;
    // A widget squashed flat has no inverse and cannot be hit. For others the pointer is taken
    // into local units, so a turned widget is tested by its real outline, not its upright box.
    const std::optional<UiAffine> toLocal = it->toUi.Inverse();
    if (!toLocal || !it->widget->LocalRect().Contains(toLocal->Apply(ui))) continue;
    if (it->hittable) return it->widget;
    // A screen out of play: its dimmer lets the tap through, the rest of it still shown takes
    // the tap and does nothing with it.
    if (!it->widget->fillScreen) return nullptr;
  }
  return nullptr;
}

GameObject* UiCamera::Raycast(Vec2 screenPixels) {
  UiWidget* hit = HitWidget(screenPixels);
  return hit ? &hit->gameObject() : nullptr;
}

namespace {
// Kept outside the camera, so a blocker can be set before a camera exists and stays when one is
// destroyed.
std::function<bool()>& InputBlocker() {
  static std::function<bool()> blocker;
  return blocker;
}
}  // namespace

void UiCamera::SetInputBlocker(std::function<bool()> blocked) { InputBlocker() = std::move(blocked); }

void UiCamera::Update() {
  const Input& input = Engine::Current().input();
  const Vec2 pixels = input.pointerPosition();
  const auto& blocked = InputBlocker();
  if (input.pointerPressed() && !(blocked && blocked())) {
    // A press arriving while a gesture is still open closes the old one first, so its receiver
    // still gets DragEnd.
    if (pressed_) End(pixels);
    Begin(pixels);
  }
  if (!pressed_) return;
  // Track goes before End so that movement in the release frame counts: a quick flick past the
  // threshold ends as a drag, not a click.
  Track(pixels);
  if (!input.pointerHeld()) End(pixels);
}

UiPointerEvent UiCamera::MakeEvent(UiEventType type, Vec2 pixels) const {
  const UiRoot* r = root();
  return {type, r ? r->ScreenToUi(pixels) : Vec2{}, {}, pressedObject()};
}

void UiCamera::Begin(Vec2 pixels) {
  pressed_ = true;
  dragging_ = false;
  dragReceiver_ = nullptr;
  pressPixels_ = lastPixels_ = pixels;
  lastWorld_ = ScreenToWorld(pixels);
  // The gesture state is complete before Press goes out, so a handler can already read lastHit and
  // pressedObject.
  pressWidget_ = hoverWidget_ = lastHitWidget_ = HitWidget(pixels);
  if (pressWidget_) Deliver(&pressWidget_->gameObject(), MakeEvent(UiEventType::Press, pixels));
}

void UiCamera::Track(Vec2 pixels) {
  const UiRoot* r = root();
  if (!r) return;
  if (!dragging_) {
    // Measured as a straight line from the press point: with a threshold of 16, a move of (11, 11)
    // is about 15.6 and waits, while (12, 12) is about 17 and starts the drag.
    if (Length(r->ScreenToUi(pixels) - r->ScreenToUi(pressPixels_)) < dragThreshold) return;
    dragging_ = true;
    if (GameObject* pressed = pressedObject()) {
      // Whoever takes DragStart is sent Drag and DragEnd directly, wherever the pointer goes. If
      // no object takes it, neither event is sent.
      dragReceiver_ = Deliver(pressed, MakeEvent(UiEventType::DragStart, pixels));
    }
  }
  // A drag that began over no widget moves nothing and is over nothing.
  if (pixels == lastPixels_ || !pressedObject()) return;
  UiPointerEvent drag = MakeEvent(UiEventType::Drag, pixels);
  // lastPixels_ still holds the press point at the first Drag, so that delta includes the distance
  // covered before the threshold was reached.
  drag.delta = r->ScreenToUi(pixels) - r->ScreenToUi(lastPixels_);
  lastPixels_ = pixels;
  lastWorld_ = ScreenToWorld(pixels);
  if (dragReceiver_) DeliverTo(*dragReceiver_, drag);

  // Tested after the receiver has handled Drag, so the hit reflects any move it made.
  UiWidget* hover = HitWidget(pixels);
  lastHitWidget_ = hover;
  // Hover starts as the pressed widget, so that one gets no DragOver at the start, only a DragOut
  // once the pointer leaves it.
  if (hover == hoverWidget_) return;
  if (hoverWidget_) Deliver(&hoverWidget_->gameObject(), MakeEvent(UiEventType::DragOut, pixels));
  hoverWidget_ = hover;
  if (hover) Deliver(&hover->gameObject(), MakeEvent(UiEventType::DragOver, pixels));
}

void UiCamera::End(Vec2 pixels) {
  UiWidget* hit = HitWidget(pixels);
  // Set before the events below, since Drop and DragEnd handlers read it through lastHit.
  lastHitWidget_ = hit;
  lastWorld_ = ScreenToWorld(pixels);
  GameObject* pressed = pressedObject();
  if (dragging_) {
    if (hit) Deliver(&hit->gameObject(), MakeEvent(UiEventType::Drop, pixels));
    if (dragReceiver_) DeliverTo(*dragReceiver_, MakeEvent(UiEventType::DragEnd, pixels));
  }
  if (pressed) Deliver(pressed, MakeEvent(UiEventType::Release, pixels));
  // Widgets are compared, not receivers: pressing one child of a button and releasing over another
  // gives no Click.
  if (pressed && !dragging_ && hit == pressWidget_) Deliver(pressed, MakeEvent(UiEventType::Click, pixels));
  // Cleared after the last event, so handlers still see the gesture through pressedObject and
  // dragging. The last hit and world position are kept for later reads.
  pressed_ = dragging_ = false;
  pressWidget_ = hoverWidget_ = nullptr;
  dragReceiver_ = nullptr;
}

// The search is made anew for each event type, so a button can take Press while an ancestor takes
// the drag.
GameObject* UiCamera::Deliver(GameObject* from, const UiPointerEvent& event) {
  for (GameObject* o = from; o; o = o->parent()) {
    if (Handles(*o, event.type)) {
      DeliverTo(*o, event);
      return o;
    }
    if (o == &gameObject()) break;  // events do not leave the widget tree
  }
  return nullptr;
}

void UiCamera::DeliverTo(GameObject& object, const UiPointerEvent& event) {
  // A handler may add components to its object; those wait for the next event.
  const size_t count = object.componentCount();
  // The second bound covers a handler that removes components during the loop.
  for (size_t i = 0; i < count && i < object.componentCount(); ++i) {
    auto* h = dynamic_cast<UiPointerHandler*>(object.component(i));
    if (!h || !h->isActiveAndEnabled() || !h->Handles(event.type)) continue;
    const ActionScope action("pointer event on", object.name());
    h->OnPointerEvent(event);
  }
}

}  // namespace engine
