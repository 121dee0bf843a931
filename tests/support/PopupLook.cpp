/*
 * Compares a shown pop-up with the shared templates and measures whether its controls fit its
 * card. LookOf reduces an object to the picture, size, colours and label that Matches compares.
 * The constructor stores the looks of the templates; StyleFaults later holds the pop-up's ribbon
 * and buttons against them. OutsideCard uses no stored look and works from screen rectangles, so
 * it needs a current UiRoot. Both checks walk the pop-up through EachShown, which skips hidden
 * branches and marks what lies in a clipped list.
 */
#include "support/PopupLook.h"

#include <cmath>
#include <functional>
#include <optional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"

namespace {

constexpr const char* kButtonTemplates[] = {"VideoButton", "PrimaryButton", "SecondaryButton", "CloseButton"};

bool Same(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
         std::abs(a.a - b.a) < 1e-3f;
}

// Gives nothing for an object without a sprite. The name stays unset for the caller to fill, and
// `labelled` stays false unless the "Label" child carries a UiLabel.
std::optional<PopupLook::Look> LookOf(const engine::GameObject& object) {
  const auto* sprite = object.GetComponent<engine::UiSprite>();
  if (!sprite) return std::nullopt;
  PopupLook::Look look;
  look.sprite = sprite->spriteName();
  look.size = sprite->size;
  look.tint = sprite->color;
  if (const auto* button = object.GetComponent<engine::UiButton>())
    look.disabledSprite = button->disabledSprite;
  const engine::GameObject* text = object.FindChild("Label");
  if (const auto* label = text ? text->GetComponent<engine::UiLabel>() : nullptr) {
    look.labelled = true;
    look.labelColor = label->color;
    look.labelOutline = label->outlineWidth();
    look.labelOutlineColor = label->outlineColor();
  }
  return look;
}

// Whether `shown` looks as `shared` does; a disabled button may show the disabled picture.
bool Matches(const PopupLook::Look& shown, const PopupLook::Look& shared, bool disabled) {
  const bool picture = shown.sprite == shared.sprite || (disabled && shown.sprite == shared.disabledSprite);
  // Sizes and outline widths must be equal exactly, while colours go through Same. Label fields
  // count only when both sides have a label, and the template's name is not compared.
  return picture && shown.disabledSprite == shared.disabledSprite && shown.size.x == shared.size.x &&
         shown.size.y == shared.size.y && Same(shown.tint, shared.tint) &&
         shown.labelled == shared.labelled &&
         (!shown.labelled ||
          (Same(shown.labelColor, shared.labelColor) && shown.labelOutline == shared.labelOutline &&
           Same(shown.labelOutlineColor, shared.labelOutlineColor)));
}

// The size is cut to whole units, so 200.4 x 80 prints as 200x80 even where the fraction is what
// failed the match.
std::string Describe(const engine::GameObject& object, const PopupLook::Look& look) {
  return object.Path() + " (" + look.sprite + " " + std::to_string(static_cast<int>(look.size.x)) + "x" +
         std::to_string(static_cast<int>(look.size.y)) + ")";
}

// Every shown object under `root`, with whether it lies in a clipped list (rows scroll there).
void EachShown(const engine::GameObject& root,
               const std::function<void(const engine::GameObject&, bool)>& visit, bool inList = false) {
  for (size_t i = 0; i < root.childCount(); ++i) {
    const engine::GameObject& child = *root.child(i);
    // An inactive child takes its whole subtree out of the walk. The root itself is neither
    // visited nor tested.
    if (!child.activeSelf()) continue;
    visit(child, inList);
    const auto* widget = child.GetComponent<engine::UiWidget>();
    // The clipping widget was visited with its parent's flag; the flag turns true for its
    // descendants. That lets OutsideCard check a list's viewport while passing over its rows.
    EachShown(child, visit, inList || (widget && widget->clipChildren));
  }
}

const engine::UiSprite* SpriteOf(const engine::GameObject& object) {
  return object.GetComponent<engine::UiSprite>();
}

}  // namespace

PopupLook::PopupLook(engine::Resources& resources, engine::Scene& scene) {
  engine::GameObject& shelf = scene.CreateObject("PopupLookTemplates");
  // The shelf is switched off before anything is built under it, so the templates are not shown.
  // It stays in the scene afterwards.
  shelf.SetActive(false);
  for (const char* name : kButtonTemplates) {
    if (engine::GameObject* made = resources.Instantiate(name, scene, &shelf)) {
      if (auto look = LookOf(*made)) {
        look->name = name;
        buttons_.push_back(*look);
      }
    }
  }
  if (engine::GameObject* made = resources.Instantiate("Ribbon", scene, &shelf)) {
    if (auto look = LookOf(*made)) ribbon_ = *look;
  }
  ribbon_.name = "Ribbon";
}

std::vector<std::string> PopupLook::StyleFaults(const engine::GameObject& popup) const {
  std::vector<std::string> faults;
  int ribbons = 0;
  EachShown(popup, [&](const engine::GameObject& object, bool inList) {
    const auto look = LookOf(object);
    if (!look) return;
    // The picture alone identifies a ribbon, so one with a wrong size or tint is still counted and
    // is reported as a ribbon fault. This comes before the list test, so ribbons inside lists
    // count too.
    if (look->sprite == ribbon_.sprite) {
      ++ribbons;
      if (!Matches(*look, ribbon_, false)) faults.push_back("ribbon " + Describe(object, *look));
    }
    const auto* button = object.GetComponent<engine::UiButton>();
    // A list's rows have their own look; the list sits in the card.
    if (!button || inList) return;
    bool shared = false;
    // One matching template is enough. A disabled button may match by its normal or its disabled
    // picture.
    for (const Look& style : buttons_) shared = shared || Matches(*look, style, !button->isEnabled());
    if (!shared) faults.push_back("button " + Describe(object, *look));
  });
  if (ribbons != 1) faults.push_back(std::to_string(ribbons) + " ribbons in " + popup.Path());
  return faults;
}

// Cards and controls are gathered in one walk and measured afterwards, because a control may be
// visited before the card is known to be the single one.
std::vector<std::string> PopupLook::OutsideCard(const engine::GameObject& popup) const {
  std::vector<const engine::GameObject*> cards, controls;
  EachShown(popup, [&](const engine::GameObject& object, bool inList) {
    const engine::UiSprite* sprite = SpriteOf(object);
    if (sprite && sprite->spriteName() == "panel" && !inList) cards.push_back(&object);
    const auto* widget = object.GetComponent<engine::UiWidget>();
    // Widgets that take no pointer input are left out, as are list rows, which may scroll beyond
    // the card.
    if (inList || !widget || !widget->raycastTarget) return;
    if (widget->clipChildren || object.GetComponent<engine::UiButton>() ||
        object.GetComponent<engine::UiEventTrigger>())
      controls.push_back(&object);
  });
  if (cards.size() != 1) return {std::to_string(cards.size()) + " cards in " + popup.Path()};
  const engine::UiRoot& root = *engine::UiRoot::Current();
  const auto card = root.ScreenRect(cards.front());
  std::vector<std::string> outside;
  for (const engine::GameObject* control : controls) {
    const auto rect = root.ScreenRect(control);
    constexpr float kSlack = 0.5f;  // pixels: rounding of the placement
    // A control without a screen rectangle is reported as outside. For a card from x 100 with
    // width 400, a right edge at 500.4 passes and one at 500.6 is reported.
    if (!card || !rect || rect->x < card->x - kSlack || rect->y < card->y - kSlack ||
        rect->x + rect->w > card->x + card->w + kSlack || rect->y + rect->h > card->y + card->h + kSlack)
      outside.push_back(control->Path());
  }
  return outside;
}
