#pragma once
// Shows a mesh from the MeshLibrary on its object, lit and drawn by the WorldLayer. The tint
// multiplies every triangle's colour; a colour override (a material colour) replaces them first.
#include "engine/base/Color.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  // Looks the mesh up by name; an unknown name shows nothing and is logged.
  void SetMesh(std::string_view name);
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  const Mesh* mesh() const { return mesh_.get(); }

  Color tint;
  std::optional<Color> colorOverride;

  // Every mesh renderer that exists, in no particular order.
  static const std::vector<MeshRenderer*>& all();

  // Layout fields: "mesh" (name), "tint" and "color" (the override), colours as "#RRGGBB".
  void LoadFields(const LayoutFields& fields) override;

 private:
  std::shared_ptr<const Mesh> mesh_;
  size_t registryIndex_;
};

}  // namespace engine
