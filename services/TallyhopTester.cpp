/*
 * Draws a table of buttons that each run one publisher SDK call, with the game's log beneath them.
 * While enabled the component is a log sink: each line arrives in Write, is cut into pieces by
 * HandlerLog and is added to debugMsg, which OnGUI draws. The text keeps growing until "Clear"
 * resets it.
 */
#include "services/TallyhopTester.h"

#include "engine/platform/ImGuiLayer.h"
#include "engine/scene/Resources.h"
#include "services/DebugGui.h"
#include "services/DebugOverlayLayout.h"
#include "services/JavaGuard.h"
#include "services/publisher/TallyhopAPI.h"

#include <array>
#include <string>
#include <vector>

using TallyhopSDK::API::TallyhopAPI;

namespace {

constexpr size_t kLaterPieces = 50;

// Bytes up to the end of the `count`-th UTF-8 character of `text`.
size_t CharBytes(std::string_view text, size_t count) {
  size_t at = 0;
  for (size_t chars = 0; at < text.size() && chars < count; ++chars) {
    // Takes the lead byte, then the continuation bytes (10xxxxxx) after it, so a cut never falls
    // inside a valid character: "é" counts as one character and two bytes.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

using API = TallyhopAPI;

// A null action is "Clear", the one that acts on the tester itself.
struct Action {
  const char* caption;
  void (*run)();
};

// Row and position here index layout.publisherRows in OnGUI, so a new button also needs a place in
// DebugOverlayLayout.
const std::array<std::vector<Action>, 3> kRows = {{
    {{"Init", [] { API::TallyhopInit(); }},
     {"Login", [] { API::TallyhopLogin(); }},
     {"Jump To Store", [] { API::ToStorePageView(std::string(TallyhopTester::kTestPackageId)); }},
     {"Jump To Rating", [] { API::ToRatingView(); }},
     {"Clear", nullptr}},
    {{"Report Event", [] { API::ReportEvent("test", "testEventName"); }},
     {"Open Full Ads", [] { API::CallFullScreenAdsVidio(); }},
     {"Open Window Ads", [] { API::CallWindowAds(0, 0, 0.4f, 0.4f); }},
     {"Remove Window Ads", [] { API::RemoveWindowAds(); }}},
    {{"Send Report login", [] { API::ReportLoginEvent(API::loginAction::login); }},
     {"Send Report signin", [] { API::ReportSDKEvent(API::sdkAction::signin, ""); }},
     {"Send Report test",
      [] { API::ReportAdsEvent(API::adsAction::touch, API::adsEvent::play_ads_finish); }}},
}};

}  // namespace

// Covers destruction without a prior OnDisable; the log must not keep a pointer to a dead sink.
TallyhopTester::~TallyhopTester() { engine::DetachLogSink(this); }

std::vector<std::string> TallyhopTester::SpritStr(std::string_view str, size_t count) {
  std::vector<std::string> pieces;
  while (!str.empty()) {
    // With a count of 65, 120 characters give pieces of 65, 50 and 5. An empty text gives none, so
    // HandlerLog then adds not even a line break.
    const size_t cut = CharBytes(str, count);
    pieces.emplace_back(str.substr(0, cut));
    str.remove_prefix(cut);
    count = kLaterPieces;
  }
  return pieces;
}

void TallyhopTester::HandlerLog(std::string_view logString) {
  for (const std::string& piece : SpritStr(logString, 65)) debugMsg += "\n" + piece;
}

void TallyhopTester::Write(engine::LogLevel, std::string_view line) { HandlerLog(line); }

void TallyhopTester::LoadFields(const engine::LayoutFields& fields) {
  display = fields.Bool("display", display);
}

void TallyhopTester::OnEnable() { engine::AttachLogSink(this); }

void TallyhopTester::OnDisable() { engine::DetachLogSink(this); }

void TallyhopTester::OnGUI() {
  if (!engine::ImGuiLayer::FrameOpen()) return;
  const engine::Vec2 screen = DebugGui::ScreenSize();
  const DebugOverlayLayout layout = LayoutDebugOverlays(screen);
  // Drawn before the display check, since this button is what brings a hidden panel back.
  if (DebugGui::Button("##TallyhopToggle", display ? "Off" : "On", layout.publisherToggle))
    display = !display;
  if (!display) return;

  for (size_t row = 0; row < kRows.size(); ++row) {
    for (size_t i = 0; i < kRows[row].size(); ++i) {
      const Action& action = kRows[row][i];
      if (!DebugGui::Button(action.caption, action.caption, layout.publisherRows[row][i])) continue;
      if (action.run) {
        // The caption is also the guard's call name, so each button's first failure gets its own
        // log entry.
        GuardJavaCall(action.caption, action.run);
      } else {
        debugMsg = "debugMsg:";
      }
    }
  }
  DebugGui::Label("##TallyhopLog", debugMsg, layout.publisherLog, {1, 1, 1, 1}, layout.scale, true);
}
