#pragma once
// The interface icons, the money pictures (coin, coin pile, cash card, diamond) and the loading
// emblem, each outlined in ink; see the names in art/UiArt.h.
#include "art/ArtTable.h"

std::span<const SpriteRow> IconSpriteRows();
