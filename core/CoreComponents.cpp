#include "core/CoreComponents.h"

#include "core/GameControl.h"
#include "engine/Resources.h"

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
  registry.Register<GameControl>("GameControl");
}
