#pragma once
// Meshes by name ("car_3", "NPC_2", "shitou1"), registered once by the game's art code and
// shared by every renderer that shows them.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

class MeshLibrary {
 public:
  static MeshLibrary& Instance();

  void Add(std::string name, Mesh mesh) {
    meshes_[std::move(name)] = std::make_shared<const Mesh>(std::move(mesh));
  }
  // nullptr when no mesh has that name.
  std::shared_ptr<const Mesh> Find(std::string_view name) const;
  void Clear() { meshes_.clear(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::shared_ptr<const Mesh>, Hash, std::equal_to<>> meshes_;
};

inline MeshLibrary& MeshLibrary::Instance() {
  static MeshLibrary library;
  return library;
}

inline std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) const {
  auto it = meshes_.find(name);
  return it == meshes_.end() ? nullptr : it->second;
}

}  // namespace engine
