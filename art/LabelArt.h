#pragma once
// Pictures that carry a sign: the race screen's level digits, the traffic bubbles, the city
// flags (named by their colour) and the level title banners; see the names in art/UiArt.h.
#include "engine/AtlasBuilder.h"

#include <string>
#include <vector>

void AddLabelSprites(engine::AtlasBuilder& atlas, const std::vector<std::string>& flagColours,
                     const std::vector<std::string>& titleSprites);
