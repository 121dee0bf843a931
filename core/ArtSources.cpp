/*
 * Turns the loaded shop and city tables into what the art generator draws from, with repeated city
 * texts dropped.
 */
#include "core/ArtSources.h"

#include "core/GameTables.h"
#include "core/TableColumns.h"

#include <algorithm>
#include <map>

namespace {

void AddOnce(std::vector<std::string>& list, const std::string& text) {
  // The linear search keeps first-seen order, which sorting or a hash set would lose.
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

}  // namespace

GameArtSources ArtSourcesFromTables(const GameTables& tables) {
  GameArtSources sources;
  sources.carLevels = static_cast<int>(tables.shopData.size());
  // In level order, so banner colours follow the cities as the player meets them.
  const std::map<int, Row> cities(tables.CitysData.begin(), tables.CitysData.end());
  for (const auto& [level, row] : cities) {
    // Each column is checked by itself, so a row too short for one can still supply the other.
    if (row.size() > CityCol::flagSprite) AddOnce(sources.flagColours, row[CityCol::flagSprite]);
    if (row.size() > CityCol::titleSprite) AddOnce(sources.titleSprites, row[CityCol::titleSprite]);
  }
  return sources;
}
