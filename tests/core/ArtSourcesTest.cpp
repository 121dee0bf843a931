/*
 * Checks, on hand-filled tables, which car count, flag colours and banner names are collected for
 * the art.
 */
#include "core/ArtSources.h"

#include "core/GameTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ArtSources, SourcesComeFromTheTablesOncePerTextInLevelOrder) {
  GameTables tables;
  for (int level = 1; level <= 4; ++level) tables.shopData[level] = {std::to_string(level)};
  // Level 3 is stored first yet its texts must come second; the texts shared by levels 1, 2 and 4
  // yield one entry.
  tables.CitysData[3] = {"3", "2", "#111111", "#BBBBBB", "#000000", "title2", "0"};
  tables.CitysData[1] = {"1", "1", "#111111", "#AAAAAA", "#000000", "title1", "0"};
  tables.CitysData[2] = {"2", "1", "#111111", "#AAAAAA", "#000000", "title1", "1"};
  tables.CitysData[4] = {"4", "1", "#111111", "#AAAAAA", "#000000", "title1", "0"};
  const GameArtSources sources = ArtSourcesFromTables(tables);
  EXPECT_EQ(sources.carLevels, 4);
  EXPECT_EQ(sources.flagColours, (std::vector<std::string>{"#AAAAAA", "#BBBBBB"}));
  EXPECT_EQ(sources.titleSprites, (std::vector<std::string>{"title1", "title2"}));
}

}  // namespace
