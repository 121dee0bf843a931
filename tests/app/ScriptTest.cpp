/*
 * Checks that script text becomes a list of timed commands, and that a player feeds those commands
 * to the input and the host frame by frame. The parser returns nothing and fills an error string
 * when a line is bad. The player asks the host to locate each target, drives the pointer and keys
 * itself, and hands screenshots, pauses and quitting to the host. In each frame BeforeFrame must
 * run first, then the input is read, then EndFrame closes the frame.
 */
#include "app/Script.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Input.h"

namespace {

// A script the parser must refuse, and a part of the error it must give.
struct BadLine {
  const char* text;
  const char* fragment;
};

TEST(ScriptParseTest, ReadsEveryCommand) {
  std::string error;
  const auto commands = ParseScript(
      "# demo\n"
      "at 0.5 tap Buttons/AddCar\n"
      "at 1 drag Grid/0 Grid/1 0.4\r\n"
      "\n"
      "at 2 hold 10,-20.5 1.5\n"
      "at 2 key F4\n"
      "at 3 screenshot out.png\n"
      "at 3 pause\n"
      "at 4 resume\n"
      "at 5 quit\n",
      error);
  ASSERT_TRUE(commands) << error;
  // Ten lines give eight commands: the comment and the empty line yield none. Equal times are
  // allowed, as at 2 and at 3.
  ASSERT_EQ(commands->size(), 8u);
  using Kind = ScriptCommand::Kind;
  EXPECT_EQ((*commands)[0].kind, Kind::Tap);
  EXPECT_EQ((*commands)[0].from.path, "Buttons/AddCar");
  EXPECT_EQ((*commands)[1].kind, Kind::Drag);
  EXPECT_EQ((*commands)[1].to.path, "Grid/1");
  // This line ends in a carriage return and a line feed, so the duration only reads as 0.4 if the
  // carriage return is not taken as part of it.
  EXPECT_DOUBLE_EQ((*commands)[1].duration, 0.4);
  // Lines count from one and include the comment: "# demo" is 1, the tap 2, the drag 3.
  EXPECT_EQ((*commands)[1].line, 3);
  ASSERT_TRUE((*commands)[2].from.uiPoint);
  EXPECT_FLOAT_EQ((*commands)[2].from.uiPoint->y, -20.5f);
  EXPECT_EQ((*commands)[3].key, engine::Key::F4);
  EXPECT_EQ((*commands)[4].file, "out.png");
  EXPECT_EQ((*commands)[7].kind, Kind::Quit);
}

TEST(ScriptParseTest, ReadsTheHeadAndThePointerSteps) {
  std::string error;
  const auto commands = ParseScript(
      "# recorded\n"
      "at 0 seed 4294967295\n"
      "at 0 clock 63900000000000\n"
      "at 1 press 10,20\n"
      "at 1.5 move Grid/1\n"
      "at 2 release -3.25,4\n",
      error);
  ASSERT_TRUE(commands) << error;
  ASSERT_EQ(commands->size(), 5u);
  using Kind = ScriptCommand::Kind;
  EXPECT_EQ((*commands)[0].kind, Kind::Seed);
  // The largest seed, 2^32 - 1; one more is refused among the bad lines below.
  EXPECT_EQ((*commands)[0].value, 4294967295);
  EXPECT_EQ((*commands)[1].kind, Kind::Clock);
  EXPECT_EQ((*commands)[1].value, 63900000000000);
  EXPECT_EQ((*commands)[2].kind, Kind::Press);
  EXPECT_EQ((*commands)[3].kind, Kind::Move);
  // A command with a single target keeps it in `from`; `to` is for a drag's end.
  EXPECT_EQ((*commands)[3].from.path, "Grid/1");
  EXPECT_EQ((*commands)[4].kind, Kind::Release);
  ASSERT_TRUE((*commands)[4].from.uiPoint);
  EXPECT_FLOAT_EQ((*commands)[4].from.uiPoint->x, -3.25f);
}

// Press, move and release each act in their own frame and hold up nothing after them.
TEST(ScriptPointerStepsTest, ActInTheirFrame) {
  std::string error;
  const auto commands =
      ParseScript("at 0 press 1,1\nat 0 key F4\nat 1 move 5,6\nat 2 release 7,8\nat 2 press 9,9\n", error);
  ASSERT_TRUE(commands) << error;
  ScriptHost host;
  // Only points are used here, so the target's own optional point serves as the answer.
  host.locate = [](const ScriptTarget& t) { return t.uiPoint; };
  ScriptPlayer player(*commands, host);
  engine::Input input;
  ASSERT_TRUE(player.BeforeFrame(0, input));
  EXPECT_TRUE(input.pointerPressed());
  EXPECT_TRUE(input.GetKeyDown(engine::Key::F4)) << "the key came in the press's frame";
  // Ends the press's frame: the pressed flag must be gone in the next one, while the pointer stays
  // held.
  input.EndFrame();
  ASSERT_TRUE(player.BeforeFrame(1, input));
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FALSE(input.pointerPressed());
  EXPECT_FLOAT_EQ(input.pointerPosition().y, 6.0f);
  input.EndFrame();
  ASSERT_TRUE(player.BeforeFrame(2, input));
  EXPECT_TRUE(input.pointerReleased());
  // The release and the press are both due at 2, so both flags are set at once, and the position
  // is that of the later command: 9, not the release's 7.
  EXPECT_TRUE(input.pointerPressed()) << "let go and pressed again in one frame";
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FLOAT_EQ(input.pointerPosition().x, 9.0f);
  EXPECT_TRUE(player.finished());
}

TEST(ScriptParseTest, ABadLineNamesItsNumber) {
  // The cases cover form, numbers and order. Some sit right at a border: 4294967296 is one above
  // the largest seed. The refused clock of eighteen nines would still fit in 64 bits, so a check
  // for overflow alone would not catch it. In the case with two quits the time runs backwards, and
  // the error names the second line.
  const BadLine cases[] = {
      {"at 1 tap\n", "line 1"},
      {"at x tap A\n", "bad time"},
      {"tap A\n", "expected"},
      {"at 1 drag A B\n", "wrong number"},
      {"at 1 hold A soon\n", "bad duration"},
      {"at 1 key Q\n", "unknown key"},
      {"at 1 fly A\n", "unknown command"},
      {"at 2 quit\nat 1 quit\n", "line 2"},
      {"at -1 quit\n", "bad time"},
      // Numbers that never come due would stall the run for good.
      {"at nan quit\n", "bad time"},
      {"at inf quit\n", "bad time"},
      {"at 1e300 quit\n", "bad time"},
      {"at 1 hold A inf\n", "bad duration"},
      {"at 1 hold A nan\n", "bad duration"},
      {"at 1 drag A B inf\n", "bad duration"},
      {"at 1 tap nan,4\n", "bad point"},
      {"at 1 tap 4,inf\n", "bad point"},
      {"at 1 drag A -inf,0 1\n", "bad point"},
      {"at 1 hold nan,nan 1\n", "bad point"},
      {"at 1 press\n", "wrong number"},
      {"at 1 move inf,0\n", "bad point"},
      {"at 0 seed -1\n", "bad seed"},
      {"at 0 seed 4294967296\n", "bad seed"},
      {"at 0 seed 1.5\n", "bad seed"},
      {"at 0 clock -5\n", "bad clock"},
      {"at 0 clock 999999999999999999\n", "bad clock"},
      // The seed and the clock set up the run before it starts: a later one would not act then.
      {"at 0 tap A\nat 0 seed 1\n", "at the head"},
      {"at 1 seed 1\n", "at the head"},
  };
  for (const BadLine& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " gave " << error;
  }
}

// A huge line is refused, and the error quotes only its start.
TEST(ScriptParseTest, ALongLineIsRefusedAndQuotedShort) {
  const std::string target(50'000, 'x');
  // Three ways to get a long error: a target too long, an unknown command with that target, and a
  // target of allowed length followed by a word too many.
  for (const std::string& text : {"at 1 tap " + target + "\n", "at 1 fly " + target + "\n",
                                  "at 1 tap " + std::string(900, 'y') + " extra\n"}) {
    std::string error;
    EXPECT_FALSE(ParseScript(text, error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
  }
  std::string error;
  // Shows that the 900 letters above were refused for the extra word and not for their length.
  EXPECT_TRUE(ParseScript("at 1 tap " + std::string(900, 'z') + "\n", error))
      << "a long path is still a path";
}

// Runs the player over frames of 1/60 s and records what reached the input.
class ScriptPlayerTest : public ::testing::Test {
 protected:
  // The host's callbacks write into this fixture, so the player must not outlive it; the tests
  // keep it as a local.
  ScriptPlayer Make(const std::string& text) {
    std::string error;
    auto commands = ParseScript(text, error);
    EXPECT_TRUE(commands) << error;
    ScriptHost host;
    // Points pass through unchanged and the host knows just two names, A and B, 100 apart in x.
    // Any other path counts as not found.
    host.locate = [this](const ScriptTarget& t) -> std::optional<engine::Vec2> {
      if (t.uiPoint) return *t.uiPoint;
      if (t.path == "A") return engine::Vec2{10, 10};
      if (t.path == "B") return engine::Vec2{110, 10};
      return std::nullopt;
    };
    host.screenshot = [this](const std::string& f) { shots.push_back(f); };
    host.setPaused = [this](bool p) { pauses.push_back(p); };
    host.quit = [this] { quit = true; };
    return ScriptPlayer(std::move(*commands), std::move(host));
  }

  // Steps one frame; returns what the pointer did in it.
  std::string Step(ScriptPlayer& player) {
    // The flags are read between BeforeFrame and EndFrame, since they last one frame. A press and
    // a release in the same frame would give "downup", and "held" appears only when nothing else
    // happened.
    const bool ok = player.BeforeFrame(time, input);
    std::string what = ok ? "" : "error";
    if (input.pointerPressed()) what += "down";
    if (input.pointerReleased()) what += "up";
    if (input.pointerHeld() && what.empty()) what = "held";
    lastPosition = input.pointerPosition();
    input.EndFrame();
    time += 1.0 / 60.0;
    return what;
  }

  engine::Input input;
  double time = 0;
  engine::Vec2 lastPosition;
  std::vector<std::string> shots;
  std::vector<bool> pauses;
  bool quit = false;
};

TEST_F(ScriptPlayerTest, ATapPressesAndReleasesInTwoFrames) {
  ScriptPlayer player = Make("at 0 tap A\n");
  EXPECT_EQ(Step(player), "down");
  EXPECT_EQ(Step(player), "up");
  EXPECT_EQ(lastPosition, (engine::Vec2{10, 10}));
  EXPECT_TRUE(player.finished());
}

TEST_F(ScriptPlayerTest, ADragMovesTheHeldPointerToItsEnd) {
  // The key falls due while the drag is still running, so the drag has to reach its end with
  // another command waiting.
  ScriptPlayer player = Make("at 0 drag A B 0.5\nat 0.1 key J\n");
  EXPECT_EQ(Step(player), "down");
  // The fifteenth of these frames is at 15/60 = 0.25 s, half of the drag, so x is about 10 + 100 *
  // 0.5 = 60, within the bounds below.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Step(player), "held");
  EXPECT_GT(lastPosition.x, 50);
  EXPECT_LT(lastPosition.x, 110);
  // The loop's time limit keeps a player that never finishes from hanging the test.
  std::string last;
  while (!player.finished() && time < 2) last = Step(player);
  EXPECT_EQ(lastPosition, (engine::Vec2{110, 10}));
}

TEST_F(ScriptPlayerTest, AppCommandsGoToTheHost) {
  ScriptPlayer player = Make("at 0 screenshot a.png\nat 0 pause\nat 0.05 resume\nat 0.1 quit\n");
  // Ten frames reach 9/60 = 0.15 s, past the quit at 0.1.
  for (int i = 0; i < 10; ++i) Step(player);
  EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(quit);
}

TEST_F(ScriptPlayerTest, AMissingLongTargetIsQuotedShort) {
  ScriptPlayer player = Make("at 0 tap " + std::string(900, 'q') + "\n");
  // The parser takes a path of this length, so the failure comes from the host not finding it.
  // Exactly "error" also means that the pointer was not pressed.
  EXPECT_EQ(Step(player), "error");
  EXPECT_NE(player.error().find("qqqq"), std::string::npos);
  EXPECT_LT(player.error().size(), 200u);
}

TEST_F(ScriptPlayerTest, AMissingTargetStopsTheScript) {
  ScriptPlayer player = Make("at 0 tap Nowhere\n");
  EXPECT_EQ(Step(player), "error");
  // The line number is kept from parsing, so an error found during the run can still point into
  // the script.
  EXPECT_NE(player.error().find("line 1"), std::string::npos);
  EXPECT_NE(player.error().find("Nowhere"), std::string::npos);
}

}  // namespace
