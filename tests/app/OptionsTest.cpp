#include "app/Options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<Options> Parse(const std::vector<std::string>& args, std::string* error = nullptr) {
  std::string e;
  auto options = ParseOptions(args, e);
  if (error) *error = e;
  return options;
}

TEST(OptionsTest, DefaultsAreAPortraitWindowForAsLongAsItIsOpen) {
  const auto options = Parse({});
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->headless);
  EXPECT_EQ(options->width, 540);
  EXPECT_EQ(options->height, 1170);
  EXPECT_FALSE(options->fullscreen);
  EXPECT_FALSE(options->seconds);
  EXPECT_TRUE(options->screenshotPath.empty());
  EXPECT_TRUE(options->lang.empty());
}

TEST(OptionsTest, ReadsEveryOption) {
  const auto options = Parse({"--headless", "--size", "1080x2340", "--fullscreen", "--screenshot", "/tmp/a.png",
                              "--seconds", "2.5", "--save", "s.db", "--data", "assets", "--lang", "zh", "--seed", "4294967295"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->seed, 4294967295u);
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->width, 1080);
  EXPECT_EQ(options->height, 2340);
  EXPECT_TRUE(options->fullscreen);
  EXPECT_EQ(options->screenshotPath, "/tmp/a.png");
  EXPECT_FLOAT_EQ(options->seconds.value_or(0), 2.5f);
  EXPECT_EQ(options->savePath, "s.db");
  EXPECT_EQ(options->dataDir, "assets");
  EXPECT_EQ(options->lang, "zh");
}

TEST(OptionsTest, RejectsBadArgumentsWithOneClearReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;  // a fragment of the error
  };
  const Case cases[] = {
      {{"--size"}, "--size needs a value"},
      {{"--size", "540"}, "WIDTHxHEIGHT"},
      {{"--size", "540x"}, "WIDTHxHEIGHT"},
      {{"--size", "x1170"}, "WIDTHxHEIGHT"},
      {{"--size", "540x1170x3"}, "WIDTHxHEIGHT"},
      {{"--size", "-540x1170"}, "WIDTHxHEIGHT"},
      {{"--size", "10x10"}, "WIDTHxHEIGHT"},
      {{"--size", "540x99999"}, "WIDTHxHEIGHT"},
      {{"--seconds", "0"}, "positive number"},
      {{"--seconds", "-1"}, "positive number"},
      {{"--seconds", "soon"}, "positive number"},
      {{"--seconds", "2s"}, "positive number"},
      {{"--seconds", "inf"}, "positive number"},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--screenshot", "out.jpg"}, ".png"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--lang", "fr"}, "zh or en"},
      {{"--seed", "-1"}, "whole number"},
      {{"--seed", "4294967296"}, "whole number"},
      {{"--seed", "7x"}, "whole number"},
      {{"--headless", "--window"}, "unknown argument --window"},
      {{"headless"}, "unknown argument headless"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(OptionsTest, LaterValuesWin) {
  const auto options = Parse({"--size", "300x600", "--size", "400x800", "--lang", "zh", "--lang", "en"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->width, 400);
  EXPECT_EQ(options->lang, "en");
}

}  // namespace
