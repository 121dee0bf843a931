/*
 * Runs the physics world through whole engine frames and checks falling, contacts, triggers,
 * explosions, drag, overlap queries and sleep. Box places an object with a collider, Body makes it
 * a moving one, and Steps advances time; a Probe added to an object records the hooks it receives.
 * Setup comes first, since forces, moves and contacts are judged only after a step. Expected
 * values follow from box sizes, which extend half their length to either side of the position.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"

#include <vector>

namespace {

// Counts the hooks the physics world calls on its object.
class Probe : public engine::Component {
 public:
  int enters = 0, exits = 0, collisions = 0;
  engine::GameObject* lastOther = nullptr;
  // Triggers and collisions share lastOther, so it names the latest of either kind; an exit leaves
  // it unchanged.
  void OnTriggerEnter(engine::Collider& c) override { ++enters, lastOther = &c.gameObject(); }
  void OnTriggerExit(engine::Collider&) override { ++exits; }
  void OnCollisionEnter(const engine::Collision& c) override { ++collisions, lastOther = c.gameObject; }
};

// Engine takes the display and Physics takes the engine, so the members must stay declared in this
// order.
class PhysicsTest : public ::testing::Test {
 protected:
  engine::GameObject& Box(const char* name, engine::Vec3 at, engine::Vec3 size, bool trigger = false) {
    // The scope lasts until the return, so the position, size and trigger flag are all set while
    // it is open.
    engine::Scene::BuildScope scope(engine.scene());
    engine::GameObject& o = engine.scene().CreateObject(name);
    o.transform().localPosition = at;
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
  }
  // An object without this has only a collider and stays put, like the ground in the landing test.
  engine::Rigidbody& Body(engine::GameObject& o, bool kinematic = false) {
    auto& rb = o.AddComponent<engine::Rigidbody>();
    rb.SetKinematic(kinematic);
    return rb;
  }
  void Steps(int n) {
    // Frames last 0.02 seconds, so 50 of them make one second.
    for (int i = 0; i < n; ++i) engine.Frame(0.02f);
  }

  engine::HeadlessDisplay display{540, 1170};
  engine::Engine engine{display, "."};
  engine::Physics physics{engine};
};

TEST_F(PhysicsTest, FallingBodyLandsOnTheGround) {
  // Its top lies at -0.5 + 0.5 = 0, so the crate comes to rest with its centre at 0.5.
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  engine::GameObject& crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
  Body(crate);
  Steps(10);
  EXPECT_LT(crate.transform().position().y, 3.0f) << "gravity pulls it down";
  Steps(200);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.06f);
  EXPECT_NEAR(crate.GetComponent<engine::Rigidbody>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitOnceEach) {
  engine::GameObject& gate = Box("Gate", {0, 0, 5}, {2, 2, 1}, true);
  auto& gateProbe = gate.AddComponent<Probe>();
  engine::GameObject& car = Box("Car", {0, 0, 0}, {1, 1, 1});
  Body(car, true);
  auto& carProbe = car.AddComponent<Probe>();
  // The car covers 10 units in all. It overlaps the gate while its centre is between about z = 4
  // and z = 6, some 20 frames, yet each side must hear of it once.
  for (int i = 0; i < 100; ++i) {
    car.transform().localPosition.z += 0.1f;
    Steps(1);
  }
  EXPECT_EQ(gateProbe.enters, 1);
  EXPECT_EQ(gateProbe.exits, 1);
  EXPECT_EQ(carProbe.enters, 1);
  EXPECT_EQ(carProbe.exits, 1);
  EXPECT_EQ(carProbe.lastOther, &gate);
  EXPECT_EQ(carProbe.collisions, 0) << "a trigger is no solid contact";
}

TEST_F(PhysicsTest, TriggerSwitchedOffInsideReportsNoExit) {
  engine::GameObject& gem = Box("diamond", {0, 0, 0}, {1, 1, 1}, true);
  engine::GameObject& car = Box("Car", {0, 0, 0.2f}, {1, 1, 1});
  Body(car, true);
  auto& probe = car.AddComponent<Probe>();
  Steps(2);
  ASSERT_EQ(probe.enters, 1);
  // The car is still inside when the trigger goes, so game code cannot count on an exit to match
  // each enter.
  gem.GetComponent<engine::BoxCollider>()->SetEnabled(false);
  Steps(3);
  EXPECT_EQ(probe.exits, 0);
}

TEST_F(PhysicsTest, KinematicBodyMeetsDynamicOneOnce) {
  engine::GameObject& npc = Box("NPC_1", {0, 0, 3}, {1, 1, 1});
  // There is no ground here; with gravity on, the box would drop out of the car's path.
  Body(npc).SetUseGravity(false);
  auto& npcProbe = npc.AddComponent<Probe>();
  engine::GameObject& car = Box("Car", {0, 0, 0}, {1, 1, 1});
  Body(car, true);
  // The boxes touch when the car's centre reaches z = 2, after about 20 frames. The remaining ones
  // keep pushing, which must not report the same contact again.
  for (int i = 0; i < 30; ++i) {
    car.transform().localPosition.z += 0.1f;
    Steps(1);
  }
  EXPECT_EQ(npcProbe.collisions, 1);
  EXPECT_EQ(npcProbe.lastOther, &car);
  EXPECT_GT(npc.transform().position().z, 3.0f) << "the kinematic body pushes the dynamic one";
}

// More touching pairs at once than Bullet's contact pools hold: every pair still meets.
TEST_F(PhysicsTest, EveryPairMeetsWhenMorePairsTouchThanThePoolsHold) {
  constexpr int kBodies = 48;  // 1128 pairs
  std::vector<Probe*> probes;
  for (int i = 0; i < kBodies; ++i) {
    // The centres span only 0.47 while the boxes are 1 wide, so each one overlaps all the others:
    // 48 * 47 / 2 = 1128 pairs.
    engine::GameObject& o = Box("Crowd", {0.01f * static_cast<float>(i), 0, 0}, {1, 1, 1});
    Body(o).SetUseGravity(false);
    probes.push_back(&o.AddComponent<Probe>());
  }
  // A single step, because the solver then starts to push the bodies apart.
  Steps(1);
  for (int i = 0; i < kBodies; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(probes[static_cast<size_t>(i)]->collisions, kBodies - 1);
  }
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsObject) {
  engine::GameObject& car = Box("Car", {0, 5, 0}, {1, 1, 1});
  auto& rb = Body(car, true);
  car.transform().localPosition = {2, 5, 7};
  Steps(20);
  EXPECT_EQ(car.transform().position(), (engine::Vec3{2, 5, 7})) << "no gravity on a kinematic body";
  std::vector<engine::Collider*> hits;
  // The sphere reaches down to z = 7.4 and the moved box up to 7.5, so they just overlap. Had the
  // volume stayed at z = 0, nothing would be found.
  engine::Physics::OverlapSphere({2, 5, 8.4f}, 1.0f, hits);
  EXPECT_EQ(hits.size(), 1u) << "the volume went along";
  rb.SetKinematic(false);
  Steps(20);
  EXPECT_LT(car.transform().position().y, 5.0f) << "dynamic again, it falls";
}

TEST_F(PhysicsTest, ExplosionPushesOutwardAndUp) {
  engine::GameObject& left = Box("Left", {-2, 0, 0}, {1, 1, 1});
  engine::GameObject& right = Box("Right", {2, 0, 0}, {1, 1, 1});
  engine::GameObject& far = Box("Far", {0, 0, 9}, {1, 1, 1});
  // Without gravity, any velocity after the step comes from the explosion alone.
  for (auto* o : {&left, &right, &far}) Body(*o).SetUseGravity(false);
  for (auto* o : {&left, &right, &far})
    o->GetComponent<engine::Rigidbody>()->AddExplosionForce(100, {0, 0, 0}, 5, 3);
  Steps(1);
  const engine::Vec3 vl = left.GetComponent<engine::Rigidbody>()->velocity();
  const engine::Vec3 vr = right.GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_LT(vl.x, 0.0f);
  EXPECT_GT(vr.x, 0.0f);
  EXPECT_GT(vl.y, 0.0f) << "the upward modifier lifts";
  // The two boxes mirror each other about the blast, so their lift must match.
  EXPECT_NEAR(vl.y, vr.y, 1e-4f);
  EXPECT_EQ(far.GetComponent<engine::Rigidbody>()->velocity(), engine::Vec3{}) << "outside the radius";
}

TEST_F(PhysicsTest, DragSlowsAFreeBodyDown) {
  engine::GameObject& free = Box("Free", {0, 0, 0}, {1, 1, 1});
  engine::GameObject& dragged = Box("Dragged", {0, 0, 5}, {1, 1, 1});
  for (auto* o : {&free, &dragged}) Body(*o).SetUseGravity(false);
  // Bullet multiplies velocity by (1 - damping) to the power of the time step. Over 50 steps of
  // 0.02 that makes 5 * 0.05 = 0.25, just under the limit of 0.3.
  dragged.GetComponent<engine::Rigidbody>()->SetDrag(0.95f);
  for (auto* o : {&free, &dragged}) o->GetComponent<engine::Rigidbody>()->SetVelocity({5, 0, 0});
  Steps(50);
  EXPECT_NEAR(free.GetComponent<engine::Rigidbody>()->velocity().x, 5.0f, 0.01f);
  EXPECT_LT(dragged.GetComponent<engine::Rigidbody>()->velocity().x, 0.3f)
      << "95% of the speed lost in a second";
  EXPECT_GT(dragged.GetComponent<engine::Rigidbody>()->velocity().x, 0.0f);
}

TEST_F(PhysicsTest, ExplosionWeakensWithDistance) {
  engine::GameObject& nearBox = Box("Near", {1, 0, 0}, {1, 1, 1});
  engine::GameObject& farBox = Box("Far", {0, 0, 4}, {1, 1, 1});
  for (auto* o : {&nearBox, &farBox}) {
    Body(*o).SetUseGravity(false);
    o->GetComponent<engine::Rigidbody>()->AddExplosionForce(50, {0, 0, 0}, 5);
  }
  Steps(1);
  // With a linear falloff to the centres, the near box gets 1 - 1/5 = 0.8 and the far one 1 - 4/5
  // = 0.2, a ratio of 4. Measuring to the box faces instead would give 0.9 to 0.3, only 3, and
  // fail.
  EXPECT_GT(nearBox.GetComponent<engine::Rigidbody>()->velocity().Length(),
            farBox.GetComponent<engine::Rigidbody>()->velocity().Length() * 3.5f);
}

TEST_F(PhysicsTest, OverlapSphereFindsOnlyVolumesInReach) {
  engine::GameObject& a = Box("A", {0, 0, 0}, {1, 1, 1});
  // The near face of B is at 2.99, just within the radius of 3, and that of C at 3.01, just
  // beyond. D is well within reach but inactive, so it must be left out.
  Box("B", {0, 0, 3.49f}, {1, 1, 1});
  Box("C", {0, 0, 3.51f}, {1, 1, 1}, true);
  engine::GameObject& hidden = Box("D", {0, 0, 1}, {1, 1, 1});
  hidden.SetActive(false);
  std::vector<engine::Collider*> hits;
  engine::Physics::OverlapSphere({0, 0, 0}, 3.0f, hits);
  ASSERT_EQ(hits.size(), 2u);
  // The order of the hits is not fixed, so both places are tried.
  EXPECT_TRUE(hits[0]->gameObject().name() == "B" || hits[1]->gameObject().name() == "B");
  EXPECT_TRUE(&hits[0]->gameObject() == &a || &hits[1]->gameObject() == &a);
}

TEST_F(PhysicsTest, SleepingBodyStaysUntilWoken) {
  engine::GameObject& crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
  auto& rb = Body(crate);
  Steps(1);
  // Put to sleep in mid-air, where gravity would move an awake body at once. The height can
  // therefore be compared exactly.
  rb.Sleep();
  EXPECT_TRUE(rb.IsSleeping());
  const float y = crate.transform().position().y;
  Steps(10);
  EXPECT_EQ(crate.transform().position().y, y);
  rb.WakeUp();
  Steps(10);
  EXPECT_LT(crate.transform().position().y, y);
}

}  // namespace
