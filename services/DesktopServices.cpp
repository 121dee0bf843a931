#include "services/DesktopServices.h"

#include "engine/scene/Engine.h"
#include "services/DebugGui.h"

#include <utility>

DesktopServices::DesktopServices(engine::Engine& engine, AdReadiness readiness, std::string dataFolder)
    : engine_(engine), bridge_(panel_, std::move(dataFolder)), mediation_(panel_, readiness) {
  engine_.AddSystem(&bridge_);
  engine_.AddSystem(&mediation_);
  engine_.AddSystem(&panel_);
  JavaBridge::Attach(&bridge_);
  MediationSdk::Attach(&mediation_);
  // Nothing under a showing video takes the pointer, the debug overlays included.
  DebugGui::SetInputBlocker([this] { return panel_.capturesInput(); });
}

DesktopServices::~DesktopServices() {
  // The blocker captures this object, so it has to go before the panel it asks does.
  DebugGui::SetInputBlocker({});
  MediationSdk::Attach(nullptr);
  JavaBridge::Attach(nullptr);
  engine_.RemoveSystem(&panel_);
  engine_.RemoveSystem(&mediation_);
  engine_.RemoveSystem(&bridge_);
}
