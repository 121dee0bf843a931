// --record on whole runs of the shipped game: the recording of a scripted session, played back
// with --script alone on a new save, ends in the same store, scene and pictures; a seeded
// script steps the window's frames exactly as headless does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "tests/engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The object at `path` ("GamePanel/EndPanel/Fail") in a scene dump, or nullptr.
const nlohmann::json* Find(const nlohmann::json& nodes, const std::string& path) {
  const std::string head = path.substr(0, path.find('/'));
  for (const nlohmann::json& node : nodes) {
    if (node.value("name", "") != head) continue;
    if (head == path) return &node;
    if (node.contains("children")) {
      if (const nlohmann::json* found = Find(node["children"], path.substr(head.size() + 1))) return found;
    }
  }
  for (const nlohmann::json& node : nodes) {
    if (node.contains("children")) {
      if (const nlohmann::json* found = Find(node["children"], path)) return found;
    }
  }
  return nullptr;
}

class RecordedPlayTest : public ::testing::Test {
 protected:
  RecordedPlayTest() { engine::SetLogToStderr(false); }
  ~RecordedPlayTest() override { engine::SetLogToStderr(true); }

  // A run on its own new save; `name` names its save and dumps.
  int Run(const std::string& name, const std::string& script, const std::function<void(Options&)>& set) {
    Options options;
    options.headless = true;
    options.lang = "en";
    options.ads = "always";
    options.savePath = dir.File(name + ".db");
    options.scriptPath = script;
    options.dumpStorePath = dir.File(name + "-store.json");
    options.dumpScenePath = dir.File(name + "-scene.json");
    if (set) set(options);
    return GameApp(options).Run();
  }

  TempDir dir;
  engine::CapturingSink log;
};

// A new save's guide (buy a car, merge it), then a race that stands in a crossing until the
// traffic hits the car.
std::string RaceScript(const std::string& picture) {
  return "at 3.0 tap Buttons/AddCar\n"
         "at 3.6 drag Buttons/MergeCar/Grid/1 Buttons/MergeCar/Grid/0 0.5\n"
         "at 5.0 tap NewCarPanel/contents/Close\n"
         "at 6 tap Buttons/Start\n"
         "at 6.5 tap GamePanel/StartPanel/StartButton\n"
         "at 7.9 hold 330,300 3\n"
         "at 11 screenshot " +
         picture + "\nat 11.2 quit\n";
}

TEST_F(RecordedPlayTest, TheRecordingOfAScriptedRaceReplaysTheSameRace) {
  const std::string picture = dir.File("crash.png");
  std::ofstream(dir.File("race.txt")) << RaceScript(picture);
  const std::string recording = dir.File("recording.txt");
  ASSERT_EQ(Run("played", dir.File("race.txt"),
                [&](Options& o) {
                  o.seed = 1;
                  o.recordPath = recording;
                }),
            0)
      << ::testing::PrintToString(log.errorLines());
  const nlohmann::json scene = nlohmann::json::parse(ReadFile(dir.File("played-scene.json")));
  const nlohmann::json* fail = Find(scene, "GamePanel/EndPanel/Fail");
  ASSERT_NE(fail, nullptr);
  ASSERT_EQ((*fail)["active"], true) << "the traffic ended the run";
  fs::rename(picture, dir.File("played.png"));

  const std::string text = ReadFile(recording);
  EXPECT_NE(text.find("\nat 0 seed 1\n"), std::string::npos) << text;
  // Played back without --seed: the recording's head brings it.
  ASSERT_EQ(Run("replayed", recording, {}), 0) << ::testing::PrintToString(log.errorLines());
  EXPECT_EQ(ReadFile(dir.File("replayed-store.json")), ReadFile(dir.File("played-store.json")));
  EXPECT_EQ(ReadFile(dir.File("replayed-scene.json")), ReadFile(dir.File("played-scene.json")));
  EXPECT_EQ(ReadFile(picture), ReadFile(dir.File("played.png"))) << "the same picture of the crash";
}

// Points SDL at its dummy drivers while it lives: a real window, no display.
class DummyDisplay {
 public:
  DummyDisplay() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~DummyDisplay() {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }
};

TEST_F(RecordedPlayTest, ASeededScriptPlaysTheSameInTheWindowAsHeadless) {
  std::ofstream(dir.File("garage.txt")) << "at 0 clock 63900000000000\n"
                                           "at 3 tap Buttons/AddCar\n"
                                           "at 3.6 drag Buttons/MergeCar/Grid/1 Buttons/MergeCar/Grid/0 0.5\n"
                                           "at 4.5 quit\n";
  ASSERT_EQ(Run("headless", dir.File("garage.txt"), [](Options& o) { o.seed = 5; }), 0);
  const double headlessTime = engine::Time::time;
  const long headlessFrames = engine::Time::frameCount;
  {
    const DummyDisplay display;
    ASSERT_EQ(Run("window", dir.File("garage.txt"),
                  [&](Options& o) {
                    o.headless = false;
                    o.seed = 5;
                    o.recordPath = dir.File("window.txt");
                  }),
              0)
        << ::testing::PrintToString(log.errorLines());
  }
  EXPECT_EQ(engine::Time::frameCount, headlessFrames);
  EXPECT_EQ(engine::Time::time, headlessTime) << "1/60 s a frame, whatever the frames took";
  EXPECT_EQ(ReadFile(dir.File("window-store.json")), ReadFile(dir.File("headless-store.json")));

  // What the window recorded plays back headless to the same save.
  ASSERT_EQ(Run("replayed", dir.File("window.txt"), {}), 0) << ::testing::PrintToString(log.errorLines());
  EXPECT_EQ(ReadFile(dir.File("replayed-store.json")), ReadFile(dir.File("headless-store.json")));
}

TEST_F(RecordedPlayTest, ARecordingThatCannotBeWrittenStopsTheRunAtOnce) {
  std::ofstream(dir.File("s.txt")) << "at 1 quit\n";
  EXPECT_NE(Run("x", dir.File("s.txt"), [&](Options& o) { o.recordPath = dir.File("none/rec.txt"); }), 0);
  EXPECT_TRUE(log.HasError("cannot write the recording"));
  EXPECT_FALSE(fs::exists(dir.File("x.db"))) << "stopped before the save was opened";
}

TEST_F(RecordedPlayTest, ARecordingOntoTheSaveIsRefusedAndTheSaveKept) {
  std::ofstream(dir.File("s.txt")) << "at 2.5 quit\n";
  ASSERT_EQ(Run("x", dir.File("s.txt"), {}), 0);
  const std::string before = ReadFile(dir.File("x.db"));
  ASSERT_FALSE(before.empty());
  EXPECT_NE(Run("x", dir.File("s.txt"), [&](Options& o) { o.recordPath = dir.File("x.db"); }), 0);
  EXPECT_TRUE(log.HasError("is the save itself"));
  EXPECT_EQ(ReadFile(dir.File("x.db")), before) << "the save was not written over";
}

}  // namespace
