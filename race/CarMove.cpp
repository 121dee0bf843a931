#include "race/CarMove.h"

#include <cmath>

#include "core/Feedback.h"
#include "core/GameControl.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UiSprite.h"
#include "race/CameraControl.h"
#include "race/Car.h"
#include "race/Cross.h"
#include "race/CrossData.h"
#include "race/CrossWin.h"
#include "race/GamePanel.h"
#include "race/NPC.h"

namespace {

// Width, height and length of a car body in model units, along the road.
constexpr engine::Vec3 kBodySize{1.0f, 0.9f, 2.0f};

}  // namespace

void CarMove::Start() {
  if (!gameObject().GetComponent<engine::Rigidbody>()) gameObject().AddComponent<engine::Rigidbody>();
  if (gameObject().GetComponent<engine::Collider>()) return;
  // The model's own axes are turned to stand it on the road, so the box is turned back.
  auto& box = gameObject().AddComponent<engine::BoxCollider>();
  const engine::Quat back = transform().localRotation.Inverse();
  const engine::Vec3 size = back * kBodySize;
  box.size = {std::abs(size.x), std::abs(size.y), std::abs(size.z)};
  box.center = back * engine::Vec3{0, kBodySize.y * 0.5f, 0};
}

void CarMove::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().name() != "diamond") return;
  PlayEffect("Music/goldpaopao");
  Car* car = Car::instance;
  if (car && car->diamondEffect && car->diamondEffect->childCount() > 0) {
    engine::GameObject* effect = car->diamondEffect->child(0);
    effect->SetActive(false);
    effect->SetActive(true);
  }
  other.SetEnabled(false);
  engine::GameObject* diamond = &other.gameObject();
  if (auto* rise = diamond->GetComponent<engine::TweenPosition>()) {
    rise->from = diamond->transform().localPosition;
    rise->to = rise->from + engine::Vec3{0, 2, 0};
    rise->ResetToBeginning();
    rise->SetEnabled(true);
    rise->onFinished.Add([diamond] {
      // The crossroad that placed the diamond owns it: it gives it back, and then no longer
      // at its own recycling. Gone with its crossroad already, it has been given back.
      GameControl* control = GameControl::GetInstance();
      if (!control) return;
      for (CrossData& record : control->crossPoints) {
        Cross* cross = record.crossTrans ? record.crossTrans->GetComponent<Cross>() : nullptr;
        if (cross && cross->GiveBack(diamond)) return;
      }
    });
  }
  Vibrate(1);
}

void CarMove::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().name() != "Cross") return;
  PlayEffect("Music/win");
  if (Car* car = Car::instance) car->ClosePower();
  GamePanel* panel = GamePanel::instance();
  if (panel && panel->nuqiSprite) panel->nuqiSprite->gameObject().SetActive(false);
  if (CameraControl::instance) CameraControl::instance->stop = true;
  if (CrossWin::_instance && CrossWin::_instance->winEffect) CrossWin::_instance->winEffect->SetActive(true);
  if (panel) panel->scatterFlwersModel = true;
  if (GameControl* control = GameControl::GetInstance()) {
    for (CrossData& record : control->crossPoints) {
      Cross* cross = record.crossTrans ? record.crossTrans->GetComponent<Cross>() : nullptr;
      if (!cross) continue;
      for (engine::GameObject* traffic : cross->npcs) {
        NPC* npc = traffic->GetComponent<NPC>();
        if (npc && traffic->activeSelf()) npc->ShowFlowerEmoji();
      }
    }
  }
  // Finish mode starts once.
  gameObject().scene().Destroy(&other);
}

void CarMove::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject->name().starts_with("NPC")) return;
  Car* car = Car::instance;
  // A car waiting for start (after a revival: standing in the road) takes no hits.
  if (!car || car->status == Car::kNotStarted) return;
  if (car->power) {
    if (GamePanel* panel = GamePanel::instance()) panel->GetNewGiftCard(collision.gameObject);
    car->PlayBigPower();
    return;
  }
  NPC* npc = collision.gameObject->GetComponent<NPC>();
  if (!npc || npc->status != NPC::kDriving) return;
  // A car past the gate has won; traffic it meets there can't turn that into a loss.
  if (car->win) return;
  npc->collisionCar(&gameObject());
  if (car->status == Car::kCrashed) return;
  car->status = Car::kCrashed;
  car->win = false;
  Vibrate(4);
  PlayEffect("Music/zhuang");
  if (GamePanel* panel = GamePanel::instance()) panel->GameEnd(false, 0);
}
