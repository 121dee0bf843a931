#pragma once
// The rows every generated picture and model is made from: its name, what makes it and, for a
// 9-slice picture, the borders that keep their size when it stretches. Each art file keeps its
// own rows next to its drawing code; art/GameArt.h joins them into the one table the game
// registers.
#include "engine/render/AtlasBuilder.h"
#include "engine/render/Mesh.h"

#include <functional>
#include <span>
#include <string>

struct SpriteRow {
  const char* name;
  engine::Image (*draw)();
  engine::SpriteBorders borders = {};  // all zero: not 9-slice
};

struct MeshRow {
  const char* name;
  engine::Mesh (*build)();
};

// One picture to draw, for the pictures whose drawing takes values (the data tables' flags and
// banners, the car levels) as well as the fixed rows. `draw` must be safe to run on any thread:
// it reads only its own values and shared data that nobody changes meanwhile.
struct SpriteJob {
  std::string name;
  std::function<engine::Image()> draw;
  engine::SpriteBorders borders = {};
};
