#pragma once
// The garage showroom's own models, by their names in the MeshLibrary:
//   "garage_turntable"  the stand the selected car turns on, radius 1.5, its top at y = 0
//   "garage_backdrop"   the garage's whole backdrop (wall, glow, horizon, tiled floor) facing -z,
//                       in interface units: 1500 wide, 1920 high, its horizon at kHorizonY
//   "car_headlights"    two lamp glows facing +z, centred on the origin
//   "car_taillights"    two red lamps facing -z, centred on the origin
//   "car_smoke"         one grey exhaust puff, radius 0.5
// Sizes are in car units (a car is about 1 wide and 2 long).
#include "art/ArtTable.h"

std::span<const MeshRow> ShowroomMeshRows();

// Where the backdrop's wall meets its floor; the yard lies below.
inline constexpr float kHorizonY = 290.0f;
