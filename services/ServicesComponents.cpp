/*
 * Ties five type names to their component classes, so that a layout can create them by name, and
 * builds the object with the debug overlays directly in code. SDKManager is registered but is not
 * part of that object.
 */
#include "services/ServicesComponents.h"

#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "services/AdMediationTester.h"
#include "services/FPS.h"
#include "services/HUDFPS.h"
#include "services/SDKManager.h"
#include "services/TallyhopTester.h"

void RegisterServicesComponents(engine::ComponentRegistry& registry) {
  registry.Register<SDKManager>("SDKManager");
  registry.Register<TallyhopTester>("TallyhopTester");
  registry.Register<AdMediationTester>("AdMediationTester");
  registry.Register<FPS>("FPS");
  registry.Register<HUDFPS>("HUDFPS");
}

std::string DebugOverlayGlyphs() { return AdMediationTester::Captions(); }

engine::GameObject& CreateDebugOverlays(engine::Scene& scene) {
  // Lives until the function returns, so the object and its four components are all made within
  // one build scope.
  engine::Scene::BuildScope scope(scene);
  engine::GameObject& object = scene.CreateObject("DebugOverlays");
  object.AddComponent<TallyhopTester>();
  object.AddComponent<AdMediationTester>();
  object.AddComponent<FPS>();
  object.AddComponent<HUDFPS>();
  return object;
}
