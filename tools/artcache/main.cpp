// Draws the game's art from the shipped tables and writes it as an art cache, at build time, so
// that a first start reads its pictures instead of drawing them.
#include "app/Assets.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: gearyard-artcache OUT_FILE\n");
    return 2;
  }
  const GameArtSources sources = ArtSourcesIn(GEARYARD_ASSET_DIR);
  if (sources.carLevels == 0) {
    std::fprintf(stderr, "gearyard-artcache: the tables in %s do not load\n", GEARYARD_ASSET_DIR);
    return 1;
  }
  std::string error;
  if (!WriteGameArtCache(sources, argv[1], error)) {
    std::fprintf(stderr, "gearyard-artcache: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
