#include "app/Assets.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "art/GameArt.h"
#include "art/SoundBank.h"
#include "core/DataCheck.h"
#include "core/GameTables.h"
#include "core/TableColumns.h"

namespace {

// The sounds share nothing with the pictures, so they are made alongside them.
class SoundThread {
 public:
  SoundThread() {
#ifdef GEARYARD_NO_THREADS
    PrepareGameSounds();  // the browser build has no threads
#else
    try {
      thread_ = std::thread(PrepareGameSounds);
    } catch (const std::system_error&) {
      PrepareGameSounds();
    }
#endif
  }
  ~SoundThread() {
    if (thread_.joinable()) thread_.join();
  }
  SoundThread(const SoundThread&) = delete;
  SoundThread& operator=(const SoundThread&) = delete;

 private:
  std::thread thread_;
};

}  // namespace

bool PrepareAssets(engine::Renderer& renderer, engine::SpriteAtlas& atlas, const std::string& assetRoot,
                   const std::string& artCache) {
  const SoundThread sounds;

  GameTables tables;
  // A broken file is the controller's to report, on screen, when it loads the tables; the art
  // then draws nothing from them.
  if (LoadTables(assetRoot + "/Excel", 2, tables)) tables.Clear();
  std::vector<std::string> flags, titles;
  for (const auto& [level, row] : tables.CitysData) {
    if (row.size() > CityCol::flagSprite) flags.push_back(row[CityCol::flagSprite]);
    if (row.size() > CityCol::titleSprite) titles.push_back(row[CityCol::titleSprite]);
  }
  for (auto* list : {&flags, &titles}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  return PrepareGameArt(renderer, atlas, static_cast<int>(tables.shopData.size()), flags, titles, artCache);
}

std::string ArtCacheBeside(const std::string& savePath) {
  const std::filesystem::path folder = std::filesystem::path(savePath).parent_path();
  return (folder.empty() ? std::filesystem::path("art.cache") : folder / "art.cache").string();
}
