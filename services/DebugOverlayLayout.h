#pragma once
// Where every piece of the debug overlays sits, so that the publisher tester, the mediation
// tester and the frame-rate displays never cover one another on any screen size. The pieces
// keep their sizes on a screen 1080 pixels wide or more and shrink with a narrower one, so a
// 540 wide screen shows every button whole. From the top: the frame-rate strip, the
// mediation tester's buttons and place-id fields, the publisher tester's three rows, the two
// logs side by side, and the two toggles at the bottom.
#include "engine/base/Math.h"
#include "engine/platform/Renderer.h"

#include <array>
#include <vector>

struct DebugOverlayLayout {
  // Screen pixels per layout unit (1 from 1080 pixels wide up).
  float scale = 1.0f;

  engine::RectF fpsLabel;
  engine::RectF hudFps;

  std::array<engine::RectF, 5> mediationButtons;  // init, banner, interstitial, reward, debug view
  std::array<engine::RectF, 3> mediationFields;   // interstitial, banner, reward place ids
  engine::RectF mediationClear;
  engine::RectF mediationLog;
  engine::RectF mediationToggle;
  engine::RectF mediationPackage;

  std::array<std::vector<engine::RectF>, 3> publisherRows;  // 5, 4 and 3 buttons
  engine::RectF publisherLog;
  engine::RectF publisherToggle;

  // Every piece, for checks.
  std::vector<engine::RectF> All() const;
};

DebugOverlayLayout LayoutDebugOverlays(engine::Vec2 screen);
