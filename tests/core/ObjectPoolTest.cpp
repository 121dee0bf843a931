/*
 * Checks that the object pool builds an object from a template on demand, hides it when it is
 * recycled and hands it out again, the longest waiting one first. The pool is a singleton, so the
 * fixture resets it around each test to keep objects of one scene out of the next.
 */
#include "core/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "support/GameFixture.h"

namespace {

class ObjectPoolTest : public GameFixture {
 protected:
  ObjectPoolTest() : pool(FreshPool()) {
    // The template's own name differs from its key, so a test can see that GetObj renames the
    // object to the key. RecycleObj gets just the object and no key.
    engine().resources().AddTemplate("diamond", nlohmann::json::parse(R"({"name": "gem"})"));
  }
  ~ObjectPoolTest() override { ObjectPool::ResetInstance(); }
  static ObjectPool& FreshPool() {
    ObjectPool::ResetInstance();
    return ObjectPool::GetInstance();
  }
  ObjectPool& pool;
};

TEST_F(ObjectPoolTest, RecycledObjectComesBackActive) {
  engine::GameObject* first = pool.GetObj("diamond");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "diamond");
  EXPECT_TRUE(first->activeSelf());

  pool.RecycleObj(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(pool.GetObj("diamond"), first);
  EXPECT_TRUE(first->activeSelf());
}

TEST_F(ObjectPoolTest, HandsOutInTheOrderObjectsWereRecycled) {
  engine::GameObject* a = pool.GetObj("diamond");
  engine::GameObject* b = pool.GetObj("diamond");
  pool.RecycleObj(b);
  pool.RecycleObj(a);
  EXPECT_EQ(pool.GetObj("diamond"), b);
  EXPECT_EQ(pool.GetObj("diamond"), a);
  EXPECT_NE(pool.GetObj("diamond"), a) << "an empty list builds a new one";
}

TEST_F(ObjectPoolTest, KeepsOrderAcrossManyCycles) {
  std::vector<engine::GameObject*> made;
  for (int i = 0; i < 5; ++i) made.push_back(pool.GetObj("diamond"));
  for (auto* o : made) pool.RecycleObj(o);
  // Round 7 must return made[7 % 5], the third object: each one goes back to the end of the queue.
  for (int round = 0; round < 40; ++round) {
    engine::GameObject* o = pool.GetObj("diamond");
    EXPECT_EQ(o, made[round % 5]);
    pool.RecycleObj(o);
  }
  EXPECT_EQ(pool.PooledCount("diamond"), 5u);
}

TEST_F(ObjectPoolTest, ASecondRecycleOfAPooledObjectIsRefusedAndLogged) {
  engine::GameObject* a = pool.GetObj("diamond");
  engine::GameObject* b = pool.GetObj("diamond");
  pool.RecycleObj(a);
  EXPECT_FALSE(log.HasError("recycled again"));
  // Accepting this would queue the object twice and hand it to two users at once.
  pool.RecycleObj(a);
  EXPECT_TRUE(log.HasError("\"diamond\" recycled again"));
  EXPECT_EQ(pool.PooledCount("diamond"), 1u);
  pool.RecycleObj(b);
  EXPECT_EQ(pool.GetObj("diamond"), a);
  EXPECT_EQ(pool.GetObj("diamond"), b) << "a is handed out once only";
  EXPECT_EQ(pool.PooledCount("diamond"), 0u);

  // Handed out again, it may be recycled again.
  log.Clear();
  pool.RecycleObj(a);
  EXPECT_FALSE(log.HasError("recycled again"));
  EXPECT_EQ(pool.PooledCount("diamond"), 1u);
}

TEST_F(ObjectPoolTest, UnknownNameGivesNothing) {
  // An unknown name yields null and an error line, so callers must check the result.
  EXPECT_EQ(pool.GetObj("Nope"), nullptr);
  EXPECT_TRUE(log.HasError("Nope"));
}

}  // namespace
