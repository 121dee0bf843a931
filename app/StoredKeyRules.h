#pragma once
// Every key the game stores, with its kind and the values it may hold: what an imported save
// is held to. The ranges are the ones the game's own readers repair a damaged save to
// (GameData's Fit* readers, ShopData::ParseCounts), so a value passes exactly when the game
// would read it unchanged. The data tables must be loaded into GameData::tables.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

class StoredKeyRules {
 public:
  // The yard's slot names ("0", "1", ...): a slot's key is "UICarPosition_" + its name.
  explicit StoredKeyRules(std::vector<std::string> slotNames);

  // The kind the game stores under `key`; nullopt for a key that is not the game's.
  std::optional<engine::ValueKind> KindOf(std::string_view key) const;
  // What is wrong with a value of the key's own kind, if anything (one short sentence).
  std::optional<std::string> Fault(const engine::StoredValue& value) const;

  // The slot names the garage's layout gives its yard (the MainPanel's "postionList"), read from
  // the layout files of `layoutDir`; empty when none names them.
  static std::vector<std::string> SlotNamesIn(const std::string& layoutDir);

 private:
  struct Rule;
  std::optional<Rule> RuleFor(std::string_view key) const;
  // The waiting gifts: pairs of a slot of the yard and a car level.
  std::optional<std::string> GiftsFault(const engine::StoredValue& value) const;

  std::vector<std::string> slotNames_;
};
