#pragma once
// The one look every pop-up shares, read from the templates of assets/layouts/popup.json (the
// ribbon and the video, primary, secondary and close buttons), and checks of a shown pop-up
// against it and against its card.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {
class GameObject;
class Resources;
class Scene;
}  // namespace engine

class PopupLook {
 public:
  // Builds the shared templates once under a hidden object of `scene` to read their look.
  PopupLook(engine::Resources& resources, engine::Scene& scene);

  // What in the shown pop-up under `popup` is not of the shared look: no ribbon or more than
  // one, a ribbon or a button whose picture, size or label colours are not a template's. One
  // line each; none when it matches.
  std::vector<std::string> StyleFaults(const engine::GameObject& popup) const;
  // Every button, switch and list viewport of the shown pop-up that does not lie inside its
  // card (the one "panel" picture), on the screen as drawn now; or the lack of one card.
  std::vector<std::string> OutsideCard(const engine::GameObject& popup) const;

  struct Look {
    std::string name;  // the template's
    std::string sprite;
    std::string disabledSprite;
    engine::Vec2 size;
    engine::Color tint;
    bool labelled = false;
    engine::Color labelColor;
    float labelOutline = 0;
    engine::Color labelOutlineColor;
  };

 private:
  std::vector<Look> buttons_;
  Look ribbon_;
};
