#pragma once
// Registers the game core's components under the type names the layout files use.
namespace engine {
class ComponentRegistry;
}

void RegisterCoreComponents(engine::ComponentRegistry& registry);
