#pragma once
// The toast: a one-line message, a Language text id or literal text, that pops in over
// whatever screen is shown and fades.
#include <string_view>

#include "engine/base/StaticInstance.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class UiLabel;
class UiSprite;
}  // namespace engine

class NoticePanel : public engine::Component {
 public:
  NoticePanel();
  ~NoticePanel() override;
  static NoticePanel* instance() { return _instance; }

  // The animated body, with a scale tween (pop-in) and an alpha tween (fade).
  engine::GameObject* tweenTrans = nullptr;
  engine::UiLabel* content = nullptr;
  engine::UiSprite* black = nullptr;

  // Shows the Language text `id`; an id the table lacks leaves the toast as it was.
  void Show(int id);
  void Show(std::string_view str);
  void Close();
  // Tells the player that progress can't be saved at the moment (the store keeps retrying).
  void ShowWriteFailure();
  // Our own text for it, Chinese for `languageid` 1, else English.
  static std::string_view WriteFailureText(int languageid);

  void Awake() override;
  void Start() override;
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  static inline engine::StaticInstance<NoticePanel> _instance;
};
