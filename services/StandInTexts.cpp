/*
 * Holds each caption in both languages and picks one by the controller's languageid at every call,
 * so a language change shows in the next caption asked for.
 */
#include "services/StandInTexts.h"

#include "core/GameControl.h"

namespace {

struct Caption {
  const char* chinese;
  const char* english;
};

Caption CaptionOf(StandInText text) {
  switch (text) {
    case StandInText::RewardedVideo:
      return {"激励视频", "Rewarded video"};
    case StandInText::PublisherVideo:
      return {"发行商视频", "Publisher video"};
    case StandInText::Interstitial:
      return {"插屏广告", "Interstitial"};
    case StandInText::StandIn:
      return {"桌面替身", "desktop stand-in"};
    case StandInText::Close:
      return {"关闭", "Close"};
  }
  // Reached only by a value outside the enum.
  return {"", ""};
}

}  // namespace

std::string_view StandInCaption(StandInText text) {
  const Caption caption = CaptionOf(text);
  const GameControl* control = GameControl::GetInstance();
  // Without a controller the caption is English.
  return control && control->languageid == 1 ? caption.chinese : caption.english;
}
