#pragma once
// Reads from the data tables what the generated art needs: the car levels, the flag colours and
// the title banners.
#include "art/GameArt.h"

struct GameTables;

// Shop rows; City columns 3 and 5 each text once, in level order.
GameArtSources ArtSourcesFromTables(const GameTables& tables);
