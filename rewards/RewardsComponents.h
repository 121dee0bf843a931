#pragma once
// Registers the reward panels' components under the type names the layout files use.
namespace engine {
class ComponentRegistry;
}

void RegisterRewardsComponents(engine::ComponentRegistry& registry);
