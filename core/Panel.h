#pragma once
// What every screen with a static instance shares, so that a screen writes only its own
// behaviour: the instance, set when it is created and cleared when it dies, the click sound,
// and rewarded videos asked for with a one-shot handler that is removed when the screen dies.
//
//   class RaceScreen : public Panel<RaceScreen> {
//     void ButtonVideo() { PlayClick(); AskForVideo(); }       // answers in ReceiveVideoInfo
//     void ReceiveVideoInfo(const EventArgs& objs) { if (VideoEarned(objs)) Pay(); }
//   };
//
// Pop-ups with a body that scales open and shut derive from PopupPanel (core/PopupPanel.h).
#include <string_view>
#include <vector>

#include "core/EventTypes.h"
#include "engine/base/StaticInstance.h"
#include "engine/scene/Component.h"
// What screens hold of their widgets.
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"

namespace engine {
class GameObject;
}

class PanelCore : public engine::Component {
 public:
  // Whether a video result event says the reward was earned.
  static bool VideoEarned(const EventArgs& objs);

  // Hands the back key (Escape, Android back) to the topmost screen shown under the UI root
  // that is a panel and takes the pointer; the toast, the loading screen and a pop-up closing
  // are passed over.
  static void Back();
  // The back key while this is the topmost panel: by default what its topmost close button
  // "Close" does, nothing without one. True when it was used.
  virtual bool OnBack() { return ClickCloseButton(); }

  // Subclasses that override this must call it.
  void OnDestroy() override;

 protected:
  // Clicks the topmost enabled button (or click trigger) called `name` shown in this screen,
  // as a tap would; false if none.
  bool ClickCloseButton(std::string_view name = "Close");
  // "Music/ButtonClick", cutting the effect still sounding.
  static void PlayClick();
  // Registers `handler` as a one-shot handler of the video result, then asks for a rewarded
  // video (SDKManager.CallUpAd(1)).
  void RequestVideo(eventHandlerObj handler);

 private:
  // Every handler ever asked with, removed from the event bus when the screen dies.
  std::vector<eventHandlerObj> videoHandlers_;
};

// The static instance of `Derived` over `Core` (PanelCore, or PopupCore for pop-ups).
template <class Derived, class Core = PanelCore>
class Panel : public Core {
 public:
  static Derived* instance() { return _instance; }

  ~Panel() override { Forget(); }
  // Subclasses that override these must call them.
  void Awake() override {
    claimed_ = static_cast<Derived*>(this);
    _instance.Claim(claimed_);
    Core::Awake();
  }
  void OnDestroy() override {
    Core::OnDestroy();
    Forget();
  }

 protected:
  // Asks for a rewarded video whose answer goes to `Handler` (by default ReceiveVideoInfo).
  template <auto Handler>
  void AskForVideo() {
    this->RequestVideo(eventHandlerObj::Bind<Handler>(static_cast<Derived*>(this)));
  }
  void AskForVideo() { AskForVideo<&Derived::ReceiveVideoInfo>(); }

  static inline engine::StaticInstance<Derived> _instance;

 private:
  // By the pointer kept at the claim: the derived part is gone by the time the destructor runs.
  void Forget() {
    _instance.Release(claimed_);
    claimed_ = nullptr;
  }

  Derived* claimed_ = nullptr;
};
