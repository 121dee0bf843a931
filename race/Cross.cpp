/*
 * Fills a pooled crossroad with traffic and scenery and later hands it back. Init starts up to
 * three pairs of cars, one of each pair per lane, and may set out decorations. BuildingAndCoin
 * adds the diamonds and the finish trigger, and needs the record whose address Init keeps. Cars
 * are tracked in npcs and scenery in models; Recycle returns what these two lists hold, so an
 * object taken from the pool must be entered in one of them.
 */
#include "race/Cross.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/MathUtil.h"
#include "core/ObjectPool.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/base/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "race/CrossData.h"
#include "race/Diamond.h"
#include "race/NPC.h"

namespace {

// The caller must add the result to models, or Recycle never returns it. The position is set after
// the parent, so the world spot holds wherever the parent stands.
engine::GameObject* TakeDecoration(std::string_view name, engine::GameObject* spot) {
  engine::GameObject* obj = ObjectPool::GetInstance().GetObj(name);
  if (GameControl* control = GameControl::GetInstance()) obj->SetParent(control->model);
  obj->transform().SetPosition(spot->transform().position());
  return obj;
}

}  // namespace

Cross::Cross() {
  npcs.reserve(6);
  models.reserve(12);
}

void Cross::LoadFields(const engine::LayoutFields& fields) {
  modelPoints = fields.Objects("modelPoints");
  Apoints = fields.Objects("Apoints");
  Bpoints = fields.Objects("Bpoints");
}

void Cross::Init(CrossData& data, int groupId) {
  crossData = &data;
  npcs.clear();
  index = data.index;
  transform().SetPosition(data.point);

  const Row& group = GameData::crossData.at(groupId);
  const int pairIds[3] = {FieldInt(group, CarGroupCol::firstPairCar),
                          FieldInt(group, CarGroupCol::secondPairCar),
                          FieldInt(group, CarGroupCol::thirdPairCar)};
  const float g1 = FieldFloat(group, CarGroupCol::firstGap);
  const float g2 = FieldFloat(group, CarGroupCol::secondGap);
  FieldFloat(group, CarGroupCol::unusedFloat);
  waitTime = FieldFloat(group, CarGroupCol::waitTime);
  cycleTime = FieldFloat(group, CarGroupCol::cycleTime);

  const int k = engine::Random().Range(1, 10);
  // The length of lane behind the lead's start: a follower whose gap is shorter can stand on the
  // lane at once.
  const float span =
      engine::Vec3::Distance(Apoints[k]->transform().position(), Apoints[0]->transform().position());
  float t = 0.0f;
  for (int n = 0; n < 3; ++n) {
    if (pairIds[n] == 0 || data.noTraffic) continue;
    const Row& car = GameData::carData.at(pairIds[n]);
    const std::string name = "NPC_" + Field(car, CarCol::model);
    const float v = FieldFloat(car, CarCol::speed);
    engine::GameObject* a = ObjectPool::GetInstance().GetObj(name);
    engine::GameObject* b = ObjectPool::GetInstance().GetObj(name);
    NPC* carA = a->GetComponent<NPC>();
    NPC* carB = b->GetComponent<NPC>();
    carA->speed = v;
    carB->speed = v;
    npcs.push_back(a);
    npcs.push_back(b);
    if (n == 0) {
      carA->Init(Apoints[k], this, true, 0.0f, 0.0f);
      // t is when the B car sets off: the lead's driving time to Apoints[10] plus waitTime. 12
      // units at speed 6 with a wait of -3 give -1.
      t = engine::Vec3::Distance(Apoints[k]->transform().position(), Apoints[10]->transform().position()) /
              v +
          waitTime;
    } else {
      // Followers keep their convoy gap behind the lead, held at the lane start if need be.
      const float d = n == 1 ? g1 : g1 + g2;
      if (span > d) {
        carA->Init(Apoints[k], this, true, 0.0f, d);
      } else {
        // With span 6, d 9 and v 3, the follower waits one second at Apoints[0], the time the
        // lacking 3 units take.
        carA->Init(Apoints[0], this, true, (d - span) / v, 0.0f);
      }
      t += (n == 1 ? g1 : g2) / v;
    }
    if (t > 0) {
      carB->Init(Bpoints[0], this, false, t, 0.0f);
    } else {
      // A negative t puts the car down the lane already. At t = -1 and v = 4, f is 4: it starts at
      // Bpoints[2], since 4 / 1.47 is 2.72, and the 1.06 units left over become 0.265 seconds.
      const float f = v * std::abs(t);
      carB->Init(Bpoints[static_cast<size_t>(f / pointSpeedIndex)], this, false,
                 std::fmod(f, pointSpeedIndex) / v, 0.0f);
    }
  }
  if (data.randomModel) RandomModel(data.index, data);
}

void Cross::RandomModel(int, CrossData&) {
  SetHonglvDeng();
  NormalEnvironment();
}

void Cross::SetHonglvDeng() { models.push_back(TakeDecoration("honglvDeng", modelPoints[0])); }

void Cross::NormalEnvironment() {
  PlaceStones({1, 2, 3, 4});
  PlaceStones({5, 6, 7, 8});
}

void Cross::PlaceStones(const std::vector<int>& spots) {
  // With no pick the group simply stays without stones.
  const std::optional<std::vector<int>> picked = MathUtil::getRandomList(2, spots);
  if (!picked) return;
  for (int spot : *picked) {
    const int r = engine::Random().Range(1, 4);
    models.push_back(TakeDecoration("shitou" + std::to_string(r), modelPoints[static_cast<size_t>(spot)]));
  }
}

void Cross::BuildingAndCoin() {
  const engine::Vec3 m = crossData->menp;
  for (int i = 0; i <= 5; ++i) {
    engine::GameObject* diamond = ObjectPool::GetInstance().GetObj("diamond");
    // The row runs along z from m.z - 7 to m.z - 3, in steps of 0.8.
    diamond->GetComponent<Diamond>()->Init({m.x, m.y + 0.2f, m.z - 7.0f + 0.8f * static_cast<float>(i)});
    models.push_back(diamond);
  }
  box = &gameObject().AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  // The volume joined the physics world solid as it was added: again, as the trigger it is, so
  // the crossroad's traffic drives through it instead of sticking to it in the car's path.
  box->SetEnabled(false);
  box->SetEnabled(true);
}

bool Cross::GiveBack(engine::GameObject* obj) {
  auto it = std::find(models.begin(), models.end(), obj);
  if (it == models.end()) return false;
  // Taken off the list first, so that Recycle cannot give the same object back a second time.
  models.erase(it);
  ObjectPool::GetInstance().RecycleObj(obj);
  return true;
}

std::optional<Footprint> Cross::FinishTrigger() const {
  if (!box) return std::nullopt;
  // A set box only tells that a trigger was added; the lookup on the object gives none once the
  // collider is destroyed.
  return BoxFootprint(gameObject());
}

void Cross::Recycle() {
  for (engine::GameObject* npc : npcs) npc->GetComponent<NPC>()->Recycle();
  npcs.clear();
  for (engine::GameObject* obj : models) ObjectPool::GetInstance().RecycleObj(obj);
  models.clear();
  // The car may have destroyed the finish trigger already; ask the object, not the pointer.
  if (box) {
    // The object returns to the pool, so a trigger left on it would turn up at the next crossroad
    // that uses it.
    if (auto* live = gameObject().GetComponent<engine::BoxCollider>()) gameObject().scene().Destroy(live);
    box = nullptr;
  }
  ObjectPool::GetInstance().RecycleObj(&gameObject());
}

void Cross::Update() {
  for (engine::GameObject* traffic : npcs) {
    NPC* npc = traffic->GetComponent<NPC>();
    if (npc && npc->status == NPC::kWaiting && npc->StartsIn() >= 0.0f) npc->Forewarn();
  }
}
