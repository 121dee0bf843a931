/*
 * Forwards sounds, vibrations and toasts to whichever service exists at the moment of the call;
 * the toast is one stored callback, so a later OnNotice replaces the earlier one.
 */
#include "core/Feedback.h"

#include <utility>

#include "core/AudioManager.h"
#include "services/SDKManager.h"

namespace {

std::function<void(int)> noticeShower;

}  // namespace

void PlayEffect(std::string_view path, bool lastStop) {
  if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(path, lastStop);
}

void Vibrate(int code) {
  if (SDKManager* sdk = SDKManager::instance()) sdk->zhendong(code);
}

void ShowNotice(int id) {
  if (noticeShower) noticeShower(id);
}

void OnNotice(std::function<void(int)> show) { noticeShower = std::move(show); }
