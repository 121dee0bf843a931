#pragma once
// Registers the platform services' components under the type names the layout files use, and
// places the debug overlays when a build wants them.
#include <string>

namespace engine {
class ComponentRegistry;
class GameObject;
class Scene;
}  // namespace engine

void RegisterServicesComponents(engine::ComponentRegistry& registry);

// The characters of the overlays' Chinese captions, for engine::ImGuiLayer's extraGlyphs.
std::string DebugOverlayGlyphs();

// An object "DebugOverlays" at the scene root with the four overlays; they draw only while an
// engine::ImGuiLayer is drawn.
engine::GameObject& CreateDebugOverlays(engine::Scene& scene);
