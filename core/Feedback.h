#pragma once
// What the player hears, feels and reads: a sound effect, a buzz of the phone and the toast,
// one line each for every screen. Each does nothing while its service is absent.
#include <functional>
#include <string_view>

// Plays the effect at `path`; `lastStop` cuts the effect still sounding.
void PlayEffect(std::string_view path, bool lastStop = true);
// Asks the phone for the vibration with this code.
void Vibrate(int code);
// Shows the toast with Language text `id`.
void ShowNotice(int id);
// The toast plugs itself in here when it is created (nullptr unplugs it), so that screens
// below the reward panels show it without including them.
void OnNotice(std::function<void(int)> show);
