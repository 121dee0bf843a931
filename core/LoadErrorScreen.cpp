/*
 * Builds an error display in code, needing no layout or template: an opaque backdrop and three
 * labels under one new object. The message passes through WrapText first, so its long lines are
 * already broken at spaces when the label gets them.
 */
#include "core/LoadErrorScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"

namespace {

// Above every panel the layouts place.
constexpr int kDepth = 20000;
// Counted in bytes, as WrapText counts.
constexpr size_t kLineWidth = 34;

engine::UiLabel& AddLabel(engine::Scene& scene, engine::GameObject& parent, const char* name, float y,
                          std::string_view text, float fontSize, engine::Color colour) {
  engine::GameObject& object = scene.CreateObject(name, &parent);
  object.transform().localPosition = {0, y, 0};
  auto& label = object.AddComponent<engine::UiLabel>();
  // The height follows the font: at size 40 the box is 820 by 560.
  label.size = {820, fontSize * 14};
  label.depth = kDepth + 1;
  label.color = colour;
  label.SetFontSize(fontSize);
  label.SetOutline(3, engine::Color{0.05f, 0.03f, 0.12f, 1});
  label.SetText(text);
  return label;
}

}  // namespace

// Fills each line with as many words as fit. With width 5, "ab cd ef" gives "ab cd" (2 + 1 + 2 = 5
// still fits), then "ef" on a new line. Runs of spaces shrink to one, and spaces at either end are
// dropped.
std::string WrapText(std::string_view text, size_t width) {
  std::string wrapped;
  size_t lineLength = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (!word.empty()) {
      // The test for a started line keeps an overlong first word from leaving an empty line above
      // it.
      if (lineLength > 0 && lineLength + 1 + word.size() > width) {
        wrapped += '\n';
        lineLength = 0;
      } else if (lineLength > 0) {
        wrapped += ' ';
        ++lineLength;
      }
      wrapped += word;
      lineLength += word.size();
    }
    // After the last word this is one past the size, which ends the loop.
    start = end + 1;
  }
  return wrapped;
}

engine::GameObject* ShowLoadError(engine::Scene& scene, const std::string& message) {
  engine::UiRoot* ui = engine::UiRoot::Current();
  if (!ui) return nullptr;
  engine::Scene::BuildScope scope(scene);
  engine::GameObject& screen = scene.CreateObject("LoadError", &ui->gameObject());
  auto& backdrop = screen.AddComponent<engine::UiSprite>();
  backdrop.size = {4000, 4000};
  backdrop.depth = kDepth;
  backdrop.color = engine::Color{0.10f, 0.06f, 0.22f, 1};
  backdrop.raycastTarget = true;  // nothing below takes a tap
  const engine::Color red{1.0f, 0.42f, 0.38f, 1};
  const engine::Color white{1, 1, 1, 1};
  AddLabel(scene, screen, "Title", 560, "游戏数据损坏\nThe game data is broken", 64, red);
  AddLabel(scene, screen, "Message", 0, WrapText(message, kLineWidth), 40, white);
  AddLabel(scene, screen, "Hint", -600, "Close the window to quit.", 36, white);
  return &screen;
}
