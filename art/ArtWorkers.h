#pragma once
// Draws pictures on several threads at once: a cold start makes every picture of the game, and
// each one is independent of the others. The results come back in the order asked, so packing
// (and so the pages) stays the same whatever the thread count.
#include "art/ArtTable.h"

#include <span>
#include <vector>

// The threads DrawSprites uses for `threads` 0: the machine's cores, at most a few, at least 1.
int ArtThreads();

// One image per job, in job order, drawn on `threads` threads (0: ArtThreads()); the calling
// thread is one of them. Where no thread can be started, everything is drawn on the calling one.
std::vector<engine::Image> DrawSprites(std::span<const SpriteJob> jobs, int threads = 0);
