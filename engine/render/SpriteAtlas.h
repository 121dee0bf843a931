#pragma once
// Named sprites: each name maps to a region of a texture. Generated art registers its
// pictures here; sprites and the 3D pass look them up by name.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/platform/Renderer.h"

namespace engine {

struct SpriteFrame {
  TextureId texture = 0;
  RectF region;  // texture pixels
  // Border widths (pixels) that keep their size when the sprite is stretched (panels, buttons).
  float borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
};

class SpriteAtlas {
 public:
  void Add(std::string name, SpriteFrame frame) { frames_[std::move(name)] = frame; }
  // nullptr when no sprite has that name.
  const SpriteFrame* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, SpriteFrame, Hash, std::equal_to<>> frames_;
};

inline const SpriteFrame* SpriteAtlas::Find(std::string_view name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : &it->second;
}

}  // namespace engine
