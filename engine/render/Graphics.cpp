/*
 * Keeps the layers sorted as they are added, so a frame just walks the list. Draw and Screenshot
 * share DrawLayers, but only Draw presents.
 */
#include "engine/render/Graphics.h"

#include "engine/render/DrawLayer.h"

#include <algorithm>
#include <chrono>

namespace engine {

Graphics::Graphics(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}

void Graphics::AddLayer(DrawLayer* layer) {
  // Finds the first layer with a higher order: with 0, 10, 10 in place, another 10 goes last. The
  // order is read only here, so changing it later moves nothing.
  const auto after = std::upper_bound(layers_.begin(), layers_.end(), layer->drawOrder(),
                                      [](int order, const DrawLayer* l) { return order < l->drawOrder(); });
  layers_.insert(after, layer);
}

void Graphics::RemoveLayer(DrawLayer* layer) { std::erase(layers_, layer); }

void Graphics::DrawLayers() {
  renderer_->SetClip(std::nullopt);
  renderer_->Clear(background);
  // From the topmost layer that hides everything under it (the first one without).
  auto first = layers_.begin();
  for (auto it = layers_.begin(); it != layers_.end(); ++it) {
    // The last match wins: if the second of three layers covers, the second and third draw.
    if ((*it)->coversPicture()) first = it;
  }
  for (auto it = first; it != layers_.end(); ++it) (*it)->Draw(*renderer_);
}

void Graphics::Draw() {
  const auto start = std::chrono::steady_clock::now();
  DrawLayers();
  renderer_->Present();
  lastDrawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool Graphics::Screenshot(const std::string& path) {
  if (!renderer_->offscreen()) DrawLayers();
  return renderer_->SavePng(path);
}

}  // namespace engine
