/*
 * Pins the one accepted form of colour text, a hash and exactly six hex digits; other texts give
 * no value.
 */
#include "engine/base/Color.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::ColorFromHtml;

TEST(ColorFromHtml, ReadsHashAndSixHexDigitsInEitherCase) {
  EXPECT_EQ(ColorFromHtml("#8ED36B"), Color::FromRgb(0x8ED36B));
  EXPECT_EQ(ColorFromHtml("#ff00a0"), Color::FromRgb(0xFF00A0));
  EXPECT_EQ(ColorFromHtml("#000000"), Color::FromRgb(0x000000));
}

TEST(ColorFromHtml, RefusesEverythingElse) {
  // "#-1D36B" has the right length, but its sign is no hex digit.
  for (const char* bad :
       {"", "#", "8ED36B", "#8ED36", "#8ED36B0", "#8ED3G6", " #8ED36B", "#8ED36B ", "#-1D36B", "0x8ED36B"}) {
    EXPECT_EQ(ColorFromHtml(bad), std::nullopt) << bad;
  }
}

}  // namespace
