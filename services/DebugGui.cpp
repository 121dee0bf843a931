/*
 * Builds each debug piece as its own ImGui window at a given rectangle. Button, Label and
 * TextField open theirs with BeginBox and close it with ImGui::End, so the two calls must stay
 * paired. The blocker function is shared state that BeginBox, Button and TextField consult through
 * InputBlocked on each pass.
 */
#include "services/DebugGui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <utility>

namespace DebugGui {
namespace {

std::function<bool()>& Blocker() {
  static std::function<bool()> blocker;
  return blocker;
}

constexpr ImGuiWindowFlags kBoxFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;

// The two style variables are popped right after Begin, which has already read them, so the
// widgets inside keep the normal style. The pop count must match the pushes.
void BeginBox(const char* id, engine::RectF rect, ImGuiWindowFlags extra) {
  if (InputBlocked()) extra |= ImGuiWindowFlags_NoInputs;
  ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
  ImGui::SetNextWindowSize(ImVec2(rect.w, rect.h));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin(id, nullptr, kBoxFlags | extra);
  ImGui::PopStyleVar(2);
}

}  // namespace

void SetInputBlocker(std::function<bool()> blocked) { Blocker() = std::move(blocked); }

bool InputBlocked() { return Blocker() && Blocker()(); }

engine::Vec2 ScreenSize() {
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  return {size.x, size.y};
}

bool Button(const char* id, const std::string& caption, engine::RectF rect) {
  BeginBox(id, rect, 0);
  // A caption wider than its button shrinks to fit rather than being cut.
  const float room = rect.w - 2 * ImGui::GetStyle().FramePadding.x;
  const float width = ImGui::CalcTextSize(caption.c_str()).x;
  // A caption 200 pixels wide with 142 of room is scaled by 0.71. The test on room keeps a very
  // narrow button from getting a zero or negative scale.
  if (width > room && room > 0) ImGui::SetWindowFontScale(room / width);
  const bool clicked = ImGui::Button(caption.c_str(), ImVec2(rect.w, rect.h));
  ImGui::End();
  // The blocker is asked again, so a click is dropped if blocking began after the window was
  // opened.
  return clicked && !InputBlocked();
}

void Label(const char* id, const std::string& text, engine::RectF rect, engine::Color color, float fontScale,
           bool followEnd) {
  BeginBox(id, rect, ImGuiWindowFlags_NoInputs);
  ImGui::SetWindowFontScale(fontScale);
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
  ImGui::PushTextWrapPos(0.0f);
  // Drawn without formatting, so a percent sign in a log line is plain text.
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  // Must follow the text: it scrolls to the current cursor position, which is then the end.
  if (followEnd) ImGui::SetScrollHereY(1.0f);
  ImGui::End();
}

bool TextField(const char* id, std::string& text, engine::RectF rect, float fontScale) {
  BeginBox(id, rect, 0);
  ImGui::SetWindowFontScale(fontScale);
  ImGui::SetNextItemWidth(rect.w);
  // The answer is stored once, so BeginDisabled and EndDisabled stay paired even if the blocker
  // changes its mind in between.
  const bool blocked = InputBlocked();
  if (blocked) ImGui::BeginDisabled();
  const bool changed = ImGui::InputText("##text", &text);
  if (blocked) ImGui::EndDisabled();
  ImGui::End();
  return changed;
}

}  // namespace DebugGui
