/*
 * Checks that the world position, rotation and scale a Transform caches stay equal to values
 * worked out anew from the local ones. The fixture builds a chain of road, cross and car, with a
 * second root beside it. Tests change a local field, a world value or a parent, then compare
 * through ExpectFresh, whose reads also fill the caches for the next change. The last test swaps
 * short-lived parents to see that a cache does not outlive the parent it was made from.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

// The world values walked up the chain from scratch, the way they are defined.
Vec3 FreshPosition(const Transform& t) {
  // Just the last step is redone here, through the parent's own TransformPoint; in the fixture's
  // chain the parents are compared by ExpectFresh as well.
  const Transform* up = t.parent();
  return up ? up->TransformPoint(t.localPosition) : t.localPosition;
}
Quat FreshRotation(const Transform& t) {
  const Transform* up = t.parent();
  // The product is normalised at each level while a root's rotation is taken as stored. The
  // comparison in ExpectFresh has no tolerance, so the steps here have to match those behind
  // rotation().
  return up ? (FreshRotation(*up) * t.localRotation).Normalized() : t.localRotation;
}
Vec3 FreshScale(const Transform& t) {
  const Transform* up = t.parent();
  // Scales multiply component by component up the chain and ignore rotation: the car under the
  // cross, scaled {2, 1, 1}, starts with a world scale of {2, 1, 1} times its own.
  return up ? Vec3::Scale(FreshScale(*up), t.localScale) : t.localScale;
}

class TransformCacheTest : public ::testing::Test {
 protected:
  TransformCacheTest() {
    engine::Scene::BuildScope scope(scene);
    road = &scene.CreateObject("Road");
    cross = &scene.CreateObject("Cross", road);
    car = &scene.CreateObject("Car", cross);
    other = &scene.CreateObject("Other");
    road->transform().localPosition = {0, 0, 40};
    road->transform().localRotation = Quat::Euler({0, 30, 0});
    cross->transform().localPosition = {1.19f, 0, 6.5f};
    cross->transform().localScale = {2, 1, 1};
    car->transform().localPosition = {0.35f, 0, -3};
    car->transform().localRotation = Quat::Euler({0, 90, 0});
    other->transform().localPosition = {-5, 2, 0};
    other->transform().localRotation = Quat::Euler({10, 0, 45});
  }

  // Every object's cached values are what a fresh walk gives, to the bit.
  void ExpectFresh(const std::string& after) {
    for (GameObject* o : {road, cross, car, other}) {
      SCOPED_TRACE(after + ": " + o->name());
      const Transform& t = o->transform();
      EXPECT_EQ(t.position(), FreshPosition(t));
      EXPECT_EQ(t.rotation(), FreshRotation(t));
      EXPECT_EQ(t.lossyScale(), FreshScale(t));
    }
  }

  // The engine is built on the display and the scene comes from the engine, so these three must
  // stay in this order. The object pointers are filled in by the constructor's body, after all
  // members exist.
  engine::HeadlessDisplay display{540, 1170};
  engine::Engine engine{display, "."};
  engine::Scene& scene = engine.scene();
  GameObject* road = nullptr;
  GameObject* cross = nullptr;
  GameObject* car = nullptr;
  GameObject* other = nullptr;
};

// Each change is made after every cache has been read, so a stale one would show.
TEST_F(TransformCacheTest, EveryWayOfChangingTheChainIsSeen) {
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes run in this order on the same objects and build on each other. When the cross
  // moves under other, the car has already left it. The zero case matters because -0.0f compares
  // equal to 0.0f although its bits differ.
  const std::vector<Change> changes = {
      {"the car's own field", [&] { car->transform().localPosition.z += 0.5f; }},
      {"through a reference",
       [&] {
         // Writes through a plain reference, with no setter call that could mark the cache as
         // stale.
         Vec3& p = car->transform().localPosition;
         p.x = -p.x;
       }},
      {"a parent moves", [&] { cross->transform().localPosition.x += 2; }},
      {"the top one turns",
       [&] {
         road->transform().Rotate({0, 15, 0});
       }},
      {"a parent's scale", [&] { cross->transform().localScale.y = 3; }},
      {"zero's sign", [&] { car->transform().localPosition.y = -0.0f; }},
      {"a world position set",
       [&] {
         car->transform().SetPosition({3, 4, 5});
       }},
      {"a world rotation set",
       [&] {
         cross->transform().SetRotation(Quat::Euler({0, -60, 0}));
       }},
      {"moved to another parent", [&] { car->SetParent(other); }},
      {"moved keeping its local values", [&] { cross->SetParent(other, false); }},
      {"back to the root", [&] { car->SetParent(nullptr); }},
  };
  ExpectFresh("at first");
  for (const Change& c : changes) {
    c.apply();
    ExpectFresh(c.what);
  }
}

TEST_F(TransformCacheTest, DirectionsFollowTheCachedRotation) {
  const Vec3 before = car->transform().forward();
  // The road is two levels above the car, so the car's heading must change without any of its own
  // fields being touched.
  road->transform().localRotation = Quat::Euler({0, 120, 0});
  EXPECT_NE(car->transform().forward(), before);
  const Quat fresh = FreshRotation(car->transform());
  const Vec3 ahead{0, 0, 1}, right{1, 0, 0};
  EXPECT_EQ(car->transform().forward(), fresh * ahead);
  EXPECT_EQ(car->transform().TransformDirection(right), fresh * right);
}

// A destroyed parent's place may be taken by a new object at the same address: the cache
// still sees a parent it was not made from.
TEST_F(TransformCacheTest, ANewParentAtAnOldAddressIsNotTakenForTheOld) {
  ExpectFresh("at first");
  for (int round = 0; round < 20; ++round) {
    GameObject* parent = nullptr;
    {
      engine::Scene::BuildScope scope(scene);
      parent = &scene.CreateObject("Parent" + std::to_string(round));
      // The parent's place differs from round to round, so values kept from the previous parent
      // would be wrong under this one.
      parent->transform().localPosition = {static_cast<float>(round), 0, 0};
    }
    other->SetParent(parent, false);
    ExpectFresh("under parent " + std::to_string(round));
    // Nothing in this loop checks other while it is a root, so the last values compared were made
    // under the parent destroyed next.
    other->SetParent(nullptr, false);
    scene.Destroy(parent);
    // Runs a frame after the Destroy and before the next round creates its parent.
    engine::HeadlessRunner(engine).RunFrames(1);
  }
  ExpectFresh("at the end");
}

}  // namespace
