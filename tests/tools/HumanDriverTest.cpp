#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/GameBoot.h"
#include "core/GameControl.h"
#include "data/GameData.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "race/Car.h"
#include "race/Cross.h"
#include "race/CrossData.h"
#include "race/NPC.h"
#include "support/GameFixture.h"
#include "tools/roadcheck/HumanDriver.h"

namespace {

using roadcheck::Decide;
using roadcheck::Look;
using roadcheck::Sight;

// A sight of one row of lanes from `from` to `to` ahead of a car driving at its top speed
// (9 units a second) whose body ends 1 unit before it.
Sight RowAhead(float from, float to) {
  Sight sight;
  sight.racing = true;
  sight.carZ = 0.0f;
  sight.speed = sight.maxSpeed;
  sight.rows = {{-20.0f, -19.0f}, {from, to}};
  return sight;
}

// A traffic car on the lane at z that reaches the car's path (x = 0) after `seconds`.
Sight::Traffic Crossing(float z, float seconds) {
  const float speed = 4.0f;
  Sight::Traffic t{nullptr, 0.0f, z, 0.4f, 0.25f, speed};
  t.x = -(seconds * speed + t.halfX + 0.5f);
  return t;
}

struct DecideCase {
  const char* name;
  float carZ;     // the car's centre (its body reaches 1 unit either way)
  float crossAt;  // seconds until the traffic car's body reaches the car's path
  float laneZ;
  bool brakes;
};

TEST(HumanDriverRule, BrakesForASeenCarThatCrossesWithinAQuarterSecondOfTheCar) {
  // The row's lanes lie at 4.5 and 5.5: driving on, the car's body is over the lane at 4.5
  // from 0.28 s to 0.52 s and over the one at 5.5 from 0.39 s to 0.63 s.
  const DecideCase cases[] = {
      {"crosses as the car gets there", 0.0f, 0.2f, 4.5f, true},
      {"within the quarter second after", 0.0f, 0.7f, 4.5f, true},
      {"well after the car has gone", 0.0f, 1.2f, 4.5f, false},
      {"the row's far lane counts before the row", 0.0f, 0.8f, 5.5f, true},
      {"a lane outside the next row is not looked at yet", 0.0f, 0.3f, 14.0f, false},
      {"inside the row the car drives on", 3.6f, 0.2f, 5.5f, false},
  };
  for (const DecideCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sight sight = RowAhead(4.5f, 5.5f);
    sight.rows.push_back({14.0f, 14.0f});
    sight.carZ = c.carZ;
    sight.traffic.push_back(Crossing(c.laneZ, c.crossAt));
    EXPECT_EQ(Decide(sight), c.brakes);
  }
}

TEST(HumanDriverRule, ACarThatHasPassedThePathOrStandsAsideIsNoDanger) {
  Sight sight = RowAhead(4.5f, 4.5f);
  Sight::Traffic passed = Crossing(4.5f, 0.0f);
  passed.x = 2.0f;  // beyond the path, driving away
  Sight::Traffic aside = passed;
  aside.vx = 0.0f;
  sight.traffic = {passed, aside};
  EXPECT_FALSE(Decide(sight));
  Sight::Traffic inPath = aside;
  inPath.x = 0.3f;  // stands across the path
  sight.traffic.push_back(inPath);
  EXPECT_TRUE(Decide(sight));
}

// The real race: one row of one crossroad straight ahead of the car at the start, its traffic
// held so the test moves one car where it wants.
class HumanDriverSight : public GameFixture {
 protected:
  static constexpr float kAcross = 1.05f;  // a traffic car's half width and the car's
  HumanDriverSight() : GameFixture(GEARYARD_ASSET_DIR, true) {
    boot().LoadLayouts();
    control = &BootToRunning();
    engine::GameObject* race = boot().BuildRace(*control);
    car = race->Find("Car")->GetComponent<Car>();
    GameData::carData[90] = {"90", "1", "4.0"};
    GameData::crossData[92] = {"92", "90", "0", "0", "0", "0", "0", "100", "100"};
    GameData::levelData[1] = {{"1", "1", "92"}};
    GameData::instance().setLevel(1);
    control->Init();
    RunFrames(2);
    car->status = 1;
    camera = engine::Camera::main;
    for (engine::GameObject* object : TheCross().npcs) Park(*object->GetComponent<NPC>());
  }
  Cross& TheCross() { return *control->crossPoints.front().crossTrans->GetComponent<Cross>(); }
  // Waiting at its lane start: not shown.
  static void Park(NPC& npc) {
    npc.CancelInvoke();
    npc.status = 0;
    npc.gameObject().SetActive(false);
  }
  // The crossroad's first traffic car, driving from `x` toward the car's path on its lane so
  // that it gets there as the car, starting now, reaches the row (about 1.5 s); standing
  // there for `arriveIn` 0.
  NPC& DrivingAt(float x, float arriveIn = 1.5f) {
    NPC& npc = *TheCross().npcs.front()->GetComponent<NPC>();
    npc.CancelInvoke();
    npc.gameObject().SetActive(true);
    npc.status = 1;
    npc.speed = arriveIn > 0.0f ? (std::abs(x) - kAcross) / arriveIn : 0.0f;
    engine::Vec3 at = npc.transform().position();
    at.x = x;
    npc.transform().SetPosition(at);
    return npc;
  }
  bool Sees(const NPC& npc) const {
    const Sight sight = Look(*car, *control, *camera, nullptr);
    for (const Sight::Traffic& t : sight.traffic)
      if (t.id == &npc) return true;
    return false;
  }

  GameControl* control = nullptr;
  Car* car = nullptr;
  const engine::Camera* camera = nullptr;
};

TEST_F(HumanDriverSight, ACarOutsideTheViewChangesNothingItDoes) {
  ASSERT_NE(camera, nullptr);
  const bool alone = Decide(Look(*car, *control, *camera, nullptr));
  EXPECT_FALSE(alone) << "an empty road";
  // A fast car just off the screen's edge on the row's lane, heading for the car's path: the
  // rule would brake for it if it were seen.
  NPC& npc = DrivingAt(-kAcross);
  ASSERT_GT(npc.laneEnd().x, 0.0f) << "drives toward +x";
  float x = -kAcross;
  while (camera->WorldToViewportPoint(npc.transform().position()).x > 0.0f && x > -100.0f)
    DrivingAt(x -= 0.25f);
  ASSERT_GT(x, -100.0f) << "the lane leaves the screen";
  DrivingAt(x -= 0.25f);
  EXPECT_FALSE(Sees(npc));
  EXPECT_EQ(Decide(Look(*car, *control, *camera, nullptr)), alone);

  Sight seen = Look(*car, *control, *camera, nullptr);
  const engine::Vec3 at = npc.transform().position();
  seen.traffic.push_back({&npc, at.x, at.z, kAcross - 0.5f, 0.225f, npc.speed});
  EXPECT_TRUE(Decide(seen)) << "seen, the same car stops it";

  DrivingAt(x + 1.0f);  // a little further on, inside the view, due at the same time
  EXPECT_TRUE(Sees(npc));
  EXPECT_TRUE(Decide(Look(*car, *control, *camera, nullptr)));
}

TEST_F(HumanDriverSight, AParkedCarInViewIsNotSeen) {
  NPC& npc = DrivingAt(0.5f, 0.0f);
  ASSERT_TRUE(Sees(npc));
  ASSERT_TRUE(Decide(Look(*car, *control, *camera, nullptr)));
  Park(npc);
  EXPECT_FALSE(Sees(npc));
  EXPECT_FALSE(Decide(Look(*car, *control, *camera, nullptr)));
}

TEST_F(HumanDriverSight, TheDriverActsAQuarterSecondAfterItSaw) {
  roadcheck::HumanDriver driver;
  for (int frame = 0; frame < 20; ++frame) EXPECT_FALSE(driver.Brake(*car, *control, *camera));
  DrivingAt(0.5f, 0.0f);  // standing across the path: a reason to stop
  int frames = 0;
  while (!driver.Brake(*car, *control, *camera) && frames < 60) ++frames;
  EXPECT_EQ(frames, 15) << "0.25 s at 60 frames a second";
  roadcheck::HumanDriver quick(0.0f);
  EXPECT_TRUE(quick.Brake(*car, *control, *camera));
}

}  // namespace
