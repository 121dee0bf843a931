#pragma once
// Makes the physics components available to layout files by their type names.
namespace engine {

class ComponentRegistry;

// Registers Rigidbody and BoxCollider.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
