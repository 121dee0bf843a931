#pragma once
// Makes the race components available to layout files by their type names.
namespace engine {
class ComponentRegistry;
}

// Also registers the engine's physics components, which the race templates use.
void RegisterRaceComponents(engine::ComponentRegistry& registry);
