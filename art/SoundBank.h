#pragma once
// The game's sounds, made by code at start-up: a short effect for each action and two
// looping music tracks, registered under the resource paths the game plays them by.

#include "engine/audio/AudioClip.h"

#include <vector>

// Synthesises every sound.
std::vector<engine::AudioClip> MakeGameSounds();
// Synthesises every sound and adds it to the shared clip registry.
void PrepareGameSounds();
