#pragma once
// The game's cars as low-poly models built by code: one per Shop car level, whose shape family
// follows its tier and whose paint and details grow with the level, and the traffic cars.
// Models face +z with y up, are about 1 unit wide and 2 long, and stand with their wheels on y = 0.
#include "art/ArtTable.h"
#include "engine/render/Mesh.h"

#include <optional>
#include <span>

// Car tiers from the first Shop levels to the last; each has its own silhouette.
enum class CarTier { Compact, Sedan, Sports, Super, Hyper };
inline constexpr int kCarTierCount = 5;
// The Shop levels split evenly over the tiers; the top tier also takes what is left over.
CarTier CarTierOf(int level, int levelCount);

engine::Mesh BuildCarMesh(int level, int levelCount);
// The neon glow under the yard picture of the top cars; nullopt for cars without one.
std::optional<engine::Color> CarGlow(int level, int levelCount);

// Traffic car models 1 … kTrafficModels: bus, truck, van, sedan, taxi, pickup, police, sports.
inline constexpr int kTrafficModels = 8;
// A model outside 1 … kTrafficModels wraps around into that range.
engine::Mesh BuildTrafficCarMesh(int model);
// The traffic models by their names in the MeshLibrary, "NPC_1" … "NPC_<kTrafficModels>".
std::span<const MeshRow> TrafficMeshRows();
