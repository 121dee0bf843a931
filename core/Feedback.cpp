/*
 * Forwards sound and vibration requests to the service singletons, looked up again on every call
 * rather than kept.
 */
#include "core/Feedback.h"

#include "core/AudioManager.h"
#include "services/SDKManager.h"

void PlayEffect(std::string_view path, bool lastStop) {
  if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(path, lastStop);
}

void Vibrate(int code) {
  if (SDKManager* sdk = SDKManager::instance()) sdk->zhendong(code);
}
