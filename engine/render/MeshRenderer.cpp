/*
 * Keeps a process-wide list of the live renderers and fills a renderer's mesh and colours from
 * layout fields. Construction appends the object and destruction removes it, each renderer
 * remembering its own slot so that removal needs no search.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/LayoutValues.h"
#include "engine/scene/Resources.h"

#include <string>

namespace engine {
namespace {

std::vector<MeshRenderer*>& Registry() {
  static std::vector<MeshRenderer*> renderers;
  return renderers;
}

}  // namespace

// The size is read before the push, so it is the slot this object is about to take.
MeshRenderer::MeshRenderer() : registryIndex_(Registry().size()) { Registry().push_back(this); }

MeshRenderer::~MeshRenderer() {
  // Swap with the last one so leaving is constant time however many renderers there are.
  std::vector<MeshRenderer*>& all = Registry();
  MeshRenderer* last = all.back();
  all[registryIndex_] = last;
  // The moved renderer must learn its new slot, or its own removal would later overwrite the wrong
  // entry. When this object is itself the last, both assignments change nothing.
  last->registryIndex_ = registryIndex_;
  all.pop_back();
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Registry(); }

void MeshRenderer::SetMesh(std::string_view name) {
  mesh_ = MeshLibrary::Instance().Find(name);
  if (!mesh_) LogError("MeshRenderer: no mesh named \"" + std::string(name) + "\"");
}

void MeshRenderer::LoadFields(const LayoutFields& fields) {
  if (fields.Has("mesh")) SetMesh(fields.String("mesh"));
  const LayoutValues values(fields, gameObject());
  tint = values.ReadColor("tint", tint);
  // Without the field, an override set earlier stays as it was.
  if (fields.Has("color")) colorOverride = values.ReadColor("color", Color{});
}

}  // namespace engine
