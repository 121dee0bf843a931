#pragma once
// What the player hears and feels: a sound effect and a buzz of the phone, one line each for
// every screen. Each does nothing while its service is absent.
#include <string_view>

// Plays the effect at `path`; `lastStop` cuts the effect still sounding.
void PlayEffect(std::string_view path, bool lastStop = true);
// Asks the phone for the vibration with this code.
void Vibrate(int code);
