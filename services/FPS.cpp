/*
 * Counts frames and adds up their durations, and once the measuring time is passed turns the two
 * into an average rate, which OnGUI draws until the next one is ready. Start also sets the
 * display's target frame rate.
 */
#include "services/FPS.h"

#include "engine/base/DecimalText.h"
#include "engine/base/Time.h"
#include "engine/platform/Display.h"
#include "engine/platform/ImGuiLayer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "services/DebugGui.h"
#include "services/DebugOverlayLayout.h"

#include <charconv>
#include <string>

void FPS::LoadFields(const engine::LayoutFields& fields) {
  fpsMeasuringDelta = fields.Float("fpsMeasuringDelta", fpsMeasuringDelta);
  TargetFrame = fields.Int("TargetFrame", TargetFrame);
}

void FPS::Start() {
  timePassed = 0.0f;
  engine::Engine::Current().display().SetTargetFrameRate(TargetFrame);
}

void FPS::Update() {
  ++m_FrameCount;
  timePassed += engine::Time::deltaTime;
  if (timePassed > fpsMeasuringDelta) {
    // Divides by the time really passed, not by the nominal span: 101 frames in 2.02 s give 50.
    m_FPS = static_cast<float>(m_FrameCount) / timePassed;
    timePassed = 0.0f;
    m_FrameCount = 0;
  }
}

void FPS::OnGUI() {
  if (!engine::ImGuiLayer::FrameOpen()) return;
  char digits[32];
  const auto end = engine::WriteDecimal(digits, digits + sizeof digits, m_FPS).ptr;
  // Drawn with the 25-pixel overlay font scaled to 32 pixels.
  const DebugOverlayLayout layout = LayoutDebugOverlays(DebugGui::ScreenSize());
  DebugGui::Label("##FPS", "FPS: " + std::string(digits, end), layout.fpsLabel, {1.0f, 0.5f, 0.0f, 1.0f},
                  32.0f / 25.0f * layout.scale);
}
