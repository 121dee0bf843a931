#include "core/PopupPanel.h"

#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenScale.h"

namespace {

constexpr float kWideScreen = 0.75f;
constexpr float kWideScreenScale = 0.76f;

}  // namespace

PopupCore::PopupCore() : closeCallback_([this] { TweenClose(); }) {
  RegisterMethod("ButtonClose", [this] { ButtonClose(); });
  RegisterMethod("TweenClose", [this] { TweenClose(); });
  RegisterMethod("ButtonVideoGet", [this] { ButtonVideoGet(); });
}

void PopupCore::Awake() {
  if (!contents) contents = gameObject().FindChild("contents");
  gameObject().SetActive(false);
}

engine::TweenScale* PopupCore::openTween() const {
  return contents ? contents->GetComponent<engine::TweenScale>() : nullptr;
}

engine::TweenScale* PopupCore::Open() {
  const GameControl* control = GameControl::GetInstance();
  if (scaleOnWideScreen && control && control->radio >= kWideScreen) {
    transform().localScale = {kWideScreenScale, kWideScreenScale, kWideScreenScale};
  }
  gameObject().SetActive(true);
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
  if (!VideoEarned(objs)) return;
  {
    const auto transaction = SaveManager::Transaction();
    PayVideo();
  }
  Close();
}

void PopupCore::Close() {
  engine::TweenScale* open = openTween();
  if (!open) {
    TweenClose();
    return;
  }
  if (!open->onFinished.Contains(theButtonClickEvent))
    theButtonClickEvent = open->onFinished.Add(closeCallback_);
  open->PlayReverse();
}

void PopupCore::TweenClose() {
  if (engine::TweenScale* open = openTween()) open->onFinished.Remove(theButtonClickEvent);
  theButtonClickEvent = 0;
  gameObject().SetActive(false);
}
