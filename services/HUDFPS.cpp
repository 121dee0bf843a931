/*
 * Averages the rates of single frames between two timed measurements and draws the result in a
 * small window. Update gathers the sums; MeasureFps, repeated at the set interval, turns them into
 * a text and a colour and clears them; OnGUI shows the latest pair. The window's position is read
 * back into startRect each time it is drawn, so startRect follows a drag.
 */
#include "services/HUDFPS.h"

#include "engine/base/Time.h"
#include "engine/platform/ImGuiLayer.h"
#include "engine/scene/Resources.h"
#include "services/DebugGui.h"
#include "services/DebugOverlayLayout.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

HUDFPS::HUDFPS() {
  // InvokeRepeating in Start asks for the method by this name, so the two strings must match.
  RegisterMethod("MeasureFps", [this] { MeasureFps(); });
}

engine::Color HUDFPS::ColorFor(float fps) {
  if (fps >= 30.0f) return {0, 1, 0, 1};
  if (fps > 10.0f) return {1, 0, 0, 1};
  return {1, 0.92f, 0.016f, 1};
}

void HUDFPS::LoadFields(const engine::LayoutFields& fields) {
  updateColor = fields.Bool("updateColor", updateColor);
  allowDrag = fields.Bool("allowDrag", allowDrag);
  frequency = fields.Float("frequency", frequency);
  nbDecimal = fields.Int("nbDecimal", nbDecimal);
}

void HUDFPS::Start() { InvokeRepeating("MeasureFps", frequency, frequency); }

void HUDFPS::Update() {
  // A frozen game (time scale 0) has frames of no duration; they count for nothing.
  if (engine::Time::deltaTime > 0.0f) accum += engine::Time::timeScale / engine::Time::deltaTime;
  ++frames;
}

void HUDFPS::MeasureFps() {
  const float fps = frames > 0 ? accum / static_cast<float>(frames) : 0.0f;
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(nbDecimal, 0, 10), static_cast<double>(fps));
  sFPS = text;
  color = ColorFor(fps);
  accum = 0.0f;
  frames = 0;
}

void HUDFPS::OnGUI() {
  if (!engine::ImGuiLayer::FrameOpen()) return;
  const engine::Color tint = updateColor ? color : engine::Color{1, 1, 1, 1};
  // The four numbers are startRect's defaults from the header; change them in both places, or the
  // automatic placement stops.
  if (!placed_ && startRect.x == 10 && startRect.y == 10 && startRect.w == 75 && startRect.h == 50) {
    // Unless the layout file placed it, it starts where it covers no other overlay; from then
    // on it stays where it is dragged.
    const engine::RectF spot = LayoutDebugOverlays(DebugGui::ScreenSize()).hudFps;
    startRect = {spot.x, spot.y, spot.w, spot.h};
  }
  placed_ = true;
  // Set once only, since setting it on each frame would undo a drag.
  ImGui::SetNextWindowPos(ImVec2(startRect.x, startRect.y), ImGuiCond_Once);
  ImGui::SetNextWindowSize(ImVec2(startRect.w, startRect.h));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(tint.r * 0.35f, tint.g * 0.35f, tint.b * 0.35f, 0.8f));
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(tint.r, tint.g, tint.b, 1.0f));
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                           ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoCollapse;
  if (!allowDrag) flags |= ImGuiWindowFlags_NoMove;
  if (DebugGui::InputBlocked()) flags |= ImGuiWindowFlags_NoInputs;
  ImGui::Begin("##HUDFPS", nullptr, flags);
  const std::string text = sFPS + " FPS";
  const float room = startRect.w - 2 * ImGui::GetStyle().WindowPadding.x;
  const float width = ImGui::CalcTextSize(text.c_str()).x;
  // Text that is too wide is shrunk to fit: 80 pixels in a room of 60 get a scale of 0.75. It is
  // then measured again, because centring needs the scaled size.
  if (width > room && room > 0) ImGui::SetWindowFontScale(room / width);
  const ImVec2 size = ImGui::CalcTextSize(text.c_str());
  ImGui::SetCursorPos(ImVec2((startRect.w - size.x) / 2, (startRect.h - size.y) / 2));
  ImGui::TextUnformatted(text.c_str());
  const ImVec2 at = ImGui::GetWindowPos();
  startRect.x = at.x;
  startRect.y = at.y;
  ImGui::End();
  ImGui::PopStyleColor(2);
}
