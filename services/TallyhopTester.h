#pragma once
// Debug overlay that drives every operation of the publisher SDK bridge by hand and shows the
// game's log on screen. A test build places it; the game's own flows never call it.
#include "engine/base/Log.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

class TallyhopTester : public engine::Component, public engine::LogSink {
 public:
  // The store page that "Jump To Store" opens.
  static constexpr std::string_view kTestPackageId = "com.gearyard.game";

  ~TallyhopTester() override;

  // Cuts `str` after `count` characters, then the rest every 50: 65, 50, 50, ..., the last shorter.
  static std::vector<std::string> SpritStr(std::string_view str, size_t count);
  // Appends the log text to debugMsg in pieces, each after a line break.
  void HandlerLog(std::string_view logString);

  bool display = false;
  std::string debugMsg = "debugMsg:";

  void LoadFields(const engine::LayoutFields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnGUI() override;
  void Write(engine::LogLevel level, std::string_view line) override;
};
