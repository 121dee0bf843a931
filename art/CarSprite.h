#pragma once
// The yard picture of a car: its model seen from three quarters above, lit from the front
// left, standing on a soft shadow. Every car is drawn at the same scale, so bigger tiers look bigger.
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"  // before engine/render/Image.h, which needs a standard header it does not include

#include <optional>

// `size` pixels square over a transparent background; a `glow` lights the ground under the car.
engine::Image RenderCarSprite(const engine::Mesh& mesh, int size = 256,
                              std::optional<engine::Color> glow = {});
