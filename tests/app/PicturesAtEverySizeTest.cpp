// The headless picture at every size the game is shown at: the same screens at 1080x2400 and
// 1536x2048 must show what they show at 540x1170. The layout scales with the picture's height
// about its centre line, so a point given as (x from the centre, y from the top) in heights
// lands on the same part of the screen at every size: the small picture is the reference.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "tests/engine/TempDir.h"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A PNG read back as RGBA rows; empty when it can't be read.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool loaded() const { return surface_ != nullptr; }
  // The colour at `across` heights right of the centre line and `down` heights from the top.
  Rgb At(double across, double down) const {
    const int x = static_cast<int>(surface_->w / 2 + across * surface_->h);
    const int y = static_cast<int>(down * surface_->h);
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

const char* const kScreens[] = {"loading", "garage", "newcar", "race"};

// The first minute of the demo: the loading bar, the garage, the new-car panel after a merge,
// the race's start screen.
std::string Script(const TempDir& dir) {
  return "at 0.1 screenshot " + dir.File("loading.png") + "\nat 3.0 screenshot " + dir.File("garage.png") +
         "\nat 3.0 tap Buttons/AddCar\nat 3.6 drag Buttons/MergeCar/Grid/1 Buttons/MergeCar/Grid/0 0.5\n" +
         "at 5.0 screenshot " + dir.File("newcar.png") + "\nat 5.0 tap NewCarPanel/contents/Close\n" +
         "at 6 tap Buttons/Start\nat 6.4 screenshot " + dir.File("race.png") + "\nat 6.4 quit\n";
}

// One headless run at `width` x `height`, its screens in a folder of its own.
struct HeadlessRun {
  TempDir dir;
  int exitCode = -1;

  HeadlessRun(int width, int height) {
    std::ofstream(dir.File("script.txt")) << Script(dir);
    Options options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.seed = 1;
    options.lang = "en";
    options.savePath = dir.File("save.db");
    options.scriptPath = dir.File("script.txt");
    exitCode = GameApp(options).Run();
  }
  std::string Screen(const std::string& name) const { return dir.File(name + ".png"); }
};

class PicturesAtEverySizeTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  static void SetUpTestSuite() { engine::SetLogToStderr(false); }
  static void TearDownTestSuite() {
    runs_.clear();
    engine::SetLogToStderr(true);
  }
  // Each size runs once for all the checks.
  static const HeadlessRun& RunAt(int width, int height) {
    auto& run = runs_[{width, height}];
    if (!run) run = std::make_unique<HeadlessRun>(width, height);
    return *run;
  }
  static const HeadlessRun& Reference() { return RunAt(540, 1170); }
  static std::map<std::pair<int, int>, std::unique_ptr<HeadlessRun>> runs_;
};

std::map<std::pair<int, int>, std::unique_ptr<HeadlessRun>> PicturesAtEverySizeTest::runs_;

TEST_P(PicturesAtEverySizeTest, EachScreenShowsWhatItShowsAtTheSmallSize) {
  const auto [width, height] = GetParam();
  const HeadlessRun& reference = Reference();
  ASSERT_EQ(reference.exitCode, 0);
  const HeadlessRun& run = RunAt(width, height);
  ASSERT_EQ(run.exitCode, 0);
  for (const char* screen : kScreens) {
    SCOPED_TRACE(screen);
    const Picture small(reference.Screen(screen));
    const Picture big(run.Screen(screen));
    ASSERT_TRUE(small.loaded());
    ASSERT_TRUE(big.loaded());
    // A grid over the middle of the screen, as wide as the narrowest picture's width allows.
    // Edges of shapes differ by the scale and a wide picture moves what is pinned to its sides
    // (the top bar's coin) a little inwards, so a few points may miss; garbage over a panel or
    // a missing ground would miss on a fifth of them or more.
    int points = 0, differing = 0;
    std::string firstDiffering;
    for (double down = 0.01; down < 0.99; down += 0.0125) {
      for (double across = -0.2; across <= 0.2; across += 0.025) {
        ++points;
        const Rgb a = small.At(across, down), b = big.At(across, down);
        if (Near(a, b, 24)) continue;
        if (++differing == 1)
          firstDiffering = "at (" + std::to_string(across) + ", " + std::to_string(down) + ") " +
                           std::to_string(b.r) + "," + std::to_string(b.g) + "," + std::to_string(b.b) +
                           " instead of " + std::to_string(a.r) + "," + std::to_string(a.g) + "," +
                           std::to_string(a.b);
      }
    }
    EXPECT_LE(differing * 100, points * 8)
        << differing << " of " << points << " points differ, first " << firstDiffering;
  }
}

// What must be there whatever the size, the small picture too: the race's grass beside the
// road (its ground, one huge triangle reaching far off the picture), the sky above, the new-car
// panel's cream card, the loading screen's violet.
TEST_P(PicturesAtEverySizeTest, KnownPartsHaveTheirColours) {
  const auto [width, height] = GetParam();
  const HeadlessRun& run = RunAt(width, height);
  ASSERT_EQ(run.exitCode, 0);
  struct Expected {
    const char* screen;
    double across, down;
    Rgb colour;
  };
  const Rgb grass{142, 211, 107}, sky{158, 216, 255}, card{255, 250, 242};
  const Expected expected[] = {
      {"race", -0.2, 0.3, grass},
      {"race", 0.2, 0.3, grass},
      {"race", -0.2, 0.6, grass},
      {"race", 0.2, 0.6, grass},
      {"race", 0.0, 0.02, sky},
      {"newcar", 0.0, 0.58, card},
      {"newcar", -0.15, 0.55, card},
      {"newcar", 0.15, 0.55, card},
      {"loading", -0.2, 0.6, {57, 34, 120}},
      {"loading", 0.2, 0.8, {56, 29, 108}},
      {"garage", 0.0, 0.5, {58, 41, 114}},
  };
  for (const HeadlessRun* each : {&Reference(), &run}) {
    std::map<std::string, std::unique_ptr<Picture>> pictures;
    for (const Expected& e : expected) {
      auto& picture = pictures[e.screen];
      if (!picture) picture = std::make_unique<Picture>(each->Screen(e.screen));
      ASSERT_TRUE(picture->loaded()) << e.screen;
      const Rgb got = picture->At(e.across, e.down);
      EXPECT_TRUE(Near(got, e.colour, 12))
          << (each == &run ? "big " : "small ") << e.screen << " at (" << e.across << ", " << e.down
          << "): " << got.r << "," << got.g << "," << got.b;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PicturesAtEverySizeTest,
                         ::testing::Values(std::pair{1080, 2400}, std::pair{1536, 2048}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
