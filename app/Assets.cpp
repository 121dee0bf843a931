#include "app/Assets.h"

#include <algorithm>
#include <vector>

#include "core/DataCheck.h"
#include "core/GameArt.h"
#include "core/GameTables.h"
#include "core/SoundBank.h"

bool PrepareAssets(engine::Renderer& renderer, engine::SpriteAtlas& atlas, const std::string& assetRoot) {
  PrepareGameSounds();

  GameTables tables;
  // A broken file is the controller's to report, on screen, when it loads the tables; the art
  // then draws nothing from them.
  if (LoadTables(assetRoot + "/Excel", 2, tables)) tables.Clear();
  std::vector<std::string> flags, titles;
  for (const auto& [level, row] : tables.CitysData) {
    if (row.size() > 3) flags.push_back(row[3]);
    if (row.size() > 5) titles.push_back(row[5]);
  }
  for (auto* list : {&flags, &titles}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  return PrepareGameArt(renderer, atlas, static_cast<int>(tables.shopData.size()), flags, titles);
}
