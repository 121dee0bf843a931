#pragma once
// Registers every component type the layout files may name, from all layers of the game.
namespace engine {
class ComponentRegistry;
}

void RegisterAllComponents(engine::ComponentRegistry& registry);
