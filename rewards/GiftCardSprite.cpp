#include "rewards/GiftCardSprite.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UIFollowTarget.h"

GiftCardSprite::GiftCardSprite() {
  RegisterMethod("PlayAv", [this] { PlayAv(); });
}

void GiftCardSprite::Init(engine::GameObject* npc) {
  uf = gameObject().GetComponent<engine::UIFollowTarget>();
  tp = gameObject().GetComponent<engine::TweenPosition>();
  if (uf) {
    uf->gameCamera = engine::Camera::main;
    uf->target = npc;
    uf->offSet = {0, 0, 0};
  }
  gameObject().SetActive(true);
  if (uf) uf->SetEnabled(true);
  Invoke("PlayAv", kPopSeconds);
}

void GiftCardSprite::PlayAv() {
  if (uf) {
    uf->SetEnabled(false);
    // The smashed car may have gone from view and hidden the card with it: it still flies.
    uf->SetVisible(true);
  }
  if (!tp) return;
  tp->from = transform().localPosition;
  tp->duration = kFlightSeconds;
  engine::Replay(tp);
}
