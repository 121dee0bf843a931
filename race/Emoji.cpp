/*
 * Sets up a bubble for one traffic car and watches that car. Init picks the face or the flowers,
 * points the follow component at the car and starts the grow tween; Update asks the panel to drop
 * the bubble once the car is inactive. The flag f holds which of the two looks is on.
 */
#include "race/Emoji.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIFollowTarget.h"
#include "engine/ui/UiSprite.h"
#include "race/GamePanel.h"
#include "race/NPC.h"

void Emoji::LoadFields(const engine::LayoutFields& fields) {
  normal = fields.Object("normal");
  flower = fields.Object("flower");
}

void Emoji::Init(std::string_view name, engine::GameObject* npcObject, engine::Vec3 offset) {
  if (name == "sc_icon_20") {
    ChangeFlower();
  } else {
    ChangeNormalr();
    if (auto* face = normal ? normal->GetComponent<engine::UiSprite>() : nullptr) face->SetSpriteName(name);
  }
  // Without a car npc is null, and Update never asks for the bubble's removal.
  npc = npcObject ? npcObject->GetComponent<NPC>() : nullptr;
  if (auto* follow = gameObject().GetComponent<engine::UIFollowTarget>()) {
    follow->gameCamera = engine::Camera::main;
    follow->target = npcObject;
    follow->offSet = offset;
  }
  gameObject().SetActive(true);
  if (auto* grow = gameObject().GetComponent<engine::TweenScale>()) grow->PlayForward();
}

void Emoji::ChangeNormalr() {
  f = false;
  if (normal) normal->SetActive(true);
  if (flower) flower->SetActive(false);
}

void Emoji::ChangeFlower() {
  f = true;
  if (normal) normal->SetActive(false);
  if (flower) flower->SetActive(true);
}

void Emoji::Update() {
  if (npc && !npc->gameObject().activeInHierarchy()) {
    if (GamePanel* panel = GamePanel::instance()) panel->DestroyEmoji(npc);
  }
  // Set again every frame from f, so switching either object elsewhere does not last.
  if (normal) normal->SetActive(!f);
  if (flower) flower->SetActive(f);
}
