#pragma once
// The interface pictures, drawn by code in the game's palette (see art/ArtPalette.h). Rows with
// borders are 9-slice: they stretch without blurring their corners.
#include "art/ArtTable.h"
#include "engine/render/AtlasBuilder.h"

#include <string>
#include <vector>

// Every fixed interface picture: the rows of art/UiArt.cpp (backgrounds, buttons, panels, bars,
// the yard, gallery cards, the settings switch, effects), art/IconArt.cpp (money, icons, the
// loading emblem) and art/LabelArt.cpp (race digits, traffic bubbles), in drawing order. Their
// names are the ones layouts may use.
const std::vector<SpriteRow>& UiSpriteTable();

// Also made, with names from the data tables:
//   "#RRGGBB"  a flag in that colour for every City column 3 text (the race screen's flag);
//   the City column 5 texts, a title banner each (the level title background);
//   "1" … "N"  the car pictures, made by PrepareGameArt from the car models.

// Every row of the table, then a flag per colour and a banner per title name, as pictures to draw.
std::vector<SpriteJob> UiSpriteJobs(const std::vector<std::string>& flagColours,
                                    const std::vector<std::string>& titleSprites);
// Draws every picture of UiSpriteJobs into `atlas`, in that order.
// Colours that are not "#RRGGBB" still get a flag, in grey.
void AddUiSprites(engine::AtlasBuilder& atlas, const std::vector<std::string>& flagColours,
                  const std::vector<std::string>& titleSprites);
