#pragma once
// The phone's services on the desktop, wired into a running engine: the stand-in video panel
// (and the layer that draws it), the Java bridge with its stand-in classes, and the stand-in
// mediation SDK. Attaches the bridge and the SDK while it lives.
#include "services/DesktopJavaBridge.h"
#include "services/DesktopMediationSdk.h"
#include "services/VideoPanel.h"
#include "services/VideoPanelLayer.h"

#include <string>

namespace engine {
class Engine;
}

class DesktopServices {
 public:
  // The stand-ins keep their files in `dataFolder` (the app passes the save file's folder).
  DesktopServices(engine::Engine& engine, AdReadiness readiness, std::string dataFolder);
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  // For the renderer's layer list.
  engine::DrawLayer& videoLayer() { return layer_; }
  // True while a stand-in video covers the game: the game must ignore the pointer.
  bool capturesInput() const { return panel_.capturesInput(); }
  DesktopMediationSdk& mediation() { return mediation_; }
  const VideoPanel& videoPanel() const { return panel_; }
  DesktopJavaBridge& bridge() { return bridge_; }

 private:
  engine::Engine& engine_;
  VideoPanel panel_;
  VideoPanelLayer layer_{panel_};
  DesktopJavaBridge bridge_;
  DesktopMediationSdk mediation_;
};
