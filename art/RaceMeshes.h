#pragma once
// The race's own models, by their names in the MeshLibrary: the ground that travels with
// the car ("race_ground", "race_road"), the crossing street of a crossroad ("race_cross"), the
// traffic cars turned and sized for their lanes ("traffic_<model>") and the effects: power trail
// and auras, smash bursts, diamond sparkle, confetti, revival arch, head lights and crash mark.
#include "art/ArtTable.h"

std::span<const MeshRow> RaceMeshRows();
