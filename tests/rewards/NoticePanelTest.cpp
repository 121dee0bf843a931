/*
 * Checks the toast that shows short notices, and its use when saving fails. The base fixture
 * builds the toast by hand with a scale and a fade tween on its body, and the first frame hides
 * it, so most tests run one frame before they show anything. The save tests swap in a real SQLite
 * store and cap the file size to make writes fail. One run of failures gives one notice, and a
 * successful write ends that run.
 */
#include "rewards/NoticePanel.h"

#include <gtest/gtest.h>

#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/store/SqliteStore.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UiLabel.h"
#include "support/GameFixture.h"
#include "tests/engine/FileSizeLimit.h"
#include "tests/engine/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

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
    // The panel's pointers are filled in here, before any frame runs and uses them.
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
  // 0.5 s is about a third of the 1.5 s fade, so the factor is well above the 0.05 limit that
  // shows a restart below.
  EXPECT_GT(fade->tweenFactor(), 0.2f);

  panel->Show(504);
  EXPECT_EQ(label->text(), GameData::LanguageData.at(504));
  EXPECT_LT(fade->tweenFactor(), 0.05f) << "the fade starts again";
}

TEST_F(NoticePanelTest, LiteralTextAndMissingIds) {
  RunFrames(1);
  panel->Show(std::string_view("$0.30 added"));
  EXPECT_EQ(label->text(), "$0.30 added");
  // An unknown id logs an error naming the id and keeps the old text.
  panel->Show(987654);
  EXPECT_EQ(label->text(), "$0.30 added") << "a missing id leaves the toast as it was";
  EXPECT_TRUE(log.HasError("987654"));
  panel->Close();
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

// The real store on a disk that fills up: the toast tells the player with our own text.
class NoticePanelSaveFailureTest : public NoticePanelTest {
 protected:
  void SetUp() override {
    sqlite = engine::SqliteStore::Open(path);
    ASSERT_NE(sqlite, nullptr);
    SaveManager::Attach(sqlite.get());
    // This first write puts data on disk, so FullNow has files to measure before a limit is set.
    SaveManager::Save("_gold", "1");
  }
  void TearDown() override {
    // The fixture's own store goes back before sqlite is destroyed, so SaveManager is not left
    // pointing at a dead store.
    SaveManager::Attach(&auditedStore);
    NoticePanelTest::TearDown();
  }

  rlim_t FullNow() const {
    // The limit applies to each file separately, so the larger of the database and its write-ahead
    // log is used. Both must exist, as file_size throws for a missing file.
    return std::max(std::filesystem::file_size(path), std::filesystem::file_size(path + "-wal"));
  }

  // Order matters: path is built from dir, and sqlite, declared last, is destroyed first, before
  // the directory object goes.
  TempDir dir;
  const std::string path = dir.File("save.db");
  std::unique_ptr<engine::SqliteStore> sqlite;
};

TEST_F(NoticePanelSaveFailureTest, AFailedSaveIsToldOnceNotOncePerWrite) {
  RunFrames(1);
  ASSERT_FALSE(panel->gameObject().activeSelf());
  {
    const ScopedFileSizeLimit full(FullNow());
    SaveManager::Save("_gold", "2");
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(label->text(), "Can't save your progress - free some storage");
    RunSeconds(0.5f);
    const float faded = fade->tweenFactor();
    EXPECT_GT(faded, 0.2f);
    // Showing the toast again would restart the fade and drop the factor below the value just
    // read.
    for (int i = 0; i < 20; ++i) SaveManager::Save("_gold", std::to_string(3 + i));
    EXPECT_GE(fade->tweenFactor(), faded) << "more failed writes must not show the toast again";
  }
  panel->Close();
  // With the limit lifted, this write also clears the backlog of failed ones, and it lets the next
  // failure be told again.
  SaveManager::Save("_gold", "30");
  EXPECT_EQ(sqlite->UnsavedCount(), 0u);
  EXPECT_FALSE(panel->gameObject().activeSelf()) << "a working write shows nothing";
  {
    const ScopedFileSizeLimit full(FullNow());
    SaveManager::Save("_gold", "31");
  }
  EXPECT_TRUE(panel->gameObject().activeSelf()) << "a new spell of failures is told again";
}

TEST_F(NoticePanelSaveFailureTest, AFailureBeforeTheToastStartsIsShownAtItsFirstFrameInChinese) {
  GameControl::GetInstance()->languageid = 1;
  {
    const ScopedFileSizeLimit full(FullNow());
    // No frame has run yet, so the failure is kept and the first frame shows the toast instead of
    // hiding it.
    SaveManager::Save("_gold", "2");
  }
  RunFrames(1);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_EQ(label->text(), "无法保存进度，请释放存储空间");
  EXPECT_EQ(NoticePanel::WriteFailureText(1), "无法保存进度，请释放存储空间");
  EXPECT_EQ(NoticePanel::WriteFailureText(2), "Can't save your progress - free some storage");
}

}  // namespace
