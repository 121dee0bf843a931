/*
 * Gives screens their shared back key, click and rewarded video handling. Back finds the frontmost
 * panel and calls its OnBack, which by default looks for a close button through TopButton and
 * invokes its click callbacks. RequestVideo records its handlers so that OnDestroy can take them
 * off the controller.
 */
#include "core/Panel.h"

#include <algorithm>
#include <any>

#include "core/Feedback.h"
#include "core/GameControl.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiWidget.h"
#include "services/SDKManager.h"

namespace {

// The clicks of `object` when it is a shown, enabled button or click trigger, else nullptr.
engine::CallbackList<>* ClicksOf(const engine::GameObject& object) {
  // A button decides alone: when it is disabled, a trigger on the same object is not tried.
  if (auto* button = object.GetComponent<engine::UiButton>())
    return button->enabled() && button->isEnabled() ? &button->onClick : nullptr;
  auto* trigger = object.GetComponent<engine::UiEventTrigger>();
  return trigger && trigger->enabled() && !trigger->onClick.empty() ? &trigger->onClick : nullptr;
}

// The clicks of the button called `name` drawn highest below `object`, or `best`.
engine::CallbackList<>* TopButton(const engine::GameObject& object, std::string_view name,
                                  engine::CallbackList<>* best, int& bestDepth) {
  for (size_t i = 0; i < object.childCount(); ++i) {
    const engine::GameObject& child = *object.child(i);
    // An inactive child rules out everything below it too.
    if (!child.activeSelf()) continue;
    if (child.name() == name) {
      const auto* widget = child.GetComponent<engine::UiWidget>();
      engine::CallbackList<>* clicks = ClicksOf(child);
      // The first match is taken whatever its depth; after that an equal depth wins too, so the
      // later one in the walk is preferred.
      if (clicks && widget && (!best || widget->depth >= bestDepth)) {
        best = clicks;
        bestDepth = widget->depth;
      }
    }
    best = TopButton(child, name, best, bestDepth);
  }
  return best;
}

}  // namespace

void PanelCore::Back() {
  const engine::UiRoot* root = engine::UiRoot::Current();
  if (!root) return;
  const engine::GameObject& screens = root->gameObject();
  // Goes from the last child to the first; testing before the decrement stops at zero without
  // wrapping the unsigned index.
  for (size_t i = screens.childCount(); i-- > 0;) {
    const engine::GameObject& screen = *screens.child(i);
    if (!screen.activeSelf()) continue;
    // A pop-up closing or laid out out of view passes the key on, as it passes taps.
    if (const auto* placed = screen.GetComponent<engine::UiScreen>(); placed && !placed->takesPointer)
      continue;
    if (auto* panel = screen.GetComponent<PanelCore>()) {
      // The key stops at this panel even when OnBack reports that it did nothing.
      panel->OnBack();
      return;
    }
  }
}

bool PanelCore::ClickCloseButton(std::string_view name) {
  int depth = 0;
  engine::CallbackList<>* clicks = TopButton(gameObject(), name, nullptr, depth);
  if (!clicks) return false;
  clicks->Invoke();
  return true;
}

bool PanelCore::VideoEarned(const EventArgs& objs) {
  if (objs.empty()) return false;
  // The pointer form of any_cast yields nullptr for another type instead of throwing, so such an
  // event counts as not earned.
  const bool* earned = std::any_cast<bool>(&objs.front());
  return earned && *earned;
}

void PanelCore::PlayClick() { PlayEffect("Music/ButtonClick"); }

void PanelCore::RequestVideo(eventHandlerObj handler) {
  // A handler asked with repeatedly is recorded once.
  if (std::find(videoHandlers_.begin(), videoHandlers_.end(), handler) == videoHandlers_.end())
    videoHandlers_.push_back(handler);
  // Registered before the request, so that an answer given during the call would already find the
  // handler.
  if (GameControl* control = GameControl::GetInstance())
    control->AddEvent(IEventType::ReceiveVideoInfo, handler, false);
  if (SDKManager* sdk = SDKManager::instance()) sdk->CallUpAd(1);
}

void PanelCore::OnDestroy() {
  GameControl* control = GameControl::GetInstance();
  if (!control) return;
  for (const eventHandlerObj& handler : videoHandlers_)
    control->RemoveEvent(IEventType::ReceiveVideoInfo, handler);
}
