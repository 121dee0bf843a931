/*
 * Walks the object tree below the root, gathers its enabled widgets and draws them in order. Visit
 * carries the map to UI units, the alpha and the clip down the tree, Collect sorts the entries it
 * makes, and Draw turns them into pixels through the draw list. The other methods convert points
 * between pixels, UI units and the world, and measure the box around an object's widgets.
 */
#include "engine/ui/UiRoot.h"

#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiWidget.h"

#include <algorithm>

namespace engine {
namespace {

// The first root to awake holds this until it is destroyed; a second one awake meanwhile neither
// replaces nor clears it.
UiRoot* g_root = nullptr;

RectF BoxOf(const UiAffine& map, const RectF& r) { return map.BoxOf(r); }

// No box yet means nothing gathered so far, so the result is just `b`.
RectF Union(const std::optional<RectF>& a, const RectF& b) {
  if (!a) return b;
  const float x0 = std::min(a->x, b.x), y0 = std::min(a->y, b.y);
  const float x1 = std::max(a->x + a->w, b.x + b.w), y1 = std::max(a->y + a->h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Here a missing `a` means no limit. Boxes that don't meet give a zero size rather than a negative
// one: 0..10 and 20..30 give a width of 0.
RectF Intersect(const std::optional<RectF>& a, const RectF& b) {
  if (!a) return b;
  const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  const float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

const UiWidget* EnabledWidget(const GameObject& object) {
  const UiWidget* w = object.GetComponent<UiWidget>();
  return w && w->enabled() ? w : nullptr;
}

// Widgets at and below `object`, whose own units map by `map`; see Bounds.
void Gather(const GameObject& object, const UiAffine& map, std::optional<RectF>& box) {
  if (const UiWidget* w = EnabledWidget(object)) {
    // An enabled widget stands for its whole subtree; its children are not measured, even if they
    // reach outside it.
    box = Union(box, BoxOf(map, w->LocalRect()));
    return;
  }
  for (size_t i = 0; i < object.childCount(); ++i) {
    const GameObject& child = *object.child(i);
    if (child.activeInHierarchy()) Gather(child, map * UiAffine::Local(child.transform()), box);
  }
}

}  // namespace

UiRoot* UiRoot::Current() { return g_root; }

void UiRoot::Awake() {
  if (!g_root) g_root = this;
}

void UiRoot::OnDestroy() {
  if (g_root == this) g_root = nullptr;
}

Vec2 UiRoot::UiSize(Vec2 screenPixels) {
  // A screen without height gives a width of 0 instead of a division by zero.
  const float aspect = screenPixels.y > 0 ? screenPixels.x / screenPixels.y : 0.0f;
  return {kVirtualHeight * aspect, kVirtualHeight};
}

Vec2 UiRoot::screenSize() const {
  const Display& display = Engine::Current().display();
  return {static_cast<float>(display.width()), static_cast<float>(display.height())};
}

Vec2 UiRoot::ScreenToUi(Vec2 pixels) const {
  const Vec2 screen = screenSize();
  const float ppu = PixelsPerUnit(screen);
  if (ppu <= 0) return {};
  // UI units start at the screen's centre with y up, while pixels start at the top left with y
  // down. At 2 pixels per unit, a point 100 pixels right of and 50 above the centre becomes (50,
  // 25).
  return {(pixels.x - screen.x * 0.5f) / ppu, (screen.y * 0.5f - pixels.y) / ppu};
}

Vec2 UiRoot::UiToScreen(Vec2 ui) const {
  const Vec2 screen = screenSize();
  return UiAffine::ScreenFromUi(screen.x, screen.y, PixelsPerUnit(screen)).Apply(ui);
}

Vec3 UiRoot::ScreenToWorld(Vec2 pixels) const {
  const Vec2 ui = ScreenToUi(pixels);
  return transform().TransformPoint({ui.x, ui.y, 0});
}

// Maps the object's own units to UI units by multiplying the local maps from the root down. The
// root's own transform is left out, as UI units are its local space.
UiAffine UiRoot::AffineOf(const GameObject& object) const {
  if (&object == &gameObject() || !object.parent()) return {};
  return AffineOf(*object.parent()) * UiAffine::Local(object.transform());
}

std::optional<RectF> UiRoot::Bounds(const GameObject& object, const GameObject& space) const {
  // There is no inverse when `space` is flattened, for example scaled to zero. The result is also
  // empty when no enabled widget is found.
  const std::optional<UiAffine> fromUi = AffineOf(space).Inverse();
  if (!fromUi) return std::nullopt;
  std::optional<RectF> box;
  Gather(object, *fromUi * AffineOf(object), box);
  return box;
}

std::optional<RectF> UiRoot::ScreenRect(const GameObject* object) const {
  if (!object || !object->activeInHierarchy()) return std::nullopt;
  const std::optional<RectF> ui = Bounds(*object, gameObject());
  if (!ui) return std::nullopt;
  const Vec2 screen = screenSize();
  return BoxOf(UiAffine::ScreenFromUi(screen.x, screen.y, PixelsPerUnit(screen)), *ui);
}

void UiRoot::Collect(std::vector<Entry>& out) const {
  out.clear();
  int order = 0;
  Visit(gameObject(), {}, 1.0f, std::nullopt, order, 0, true, out);
  // Screen first, then depth, then tree order. `order` differs for each entry, so equal depths
  // can't swap between frames.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    if (a.screen != b.screen) return a.screen < b.screen;
    return a.widget->depth != b.widget->depth ? a.widget->depth < b.widget->depth : a.order < b.order;
  });
}

void UiRoot::Visit(const GameObject& parent, const UiAffine& parentToUi, float alpha,
                   const std::optional<RectF>& clip, int& order, int screen, bool hittable,
                   std::vector<Entry>& out) const {
  const bool top = &parent == &gameObject();
  int screens = 0;
  for (size_t i = 0; i < parent.childCount(); ++i) {
    const GameObject& child = *parent.child(i);
    // Hidden screens still count, so a screen's place never depends on the others shown.
    if (top) {
      const UiScreen* placed = child.GetComponent<UiScreen>();
      // Children of the root without a UiScreen get place 0 and so sort before the screens, which
      // count from 1. Deeper levels keep the place passed down.
      screen = placed ? ++screens : 0;
      hittable = !placed || placed->takesPointer;
    }
    if (!child.activeInHierarchy()) continue;
    const UiAffine toUi = parentToUi * UiAffine::Local(child.transform());
    float childAlpha = alpha;
    std::optional<RectF> childClip = clip;
    if (UiWidget* w = child.GetComponent<UiWidget>(); w && w->enabled()) {
      // Alpha multiplies down the tree: a parent at 0.5 and a child at 0.5 give 0.25. A disabled
      // widget adds no entry and leaves alpha and clip unchanged, but its children are still
      // visited.
      childAlpha *= w->color.a * w->alpha;
      // The entry takes the clip from above; the widget's own rectangle limits only its
      // descendants.
      out.push_back({w, toUi, childAlpha, order++, screen, clip, hittable});
      if (w->clipChildren) childClip = Intersect(clip, BoxOf(toUi, w->LocalRect()));
    }
    Visit(child, toUi, childAlpha, childClip, order, screen, hittable, out);
  }
}

void UiRoot::Draw(Renderer& renderer) {
  Collect(drawEntries_);
  const float w = static_cast<float>(renderer.width()), h = static_cast<float>(renderer.height());
  const float ppu = PixelsPerUnit({w, h});
  const UiAffine toScreen = UiAffine::ScreenFromUi(w, h, ppu);
  drawList_.Begin(renderer, atlas_, ppu);
  for (const Entry& e : drawEntries_) {
    // Fully transparent widgets are skipped only here; Collect still lists them.
    if (e.alpha <= 0.0f) continue;
    drawList_.SetClip(e.clip ? std::optional<RectF>(BoxOf(toScreen, *e.clip)) : std::nullopt);
    Color tint = e.widget->color;
    // e.alpha already includes the widget's own colour alpha, so it replaces that value instead of
    // multiplying it again.
    tint.a = e.alpha;
    e.widget->Emit(drawList_, toScreen * e.toUi, tint);
  }
  // Needed after the last widget, as pieces may still be waiting in the list.
  drawList_.End();
}

}  // namespace engine
