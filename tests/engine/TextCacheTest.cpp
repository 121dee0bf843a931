/*
 * Checks a cache from text requests (text, size, colour and two more numbers) to texture ids,
 * where 0 stands for none. A Find counts as a use, so lookups change which entry is pushed out
 * next. Ids that leave come back to the caller through Insert's result, TakeOverBudget or the
 * callback given to Clear. The budget test adds byte counts, which are brought back under the
 * limit after the insert.
 */
#include "engine/render/TextCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::TextCache;
using engine::TextRequest;

TextRequest Text(std::string_view text, int size = 20) { return {text, size, 0xFFFFFFFF, 0, 0}; }

TEST(TextCacheTest, FindsWhatWasInsertedByContentNotByStorage) {
  TextCache cache(4);
  EXPECT_EQ(cache.Find(Text("gold")), 0);
  EXPECT_EQ(cache.Insert(Text("gold"), 7), 0);
  // Built at run time so its characters lie elsewhere than the literal's: a cache comparing
  // pointers would miss here.
  const std::string sameText = std::string("go") + "ld";
  EXPECT_EQ(cache.Find(Text(sameText)), 7);
  EXPECT_EQ(cache.Find(Text("gold", 21)), 0);
  EXPECT_EQ(cache.Find({"gold", 20, 0xFF0000FF, 0, 0}), 0);
  EXPECT_EQ(cache.Find({"gold", 20, 0xFFFFFFFF, 2, 0}), 0);
}

TEST(TextCacheTest, KeepsItsOwnCopyOfTheText) {
  TextCache cache(4);
  std::string text = "12.5K";
  cache.Insert(Text(text), 3);
  // The new text has the same length and may land in the same buffer, so an entry that merely
  // pointed at it would now match "99.9M".
  text = "99.9M";
  EXPECT_EQ(cache.Find(Text("12.5K")), 3);
  EXPECT_EQ(cache.Find(Text(text)), 0);
}

TEST(TextCacheTest, PushesOutTheLeastRecentlyUsedWhenFull) {
  struct Step {
    char op;  // 'i' insert, 'f' find
    const char* text;
    int texture;  // inserted, or expected from find
    int evicted;  // expected from insert
  };
  // With room for three, finding a leaves the order b, c, a, so d pushes out b (2). Finding c then
  // leaves a, d, c, so e pushes out a (1). The failed find of b changes nothing.
  const Step steps[] = {
      {'i', "a", 1, 0},
      {'i', "b", 2, 0},
      {'i', "c", 3, 0},
      // a is now the newest; b the oldest
      {'f', "a", 1, 0},
      {'i', "d", 4, 2},
      {'f', "b", 0, 0},
      {'f', "c", 3, 0},
      {'i', "e", 5, 1},
      {'f', "a", 0, 0},
      {'f', "d", 4, 0},
      {'f', "e", 5, 0},
  };
  TextCache cache(3);
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(1, s.op) + " " + s.text);
    if (s.op == 'i') {
      EXPECT_EQ(cache.Insert(Text(s.text), s.texture), s.evicted);
    } else {
      EXPECT_EQ(cache.Find(Text(s.text)), s.texture);
    }
    EXPECT_LE(cache.size(), 3u);
  }
}

TEST(TextCacheTest, ClearHandsBackEveryTexture) {
  TextCache cache(8);
  cache.Insert(Text("x"), 1);
  cache.Insert(Text("y"), 2);
  std::vector<int> released;
  cache.Clear([&](int texture) { released.push_back(texture); });
  EXPECT_EQ(released.size(), 2u);
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.Find(Text("x")), 0);
}

}  // namespace

namespace {

using engine::TextCache;
using engine::TextRequest;

TextRequest Line(std::string_view text) { return {text, 20, 0xFFFFFFFF, 0, 0}; }

// Big texts push out the oldest until the bytes fit again; the newest stays even alone over it.
TEST(TextCacheBudget, DropsTheOldestWhileOverItsBytes) {
  TextCache cache(100, 1000);
  auto insert = [&cache](std::string_view text, int texture, size_t bytes) {
    std::vector<int> dropped;
    if (const int first = cache.Insert(Line(text), texture, bytes)) dropped.push_back(first);
    while (const int old = cache.TakeOverBudget()) dropped.push_back(old);
    return dropped;
  };
  EXPECT_TRUE(insert("a", 1, 400).empty());
  EXPECT_TRUE(insert("b", 2, 400).empty());
  EXPECT_EQ(cache.Find(Line("a")), 1);  // b is the oldest now
  EXPECT_EQ(insert("c", 3, 300), (std::vector<int>{2}));
  EXPECT_EQ(cache.bytes(), 700u);
  // 700 + 5000 is over 1000: dropping a leaves 5300 and dropping c leaves 5000, still over, but d
  // is the newest and stays.
  EXPECT_EQ(insert("d", 4, 5000), (std::vector<int>{1, 3}));
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.Find(Line("d")), 4);
  EXPECT_EQ(cache.bytes(), 5000u);
  EXPECT_EQ(insert("e", 5, 10), (std::vector<int>{4}));
  EXPECT_EQ(cache.bytes(), 10u);
  cache.Clear([](int) {});
  EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
