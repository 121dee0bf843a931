/*
 * Checks the race car's speed, power meter, crashes and win. Some tests run whole frames, others
 * call the car's methods with a chosen frame time, and collisions are handed straight to the
 * model's handler, so no bodies have to meet.
 */
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "data/GameData.h"
#include "engine/base/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "race/Car.h"
#include "race/CarMove.h"
#include "race/CrossWin.h"
#include "race/NPC.h"

namespace {

class CarTest : public RaceFixture {
 protected:
  // Every test begins with the car placed and its run started, which is status 1; a crash makes it
  // 2.
  CarTest() {
    PlaceCar(5);
    car->StartGame();
  }
  // Runs one driving frame of exactly dt seconds.
  void DriveFor(float dt) {
    // Sets the global frame time and calls only the car, so nothing else moves on.
    engine::Time::deltaTime = dt;
    car->Run();
  }
  // A traffic car object the car's model can collide with.
  NPC& Traffic(int status) {
    engine::GameObject& o = scene().CreateObject("NPC_1");
    NPC& npc = o.AddComponent<NPC>();
    npc.status = status;
    return npc;
  }
  CarMove& Model() {
    // The model hangs under the car's Position child, where the race mounts it too.
    engine::GameObject& o = scene().CreateObject("Model", car->gameObject().FindChild("Position"));
    return o.AddComponent<CarMove>();
  }
};

TEST_F(CarTest, HoldingThePointerFromTheStartStopsTheCar) {
  engine().input().PointerDown({100, 100});
  RunFrames(5);
  const float z = car->transform().position().z;
  EXPECT_LE(car->currentSpeed, 0.0f);
  RunFrames(30);
  EXPECT_EQ(car->transform().position().z, z) << "stays at rest";
  engine().input().PointerUp({100, 100});
  RunFrames(1);
  EXPECT_GE(car->currentSpeed, 0.1f);
  EXPECT_GT(car->transform().position().z, z);
}

TEST_F(CarTest, MeterAtExactly500DoesNotStartPowerMode) {
  car->nuqiValue = 500.0f;
  // A frame of zero seconds adds nothing, so the meter stays at exactly 500, which is not yet
  // enough; the next real frame takes it over.
  DriveFor(0.0f);
  EXPECT_FALSE(car->power);
  DriveFor(1.0f / 60.0f);
  EXPECT_TRUE(car->power);
  EXPECT_EQ(car->nuqiValue, 500.0f);
}

TEST_F(CarTest, MeterFillsAfterAboutSixSecondsOfDriving) {
  // Brackets the moment: not full after 6.2 s, full by 6.3 s.
  RunSeconds(6.2f);
  EXPECT_FALSE(car->power);
  RunSeconds(0.1f);
  EXPECT_TRUE(car->power);
}

TEST_F(CarTest, BrakingInPowerModeDrainsTheMeter) {
  car->OpenPower();
  car->nuqiValue = 500.0f;
  engine::Time::deltaTime = 0.1f;
  car->Brake();
  // A full meter lasts sprintTimer seconds, so 0.1 s takes 0.1 / sprintTimer of the 500.
  EXPECT_NEAR(car->nuqiValue, 500.0f - 0.1f * 500.0f / car->sprintTimer, 1e-3f);
  // This frame alone would drain a whole 500, more than is left, so the meter must stop at 0 and
  // power mode end.
  engine::Time::deltaTime = car->sprintTimer;
  car->Brake();
  EXPECT_FALSE(car->power);
  EXPECT_EQ(car->nuqiValue, 0.0f);
}

TEST_F(CarTest, PowerModeCollisionsNeverEndTheRun) {
  CarMove& model = Model();
  car->OpenPower();
  for (int status : {0, 1, 3}) {
    NPC& npc = Traffic(status);
    model.OnCollisionEnter(engine::Collision{nullptr, &npc.gameObject(), {}, {}});
    EXPECT_EQ(car->status, 1) << "traffic in state " << status;
  }
}

TEST_F(CarTest, CrashEndsTheRunOnceAndIgnoresStandingTraffic) {
  CarMove& model = Model();
  NPC& standing = Traffic(0);
  model.OnCollisionEnter(engine::Collision{nullptr, &standing.gameObject(), {}, {}});
  EXPECT_EQ(car->status, 1);
  NPC& moving = Traffic(1);
  model.OnCollisionEnter(engine::Collision{nullptr, &moving.gameObject(), {}, {}});
  EXPECT_EQ(car->status, 2);
  EXPECT_EQ(moving.status, 2);
  // The speed is checked only after the car has had a frame in its crashed state.
  RunFrames(1);
  EXPECT_EQ(car->currentSpeed, 0.0f);
}

TEST_F(CarTest, TrafficMetPastTheGateCannotTurnTheWinIntoALoss) {
  CarMove& model = Model();
  car->win = true;
  NPC& moving = Traffic(1);
  model.OnCollisionEnter(engine::Collision{nullptr, &moving.gameObject(), {}, {}});
  EXPECT_EQ(car->status, 1);
  EXPECT_TRUE(car->win);
}

TEST_F(CarTest, WinAdvancesTheLevelExceptOnTheLast) {
  int last = 0;
  // The last level comes from the table, so the test follows the data.
  for (const auto& [level, rows] : GameData::levelData) last = std::max(last, level);
  for (int level : {1, last}) {
    GameData::instance().setLevel(level);
    // Cleared because the pass before has set it, which would hide a gate that does nothing.
    car->win = false;
    engine::BoxCollider probe;
    CrossWin::_instance->OnTriggerEnter(probe);
    EXPECT_TRUE(car->win);
    EXPECT_EQ(GameData::instance().level(), level == last ? last : level + 1);
  }
}

}  // namespace
