/*
 * Fills size, offset and trigger flag from layout fields, handing over each current value as well.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Resources.h"

namespace engine {

void BoxCollider::LoadFields(const LayoutFields& fields) {
  size = fields.Vector("size", size);
  center = fields.Vector("center", center);
  isTrigger = fields.Bool("isTrigger", isTrigger);
}

}  // namespace engine
