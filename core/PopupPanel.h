#pragma once
// A pop-up: hidden when it is created, its body `contents` scales open with its tween played
// forward and shut with it played backwards, and the end of the closing tween hides it. Its
// video button asks for a rewarded video; a watched one pays and closes the panel, any other
// answer leaves it open. A pop-up writes what it shows on open and what a video pays:
//
//   class GiftPanel : public PopupPanel<GiftPanel> {
//    public:
//     void ButtonOpen() { amountLab->SetText(...); Open(); }
//    protected:
//     void PayVideo() override { AddGold(2 * amount); }
//   };
//
// Its layout is the "Popup" template with its own widgets under "contents".
#include <functional>

#include "core/Panel.h"
#include "engine/base/CallbackList.h"

namespace engine {
class GameObject;
class TweenScale;
}  // namespace engine

class PopupCore : public PanelCore {
 public:
  PopupCore();

  // The body, the child "contents"; its scale tween opens the panel forward and closes it backward.
  engine::GameObject* contents = nullptr;
  // The closing callback while it is in the tween's finish list.
  engine::CallbackHandle theButtonClickEvent = 0;

  // The close button: the click sound, then the closing tween.
  virtual void ButtonClose();
  // The end of the closing tween: drops its callback and hides the panel.
  virtual void TweenClose();
  // The video button: the click sound, then a rewarded video answered in ReceiveVideoInfo.
  void ButtonVideoGet();
  // A watched video: PayVideo in one commit, then the closing tween; else nothing.
  virtual void ReceiveVideoInfo(const EventArgs& objs);

  // Subclasses that override this must call it.
  void Awake() override;

  // Shown and not closing: it takes the pointer and the back key. A pop-up shrinking shut, or
  // shown out of view before it was ever opened, passes the back key and a tap beside its card
  // to what lies below; a tap on what is left of its card does nothing.
  bool IsOpen() const;

 protected:
  // The scale tween of `contents`, or nullptr.
  engine::TweenScale* openTween() const;
  // Shows the panel and plays the tween forward; the tween, or nullptr without one.
  engine::TweenScale* Open();
  // Plays the tween backwards towards TweenClose (at once without a tween). A second call
  // while closing adds no second callback.
  void Close();
  // What a watched video pays.
  virtual void PayVideo() {}

  // Panels that shrink to 0.76 on a screen at least 0.75 as wide as it is high (a tablet).
  bool scaleOnWideScreen = false;

 private:
  // Puts the panel over every other pop-up beside it, so one opened from another shows on top.
  void RaiseOverOtherPopups();
  // Only one pop-up among `screens` keeps its dimmer, the topmost open one, or with none open
  // the topmost one closing: one darkening at a time.
  static void ShareDimmer(const engine::GameObject* screens);
  // Whether the pointer can hit the panel's widgets.
  void TakePointer(bool takes);

  // Made once, added again at every close.
  std::function<void()> closeCallback_;
  // Between Close and the end of its tween.
  bool closing_ = false;
};

template <class Derived>
using PopupPanel = Panel<Derived, PopupCore>;
