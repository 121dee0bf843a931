#include "core/ArtSources.h"

#include "core/GameTables.h"

#include <algorithm>
#include <map>

namespace {

void AddOnce(std::vector<std::string>& list, const std::string& text) {
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

}  // namespace

GameArtSources ArtSourcesFromTables(const GameTables& tables) {
  GameArtSources sources;
  sources.carLevels = static_cast<int>(tables.shopData.size());
  // In level order, so banner colours follow the cities as the player meets them.
  const std::map<int, Row> cities(tables.CitysData.begin(), tables.CitysData.end());
  for (const auto& [level, row] : cities) {
    if (row.size() > 3) AddOnce(sources.flagColours, row[3]);
    if (row.size() > 5) AddOnce(sources.titleSprites, row[5]);
  }
  return sources;
}
