// A recording, read back by the script player, feeds the input exactly what it was fed, frame
// for frame: the pointer's press, release, hold and place, the keys, the pauses and the
// screenshots. Gestures a tap, hold or drag line plays back exactly are written as one.
#include "app/Recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/platform/Input.h"
#include "tests/engine/TempDir.h"

namespace {

using engine::Input;
using engine::Key;
using engine::Vec2;

// A portrait screen of 540x1170 pixels, 1920 UI units high, origin at its centre, y up: the
// conversion is inexact enough that a careless point would land beside its pixel.
constexpr float kScale = 1920.0f / 1170.0f;
Vec2 ScreenToUi(Vec2 p) { return {(p.x - 270.0f) * kScale, (585.0f - p.y) * kScale}; }
Vec2 UiToScreen(Vec2 u) { return {u.x / kScale + 270.0f, 585.0f - u.y / kScale}; }

// What a frame of the game sees.
struct FrameState {
  bool pressed = false, released = false, held = false;
  float x = 0, y = 0;
  std::vector<bool> keys;
  std::vector<std::string> events;  // pause, resume, screenshot FILE
  // A point off the UI units' grid comes back within a ten-thousandth of a pixel; the points
  // of gestures, and those that a script placed, come back exactly.
  bool operator==(const FrameState& o) const {
    constexpr float kNear = 1e-4f;
    return pressed == o.pressed && released == o.released && held == o.held && std::fabs(x - o.x) <= kNear &&
           std::fabs(y - o.y) <= kNear && keys == o.keys && events == o.events;
  }
};

std::ostream& operator<<(std::ostream& os, const FrameState& s) {
  os << (s.pressed ? "P" : "-") << (s.released ? "R" : "-") << (s.held ? "H" : "-") << " (" << s.x << ","
     << s.y << ")";
  for (size_t k = 0; k < s.keys.size(); ++k) {
    if (s.keys[k]) os << " key" << k;
  }
  for (const std::string& e : s.events) os << " " << e;
  return os;
}

FrameState Seen(const Input& input, std::vector<std::string>& events) {
  FrameState s{input.pointerPressed(),    input.pointerReleased(),   input.pointerHeld(),
               input.pointerPosition().x, input.pointerPosition().y, {},
               std::move(events)};
  events.clear();
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    s.keys.push_back(input.GetKeyDown(static_cast<Key>(k)));
  // Where the pointer rests between presses does nothing in the game.
  if (!s.held && !s.released) s.x = s.y = 0;
  return s;
}

// Frame k's time, as the loop adds up 1/60 s frames.
std::vector<double> FrameTimes(int frames) {
  std::vector<double> times;
  double now = 0;
  for (int k = 0; k < frames; ++k) {
    times.push_back(now);
    now += static_cast<double>(1.0f / 60.0f);
  }
  return times;
}

// A frame's input: what the window, a script or the monkey fed it. `pause` and `screenshot`
// stand for the app's own calls.
struct Feed {
  std::function<void(Input&)> input;
  std::function<void(Recorder&, double now, std::vector<std::string>& events)> app;
};

struct RecordCase {
  const char* name;
  int frames;
  std::function<Feed(int frame, const std::vector<double>& times)> feed;
  // A word every line of the recording's body (past its head, before its quit) starts with,
  // in order: the form it was written in.
  std::vector<std::string> verbs;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

Feed Press(Vec2 at) {
  return {[at](Input& in) { in.PointerDown(at); }, {}};
}
Feed Move(Vec2 at) {
  return {[at](Input& in) { in.PointerMove(at); }, {}};
}
Feed Release(Vec2 at) {
  return {[at](Input& in) { in.PointerUp(at); }, {}};
}

// A straight drag as the script player moves it: along the line by the time since its start.
Vec2 Along(Vec2 a, Vec2 b, double start, double duration, double now) {
  return Vec2::Lerp(a, b, static_cast<float>((now - start) / duration));
}

const Vec2 kA = UiToScreen({110, -722});
const Vec2 kB = UiToScreen({-284, 170});

const RecordCase kCases[] = {
    {"Tap",
     30,
     [](int f, const auto&) { return f == 10   ? Press(kA)
                                     : f == 11 ? Release(kA)
                                               : Feed{}; },
     {"tap"}},
    {"TapOffTheGrid",
     30,
     [](int f, const auto&) {
       return f == 10 ? Press({100.3f, 71.7784f}) : f == 11 ? Release({100.3f, 71.7784f}) : Feed{};
     },
     {"press", "release"}},
    {"Hold",
     60,
     [](int f, const auto&) { return f == 10   ? Press(kA)
                                     : f == 40 ? Release(kA)
                                               : Feed{}; },
     {"hold"}},
    {"StraightDrag",
     60,
     [](int f, const auto& t) {
       if (f == 10) return Press(kA);
       if (f > 10 && f < 40) return Move(Along(kA, kB, t[10], 0.5, t[f]));
       return f == 40 ? Release(kB) : Feed{};
     },
     {"drag"}},
    {"WindingDrag",
     60,
     [](int f, const auto&) {
       if (f == 10) return Press({100, 100});
       if (f > 10 && f < 30)
         return Move({100.0f + 10.0f * f, std::round(100.0f + 40.0f * std::sin(0.5f * f))});
       return f == 30 ? Release({400.5f, 333.25f}) : Feed{};
     },
     {"press", "move", "release"}},
    {"KeyDuringAHold",
     60,
     [](int f, const auto&) {
       if (f == 20) return Feed{[](Input& in) { in.PressKey(Key::F4); }, {}};
       return f == 10 ? Press(kA) : f == 40 ? Release(kA) : Feed{};
     },
     {"press", "key", "release"}},
    {"ClickWithinAFrame",
     30,
     [](int f, const auto&) {
       return f == 10 ? Feed{[](Input& in) {
                               in.PointerDown(kA);
                               in.PointerUp(kA);
                             },
                             {}}
                      : Feed{};
     },
     {"press", "release"}},
    {"LetGoAndPressAgainInAFrame",
     60,
     [](int f, const auto&) {
       if (f == 20)
         return Feed{[](Input& in) {
                       in.PointerUp(kA);
                       in.PointerDown(kB);
                     },
                     {}};
       return f == 10 ? Press(kA) : f == 30 ? Release(kB) : Feed{};
     },
     {"press", "release", "hold"}},
    {"StillHeldAtTheEnd", 30, [](int f, const auto&) { return f == 10 ? Press(kA) : Feed{}; }, {"press"}},
    {"PauseScreenshotAndKeysBetweenPresses",
     40,
     [](int f, const auto&) {
       if (f == 5)
         return Feed{{}, [](Recorder& r, double now, std::vector<std::string>& events) {
                       r.Pause(now, true);
                       events.push_back("pause");
                       r.Pause(now, false);
                       events.push_back("resume");
                     }};
       if (f == 6)
         return Feed{[](Input& in) {
                       in.PressKey(Key::K);
                       in.PressKey(Key::Z);
                     },
                     [](Recorder& r, double now, std::vector<std::string>& events) {
                       r.Screenshot(now, "shot.png");
                       events.push_back("screenshot shot.png");
                     }};
       return f == 10 ? Press(kA) : f == 11 ? Release(kA) : Feed{};
     },
     {"pause", "resume", "screenshot", "key", "key", "tap"}},
};

class RecorderTest : public ::testing::TestWithParam<RecordCase> {
 protected:
  TempDir dir;
};

std::vector<std::string> BodyVerbs(const std::vector<ScriptCommand>& commands, const std::string& text) {
  std::vector<std::string> verbs;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string at, time, verb;
    words >> at >> time >> verb;
    // One word for a run of moves.
    if (at != "at" || verb == "seed" || verb == "clock" || verb == "quit") continue;
    if (verb != "move" || verbs.empty() || verbs.back() != "move") verbs.push_back(verb);
  }
  EXPECT_FALSE(commands.empty());
  return verbs;
}

TEST_P(RecorderTest, ItsScriptFeedsTheSameInputEveryFrame) {
  const RecordCase& c = GetParam();
  const std::vector<double> times = FrameTimes(c.frames + 1);
  const std::string path = dir.File("recording.txt");

  std::vector<FrameState> played;
  {
    std::string error;
    auto recorder = Recorder::Open(path, 7, 63900000000000, RecorderHost{ScreenToUi, UiToScreen}, error);
    ASSERT_NE(recorder, nullptr) << error;
    Input input;
    std::vector<std::string> events;
    for (int f = 0; f < c.frames; ++f) {
      const Feed feed = c.feed(f, times);
      if (feed.app) feed.app(*recorder, times[f], events);
      if (feed.input) feed.input(input);
      recorder->Frame(times[f], input);
      played.push_back(Seen(input, events));
      input.EndFrame();
    }
    ASSERT_TRUE(recorder->Finish(times[c.frames]));
  }

  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const auto commands = ParseScript(text, error);
  ASSERT_TRUE(commands) << error << "\n" << text;
  EXPECT_EQ(BodyVerbs(*commands, text), c.verbs) << text;
  ASSERT_GE(commands->size(), 3u);
  EXPECT_EQ((*commands)[0].kind, ScriptCommand::Kind::Seed);
  EXPECT_EQ((*commands)[0].value, 7);
  EXPECT_EQ((*commands)[1].kind, ScriptCommand::Kind::Clock);
  EXPECT_EQ((*commands)[1].value, 63900000000000);

  std::vector<std::string> events;
  bool quit = false;
  ScriptHost host;
  host.locate = [](const ScriptTarget& t) -> std::optional<Vec2> {
    if (!t.uiPoint) return std::nullopt;
    return UiToScreen(*t.uiPoint);
  };
  host.screenshot = [&](const std::string& file) { events.push_back("screenshot " + file); };
  host.setPaused = [&](bool paused) { events.push_back(paused ? "pause" : "resume"); };
  host.quit = [&] { quit = true; };
  ScriptPlayer player(*commands, host);
  Input input;
  for (int f = 0; f < c.frames; ++f) {
    ASSERT_TRUE(player.BeforeFrame(times[f], input)) << player.error();
    ASSERT_FALSE(quit) << "quit before frame " << f;
    EXPECT_EQ(Seen(input, events), played[f]) << "frame " << f << "\n" << text;
    input.EndFrame();
  }
  ASSERT_TRUE(player.BeforeFrame(times[c.frames], input));
  EXPECT_TRUE(quit) << "the run ends where the recorded one did";
}

INSTANTIATE_TEST_SUITE_P(Input, RecorderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecorderOpenTest, AFileThatCannotBeWrittenIsSaidAtOnce) {
  TempDir dir;
  std::string error;
  EXPECT_EQ(
      Recorder::Open(dir.File("no/such/folder/rec.txt"), 1, 0, RecorderHost{ScreenToUi, UiToScreen}, error),
      nullptr);
  EXPECT_NE(error.find("cannot write the recording"), std::string::npos) << error;
}

}  // namespace
