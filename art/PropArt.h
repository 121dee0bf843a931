#pragma once
// The race world's props as low-poly models built by code: stones, the traffic light, the
// diamond, ground tiles, the end gate, buildings, trees, the skid mark and the crash shards.
// Sizes are in world units; every prop stands on y = 0 unless said otherwise.
#include "art/ArtTable.h"
#include "engine/render/Mesh.h"

// Roadside stones, variants 1 … 3.
engine::Mesh BuildStoneMesh(int variant);
// A post with a three-lamp head facing -z, towards oncoming cars.
engine::Mesh BuildTrafficLightMesh();
// A cut gem about 0.5 across whose crown points along +z, so the game's (-90, 0, 0) turn stands
// it upright and its spin about local z turns it about the vertical.
engine::Mesh BuildDiamondMesh();

// A ground tile 2 × 1.19 long (z -1.19 … 1.19) and 24 wide, in two halves: part A behind z = 0,
// part B in front. Each part is white, for the race to colour, or both in default greens.
enum class GroundPart { A, B, Both };
engine::Mesh BuildGroundMesh(GroundPart part);

// The finish arch across the road: two pillars 4.4 apart and a chequered beam.
engine::Mesh BuildGateMesh();
// Low city buildings, variants 1 … kBuildingVariants.
inline constexpr int kBuildingVariants = 6;
engine::Mesh BuildBuildingMesh(int variant);
// A round-topped tree and a pine.
engine::Mesh BuildTreeMesh(bool pine);
// Two dark tyre tracks 0.8 long, 0.29 below the origin: the skid mark is placed 0.3 above the
// road, so they lie just on it.
engine::Mesh BuildSkidMarkMesh();
// Shards and smoke puffs flying apart, for a wrecked car.
engine::Mesh BuildCrashMesh();

// Every prop above by its name in the MeshLibrary: "shitou1" … "shitou3", "honglvDeng",
// "diamond", the ground tile "Plane" with its halves "Plane_a" and "Plane_b", "gate",
// "building_1" … "building_6", "tree", "tree_pine", the skid mark "Black" and the crash "Effect06".
std::span<const MeshRow> PropMeshRows();
