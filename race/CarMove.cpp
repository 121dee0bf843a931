#include "race/CarMove.h"

#include "core/AudioManager.h"
#include "core/GameControl.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/Scene.h"
#include "race/CameraControl.h"
#include "race/Car.h"
#include "race/CrossData.h"
#include "race/CrossWin.h"
#include "race/NPC.h"
#include "services/SDKManager.h"

namespace {

void PlaySound(std::string_view path) {
  if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(path, true);
}

void Vibrate(int code) {
  if (SDKManager* sdk = SDKManager::instance()) sdk->zhendong(code);
}

}  // namespace

void CarMove::Start() {
  if (!gameObject().GetComponent<engine::Rigidbody>()) gameObject().AddComponent<engine::Rigidbody>();
}

void CarMove::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().name() != "diamond") return;
  PlaySound("Music/goldpaopao");
  Car* car = Car::instance;
  if (car && car->diamondEffect && car->diamondEffect->childCount() > 0) {
    engine::GameObject* effect = car->diamondEffect->child(0);
    effect->SetActive(false);
    effect->SetActive(true);
  }
  other.SetEnabled(false);
  Vibrate(1);
}

void CarMove::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().name() != "Cross") return;
  PlaySound("Music/win");
  if (Car* car = Car::instance) car->ClosePower();
  if (CameraControl::instance) CameraControl::instance->stop = true;
  if (CrossWin::_instance && CrossWin::_instance->winEffect) CrossWin::_instance->winEffect->SetActive(true);
  // Finish mode starts once.
  gameObject().scene().Destroy(&other);
}

void CarMove::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject->name().starts_with("NPC")) return;
  Car* car = Car::instance;
  if (!car) return;
  if (car->power) {
    car->PlayBigPower();
    return;
  }
  NPC* npc = collision.gameObject->GetComponent<NPC>();
  if (!npc || npc->status != 1) return;
  npc->collisionCar(&gameObject());
  if (car->status == 2) return;
  car->status = 2;
  car->win = false;
  Vibrate(4);
  PlaySound("Music/zhuang");
}
