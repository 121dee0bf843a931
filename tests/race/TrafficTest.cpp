/*
 * Checks how the cars of one crossroad start, wait, restart, dim their lights and get wrecked.
 * ShowGroup queues the lane point for the first A car, shows the record and returns its Cross,
 * whose npcs run A, B, A, B. The tests then step time and read status: 0 while waiting or gone, 1
 * while driving, 2 once knocked. Group 92 must be written by SetGroup before ShowGroup, as Show
 * builds the traffic from it.
 */
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "engine/scene/GameObject.h"
#include "race/Car.h"
#include "race/Cross.h"
#include "race/CrossData.h"
#include "race/NPC.h"

namespace {

// One crossroad built by hand, so no other crossroad draws from the scripted random source.
class TrafficTest : public RaceFixture {
 protected:
  TrafficTest() {
    SetCarType(90, 2.0f);
    record.point = {0, 0, 40};
    PlaceCar(-200);
  }
  Cross& ShowGroup(int k) {
    random.PushInt(k);
    record.groupId = 92;
    record.Show();
    return *record.crossTrans->GetComponent<Cross>();
  }
  NPC& Npc(Cross& cross, size_t i) { return *cross.npcs[i]->GetComponent<NPC>(); }
  // This record is not in control->crossPoints, so the test hides it itself, while the base
  // fixture still exists.
  ~TrafficTest() override { record.Hide(); }

  CrossData record;
};

TEST_F(TrafficTest, ConvoyWorkedExample) {
  SetGroup(92, 90, 3, 90, 0, 0, 1.0f, 3.0f);
  Cross& cross = ShowGroup(4);
  ASSERT_EQ(cross.npcs.size(), 4u);
  NPC& a1 = Npc(cross, 0);
  NPC& b1 = Npc(cross, 1);
  NPC& a2 = Npc(cross, 2);
  NPC& b2 = Npc(cross, 3);
  EXPECT_EQ(a1.gameObject().parent(), cross.Apoints[4]);
  EXPECT_EQ(a2.gameObject().parent(), cross.Apoints[4]);
  EXPECT_FLOAT_EQ(a2.transform().localPosition.x, 3.0f) << "convoy offset";
  EXPECT_EQ(b1.gameObject().parent(), cross.Bpoints[0]);
  EXPECT_EQ(b2.gameObject().parent(), cross.Bpoints[0]);
  RunFrames(1);
  EXPECT_EQ(a1.status, 1);
  EXPECT_EQ(a2.status, 1);
  // The steps bracket both waits: 5.36 s falls short of 5.41 and 5.46 is past it, then 6.86 falls
  // short of 6.91 and 6.96 is past it. The second B car trails by a gap of 3 at speed 2, which is
  // 1.5 s.
  RunSeconds(5.41f - 0.05f);
  EXPECT_EQ(b1.status, 0) << "waits 5.41 s";
  RunSeconds(0.1f);
  EXPECT_EQ(b1.status, 1);
  RunSeconds(1.5f - 0.1f);
  EXPECT_EQ(b2.status, 0) << "waits 6.91 s";
  RunSeconds(0.1f);
  EXPECT_EQ(b2.status, 1);
}

TEST_F(TrafficTest, NegativeWaitStartsTheBCarAlongItsLane) {
  SetGroup(92, 90, 0, 0, 0, 0, -6.0f, 3.0f);
  Cross& cross = ShowGroup(4);
  NPC& b1 = Npc(cross, 1);
  // With a wait of -6 instead of 1, the B car begins at lane point 2 rather than 0 and has 0.12 s
  // left. The checks fall at 0.1 and 0.15 s.
  EXPECT_EQ(b1.gameObject().parent(), cross.Bpoints[2]);
  RunSeconds(0.1f);
  EXPECT_EQ(b1.status, 0) << "waits 0.12 s";
  RunSeconds(0.05f);
  EXPECT_EQ(b1.status, 1);
}

TEST_F(TrafficTest, CrossroadWithoutPairsHasNoTraffic) {
  SetGroup(92, 0, 0, 0, 0, 0, 1.0f, 3.0f);
  EXPECT_TRUE(ShowGroup(4).npcs.empty());
}

struct LaneEndCase {
  float gap;
  bool restarts;
};

class LaneEndTest : public TrafficTest, public ::testing::WithParamInterface<LaneEndCase> {};

TEST_P(LaneEndTest, CarNearItsLaneEndRestartsAfterCycleTime) {
  SetGroup(92, 90, 0, 0, 0, 0, 1.0f, 3.0f);
  Cross& cross = ShowGroup(9);
  RunFrames(1);
  NPC& a = Npc(cross, 0);
  ASSERT_EQ(a.status, 1);
  // Without speed the car keeps the exact gap it is given from the lane end, point 10. Gaps of
  // 0.19 and 0 count as arrived, 0.25 does not.
  a.speed = 0;
  const engine::Vec3 end = cross.Apoints[10]->transform().position();
  const engine::Vec3 back = (cross.Apoints[0]->transform().position() - end).Normalized();
  a.transform().SetPosition(end + back * GetParam().gap);
  RunFrames(1);
  if (!GetParam().restarts) {
    EXPECT_EQ(a.status, 1);
    return;
  }
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.gameObject().parent(), cross.Apoints[0]);
  EXPECT_FALSE(a.gameObject().activeSelf());
  // The pause is the group's cycle of 3 s: still waiting at 2.95 s, driving at 3.05 s.
  RunSeconds(3.0f - 0.05f);
  EXPECT_EQ(a.status, 0);
  RunSeconds(0.1f);
  EXPECT_EQ(a.status, 1);
  EXPECT_TRUE(a.gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Gaps, LaneEndTest,
                         ::testing::Values(LaneEndCase{0.19f, true}, LaneEndCase{0.0f, true},
                                           LaneEndCase{0.25f, false}));

TEST_F(TrafficTest, HeadLightGatesTheHornToOncePerApproach) {
  SetGroup(92, 90, 0, 0, 0, 0, 1.0f, 3.0f);
  Cross& cross = ShowGroup(5);
  RunFrames(1);
  NPC& a = Npc(cross, 0);
  // Stopping the car keeps the distances exact: 0.5 units is near, while 1.5 is away and turns the
  // light on again.
  a.speed = 0;
  const engine::Vec3 at = a.transform().position();
  car->transform().SetPosition(at + engine::Vec3{0, 0, 0.5f});
  RunFrames(1);
  EXPECT_FALSE(a.headLight->activeSelf()) << "honked and dimmed";
  RunFrames(10);
  EXPECT_FALSE(a.headLight->activeSelf()) << "no second horn while near";
  car->transform().SetPosition(at + engine::Vec3{0, 0, 1.5f});
  RunFrames(1);
  EXPECT_TRUE(a.headLight->activeSelf()) << "away again: the next approach honks";
}

TEST_F(TrafficTest, KnockedCarStaysAWreckAndNeverRestarts) {
  // With a cycle of 0.1 s, a wreck that could restart would do so well within the 5 s run.
  SetGroup(92, 90, 0, 0, 0, 0, 1.0f, 0.1f);
  Cross& cross = ShowGroup(5);
  RunFrames(1);
  NPC& a = Npc(cross, 0);
  a.collisionCar(&car->gameObject());
  EXPECT_EQ(a.status, 2);
  EXPECT_TRUE(a.StopEffect->activeSelf());
  a.collisionCar(&car->gameObject());
  EXPECT_EQ(NPC::collistionNPCs.size(), 1u) << "a second hit is ignored";
  RunSeconds(5);
  EXPECT_EQ(a.status, 2);
}

TEST_F(TrafficTest, BlownCarDisappearsAfterHalfASecond) {
  SetGroup(92, 90, 0, 0, 0, 0, 1.0f, 3.0f);
  Cross& cross = ShowGroup(5);
  RunFrames(1);
  NPC& a = Npc(cross, 0);
  a.blow(&car->gameObject());
  RunSeconds(0.45f);
  EXPECT_TRUE(a.gameObject().activeSelf());
  RunSeconds(0.1f);
  EXPECT_EQ(a.status, 0);
  EXPECT_FALSE(a.gameObject().activeSelf());
}

}  // namespace
