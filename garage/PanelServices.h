#pragma once
// What the garage's screens ask of the rest of the game in one line each: a sound effect, a
// toast, a rewarded video and its answer, a tween played again. Each does nothing while its
// service (or tween) is absent.
#include <string_view>

#include "core/EventTypes.h"

namespace engine {
class Tween;
}

// Plays an effect, cutting the one still sounding.
void PlayGarageSound(std::string_view path);
// Shows the toast with Language text `id`.
void ShowNotice(int id);
// Registers `handler` as a one-shot handler of the video result, then asks for the video.
void AskForRewardedVideo(eventHandlerObj handler);
// Whether a video result event says the reward was earned.
bool VideoEarned(const EventArgs& objs);
// Rewinds the tween to its start and plays it forward.
void Replay(engine::Tween* tween);
