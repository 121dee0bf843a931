/*
 * Fills the registry that lets layout files create race components by type name, then hands the
 * road to the controller. Both steps share one call, which has to run before a layout naming these
 * types is loaded and before the controller needs its road operations.
 */
#include "race/RaceComponents.h"

#include "core/GameControl.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Resources.h"
#include "race/BlowDoor.h"
#include "race/BlowTest.h"
#include "race/CameraControl.h"
#include "race/Car.h"
#include "race/CarMove.h"
#include "race/Cross.h"
#include "race/CrossWin.h"
#include "race/DestoySelf.h"
#include "race/Diamond.h"
#include "race/EdgeMarkers.h"
#include "race/Emoji.h"
#include "race/GamePanel.h"
#include "race/NPC.h"
#include "race/ResumeCountdown.h"
#include "race/RoadControl.h"

void RegisterRaceComponents(engine::ComponentRegistry& registry) {
  engine::RegisterPhysicsComponents(registry);
  // The string is the name a layout uses, so renaming a class must leave its string alone unless
  // the layouts change with it.
  registry.Register<Cross>("Cross");
  registry.Register<Diamond>("Diamond");
  registry.Register<NPC>("NPC");
  registry.Register<Car>("Car");
  registry.Register<CarMove>("CarMove");
  registry.Register<CrossWin>("CrossWin");
  registry.Register<CameraControl>("CameraControl");
  registry.Register<DestoySelf>("DestoySelf");
  registry.Register<BlowTest>("BlowTest");
  registry.Register<BlowDoor>("BlowDoor");
  registry.Register<Emoji>("Emoji");
  registry.Register<GamePanel>("GamePanel");
  registry.Register<EdgeMarkers>("EdgeMarkers");
  registry.Register<ResumeCountdown>("ResumeCountdown");
  // The controller's road operations are the race's.
  GameControl::SetRaceLink(&RoadControl::Get());
}
