#include "services/DebugOverlayLayout.h"

#include <algorithm>

namespace {

constexpr float kDesignWidth = 1080.0f;

}  // namespace

std::vector<engine::RectF> DebugOverlayLayout::All() const {
  std::vector<engine::RectF> all{fpsLabel,        hudFps,           mediationClear, mediationLog,
                                 mediationToggle, mediationPackage, publisherLog,   publisherToggle};
  all.insert(all.end(), mediationButtons.begin(), mediationButtons.end());
  all.insert(all.end(), mediationFields.begin(), mediationFields.end());
  for (const auto& row : publisherRows) all.insert(all.end(), row.begin(), row.end());
  return all;
}

DebugOverlayLayout LayoutDebugOverlays(engine::Vec2 screen) {
  DebugOverlayLayout l;
  l.scale = screen.x > 0 ? std::min(1.0f, screen.x / kDesignWidth) : 1.0f;
  const float s = l.scale;
  // Laid out in units, then scaled to pixels.
  const float w = screen.x / s, h = screen.y / s;
  const auto px = [s](float x, float y, float rw, float rh) {
    return engine::RectF{x * s, y * s, rw * s, rh * s};
  };

  l.fpsLabel = px(0, 0, 200, 45);
  l.hudFps = px(215, 0, 75, 45);

  // Mediation tester: 150 x 75 buttons from the left, the last one 15 further apart; 200 x 25
  // fields at the right edge, clear of the buttons from 1080 units wide.
  float x = 15;
  for (size_t i = 0; i < l.mediationButtons.size(); ++i) {
    l.mediationButtons[i] = px(x, 60, 150, 75);
    x += 150 + (i == 3 ? 15 : 5);
  }
  for (size_t i = 0; i < l.mediationFields.size(); ++i)
    l.mediationFields[i] = px(w - 200, 55 + 50 * i, 200, 25);

  // Publisher tester: three rows of 200 x 75 buttons, 5 apart.
  constexpr std::array<size_t, 3> kRowSizes = {5, 4, 3};
  for (size_t row = 0; row < kRowSizes.size(); ++row) {
    for (size_t i = 0; i < kRowSizes[row]; ++i) {
      l.publisherRows[row].push_back(px(15 + 205 * i, 195 + 85 * row, 200, 75));
    }
  }

  // The logs share the room between the rows and the toggles.
  const float logTop = 455, logBottom = std::max(logTop + 50, h - 135);
  l.publisherLog = px(15, logTop, w / 2 - 30, logBottom - logTop);
  l.mediationClear = px(w / 2, logTop, 75, 45);
  l.mediationLog = px(w / 2, logTop + 50, w / 2 - 15, logBottom - logTop - 50);

  l.publisherToggle = px(0, h - 125, 200, 75);
  l.mediationToggle = px(w - 75, h - 75, 75, 75);
  l.mediationPackage = px(w - 75 - 125, h - 75, 125, 75);
  return l;
}
