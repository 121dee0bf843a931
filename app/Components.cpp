/*
 * Registers Camera and MeshRenderer directly, then passes the same registry to the UI, audio,
 * core, rewards, services, race and garage layers so that each can add its own.
 */
#include "app/Components.h"

#include "core/CoreComponents.h"
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiComponents.h"
#include "garage/GarageComponents.h"
#include "race/RaceComponents.h"
#include "rewards/RewardsComponents.h"
#include "services/ServicesComponents.h"

void RegisterAllComponents(engine::ComponentRegistry& registry) {
  // The quoted string is the registered name, separate from the C++ type's.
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
