#pragma once
// A box-shaped collision volume; layout fields "size", "center" and "isTrigger".
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};

  Vec3 Extents() const override { return size; }
  void LoadFields(const LayoutFields& fields) override;
};

}  // namespace engine
