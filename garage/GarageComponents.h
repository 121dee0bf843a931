#pragma once
// Registers the garage's components under the type names the layout files use, and adds the
// showroom models those layouts name to the MeshLibrary.
namespace engine {
class ComponentRegistry;
}

void RegisterGarageComponents(engine::ComponentRegistry& registry);
