/*
 * Checks how a level's rows become crossroad records and a finish gate, when those records gain
 * and lose their scene objects, and how the tiled floor follows the car. The fixture fills the
 * tables, parks the car far back and calls Init; the tests then move the car or call Show, Hide or
 * Refresh themselves. Positions come from slot numbers, while visibility compares distances to the
 * gate. A test that changes the rows must call Init again to rebuild crossPoints.
 */
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "core/GameTables.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "race/Car.h"
#include "race/Cross.h"
#include "race/CrossData.h"
#include "race/NPC.h"

namespace {

class RoadTest : public RaceFixture {
 protected:
  RoadTest() {
    SetCarType(90, 2.0f);
    // Just the first car id is set, so a shown crossroad gets one A car and one B car; an id of 0
    // adds none.
    SetGroup(91, 90, 0, 0, 0, 0, 1.0f, 3.0f);
    SetLevelRows({{"3", "91"}, {"2", "91"}});
    PlaceCar(-500);  // far behind: nothing shows until the test moves the car
    control->Init();
  }
};

TEST_F(RoadTest, WorkedExampleGivesSlotsAndGate) {
  ASSERT_EQ(control->crossPoints.size(), 5u);
  // Row one takes slots 0 to 2, four slots stay empty, and row two takes 7 and 8. The gate stands
  // 2 units past slot 9: 17.3 + 10.71 + 2 = 30.01.
  const int indexes[] = {0, 1, 2, 7, 8};
  for (size_t i = 0; i < 5; ++i) {
    const CrossData& c = control->crossPoints[i];
    EXPECT_EQ(c.index, indexes[i]);
    EXPECT_FLOAT_EQ(c.point.z, 17.3f + static_cast<float>(indexes[i]) * 1.19f);
    EXPECT_EQ(c.randomModel, indexes[i] == 0 || indexes[i] == 7);
    EXPECT_EQ(c.showcoin, i == 4);
  }
  const engine::Vec3 gate = control->menObj->transform().position();
  EXPECT_TRUE(control->menObj->activeSelf());
  EXPECT_FLOAT_EQ(gate.z, 17.3f + 9 * 1.19f + 2.0f);
  EXPECT_FLOAT_EQ(gate.y, 0.11f);
  EXPECT_EQ(control->crossPoints[4].menp, gate);
  EXPECT_FLOAT_EQ(control->crossPoints[0].endDistance,
                  engine::Vec3::Distance(control->crossPoints[0].point, gate));
}

TEST_F(RoadTest, EmptyRowShiftsLaterCrossroadsByFourSlots) {
  // Slot 0 plus four empty slots leads to 5. The row of zero adds no crossroad but still its own
  // four empty slots, so the next one lands on 9.
  SetLevelRows({{"1", "91"}, {"0", "91"}, {"1", "91"}});
  control->Init();
  ASSERT_EQ(control->crossPoints.size(), 2u);
  EXPECT_EQ(control->crossPoints[1].index, 9);
}

struct WindowCase {
  float endDistanceFromCar;  // record's endDistance minus the car's distance to the gate
  bool shown;
};

class RoadWindowTest : public RoadTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RoadWindowTest, WindowBoundaries) {
  const float gateZ = control->menObj->transform().position().z;
  PlaceCar(gateZ - 40.0f);
  const float c = control->GetEndDistance();
  // The other records fall outside the window this way, so record 0 alone decides the result.
  for (CrossData& cross : control->crossPoints) cross.endDistance = 1e6f;  // far away: hidden
  // An endDistance smaller than the car's means the crossroad lies ahead. With c near 40, a record
  // at 10 is 30 ahead and still shows, while one at 55 is 15 behind and is hidden.
  control->crossPoints[0].endDistance = c + GetParam().endDistanceFromCar;
  control->Refresh();
  EXPECT_EQ(control->crossPoints[0].shown(), GetParam().shown);
  EXPECT_EQ(control->crossPoints[0].crossTrans != nullptr, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Edges, RoadWindowTest,
                         ::testing::Values(WindowCase{-30.0f, true}, WindowCase{-30.01f, false},
                                           WindowCase{0.0f, true}, WindowCase{14.99f, true},
                                           WindowCase{15.0f, false}));

TEST_F(RoadTest, ShowingTwiceBuildsNothingTwice) {
  CrossData& last = control->crossPoints[4];
  last.Show();
  engine::GameObject* first = last.crossTrans;
  Cross* cross = first->GetComponent<Cross>();
  const size_t npcs = cross->npcs.size();
  const size_t models = cross->models.size();
  EXPECT_EQ(npcs, 2u);
  EXPECT_EQ(models, 6u) << "six diamonds, no decorations on a follower crossroad";
  EXPECT_NE(first->GetComponent<engine::BoxCollider>(), nullptr) << "finish trigger";
  last.Show();
  EXPECT_EQ(last.crossTrans, first);
  EXPECT_EQ(cross->npcs.size(), npcs);
  EXPECT_EQ(cross->models.size(), models);

  // The rebuilt crossroad gets neither the diamonds nor the finish trigger a second time.
  last.Hide();
  RunFrames(1);
  last.Show();
  Cross* again = last.crossTrans->GetComponent<Cross>();
  EXPECT_EQ(again->models.size(), 0u) << "diamonds are built once per road";
  EXPECT_EQ(last.crossTrans->GetComponent<engine::BoxCollider>(), nullptr);
}

TEST_F(RoadTest, FirstCrossroadOfARowIsDecorated) {
  CrossData& first = control->crossPoints[0];
  first.Show();
  const Cross* cross = first.crossTrans->GetComponent<Cross>();
  ASSERT_EQ(cross->models.size(), 5u) << "traffic light and four stones";
  EXPECT_EQ(cross->models[0]->name(), "honglvDeng");
  for (size_t i = 1; i < 5; ++i) EXPECT_TRUE(cross->models[i]->name().starts_with("shitou"));
}

TEST_F(RoadTest, CrossroadsComeAndGoAroundTheDrivingCar) {
  PlaceCar(0);
  RunFrames(1);
  // The crossroads stand at 17.3 to 26.82, within 30 units of a car at 0. Seen from -100, the
  // nearest is 117.3 away.
  for (const CrossData& c : control->crossPoints) EXPECT_TRUE(c.shown()) << c.index;
  EXPECT_EQ(control->plane->transform().position().z, car->transform().position().z);
  PlaceCar(-100);
  RunFrames(1);
  for (const CrossData& c : control->crossPoints) EXPECT_FALSE(c.shown()) << c.index;
}

TEST_F(RoadTest, TiledFloorLaysTwentyThreeTilesAndMovesTheRearOneAhead) {
  const float step = 2 * GameControl::crossWidth;
  control->LoadPlane();
  ASSERT_EQ(control->planes.size(), 23u);
  EXPECT_FLOAT_EQ(control->planes.front()->transform().localPosition.z, -6.5f - 4 * GameControl::crossWidth);
  EXPECT_FLOAT_EQ(control->planes.back()->transform().localPosition.z,
                  -6.5f - 4 * GameControl::crossWidth + 22 * step);
  const engine::Color first = HtmlColourOrBlack(Field(GameData::CitysData.at(1), CityCol::firstGroundColour));
  EXPECT_EQ(control->planes[5]->FindChild("A")->GetComponent<engine::MeshRenderer>()->colorOverride, first);

  engine::GameObject* rear = control->planes.front();
  const float lastZ = control->planes.back()->transform().localPosition.z;
  // Tiles are two slots apart, so 0.99 of a step must leave the order alone. At one full step the
  // front tile moves to the end of the list, one step past the old last tile.
  car->transform().localPosition = {0, 0, step * 0.99f};
  control->RefreshPlane();
  EXPECT_EQ(control->planes.front(), rear) << "not yet two slots on";
  car->transform().localPosition = {0, 0, step};
  control->RefreshPlane();
  EXPECT_EQ(control->planes.back(), rear);
  EXPECT_FLOAT_EQ(rear->transform().localPosition.z, lastZ + step);
  EXPECT_FLOAT_EQ(control->carLastPostion, step);

  control->LoadPlane();
  EXPECT_EQ(control->planes.size(), 23u) << "laying again gives the old tiles back first";
  EXPECT_EQ(control->carLastPostion, 0.0f);
}

}  // namespace

namespace {

TEST_F(RoadTest, TrafficDrivesThroughTheFinishTrigger) {
  CrossData& last = control->crossPoints[4];
  PlaceCar(last.point.z - 25.0f);  // near enough to show, far from the traffic
  // Show draws this number, so it is queued first. Starting at point 1 also matters for the loop
  // below, where having Apoints[0] as parent means the car has restarted.
  random.PushInt(1);               // the A car starts at lane point 1, before the road
  last.Show();
  Cross& cross = *last.crossTrans->GetComponent<Cross>();
  ASSERT_NE(last.crossTrans->GetComponent<engine::BoxCollider>(), nullptr);
  NPC& a = *cross.npcs[0]->GetComponent<NPC>();
  // 13.2 units to its lane end at 2 a second: it gets there, through the finish volume.
  bool restarted = false;
  // The drive takes 13.2 / 2 = 6.6 s, and 480 frames are 8 s at 60 a second.
  for (int frame = 0; frame < 60 * 8 && !restarted; ++frame) {
    RunFrames(1);
    restarted = a.gameObject().parent() == cross.Apoints[0];
  }
  EXPECT_TRUE(restarted) << "stuck at x " << a.transform().position().x;
}

}  // namespace
