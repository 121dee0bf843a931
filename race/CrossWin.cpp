/*
 * Ends the run as won when the gate is entered: the camera control stops, the effect shows, the
 * car is marked and the panel gets the result.
 */
#include "race/CrossWin.h"

#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/scene/Resources.h"
#include "race/CameraControl.h"
#include "race/Car.h"
#include "race/GamePanel.h"

CrossWin::~CrossWin() { _instance.Release(this); }

void CrossWin::LoadFields(const engine::LayoutFields& fields) { winEffect = fields.Object("winEffect"); }

void CrossWin::Awake() { _instance.Claim(this); }

void CrossWin::OnTriggerEnter(engine::Collider&) {
  // The level advance and everything the end of the run stores: one commit.
  const auto transaction = SaveManager::Transaction();
  if (CameraControl::instance) CameraControl::instance->SetEnabled(false);
  GamePanel* panel = GamePanel::instance();
  if (panel && panel->effect) panel->effect->SetActive(true);
  if (Car::instance) Car::instance->win = true;
  GameData& data = GameData::instance();
  // Read before the advance: winning level 4 when the table has a 5 stores 5, but GameEnd still
  // gets 4.
  const int winLevel = data.level();
  if (GameData::levelData.count(winLevel + 1) > 0) data.setLevel(winLevel + 1);
  if (panel) panel->GameEnd(true, winLevel);
}
