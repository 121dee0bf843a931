// The README's demo scripts, played as the README says. A retuned price or road silently
// breaks them (a purchase the gold no longer covers, a race no longer won), and with them the
// README's pictures and the crash test built on the race.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/TempDir.h"

namespace {

const std::filesystem::path kDocs = std::filesystem::path(GEARYARD_ASSET_DIR).parent_path() / "docs";

class DocScriptsTest : public ::testing::Test {
 protected:
  DocScriptsTest() { engine::SetLogToStderr(false); }
  ~DocScriptsTest() override { engine::SetLogToStderr(true); }

  // Plays docs/`name` on the test's save, its pictures taken into a folder of the test's (as
  // --shots does, so the tree's pictures stay as they are); the exit
  // code (non-zero on a script line that can't be played).
  int Play(const std::string& name, const std::function<void(Options&)>& adjust = {}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(kDocs / name)) << name;
    Options options;
    options.headless = true;
    options.width = 120;  // the same game, far quicker to draw
    options.height = 260;
    options.savePath = dir.File("save.db");
    options.scriptPath = (kDocs / name).string();
    options.shotsDir = dir.File("shots");
    options.ads = "always";
    options.lang = "en";
    // Every action of the demos in one commit: an error line names any that is not.
    options.auditCommits = true;
    if (adjust) adjust(options);
    return GameApp(options).Run();
  }

  int32_t Stored(const std::string& key) {
    const auto store = engine::SqliteStore::Open(dir.File("save.db"));
    return store ? store->GetInt(key, -1) : -1;
  }

  // The run's error lines, to say why a script stopped.
  std::string Errors() const {
    std::string text;
    for (const std::string& line : log.errorLines()) text += line + "\n";
    return text;
  }

  TempDir dir;
  engine::CapturingSink log;
};

TEST_F(DocScriptsTest, TheGarageDemoBuysMergesAndSells) {
  const auto shipped = std::filesystem::last_write_time(kDocs / "loading.png");
  ASSERT_EQ(Play("demo.txt"), 0) << Errors();
  EXPECT_EQ(Stored("_maxCarLevel"), 3);
  EXPECT_EQ(Stored("totalMergerNum"), 3);
  // Running a README example changes no tracked file: its pictures go to the --shots folder.
  for (const char* picture : {"loading.png", "newcar.png", "garage.png"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("shots") + "/" + picture)) << picture;
  }
  EXPECT_EQ(std::filesystem::last_write_time(kDocs / "loading.png"), shipped);
}

TEST_F(DocScriptsTest, TheRaceIsWonAfterItsRevival) {
  ASSERT_EQ(Play("race.txt", [](Options& o) { o.seed = 1; }), 0) << Errors();
  EXPECT_EQ(Stored("_level"), 2) << "the race was won and its reward collected";
}

TEST_F(DocScriptsTest, TheWarningScriptPausesAndResumesItsRace) {
  ASSERT_EQ(Play("race-warning.txt", [](Options& o) { o.seed = 1; }), 0) << Errors();
  for (const char* picture : {"race-marker.png", "race-countdown.png"})
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("shots") + "/" + picture)) << picture;
}

TEST_F(DocScriptsTest, TheFirstSessionAndTheWelcomeBackPlayThrough) {
  ASSERT_EQ(Play("first-session.txt"), 0) << Errors();
  {
    // Three hours away, as the README moves the leave time.
    const auto store = engine::SqliteStore::Open(dir.File("save.db"));
    ASSERT_TRUE(store);
    const std::string left = store->GetString("_lastOnlineTime", "");
    ASSERT_FALSE(left.empty());
    store->SetString("_lastOnlineTime", std::to_string(std::stoll(left) - 10'800'000));
  }
  ASSERT_EQ(Play("welcome-back.txt"), 0) << Errors();
}

}  // namespace
