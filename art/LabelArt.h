#pragma once
// Pictures that carry a sign: the race screen's level digits, the traffic bubbles, the city
// flags (named by their colour) and the level title banners; see the names in art/UiArt.h.
#include "art/ArtTable.h"
#include "engine/render/AtlasBuilder.h"

#include <string>
#include <vector>

// The digits and the bubbles.
std::span<const SpriteRow> LabelSpriteRows();
// A flag per colour text and a banner per title name, each text once, in the order given.
std::vector<SpriteJob> DataSpriteJobs(const std::vector<std::string>& flagColours,
                                      const std::vector<std::string>& titleSprites);
