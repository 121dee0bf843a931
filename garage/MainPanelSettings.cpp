/*
 * Runs the settings window and stores its three switches as 1 or 0. OpenSetPanel loads the stored
 * values into the switches, and the switches' events come back by operation name to SetMusic,
 * SetYinXiao and SetZhendong, which save the new choice.
 */
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/AudioManager.h"
#include "core/Feedback.h"
#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "engine/scene/GameObject.h"
#include "garage/CustomToggel.h"
#include "garage/MainPanel.h"
#include "services/FPS.h"

void MainPanel::RegisterSettingsOperations() {
  RegisterMethod("OpenSetPanel", [this] { OpenSetPanel(); });
  RegisterMethod("CloseSetPanel", [this] { CloseSetPanel(); });
  // The settings switches' two events each.
  RegisterMethod("SetMusicOn", [this] { SetMusic(true); });
  RegisterMethod("SetMusicOff", [this] { SetMusic(false); });
  RegisterMethod("SetYinXiaoOn", [this] { SetYinXiao(true); });
  RegisterMethod("SetYinXiaoOff", [this] { SetYinXiao(false); });
  RegisterMethod("SetZhendongOn", [this] { SetZhendong(true); });
  RegisterMethod("SetZhendongOff", [this] { SetZhendong(false); });
  RegisterMethod("Test", [this] { Test(); });
}

void MainPanel::OpenSetPanel() {
  PlayEffect("Music/ButtonClick");
  // Checked after the sound here, so a tap refused during the guide still clicks.
  if (RefusedDuringGuide()) return;
  engine::GameObject* panel = gameObject().FindChild("SetPanel");
  if (!panel) return;
  panel->SetActive(true);
  static constexpr std::pair<const char*, std::string_view> kSwitches[] = {
      {"music/Toggle", StoredKey::setMusic},
      {"yinxiao/Toggle", StoredKey::setYinxiao},
      {"zhendong/Toggle", StoredKey::setZhendong}};
  // Each switch stores what it shows: one commit for the three.
  const auto transaction = SaveManager::Transaction();
  // A setting that was not stored yet counts as 1, so it shows as on. A switch absent from the
  // layout is passed over and the others are still set.
  for (const auto& [path, key] : kSwitches) {
    engine::GameObject* o = panel->Find(path);
    if (auto* toggle = o ? o->GetComponent<CustomToggel>() : nullptr)
      toggle->Troggle2(SaveManager::LoadInt(key, 1) == 1);
  }
}

void MainPanel::CloseSetPanel() {
  PlayEffect("Music/ButtonClick");
  if (engine::GameObject* panel = gameObject().FindChild("SetPanel")) panel->SetActive(false);
}

void MainPanel::SetMusic(bool open) {
  PlayEffect("Music/ButtonClick");
  // Saved before the audio manager is looked up, so the choice is kept even when there is none to
  // act on it.
  SaveManager::Save(StoredKey::setMusic, int32_t{open ? 1 : 0});
  AudioManager* audio = AudioManager::instance();
  if (!audio) return;
  if (open) {
    audio->PlayMusic("Music/bgm1");
  } else {
    audio->StopMusic();
  }
}

void MainPanel::SetYinXiao(bool open) {
  // Saved before the click, unlike in the other two setters, so PlayEffect runs with the new
  // choice already stored.
  SaveManager::Save(StoredKey::setYinxiao, int32_t{open ? 1 : 0});
  PlayEffect("Music/ButtonClick");
}

void MainPanel::SetZhendong(bool open) {
  PlayEffect("Music/ButtonClick");
  SaveManager::Save(StoredKey::setZhendong, int32_t{open ? 1 : 0});
}

void MainPanel::Test() {
  GameControl* control = GameControl::GetInstance();
  if (!control) return;
  engine::GameObject& object = control->gameObject();
  // An overlay that is already there is enabled again rather than joined by a second one.
  if (FPS* overlay = object.GetComponent<FPS>()) {
    overlay->SetEnabled(true);
  } else {
    object.AddComponent<FPS>();
  }
}
