/*
 * Pins down how raw table text is cut into rows, keyed and stored, and what is reported when that
 * fails. Two parameterised suites do most of the storing: each case feeds one text to StoreTable
 * with a fresh GameTables, then either a callback inspects the tables or the error message is
 * compared whole. Two looping tests push one shape of text through the whole of kTableFiles, for
 * properties that must hold whatever the file. The remaining tests call the cutters, parsers and
 * field readers directly; a parser answers bad text with nullopt, while a reader throws a
 * runtime_error naming row and column.
 */
#include "core/GameTables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

using ::testing::ElementsAre;

// ---- Storing one file ------------------------------------------------------------------

struct StoreCase {
  const char* name;
  size_t file;
  std::string text;
  int languageId;
  // Called only once StoreTable has reported no error, so a callback can look straight at the
  // stored rows.
  std::function<void(const GameTables&)> expect;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StoreCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class StoreTableTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreTableTest, StoresTheRowsAsTheFileHoldsThem) {
  const StoreCase& c = GetParam();
  GameTables tables;
  const std::optional<TableError> error = StoreTable(tables, c.file, c.text, c.languageId);
  // The streamed part is evaluated only when the assertion fails, which is exactly when error
  // holds a value, so the dereference never meets an empty optional.
  ASSERT_FALSE(error) << error->Message();
  c.expect(tables);
}

// The generator at the end turns a case's name into the test's name, so names must be unique
// within the suite and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreTableTest,
    ::testing::Values(
        StoreCase{"LevelKeyOnThreeRowsGivesThreeSegmentsInFileOrder", table::kLevel,
                  "level,count,groups\r\n1,3,1_2\r\n2,1,5\r\n1,2,3\r\n1,0,4\r\n", 2,
                  [](const GameTables& t) {
                    // ASSERT leaves the lambda on a wrong size, which protects the indexing below.
                    // Key 1 stands on the first, third and fourth data lines, so the row of key 2
                    // in between must neither end its list nor join it.
                    ASSERT_EQ(t.levelData.at(1).size(), 3u);
                    EXPECT_EQ(t.levelData.at(1)[0], (Row{"1", "3", "1_2"}));
                    EXPECT_EQ(t.levelData.at(1)[1], (Row{"1", "2", "3"}));
                    EXPECT_EQ(t.levelData.at(1)[2], (Row{"1", "0", "4"}));
                    EXPECT_EQ(t.levelData.at(2).size(), 1u);
                  }},
        StoreCase{"ShopIsCutAtTabsSoACommaStaysInTheName", table::kShop,
                  "level\tname\tpayout\r\n21\tTempest, Track Edition\t18000000\r\n", 2,
                  [](const GameTables& t) {
                    // The separator belongs to the file: with a cut at commas this row would have
                    // its name split in two.
                    EXPECT_EQ(t.shopData.at(21), (Row{"21", "Tempest, Track Edition", "18000000"}));
                  }},
        StoreCase{"EmptyFieldsCount", table::kCar, "id,model,speed,kind\r\n5,1,,\r\n7,,\r\n", 2,
                  [](const GameTables& t) {
                    // Three commas make four fields, the last two empty. The next row has two
                    // commas and so three fields, which shows that rows of one file may differ in
                    // width.
                    EXPECT_EQ(t.carData.at(5), (Row{"5", "1", "", ""}));
                    EXPECT_EQ(t.carData.at(7), (Row{"7", "", ""}));
                  }},
        StoreCase{"LinesOfTwoCharactersOrFewerAreSkipped", table::kCar, "id,model\r\n\r\n12\r\n3,\r\n4,1\r\n",
                  2,
                  [](const GameTables& t) {
                    // The empty line, "12" and "3," are all dropped before their keys are read;
                    // "4,1" has three characters and is the shortest line that counts.
                    EXPECT_EQ(t.carData.size(), 1u);
                    EXPECT_TRUE(t.carData.contains(4));
                  }},
        StoreCase{"LineFeedsAloneDoNotEndALineSoOnlyTheHeaderIsThere", table::kCar,
                  "id,model,speed\n1,1,2.5\n2,2,3.0\n", 2,
                  [](const GameTables& t) { EXPECT_TRUE(t.carData.empty()); }},
        StoreCase{"ALoneCarriageReturnStaysInTheField", table::kCarGroup, "id,a\r\n1,a\rb\r\n", 2,
                  [](const GameTables& t) {
                    // Only the pair of carriage return and line feed ends a line, so the lone one
                    // is ordinary text inside field 1.
                    EXPECT_EQ(t.crossData.at(1), (Row{"1", "a\rb"}));
                  }},
        StoreCase{"KeysSpanTheWholeSignedRange", table::kCity,
                  "level,city\r\n-2147483648,1\r\n2147483647,2\r\n", 2,
                  [](const GameTables& t) {
                    // Both ends of int are valid keys; one more, 2147483648, is refused in the
                    // error cases below.
                    EXPECT_TRUE(t.CitysData.contains(std::numeric_limits<int>::min()));
                    EXPECT_TRUE(t.CitysData.contains(std::numeric_limits<int>::max()));
                  }},
        StoreCase{"ConfigTakesLineOneOnlyAndItsFirstFieldIsData", table::kConfig,
                  "gold,cap,min\r\n400,120,5\r\n999,1,1\r\n", 2,
                  [](const GameTables& t) {
                    // No key is taken off this row: 400 stays as field 0, and the line starting
                    // with 999 is ignored rather than reported. Basic stays unset because only its
                    // own file fills it.
                    EXPECT_EQ(t.configData, (Row{"400", "120", "5"}));
                    EXPECT_FALSE(t.Basic);
                  }},
        StoreCase{"BasicTakesLineOneOnly", table::kBasic, "a,b\r\n90,15", 2,
                  [](const GameTables& t) {
                    // The text stops without a line end, and the last line still counts.
                    EXPECT_EQ(t.Basic, (Row{"90", "15"}));
                  }},
        StoreCase{"LanguageTakesTheEnglishColumn", table::kLanguage,
                  "id,cn,en\r\n106,第{0}关,Level {0}\r\n502,没有空位,No free slot\r\n", 2,
                  [](const GameTables& t) {
                    // The language id is used as the column index: 2 picks the third field here,
                    // while 1 picks the second in the next case. The {0} placeholder is stored
                    // untouched.
                    EXPECT_EQ(t.LanguageData.at(106), "Level {0}");
                    EXPECT_EQ(t.LanguageData.at(502), "No free slot");
                  }},
        StoreCase{"LanguageTakesTheChineseColumn", table::kLanguage, "id,cn,en\r\n106,第{0}关,Level {0}\r\n",
                  1, [](const GameTables& t) { EXPECT_EQ(t.LanguageData.at(106), "第{0}关"); }},
        StoreCase{"WheelAndChallengeAreKeyedRows", table::kChallenge, "id,goal\r\n1,merge\r\n2,buy\r\n", 2,
                  [](const GameTables& t) {
                    // Only the challenge file is loaded, so an empty wheelData shows that the two
                    // tables do not share their rows.
                    EXPECT_EQ(t.challengeData.at(2), (Row{"2", "buy"}));
                    EXPECT_TRUE(t.wheelData.empty());
                  }}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  size_t file;
  std::string text;
  int languageId;
  // Compared in full, so any change of wording in TableError breaks these cases.
  std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class StoreTableErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(StoreTableErrorTest, StopsWithOneLineNamingFileAndLine) {
  const ErrorCase& c = GetParam();
  GameTables tables;
  const std::optional<TableError> error = StoreTable(tables, c.file, c.text, c.languageId);
  // Must be fatal, since the next line dereferences error.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreTableErrorTest,
    ::testing::Values(ErrorCase{"KeyNotAnInteger", table::kShop, "level\tname\r\n1\tA\r\nx1\tB\r\n", 2,
                                "Excel/Shop.txt line 3: key \"x1\" is not an integer"},
                      ErrorCase{"KeyOverflowsThirtyTwoBits", table::kCar, "id,model\r\n2147483648,1\r\n", 2,
                                "Excel/Car.csv line 2: key \"2147483648\" is not an integer"},
                      ErrorCase{"KeyWithTrailingText", table::kCarGroup, "id,a\r\n1,1\r\n12a,1\r\n", 2,
                                "Excel/CarGroup.csv line 3: key \"12a\" is not an integer"},
                      ErrorCase{"KeyWithLeadingSpace", table::kWheel, "id,a\r\n 1,1\r\n", 2,
                                "Excel/wheel.csv line 2: key \" 1\" is not an integer"},
                      ErrorCase{"KeyWrittenAsDecimal", table::kCity, "id,a\r\n1.0,1\r\n", 2,
                                "Excel/City.csv line 2: key \"1.0\" is not an integer"},
                      ErrorCase{"EmptyKey", table::kLevel, "id,a\r\n,3,1\r\n", 2,
                                "Excel/Level.csv line 2: key \"\" is not an integer"},
                      ErrorCase{"DuplicateKey", table::kCar, "id,model\r\n1,1\r\n2,1\r\n1,3\r\n", 2,
                                "Excel/Car.csv line 4: duplicate key 1"},
                      ErrorCase{"DuplicateTextId", table::kLanguage, "id,cn,en\r\n7,a,b\r\n7,c,d\r\n", 2,
                                "Excel/Lauguage.csv line 3: duplicate key 7"},
                      ErrorCase{"LanguageRowWithoutTheColumn", table::kLanguage,
                                "id,cn,en\r\n106,第{0}关,Level {0}\r\n107,振动\r\n", 2,
                                "Excel/Lauguage.csv line 3: no text in column 2"},
                      ErrorCase{"ConfigWithOnlyAHeader", table::kConfig, "gold,cap\r\n", 2,
                                "Excel/Config.csv line 2: no data line after the header"},
                      ErrorCase{"ConfigWithLineFeedsOnly", table::kConfig, "gold,cap\n400,120\n", 2,
                                "Excel/Config.csv line 2: no data line after the header"},
                      ErrorCase{"EmptyBasic", table::kBasic, "", 2,
                                "Excel/Basic.csv line 2: no data line after the header"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// Compares member by member, so a table added to GameTables has to be added here too, or the tests
// below will not notice it.
bool SameTables(const GameTables& a, const GameTables& b) {
  return a.levelData == b.levelData && a.carData == b.carData && a.crossData == b.crossData &&
         a.shopData == b.shopData && a.configData == b.configData && a.CitysData == b.CitysData &&
         a.LanguageData == b.LanguageData && a.Basic == b.Basic && a.wheelData == b.wheelData &&
         a.challengeData == b.challengeData;
}

TEST(StoreTable, AFinalLineEndLoadsTheSameAsNone) {
  for (size_t file = 0; file < kTableFiles.size(); ++file) {
    SCOPED_TRACE(kTableFiles[file].Name());
    const char sep = kTableFiles[file].separator;
    // One text has to suit every file: the keys are distinct integers, there is a data line for
    // the tables that take just one, and a third column exists for language 2.
    const std::string text =
        std::string("id") + sep + "a" + sep + "b\r\n1" + sep + "x" + sep + "y\r\n2" + sep + "z" + sep + "w";
    GameTables without;
    GameTables with;
    ASSERT_FALSE(StoreTable(without, file, text, 2));
    // The extra line end leaves an empty last piece after cutting. It has to be skipped as too
    // short, or its empty key would be an error.
    ASSERT_FALSE(StoreTable(with, file, text + "\r\n", 2));
    EXPECT_TRUE(SameTables(without, with));
    // Two empty tables are also equal, so this keeps the comparison above from passing when
    // nothing was loaded.
    EXPECT_FALSE(SameTables(without, GameTables{})) << "nothing was stored";
  }
}

TEST(StoreTable, ClearEmptiesEveryTable) {
  GameTables tables;
  for (size_t file = 0; file < kTableFiles.size(); ++file) {
    const char sep = kTableFiles[file].separator;
    // All files go into the same object, so Clear has every table to empty at once. The data line
    // is five characters long, enough not to be skipped.
    ASSERT_FALSE(StoreTable(tables, file, std::string("h\r\n1") + sep + "a" + sep + "b", 2));
  }
  tables.Clear();
  EXPECT_TRUE(SameTables(tables, GameTables{}));
}

// ---- Cutting ---------------------------------------------------------------------------

TEST(SplitLines, CutsAtCarriageReturnLineFeedOnly) {
  // Two line ends give three pieces, the last one empty. In general there is one piece more than
  // there are separators, so even an empty text yields one.
  EXPECT_THAT(SplitLines("a\r\nb\nc\rd\r\n"), ElementsAre("a", "b\nc\rd", ""));
  EXPECT_THAT(SplitLines(""), ElementsAre(""));
  EXPECT_THAT(SplitLines("\r\n\r\n"), ElementsAre("", "", ""));
}

TEST(SplitOn, KeepsEmptyPiecesAndMultiByteSeparators) {
  EXPECT_THAT(SplitOn(",a,,b,", ","), ElementsAre("", "a", "", "b", ""));
  // The separator is three bytes long in UTF-8 and has to be matched as a whole, not byte by byte.
  EXPECT_THAT(SplitOn("3、4、5", "、"), ElementsAre("3", "4", "5"));
}

// ---- Parsers and typed readers ---------------------------------------------------------

TEST(ParseInt, AcceptsWholeDecimalIntegersOnly) {
  // The whole text has to be consumed: spaces on either side, a plus sign, a hex prefix or an
  // exponent each give nullopt. A value one past the maximum does too, instead of wrapping round.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"0", 0},
      {"-7", -7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"", std::nullopt},
      {"2147483648", std::nullopt},
      {"1.5", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"+1", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"-", std::nullopt}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseInt(text), expected) << text;
}

TEST(ParseInt64, CoversSixtyFourBits) {
  EXPECT_EQ(ParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ParseInt64("4340000000000000"), int64_t{4340000000000000});
  EXPECT_EQ(ParseInt64("9223372036854775808"), std::nullopt);
  // A number followed by anything else is refused, not read as 12.
  EXPECT_EQ(ParseInt64("12K"), std::nullopt);
}

TEST(ParseFloat, AcceptsFiniteDecimalNumbersOnly) {
  // Exponents are accepted here, unlike in ParseInt, but 1e99 is beyond the range of float and
  // gives nullopt. The same text is a valid double below.
  const std::pair<const char*, std::optional<float>> cases[] = {
      {"5", 5.0f},           {"0.5", 0.5f},         {"-6", -6.0f},          {"1e3", 1000.0f},
      {"", std::nullopt},    {"abc", std::nullopt}, {"1.5x", std::nullopt}, {"1,5", std::nullopt},
      {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e99", std::nullopt}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseFloat(text), expected) << text;
  EXPECT_EQ(ParseDouble("1.12"), 1.12);
  EXPECT_EQ(ParseDouble("1e99"), 1e99);
  EXPECT_EQ(ParseDouble("-inf"), std::nullopt);
}

TEST(ParseHtmlColour, ReadsHashAndSixHexDigits) {
  EXPECT_EQ(ParseHtmlColour("#8ED36B"), (Rgb{0x8E, 0xD3, 0x6B}));
  EXPECT_EQ(ParseHtmlColour("#ff00a0"), (Rgb{0xFF, 0x00, 0xA0}));
  // Length is checked exactly: five digits and eight digits both fail, as do a missing hash,
  // letters beyond F and colour names.
  for (const char* bad : {"8ED36B", "#8ED36", "#8ED36BFF", "#GG0000", "red", "", "#"}) {
    EXPECT_EQ(ParseHtmlColour(bad), std::nullopt) << bad;
  }
}

TEST(FieldReaders, ConvertTheFieldTheyAreAskedFor) {
  const Row row{"21", "Tempest, Track Edition", "18000000", "1.16", "35%", "2_3", "3、4", "-2.5"};
  EXPECT_EQ(FieldInt(row, 0), 21);
  EXPECT_EQ(FieldInt64(row, 2), 18000000);
  EXPECT_DOUBLE_EQ(FieldDouble(row, 3), 1.16);
  EXPECT_FLOAT_EQ(FieldFloat(row, 7), -2.5f);
  // The percent sign is dropped and the number kept as written, so "35%" is 35 and not 0.35.
  EXPECT_EQ(FieldPercent(row, 4), 35);
  EXPECT_THAT(FieldIntList(row, 5, "_"), ElementsAre(2, 3));
  // A field without the separator is a list of one.
  EXPECT_THAT(FieldIntList(row, 0, "_"), ElementsAre(21));
  EXPECT_THAT(FieldIntList(row, 6, "、"), ElementsAre(3, 4));
  EXPECT_EQ(Field(row, 1), "Tempest, Track Edition");
}

TEST(FieldReaders, ThrowOnAMissingColumnOrABadField) {
  // Field 0 doubles as the row's name in the messages. With five fields, column 5 is the first
  // that does not exist. "2__3" is cut into "2", "" and "3", and "7_" into "7" and "", so an empty
  // piece spoils each list.
  const Row row{"3", "abc", "2__3", "%", "7_"};
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"row \"3\" has no column 5", [&] { Field(row, 5); }},
      {"row \"3\" column 1 \"abc\" is not an integer", [&] { FieldInt(row, 1); }},
      {"row \"3\" column 1 \"abc\" is not a 64-bit integer", [&] { FieldInt64(row, 1); }},
      {"row \"3\" column 1 \"abc\" is not a float", [&] { FieldFloat(row, 1); }},
      {"row \"3\" column 1 \"abc\" is not a double", [&] { FieldDouble(row, 1); }},
      {"row \"3\" column 2 \"2__3\" is not a list of integers", [&] { FieldIntList(row, 2, "_"); }},
      {"row \"3\" column 4 \"7_\" is not a list of integers", [&] { FieldIntList(row, 4, "_"); }},
      {"row \"3\" column 3 \"%\" is not a percentage", [&] { FieldPercent(row, 3); }},
      {"row \"3\" has no column 9", [&] { FieldInt(row, 9); }}};
  for (const auto& [message, read] : cases) {
    try {
      read();
      // Not fatal, so the remaining readers are still tried after one that fails to throw.
      ADD_FAILURE() << "no throw, expected: " << message;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

}  // namespace
