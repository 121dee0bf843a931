// Every key the game stores has an import rule: a key added without one would make every
// exported save that holds it refused on import.
#include <gtest/gtest.h>

#include <string>

#include "app/StoredKeyRules.h"
#include "core/StoredKeys.h"
#include "data/GameData.h"
#include "tests/support/GameFixture.h"

namespace {

class StoredKeyRulesTest : public GameFixture {
 protected:
  StoredKeyRulesTest() { BootToRunning(); }

  // Initialised before the constructor body calls BootToRunning, so the slot names come from the
  // layout files and not from the running game.
  const StoredKeyRules rules{StoredKeyRules::SlotNamesIn(std::string(GEARYARD_ASSET_DIR) + "/layouts")};
};

TEST_F(StoredKeyRulesTest, EveryNamedKeyHasARule) {
  for (const std::string_view key : StoredKey::named) EXPECT_TRUE(rules.KindOf(key).has_value()) << key;
}

TEST_F(StoredKeyRulesTest, EveryKeyMadeOfANameOrNumberHasARule) {
  const std::vector<std::string> slots =
      StoredKeyRules::SlotNamesIn(std::string(GEARYARD_ASSET_DIR) + "/layouts");
  // With no slots the loop below would add no keys and the test would pass without checking a
  // single slot.
  ASSERT_FALSE(slots.empty());
  const int top = static_cast<int>(GameData::shopData.size());
  std::vector<std::string> keys = {StoredKey::Buy(1),     StoredKey::Buy(top),       StoredKey::Merge(2),
                                   StoredKey::Merge(top), StoredKey::DayMerge(2043), StoredKey::DayAd(2043)};
  for (const std::string& slot : slots) keys.push_back(StoredKey::Slot(slot));
  for (const std::string& key : keys) EXPECT_EQ(rules.KindOf(key), engine::ValueKind::Int) << key;
}

TEST_F(StoredKeyRulesTest, KeysOutsideTheirTablesHaveNone) {
  // One past the last table row is the nearest number that must be refused, as Buy(top) is
  // accepted above. The trailing space in "_level " shows that a name has to match exactly.
  const int top = static_cast<int>(GameData::shopData.size());
  for (const std::string& key : {StoredKey::Buy(top + 1), StoredKey::Merge(0), StoredKey::Slot("nowhere"),
                                 StoredKey::DayAd(1), std::string("_level ")}) {
    EXPECT_FALSE(rules.KindOf(key).has_value()) << key;
  }
}

TEST_F(StoredKeyRulesTest, WaitingGiftsNameASlotOfTheYardAndACarLevel) {
  struct Case {
    std::string pairs;
    bool accepted;
  };
  const std::string top = std::to_string(GameData::shopData.size());
  // The text is a flat list of slot, level, slot, level: "4,3,11," plus the top level puts level 3
  // in slot 4 and the top level in slot 11. Refused are level 0, a level past the table, slot 12,
  // slot 4 named twice, a slot without its level and a word for a number.
  const Case cases[] = {{"", true},       {"4,3,11," + top, true},
                        {"4,0", false},   {"4," + std::to_string(GameData::shopData.size() + 1), false},
                        {"12,3", false},  {"4,3,4,5", false},
                        {"4,3,9", false}, {"four,3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairs);
    engine::StoredValue value;
    value.key = std::string(StoredKey::yardGifts);
    value.kind = engine::ValueKind::Text;
    value.text = c.pairs;
    // Fault gives a reason only for a refused value, so acceptance is the absence of one; value_or
    // keeps the message printable when there is none.
    EXPECT_EQ(!rules.Fault(value).has_value(), c.accepted) << rules.Fault(value).value_or("");
  }
}

}  // namespace
