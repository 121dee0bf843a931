/*
 * Hands the registry both physics component types; supporting another takes one more Register call
 * here.
 */
#include "engine/PhysicsComponents.h"

#include "engine/BoxCollider.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody>("Rigidbody");
  registry.Register<BoxCollider>("BoxCollider");
}

}  // namespace engine
