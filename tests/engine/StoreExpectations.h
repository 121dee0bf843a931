#pragma once
// Checks shared by the store tests: what every read of a key must give for the value it
// holds, and entries compared field by field with readable failure output.
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace store_test {

// Defaults no test value uses, so a read that falls back to one is visible.
constexpr int32_t kIntDef = -7;
constexpr float kFloatDef = -7.5f;
inline const std::string kTextDef = "def";

inline engine::StoredValue Entry(std::string key, engine::ValueKind kind) {
  engine::StoredValue v;
  v.key = std::move(key);
  v.kind = kind;
  return v;
}
inline engine::StoredValue IntEntry(std::string key, int32_t value) {
  engine::StoredValue v = Entry(std::move(key), engine::ValueKind::Int);
  v.intValue = value;
  return v;
}
inline engine::StoredValue FloatEntry(std::string key, float value) {
  engine::StoredValue v = Entry(std::move(key), engine::ValueKind::Float);
  v.floatValue = value;
  return v;
}
inline engine::StoredValue TextEntry(std::string key, std::string value) {
  engine::StoredValue v = Entry(std::move(key), engine::ValueKind::Text);
  v.text = std::move(value);
  return v;
}

inline void Write(engine::KeyValueStore& store, const engine::StoredValue& v) {
  switch (v.kind) {
    case engine::ValueKind::Int:
      store.SetInt(v.key, v.intValue);
      break;
    case engine::ValueKind::Float:
      store.SetFloat(v.key, v.floatValue);
      break;
    case engine::ValueKind::Text:
      store.SetString(v.key, v.text);
      break;
  }
}

inline void WriteAll(engine::KeyValueStore& store, const std::vector<engine::StoredValue>& values) {
  for (const auto& v : values) Write(store, v);
}

// Only the fields of the entry's kind take part.
using EntryTuple = std::tuple<std::string, int, int32_t, float, std::string>;
inline std::vector<EntryTuple> AsTuples(const std::vector<engine::StoredValue>& values) {
  std::vector<EntryTuple> tuples;
  for (const auto& v : values) {
    tuples.emplace_back(v.key, static_cast<int>(v.kind), v.kind == engine::ValueKind::Int ? v.intValue : 0,
                        v.kind == engine::ValueKind::Float ? v.floatValue : 0.0f,
                        v.kind == engine::ValueKind::Text ? v.text : std::string());
  }
  return tuples;
}

// The key reads back as `v` in its own kind and as the caller's default in the other two.
inline void ExpectHolds(const engine::KeyValueStore& store, const engine::StoredValue& v) {
  SCOPED_TRACE("key \"" + v.key + "\"");
  EXPECT_EQ(store.KindOf(v.key), v.kind);
  EXPECT_EQ(store.GetInt(v.key, kIntDef), v.kind == engine::ValueKind::Int ? v.intValue : kIntDef);
  EXPECT_EQ(store.GetFloat(v.key, kFloatDef), v.kind == engine::ValueKind::Float ? v.floatValue : kFloatDef);
  EXPECT_EQ(store.GetString(v.key, kTextDef), v.kind == engine::ValueKind::Text ? v.text : kTextDef);
}

inline void ExpectAbsent(const engine::KeyValueStore& store, const std::string& key) {
  SCOPED_TRACE("key \"" + key + "\"");
  EXPECT_EQ(store.KindOf(key), std::nullopt);
  EXPECT_EQ(store.GetInt(key, kIntDef), kIntDef);
  EXPECT_EQ(store.GetFloat(key, kFloatDef), kFloatDef);
  EXPECT_EQ(store.GetString(key, kTextDef), kTextDef);
}

// One value of every kind at its edges, keys deliberately out of order.
inline std::vector<engine::StoredValue> MixedEntries() {
  return {
      IntEntry("zeta_max", INT32_MAX),
      IntEntry("UICarPosition_0", 3),
      TextEntry("_gold", "9223372036854775807"),
      FloatEntry("giftmoney", 0.1f),
      IntEntry("Zeta_min", INT32_MIN),
      FloatEntry("tiny", 1e-45f),
      FloatEntry("huge", -3.4e38f),
      FloatEntry("inf", std::numeric_limits<float>::infinity()),
      TextEntry("", ""),
      TextEntry("empty_text", ""),
      TextEntry("utf8", "Grüße, 车库"),
      TextEntry("nul_inside", std::string("a\0b", 3)),
      TextEntry("long", std::string(100000, 'x')),
      IntEntry("zero", 0),
  };
}

}  // namespace store_test
