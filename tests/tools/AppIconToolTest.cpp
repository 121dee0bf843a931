// gearyard-appicon draws the browser game's home-screen icon at the size asked: opaque to its
// corners (a launcher cuts it to its own shape) with the emblem in the middle; a size it cannot
// draw is refused with no file left behind.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/engine/TempDir.h"
#include "tests/tools/RunTool.h"

namespace {

ToolOutcome RunAppIcon(const std::string& arguments) {
  return RunTool("tools/appicon/gearyard-appicon", arguments);
}

TEST(AppIconTool, DrawsTheEmblemOnAnOpaqueSquareOfTheAskedSize) {
  TempDir dir;
  for (const int size : {192, 512}) {
    const std::string png = dir.File("icon-" + std::to_string(size) + ".png");
    const ToolOutcome outcome = RunAppIcon("'" + png + "' " + std::to_string(size));
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, size);
    EXPECT_EQ(rgba->h, size);
    int clear = 0, gold = 0;
    for (int y = 0; y < rgba->h; ++y) {
      const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) {
        const Uint8* p = row + x * 4;
        clear += p[3] < 255;
        gold += p[0] > 180 && p[1] > 110 && p[0] - p[2] > 90;
      }
    }
    // The emblem's gear is gold; the sky around it is blue to violet, never gold.
    const auto* corner = static_cast<const Uint8*>(rgba->pixels);
    EXPECT_LT(corner[0], corner[2]) << "the top left corner is the garage's sky";
    SDL_FreeSurface(rgba);
    EXPECT_EQ(clear, 0) << size;
    EXPECT_GT(gold, size * size / 20) << size;
  }
}

TEST(AppIconTool, RefusesASizeItCannotDraw) {
  TempDir dir;
  const std::string png = dir.File("icon.png");
  for (const char* size : {"", "abc", "192px", "-192", "47", "1025", "99999999999"}) {
    const ToolOutcome outcome = RunAppIcon("'" + png + "' '" + size + "'");
    EXPECT_EQ(outcome.code, 2) << size << ": " << outcome.output;
    EXPECT_NE(outcome.output.find("usage: gearyard-appicon"), std::string::npos) << size;
    EXPECT_FALSE(std::filesystem::exists(png)) << size;
  }
}

TEST(AppIconTool, AnUnwritablePathFailsAndSaysSo) {
  const ToolOutcome outcome = RunAppIcon("/nonexistent-dir/icon.png 192");
  EXPECT_EQ(outcome.code, 1) << outcome.output;
  EXPECT_NE(outcome.output.find("cannot write /nonexistent-dir/icon.png"), std::string::npos)
      << outcome.output;
}

}  // namespace
