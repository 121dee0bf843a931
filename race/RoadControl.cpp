/*
 * Builds and updates the road of a race on lists and objects that belong to GameControl; the class
 * itself holds no state. Init turns the level's rows into crossroad records and places the gate,
 * and FollowCar then has Refresh show or hide them by comparing distances to that gate. The floor
 * is separate: LoadPlane lays a row of pooled tiles and RefreshPlane moves the rearmost one to the
 * front as the car advances.
 */
#include "race/RoadControl.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/ObjectPool.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/base/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "race/Car.h"
#include "race/Cross.h"
#include "race/CrossData.h"
#include "race/GamePanel.h"

namespace {

engine::Color CityColour(size_t column) {
  return HtmlColourOrBlack(Field(GameData::CitysData.at(GameData::instance().level()), column));
}

// A tile without that child, or a child without a renderer, is left as it is.
void Paint(engine::GameObject* tile, std::string_view part, engine::Color colour) {
  engine::GameObject* half = tile->FindChild(part);
  if (auto* paint = half ? half->GetComponent<engine::MeshRenderer>() : nullptr)
    paint->colorOverride = colour;
}

}  // namespace

RoadControl& RoadControl::Get() {
  static RoadControl road;
  return road;
}

void RoadControl::FollowCar(GameControl& control) {
  const Car* car = Car::instance;
  // Once the car has won, the ground and the shown crossroads stay as they are.
  if (!car || car->win || !control.menObj) return;
  Refresh(control);
  if (control.plane) control.plane->transform().SetPosition({0, 0, car->transform().position().z});
}

void RoadControl::GamePause() {
  if (GamePanel* panel = GamePanel::instance()) panel->GamePause();
}

void RoadControl::Init(GameControl& control) {
  // Hidden before the list is cleared, since Hide is reached through the records.
  for (CrossData& cross : control.crossPoints) cross.Hide();
  control.crossPoints.clear();
  const float width = GameControl::crossWidth;
  const std::vector<Row>& rows = GameData::levelData.at(GameData::instance().level());
  // The next free slot. Each row takes its count and then a gap of four: counts 2, 0 and 3 give
  // slots 0 and 1, no crossroad for the second row (b goes from 6 to 10), then slots 10 to 12.
  int b = 0;
  for (const Row& row : rows) {
    const std::vector<std::string_view> counts = SplitOn(Field(row, LevelCol::crossCounts), "_");
    // A cell may offer several values, such as "1_2_3"; one is drawn for the whole row, while the
    // car group below is drawn anew for each crossroad.
    const size_t pick = counts.size() == 1
                            ? 0
                            : static_cast<size_t>(engine::Random().Range(0, static_cast<int>(counts.size())));
    const int count = ParseInt(counts[pick]).value();
    if (count < 1) {
      b += 4;
      continue;
    }
    const std::vector<std::string_view> groups = SplitOn(Field(row, LevelCol::carGroups), "_");
    for (int i = 0; i < count; ++i) {
      const size_t g = groups.size() == 1
                           ? 0
                           : static_cast<size_t>(engine::Random().Range(0, static_cast<int>(groups.size())));
      CrossData& cross = control.crossPoints.emplace_back();
      cross.randomModel = i == 0;
      cross.point = {0, 0, Cross::baseDistance + static_cast<float>(b + i) * width};
      cross.groupId = ParseInt(groups[g]).value();
      cross.index = b + i;
    }
    b += count + 4;
  }
  // The gate stands one slot after the last crossroad slot, plus lengthen.
  control.menObj->SetActive(true);
  // b already includes the gap after the last row, so four is taken off: counts 2 and 3 fill slots
  // 0, 1, 6, 7 and 8, leave b at 13 and put the gate at slot 9.
  control.menObj->transform().SetPosition(
      {0, 0.11f, Cross::baseDistance + static_cast<float>(b - 4) * width + control.lengthen});
  const engine::Vec3 gate = control.menObj->transform().position();
  if (!control.crossPoints.empty()) {
    control.crossPoints.back().showcoin = true;
    control.crossPoints.back().menp = gate;
  }
  // Needs the gate in place. Refresh relies on these stored distances, so moving the gate later
  // would mean working them out again.
  for (CrossData& cross : control.crossPoints) cross.endDistance = engine::Vec3::Distance(cross.point, gate);
  // Measured from where the car stands now, and 0 without a car, so the car should be at its start
  // by this point.
  GamePanel::maxDistance = GetEndDistance(control);
  if (control.reLiveEffect) control.reLiveEffect->SetActive(false);
  engine::GameObject* ground = control.plane ? control.plane->FindChild("Plane") : nullptr;
  engine::MeshRenderer* paint = ground ? ground->GetComponent<engine::MeshRenderer>() : nullptr;
  if (paint) paint->colorOverride = CityColour(CityCol::firstGroundColour);
}

void RoadControl::Refresh(GameControl& control) {
  const float c = GetEndDistance(control);
  for (CrossData& cross : control.crossPoints) {
    // Both distances run to the gate, so their difference tells how far the crossroad lies ahead
    // of the car. With c = 100, an endDistance of 75 is 25 ahead and shown, 69 is 31 ahead and
    // hidden, 114 is 14 behind and still shown, and 115 is hidden.
    const float ahead = c - cross.endDistance;
    const bool inWindow = ahead >= 0 ? ahead <= 30.0f : -ahead < 15.0f;
    if (inWindow) {
      cross.Show();
    } else {
      cross.Hide();
    }
  }
}

void RoadControl::ClearCrossingsAt(GameControl& control, float z) {
  // Half the car's length plus half a traffic car's width, with some room to spare.
  constexpr float kReach = 2.0f;
  // A crossing is a run of crossroads in consecutive slots (one Level row): the one the car
  // stands in and the first one that starts ahead of it are cleared whole.
  bool startedAhead = false;
  int lastIndex = 0;
  bool clearing = false;
  // Relies on the records being in road order, as Init adds them. For z = 50 and crossroads at 49
  // (index 5), 90 (index 10) and 130 (index 15), the first is not ahead, as 49 < 52, so clearing
  // goes on; 90 starts ahead and is cleared too; the next break in the indexes ends the loop
  // before 130.
  for (CrossData& cross : control.crossPoints) {
    const bool newCrossing = !clearing || cross.index != lastIndex + 1;
    if (newCrossing && clearing && startedAhead) break;
    // Skips what is behind only until the first match; after that a run is cleared to its end.
    if (!clearing && cross.point.z < z - kReach) continue;
    if (newCrossing) startedAhead = cross.point.z >= z + kReach;
    clearing = true;
    cross.noTraffic = true;
    lastIndex = cross.index;
  }
}

void RoadControl::LoadPlane(GameControl& control) {
  ObjectPool& pool = ObjectPool::GetInstance();
  // Tiles go back to the pool before the list forgets them, so loading again can reuse them.
  for (engine::GameObject* tile : control.planes) pool.RecycleObj(tile);
  control.planes.clear();
  // RefreshPlane measures the car's progress from here, so a new floor counts from z = 0.
  control.carLastPostion = 0;
  const float width = GameControl::crossWidth;
  for (int j = 0; j < 23; ++j) {
    engine::GameObject* tile = pool.GetObj("Plane");
    if (!tile) return;
    tile->transform().localScale = {1, 1, 1};
    // Tiles lie two crossroad widths apart, starting two tiles before the one at -6.5, so there is
    // floor behind the car as well.
    tile->transform().localPosition = {0, 0, -6.5f - 4 * width + 2 * width * static_cast<float>(j)};
    control.planes.push_back(tile);
  }
  SetPlaneColor(control, CityColour(CityCol::firstGroundColour), CityColour(CityCol::secondGroundColour));
}

void RoadControl::RefreshPlane(GameControl& control) {
  const Car* car = Car::instance;
  if (!car || control.planes.empty()) return;
  const float step = 2 * GameControl::crossWidth;
  const float z = car->transform().localPosition.z;
  if (z - control.carLastPostion < step) return;
  control.carLastPostion = z;
  engine::GameObject* first = control.planes.front();
  // Placed from the current last tile and not from the car, which keeps the spacing even however
  // far the car moved in a frame. The list must stay ordered from rear to front, hence the move
  // from its front to its back.
  first->transform().localPosition = {0, 0, control.planes.back()->transform().localPosition.z + step};
  control.planes.erase(control.planes.begin());
  control.planes.push_back(first);
}

void RoadControl::SetPlaneColor(GameControl& control, engine::Color c1, engine::Color c2) {
  for (engine::GameObject* tile : control.planes) {
    Paint(tile, "A", c1);
    Paint(tile, "B", c2);
  }
}

float RoadControl::GetEndDistance(const GameControl& control) const {
  if (!Car::instance || !control.menObj) return 0.0f;
  // A straight-line distance, so it has no sign: it shrinks towards the gate and would grow again
  // beyond it.
  return engine::Vec3::Distance(Car::instance->transform().position(),
                                control.menObj->transform().position());
}
