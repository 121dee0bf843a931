#pragma once
// The rows every generated picture and model is made from: its name, what makes it and, for a
// 9-slice picture, the borders that keep their size when it stretches. Each art file keeps its
// own rows next to its drawing code; art/GameArt.h joins them into the one table the game
// registers.
#include "engine/AtlasBuilder.h"
#include "engine/Mesh.h"

#include <span>

struct SpriteRow {
  const char* name;
  engine::Image (*draw)();
  engine::SpriteBorders borders = {};  // all zero: not 9-slice
};

struct MeshRow {
  const char* name;
  engine::Mesh (*build)();
};
