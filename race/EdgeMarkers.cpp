/*
 * Rebuilds the set of edge markers from scratch after each frame's updates. LateUpdate walks the
 * cars of the crossroads now materialised, gives the next free marker to each one that has warned,
 * is still coming and is out of view, and hides the markers left over. Slots fill from the front,
 * so a car can move to another marker when one before it drops out. The marked_ list, which Marks
 * searches, runs parallel to the child objects.
 */
#include "race/EdgeMarkers.h"

#include <algorithm>
#include <cmath>

#include "core/GameControl.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"
#include "race/Car.h"
#include "race/ClashForecast.h"
#include "race/Cross.h"
#include "race/CrossData.h"
#include "race/GamePanel.h"
#include "race/NPC.h"

namespace {

// How far in from the screen's edge a marker's centre stands, in interface units.
constexpr float kInset = 80.0f;
// A slow pulse (well under three a second) draws the eye without flashing.
constexpr float kPulsePerSecond = 2.0f;
constexpr float kPulse = 0.08f;

engine::Vec3 BubbleSpot(const NPC& npc) { return npc.transform().position() + npc.emojioffset; }

}  // namespace

// The slots are counted once here, so markers added as children later are not used.
void EdgeMarkers::Awake() { marked_.assign(gameObject().childCount(), nullptr); }

bool EdgeMarkers::Marks(const NPC* npc) const {
  return npc && std::find(marked_.begin(), marked_.end(), npc) != marked_.end();
}

bool EdgeMarkers::StillComing(const NPC& npc, const Car& car) {
  return npc.warned() && PathCrossing::Of(npc, car).has_value();
}

bool EdgeMarkers::InView(const NPC& npc) {
  const engine::Camera* camera = engine::Camera::main;
  // A car waiting for its start is inactive and so counts as out of view, which lets it have a
  // marker.
  if (!camera || !npc.gameObject().activeInHierarchy()) return false;
  const engine::Vec3 view = camera->WorldToViewportPoint(BubbleSpot(npc));
  return view.z > 0 && view.x > 0 && view.x < 1 && view.y > 0 && view.y < 1;
}

// Clears the slots along with the objects, so Marks stops reporting a car as soon as its marker is
// hidden. With 0 it clears them all.
void EdgeMarkers::HideFrom(size_t first) {
  for (size_t i = first; i < marked_.size(); ++i) {
    marked_[i] = nullptr;
    if (i < gameObject().childCount()) gameObject().child(i)->SetActive(false);
  }
}

void EdgeMarkers::OnDisable() { HideFrom(0); }

void EdgeMarkers::LateUpdate() {
  const Car* car = Car::instance;
  const GameControl* control = GameControl::GetInstance();
  const GamePanel* panel = GamePanel::instance();
  const bool racing = car && control && engine::Camera::main && car->status == Car::kRacing && !car->win &&
                      !(panel && panel->scatterFlwersModel);
  size_t used = 0;
  if (racing) {
    for (const CrossData& record : control->crossPoints) {
      const Cross* cross = record.crossTrans ? record.crossTrans->GetComponent<Cross>() : nullptr;
      if (!cross) continue;
      for (engine::GameObject* object : cross->npcs) {
        // When the markers run out, further cars go without one; the order of the crossroads and
        // their npcs decides who gets them.
        if (used == marked_.size()) break;
        const NPC* npc = object->GetComponent<NPC>();
        if (!npc || !StillComing(*npc, *car) || InView(*npc)) continue;
        engine::GameObject& marker = *gameObject().child(used);
        marker.SetActive(true);
        Place(marker, *npc);
        marked_[used++] = npc;
      }
    }
  }
  HideFrom(used);
}

void EdgeMarkers::Place(engine::GameObject& marker, const NPC& npc) {
  const engine::Camera& camera = *engine::Camera::main;
  const engine::UiCamera* ui = engine::UiCamera::Current();
  if (!ui) return;
  // Its side from where its bubble would float, its height from the lane it drives on.
  const engine::Vec3 view = camera.WorldToViewportPoint(BubbleSpot(npc));
  const engine::Vec3 lane = camera.WorldToViewportPoint(npc.transform().position());
  const engine::Vec2 screen{static_cast<float>(camera.pixelWidth()),
                            static_cast<float>(camera.pixelHeight())};
  // The inset is turned into screen pixels: at 1.5 pixels per unit, 80 units are 120 pixels.
  const float inset = kInset * engine::UiRoot::PixelsPerUnit(screen);
  const bool left = view.x < 0.5f;
  // Lines across the road stay level in the race camera: the lane's row is the car's.
  const float x = left ? inset : screen.x - inset;
  // Viewport height counts up from the bottom, this one down from the top: 0.25 on a screen 1000
  // pixels high gives 750. The clamp keeps the marker on screen when the lane is not.
  const float y = std::clamp((1.0f - lane.y) * screen.y, inset, screen.y - inset);
  marker.transform().SetPosition(ui->ScreenToWorld({x, y}));
  engine::Vec3& local = marker.transform().localPosition;
  // Whole units in the parent's space, with the depth from the conversion dropped.
  local = {std::floor(local.x), std::floor(local.y), 0};
  if (engine::GameObject* arrow = marker.FindChild("Arrow")) {
    engine::Transform& t = arrow->transform();
    // The sign is put on the absolute value, so placing the same marker every frame does not swap
    // the arrow's side.
    t.localPosition.x = std::abs(t.localPosition.x) * (left ? -1.0f : 1.0f);
    t.SetLocalEulerAngles({0, 0, left ? 180.0f : 0.0f});
  }
  // Swings between 0.92 and 1.08 of full size.
  const float pulse =
      1.0f + kPulse * std::sin(static_cast<float>(engine::Time::time) * kPulsePerSecond * 6.2831853f);
  marker.transform().localScale = {pulse, pulse, 1};
}
