/*
 * Fills one registry for the whole game: two engine components are registered here directly, and
 * the others come from one function per group, each handed the same registry.
 */
#include "app/Components.h"

#include "core/CoreComponents.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/UiComponents.h"
#include "garage/GarageComponents.h"
#include "race/RaceComponents.h"
#include "rewards/RewardsComponents.h"
#include "services/ServicesComponents.h"

void RegisterAllComponents(engine::ComponentRegistry& registry) {
  // The string is the registered name, so changing it breaks layouts that use it.
  registry.Register<engine::Camera>("Camera");
  registry.Register<engine::MeshRenderer>("MeshRenderer");
  engine::RegisterUiComponents(registry);
  engine::RegisterAudioComponents(registry);
  RegisterCoreComponents(registry);
  RegisterRewardsComponents(registry);
  RegisterServicesComponents(registry);
  RegisterRaceComponents(registry);
  RegisterGarageComponents(registry);
}
