#pragma once
// The cash card a smashed traffic car carried: it pops up over that car on screen, then flies
// to the end position of its position tween.
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class TweenPosition;
class UIFollowTarget;
}  // namespace engine

class GiftCardSprite : public engine::Component {
 public:
  GiftCardSprite();

  engine::UIFollowTarget* uf = nullptr;
  engine::TweenPosition* tp = nullptr;

  // `npc` is the traffic car that carried the card.
  void Init(engine::GameObject* npc);
  void PlayAv();

  static constexpr float kPopSeconds = 0.2f;
  static constexpr float kFlightSeconds = 0.2f;
};
