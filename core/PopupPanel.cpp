/*
 * Opens and closes pop-ups by playing one scale tween forward and in reverse. Close starts the
 * reverse and hooks TweenClose to its end, and TweenClose does the actual hiding. In between,
 * closing_ and the screen's takesPointer mark the pop-up as no longer open. Each of these steps
 * ends its state change with ShareDimmer, which leaves at most one pop-up's Dimmer on among
 * siblings.
 */
#include "core/PopupPanel.h"

#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UiScreen.h"

namespace {

constexpr float kWideScreen = 0.75f;
constexpr float kWideScreenScale = 0.76f;

}  // namespace

PopupCore::PopupCore() : closeCallback_([this] { TweenClose(); }) {
  RegisterMethod("ButtonClose", [this] { ButtonClose(); });
  RegisterMethod("TweenClose", [this] { TweenClose(); });
  RegisterMethod("ButtonVideoGet", [this] { ButtonVideoGet(); });
}

// Starts hidden and without the pointer; a contents object set beforehand is kept.
void PopupCore::Awake() {
  if (!contents) contents = gameObject().FindChild("contents");
  TakePointer(false);
  gameObject().SetActive(false);
}

bool PopupCore::IsOpen() const {
  const auto* screen = gameObject().GetComponent<engine::UiScreen>();
  // Without a UiScreen, being active and not closing is enough.
  return gameObject().activeSelf() && !closing_ && (!screen || screen->takesPointer);
}

void PopupCore::TakePointer(bool takes) {
  if (auto* screen = gameObject().GetComponent<engine::UiScreen>()) screen->takesPointer = takes;
}

engine::TweenScale* PopupCore::openTween() const {
  return contents ? contents->GetComponent<engine::TweenScale>() : nullptr;
}

engine::TweenScale* PopupCore::Open() {
  const GameControl* control = GameControl::GetInstance();
  if (scaleOnWideScreen && control && control->radio >= kWideScreen) {
    transform().localScale = {kWideScreenScale, kWideScreenScale, kWideScreenScale};
  }
  RaiseOverOtherPopups();
  closing_ = false;
  TakePointer(true);
  gameObject().SetActive(true);
  // Must follow the three changes above, because IsOpen reads all of them and the dimmer would
  // otherwise pass this pop-up over.
  ShareDimmer(gameObject().parent());
  engine::TweenScale* open = openTween();
  if (open) {
    // Opened again while it closes: the closing callback would hide it at the end of this opening.
    open->onFinished.Remove(theButtonClickEvent);
    theButtonClickEvent = 0;
    open->PlayForward();
  }
  return open;
}

void PopupCore::ButtonClose() {
  PlayClick();
  Close();
}

void PopupCore::ButtonVideoGet() {
  PlayClick();
  RequestVideo(eventHandlerObj::Bind<&PopupCore::ReceiveVideoInfo>(this));
}

void PopupCore::ReceiveVideoInfo(const EventArgs& objs) {
  // An unearned video pays nothing and leaves the pop-up open.
  if (!VideoEarned(objs)) return;
  {
    // The inner block ends the transaction before Close runs.
    const auto transaction = SaveManager::Transaction();
    PayVideo();
  }
  Close();
}

void PopupCore::Close() {
  engine::TweenScale* open = openTween();
  // With no tween there is no finish to wait for, so it hides at once.
  if (!open) {
    TweenClose();
    return;
  }
  // From the first frame of its closing, its buttons are done with, and taps beside the card
  // and the back key go to what lies below.
  closing_ = true;
  TakePointer(false);
  // With closing_ set, the dimmer goes to another open pop-up if there is one; otherwise a closing
  // one keeps it while it shrinks.
  ShareDimmer(gameObject().parent());
  // Closing again during the reverse must not add the callback twice.
  if (!open->onFinished.Contains(theButtonClickEvent))
    theButtonClickEvent = open->onFinished.Add(closeCallback_);
  open->PlayReverse();
}

void PopupCore::TweenClose() {
  // Left in place, the callback would hide the pop-up when its next opening finishes.
  if (engine::TweenScale* open = openTween()) open->onFinished.Remove(theButtonClickEvent);
  theButtonClickEvent = 0;
  closing_ = false;
  TakePointer(false);
  gameObject().SetActive(false);
  ShareDimmer(gameObject().parent());
}

void PopupCore::RaiseOverOtherPopups() {
  const engine::GameObject* parent = gameObject().parent();
  if (!parent) return;
  // Finds the last pop-up among the siblings. With pop-ups at 0, 1 and 2 and a toast at 3, opening
  // the one at 0 moves it to 2 and the toast stays at 3.
  int top = -1;
  for (size_t i = 0; i < parent->childCount(); ++i) {
    if (parent->child(i)->GetComponent<PopupCore>()) top = static_cast<int>(i);
  }
  // Below whatever is not a pop-up and comes after them (the toast stays over every panel).
  if (top > gameObject().GetSiblingIndex()) gameObject().SetSiblingIndex(top);
}

void PopupCore::ShareDimmer(const engine::GameObject* screens) {
  if (!screens) return;
  const PopupCore* keeper = nullptr;
  // The first pass looks for the frontmost open pop-up; only if none is found does the second
  // accept one that is still closing.
  for (const bool open : {true, false}) {
    for (size_t i = screens->childCount(); i-- > 0 && !keeper;) {
      const auto* popup = screens->child(i)->GetComponent<PopupCore>();
      if (popup && (open ? popup->IsOpen() : popup->closing_ && popup->gameObject().activeSelf()))
        keeper = popup;
    }
  }
  // With no keeper found every pop-up's dimmer goes off; children that are not pop-ups are left
  // alone.
  for (size_t i = 0; i < screens->childCount(); ++i) {
    const engine::GameObject& screen = *screens->child(i);
    const auto* popup = screen.GetComponent<PopupCore>();
    engine::GameObject* dimmer = popup ? screen.FindChild("Dimmer") : nullptr;
    if (dimmer) dimmer->SetActive(popup == keeper);
  }
}
