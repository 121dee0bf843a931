#include "rewards/NoticePanel.h"

#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/TweenAlpha.h"
#include "engine/TweenScale.h"
#include "engine/UiLabel.h"
#include "support/GameFixture.h"

namespace {

class NoticePanelTest : public GameFixture {
 protected:
  NoticePanelTest() {
    BootToRunning();
    engine::Scene::BuildScope scope(scene());
    engine::GameObject& toast = scene().CreateObject("NoticePanel");
    engine::GameObject& body = scene().CreateObject("body", &toast);
    pop = &body.AddComponent<engine::TweenScale>();
    fade = &body.AddComponent<engine::TweenAlpha>();
    pop->duration = 0.2f;
    fade->duration = 1.5f;
    label = &scene().CreateObject("content", &body).AddComponent<engine::UiLabel>();
    panel = &toast.AddComponent<NoticePanel>();
    panel->tweenTrans = &body;
    panel->content = label;
  }
  NoticePanel* panel = nullptr;
  engine::UiLabel* label = nullptr;
  engine::TweenScale* pop = nullptr;
  engine::TweenAlpha* fade = nullptr;
};

TEST_F(NoticePanelTest, HidesItselfAtItsFirstFrame) {
  EXPECT_EQ(NoticePanel::instance(), panel);
  RunFrames(1);
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(NoticePanelTest, ASecondNoticeReplacesTheTextAndRestartsTheFade) {
  RunFrames(1);
  panel->Show(502);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_EQ(label->text(), GameData::LanguageData.at(502));
  RunSeconds(0.5f);
  EXPECT_GT(fade->tweenFactor(), 0.2f);

  panel->Show(504);
  EXPECT_EQ(label->text(), GameData::LanguageData.at(504));
  EXPECT_LT(fade->tweenFactor(), 0.05f) << "the fade starts again";
}

TEST_F(NoticePanelTest, LiteralTextAndMissingIds) {
  RunFrames(1);
  panel->Show(std::string_view("$0.30 added"));
  EXPECT_EQ(label->text(), "$0.30 added");
  panel->Show(987654);
  EXPECT_EQ(label->text(), "$0.30 added") << "a missing id leaves the toast as it was";
  EXPECT_TRUE(log.HasError("987654"));
  panel->Close();
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

}  // namespace
