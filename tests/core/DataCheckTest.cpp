/*
 * Tests the checker for the game's data tables together with the loader that reads the same files.
 * The shipped tables must pass; then a temporary folder holds a fresh set of them in which a test
 * breaks one thing. Each break must be reported under its rule and with its text, and the loader
 * must stop on the same first serious fault. Problems the game can live with are called untidy:
 * the checker reports them, but loading goes on. A closing check over the rule list makes sure
 * each rule has a break case.
 */
#include "core/DataCheck.h"

#include "core/GameTables.h"
#include "core/TableColumns.h"
#include "core/TextIds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::string kShippedExcel = GEARYARD_ASSET_DIR "/Excel";

// Puts one problem on each line, for the message of a failed test.
std::string Joined(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& p : problems) text += p + "\n";
  return text;
}

TEST(ShippedData, PassesTheChecker) {
  const std::vector<std::string> problems = CheckShippedData(kShippedExcel);
  EXPECT_THAT(problems, IsEmpty()) << Joined(problems);
}

TEST(ShippedData, LoadsInBothLanguagesWithRoomToPlay) {
  // The language id is also the number of the text column, so both columns are loaded in turn.
  for (int languageId : {1, 2}) {
    GameTables tables;
    const std::optional<std::string> error = LoadTables(kShippedExcel, languageId, tables);
    ASSERT_FALSE(error) << *error;
    EXPECT_GE(tables.shopData.size(), 30u);
    EXPECT_GE(tables.levelData.size(), 50u);
    EXPECT_GE(tables.carData.size(), 8u);
    EXPECT_GE(tables.crossData.size(), 20u);
    // Text 106 is a caption with a slot to fill in, and the slot must be there in both languages.
    EXPECT_NE(tables.LanguageData.at(106).find("{0}"), std::string::npos);
  }
}

// A copy of the shipped files in a temporary folder, to break one thing at a time.
class ExcelCopy {
 public:
  ExcelCopy() {
    // mkdtemp replaces the X letters in place, so the pattern has to be a writable string of its
    // own.
    std::string pattern = (fs::temp_directory_path() / "gearyard-excel-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    for (const TableFile& file : kTableFiles) {
      fs::copy_file(fs::path(kShippedExcel) / file.FileName(), fs::path(dir_) / file.FileName());
    }
  }
  ~ExcelCopy() { fs::remove_all(dir_); }
  // Two objects for one folder would both delete it, the first while the second still uses it.
  ExcelCopy(const ExcelCopy&) = delete;
  ExcelCopy& operator=(const ExcelCopy&) = delete;

  const std::string& dir() const { return dir_; }

  std::string Read(std::string_view file) const {
    // Binary mode on reading and writing keeps each \r and \n as it stands; several rules below
    // are about those very bytes.
    std::ifstream in(Path(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(std::string_view file, const std::string& text) const {
    std::ofstream(Path(file), std::ios::binary) << text;
  }
  void Remove(std::string_view file) const { fs::remove(Path(file)); }

  // Line numbers as an editor shows them (header = 1).
  std::vector<std::string> Lines(std::string_view file) const {
    // The split lines are views into text, so text must live until they have been turned into
    // strings in the return.
    const std::string text = Read(file);
    const std::vector<std::string_view> lines = SplitLines(text);
    return {lines.begin(), lines.end()};
  }
  void WriteLines(std::string_view file, const std::vector<std::string>& lines) const {
    std::string text;
    // Joins with \r\n and adds nothing after the last line. A file that ends in a line end has an
    // empty last entry, so it comes back with its ending intact.
    for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
    Write(file, text);
  }
  int LineOfKey(std::string_view file, std::string_view key) const {
    const std::vector<std::string> lines = Lines(file);
    for (size_t i = 1; i < lines.size(); ++i) {
      if (SplitOn(lines[i], Separator(file)).front() == key) return static_cast<int>(i) + 1;
    }
    ADD_FAILURE() << "no key " << key << " in " << file;
    return 0;
  }
  void SetLine(std::string_view file, int line, const std::string& text) const {
    std::vector<std::string> lines = Lines(file);
    // Lines count from 1, and at() throws for a line that does not exist, including the 0 from a
    // failed LineOfKey.
    lines.at(line - 1) = text;
    WriteLines(file, lines);
  }
  void SetField(std::string_view file, int line, size_t col, const std::string& value) const {
    std::vector<std::string> lines = Lines(file);
    // Columns count from 0: setting column 1 of "1,1,2.5" to "77" gives "1,77,2.5". The value is
    // not escaped, so a separator inside it yields an extra field, which one of the cases below
    // relies on. The pieces are views into the old line and are turned into strings before that
    // line is replaced.
    const std::vector<std::string_view> pieces = SplitOn(lines.at(line - 1), Separator(file));
    std::vector<std::string> fields(pieces.begin(), pieces.end());
    fields.at(col) = value;
    std::string joined;
    for (size_t i = 0; i < fields.size(); ++i) {
      joined += (i ? std::string(Separator(file)) : std::string()) + fields[i];
    }
    lines[line - 1] = joined;
    WriteLines(file, lines);
  }
  void RemoveLine(std::string_view file, int line) const {
    std::vector<std::string> lines = Lines(file);
    // The lines after this one move up, so line numbers found earlier may no longer fit.
    lines.erase(lines.begin() + (line - 1));
    WriteLines(file, lines);
  }
  // Appends a line after the last one; returns its number.
  int Append(std::string_view file, const std::string& text) const {
    std::vector<std::string> lines = Lines(file);
    // An empty last entry means the file ends in a line end. The text then takes that place and a
    // new empty entry follows: header, row, "" becomes header, row, text, "", and the result is 4
    // - 1 = 3. Without a final line end the text is simply added, and the size itself is its line
    // number.
    const bool endsWithLineEnd = lines.back().empty();
    if (endsWithLineEnd)
      lines.back() = text;
    else
      lines.push_back(text);
    if (endsWithLineEnd) lines.emplace_back();
    WriteLines(file, lines);
    return static_cast<int>(lines.size()) - (endsWithLineEnd ? 1 : 0);
  }

 private:
  std::string Path(std::string_view file) const { return dir_ + "/" + std::string(file); }
  // The shop table is separated by tabs, the other files by commas.
  static std::string_view Separator(std::string_view file) { return file == "Shop.txt" ? "\t" : ","; }

  std::string dir_;
};

std::string At(std::string_view file, int line) {
  return "Excel/" + std::string(file) + " line " + std::to_string(line) + ": ";
}

TEST(DataCheck, TheCopyIsCleanBeforeItIsBroken) {
  ExcelCopy copy;
  // If this fails, the break cases below prove nothing, since their faults would not be the only
  // ones.
  EXPECT_THAT(CheckShippedData(copy.dir()), IsEmpty());
}

// A traffic car of speed 4 and a lone pair: the lead point k = 9 leaves the most negative t,
// t = 1.47 / 4 + waitTime, so the B car's start index is trunc(4 * |t| / 1.47).
TEST(DataCheck, BLaneLimitHoldsJustInsideTheLane) {
  ExcelCopy copy;
  // The start point must stay below 11, so speed times |t| must stay below 11 * 1.47 = 16.17. A
  // wait time of -4.3 gives 15.73 and passes; the first break case uses -4.5, gets 16.53 and is
  // refused.
  copy.Append("Car.csv", "99,1,4.0,test");
  copy.Append("CarGroup.csv", "99,99,0,0,0,0,0,-4.3,1");  // 4 * 3.93 = 15.73: point 10
  EXPECT_THAT(CheckShippedData(copy.dir()), IsEmpty());
}

// One way to break the tables. The returned text is searched for inside the reported problems, so
// a distinctive part of the line is enough.
struct BreakCase {
  const char* name;
  DataRule rule;  // the rule it breaks
  // Breaks one thing in the copy and returns the problem line (or its start) to expect.
  std::function<std::string(const ExcelCopy&)> breakIt;
};

// GoogleTest finds this by name and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class DataCheckBreakTest : public ::testing::TestWithParam<BreakCase> {};

// Each rule's refused case goes to the checker and to the game's loading alike: the checker
// names it on its own line, and the game stops on the checker's first fault that is not
// untidy, or loads when there is none.
TEST_P(DataCheckBreakTest, TheCheckerAndTheGameRefuseItAlike) {
  ExcelCopy copy;
  // Must run before the check: it changes the files and builds the text to expect, often from the
  // line number it has just found.
  const std::string expected = GetParam().breakIt(copy);
  const std::vector<DataProblem> problems = CheckDataFiles(copy.dir());
  std::string joined;
  for (const DataProblem& problem : problems) joined += problem.text + "\n";
  const auto found = std::find_if(problems.begin(), problems.end(), [&](const DataProblem& problem) {
    return problem.text.find(expected) != std::string::npos;
  });
  // One break may cause further problems, so the expected one is looked up among them rather than
  // required to stand alone.
  ASSERT_NE(found, problems.end()) << expected << "\n" << joined;
  EXPECT_EQ(found->rule, GetParam().rule) << found->text;
  for (const DataProblem& problem : problems) {
    // Each problem is a single line that starts with its file, so that a list of them stays
    // readable.
    EXPECT_EQ(problem.text.find('\n'), std::string::npos);
    EXPECT_EQ(problem.text.rfind("Excel/", 0), 0u) << problem.text;
  }

  GameTables tables;
  const std::optional<std::string> gameStop = LoadTables(copy.dir(), LanguageCol::english, tables);
  // Both sides must give the same text, or both give nothing. The loader may not stop on a
  // different fault than the checker puts first.
  EXPECT_EQ(gameStop, TableCheck::FirstBroken(problems)) << joined;
  // A case for an untidy rule must still load, so its change may not bring a serious fault along
  // with it.
  EXPECT_EQ(gameStop.has_value(), !IsUntidy(GetParam().rule)) << joined;
}

// Each entry starts from a fresh set of the shipped tables. Fixed line numbers and keys refer to
// those tables, so a change to the shipped data can call for a change here.
const BreakCase kBreakCases[] = {
    BreakCase{"CarGroupPastTheBLaneLimit", DataRule::BLaneOverrun,
              [](const ExcelCopy& c) {
                c.Append("Car.csv", "99,1,4.0,test");
                const int line = c.Append("CarGroup.csv", "99,99,0,0,0,0,0,-4.5,1");
                return At("CarGroup.csv", line) +
                       "pair 1: the B car would start at lane point 11 (speed x |t| = 16.53, "
                       "must stay below 16.17) when the lead car starts at point 9";
              }},
    BreakCase{"FastFollowerPastTheBLaneLimit", DataRule::BLaneOverrun,
              [](const ExcelCopy& c) {
                // The slow lead's B car starts at point 4; the fast follower's at point 16.
                c.Append("Car.csv", "98,1,2.5,slow");
                // Both cars are measured with the lead's |t| = 3 - 1.47 / 2.5 = 2.412. The lead
                // covers 2.5 * 2.412 = 6.03, which is point 4; the follower covers 10 * 2.412 =
                // 24.12, which is point 16. So a pair can break the limit although its lead does
                // not.
                c.Append("Car.csv", "99,8,10.0,rocket");
                const int line = c.Append("CarGroup.csv", "99,98,0.5,99,0,0,0,-3.0,1");
                return At("CarGroup.csv", line) + "pair 2: the B car would start at lane point 16";
              }},
    BreakCase{"LevelUsesAMissingGroup", DataRule::UnknownCarGroup,
              [](const ExcelCopy& c) {
                const int line = c.LineOfKey("Level.csv", "1");
                // Group 1 exists and 999 does not, so each id in the joined list has to be looked
                // up, not just the first.
                c.SetField("Level.csv", line, LevelCol::carGroups, "1_999");
                return At("Level.csv", line) + "CarGroup 999 is not in Excel/CarGroup.csv";
              }},
    BreakCase{"LevelWithoutCityRow", DataRule::LevelWithoutCity,
              [](const ExcelCopy& c) {
                c.RemoveLine("City.csv", c.LineOfKey("City.csv", "7"));
                return std::string("Excel/City.csv: no row for level 7");
              }},
    BreakCase{"GroupUsesAMissingCar", DataRule::UnknownCar,
              [](const ExcelCopy& c) {
                const int line = c.LineOfKey("CarGroup.csv", "1");
                c.SetField("CarGroup.csv", line, 1, "77");
                return At("CarGroup.csv", line) + "car 77 (column 1) is not in Excel/Car.csv";
              }},
    BreakCase{"GapInLevels", DataRule::MissingKeys,
              [](const ExcelCopy& c) {
                // Every row of level 2 becomes a row of level 60.
                const int first = c.LineOfKey("Level.csv", "2"), end = c.LineOfKey("Level.csv", "3");
                for (int line = first; line < end; ++line) c.SetField("Level.csv", line, kKeyColumn, "60");
                return std::string("Excel/Level.csv: level 2 is missing (keys run 1 to 60)");
              }},
    BreakCase{"GapInShopLevels", DataRule::MissingKeys,
              [](const ExcelCopy& c) {
                c.RemoveLine("Shop.txt", c.LineOfKey("Shop.txt", "3"));
                return std::string("Excel/Shop.txt: car level 3 is missing");
              }},
    BreakCase{"CarNameMissing", DataRule::MissingText,
              [](const ExcelCopy& c) {
                // A car's name has the text id 2000 + level, so 2005 belongs to level 5. City
                // names work the same way from 3000.
                c.RemoveLine("Lauguage.csv", c.LineOfKey("Lauguage.csv", "2005"));
                return std::string("Excel/Lauguage.csv: no text 2005 in column 1 (name of car level 5)");
              }},
    BreakCase{"CityNameMissing", DataRule::MissingText,
              [](const ExcelCopy& c) {
                c.RemoveLine("Lauguage.csv", c.LineOfKey("Lauguage.csv", "3002"));
                return std::string("Excel/Lauguage.csv: no text 3002 in column 2 (name of city 2)");
              }},
    BreakCase{"FixedTextMissing", DataRule::MissingText,
              [](const ExcelCopy& c) {
                c.RemoveLine("Lauguage.csv", c.LineOfKey("Lauguage.csv", "905"));
                return std::string("Excel/Lauguage.csv: no text 905 in column 1");
              }},
    BreakCase{"CaptionWithoutPlaceholder", DataRule::CaptionWithoutPlaceholder,
              [](const ExcelCopy& c) {
                c.SetField("Lauguage.csv", c.LineOfKey("Lauguage.csv", "106"), LanguageCol::english, "Level");
                return std::string("Excel/Lauguage.csv: text 106 \"Level\" has no \"{0}\"");
              }},
    BreakCase{"AsciiCommaInAText", DataRule::FieldCount,
              [](const ExcelCopy& c) {
                const int line = c.LineOfKey("Lauguage.csv", "504");
                // The comma inside the text splits the row into 4 fields. That counts as untidy,
                // so the game still loads.
                c.SetField("Lauguage.csv", line, LanguageCol::english, "Finish the tutorial, then play");
                return At("Lauguage.csv", line) + "4 fields, the header has 3";
              }},
    BreakCase{"LanguageRowWithoutEnglish", DataRule::NoTextColumn,
              [](const ExcelCopy& c) {
                const int line = c.LineOfKey("Lauguage.csv", "100");
                c.SetLine("Lauguage.csv", line, "100,开始");
                return At("Lauguage.csv", line) + "no text in column 2";
              }},
    BreakCase{"BadColour", DataRule::WrongForm,
              [](const ExcelCopy& c) {
                c.SetField("City.csv", 3, 2, "#12345G");
                return At("City.csv", 3) + "column 2 \"#12345G\" is not a colour \"#RRGGBB\"";
              }},
    BreakCase{"CityRowTooShort", DataRule::MissingColumn,
              [](const ExcelCopy& c) {
                c.SetLine("City.csv", 2, "1,1,#8ED36B");
                return At("City.csv", 2) + "no column 3 (a colour \"#RRGGBB\")";
              }},
    BreakCase{"SpeedBonusWithoutPercent", DataRule::WrongForm,
              [](const ExcelCopy& c) {
                c.SetField("Shop.txt", 2, 12, "20");
                return At("Shop.txt", 2) + "column 12 \"20\" is not digits followed by \"%\"";
              }},
    BreakCase{"PriceNotSixtyFourBit", DataRule::WrongForm,
              [](const ExcelCopy& c) {
                // This is 2 to the power 63, one more than the largest signed 64-bit integer.
                c.SetField("Shop.txt", 4, 4, "9223372036854775808");
                return At("Shop.txt", 4) + "column 4 \"9223372036854775808\" is not a 64-bit integer";
              }},
    BreakCase{"DiamondLevelsWithAsciiComma", DataRule::WrongForm,
              [](const ExcelCopy& c) {
                c.SetField("Shop.txt", 6, 9, "3;4");
                return At("Shop.txt", 6) + "column 9 \"3;4\" is not integers joined by \"、\"";
              }},
    BreakCase{"ShopEffectNameEmpty", DataRule::WrongForm,
              [](const ExcelCopy& c) {
                c.SetField("Shop.txt", 5, 17, "");
                return At("Shop.txt", 5) + "column 17 \"\" is not a non-empty text";
              }},
    BreakCase{"PayoutFasterThanTwoSeconds", DataRule::PayoutInterval,
              [](const ExcelCopy& c) {
                // The interval is payout divided by gold per second: 4 / 4 = 1.00 s, below the
                // minimum of 2.00 s.
                c.SetField("Shop.txt", 2, ShopCol::payout, "4");
                c.SetField("Shop.txt", 2, ShopCol::goldPerSecond, "4");
                return At("Shop.txt", 2) + "payout interval 1.00 s is outside 2.00 to 8.00 s";
              }},
    BreakCase{"BuyableLevelNotACarLevel", DataRule::BuyableLevel,
              [](const ExcelCopy& c) {
                c.SetField("Shop.txt", 2, ShopCol::topBuyableLevel, "0");
                return At("Shop.txt", 2) + "buyable level 0 is not a car level";
              }},
    BreakCase{"UnusedGroupColumnNotAFloat", DataRule::WrongForm,
              [](const ExcelCopy& c) {
                c.SetField("CarGroup.csv", 2, 6, "x");
                return At("CarGroup.csv", 2) + "column 6 \"x\" is not a float";
              }},
    BreakCase{"LevelCountsNotIntegers", DataRule::WrongForm,
              [](const ExcelCopy& c) {
                // The trailing joiner leaves an empty last piece, and that is not an integer.
                c.SetField("Level.csv", 2, 1, "3_");
                return At("Level.csv", 2) + "column 1 \"3_\" is not integers joined by \"_\"";
              }},
    BreakCase{"TrafficSpeedZero", DataRule::TrafficSpeed,
              [](const ExcelCopy& c) {
                c.SetField("Car.csv", 2, CarCol::speed, "0");
                return At("Car.csv", 2) + "speed 0 must be above 0";
              }},
    BreakCase{"ConfigSprintTimeNotAFloat", DataRule::WrongForm,
              [](const ExcelCopy& c) {
                c.SetField("Config.csv", 2, 9, "five");
                return At("Config.csv", 2) + "column 9 \"five\" is not a float";
              }},
    BreakCase{"ConfigWithoutItsLine", DataRule::NoDataLine,
              [](const ExcelCopy& c) {
                c.Write("Config.csv", c.Lines("Config.csv")[0] + "\r\n");
                return At("Config.csv", 2) + "no data line after the header";
              }},
    BreakCase{"BasicMissingAColumn", DataRule::MissingColumn,
              [](const ExcelCopy& c) {
                c.SetLine("Basic.csv", 2, "90,15,0.5,8,180");
                return At("Basic.csv", 2) + "no column 5 (an integer)";
              }},
    BreakCase{"DuplicateKey", DataRule::DuplicateKey,
              [](const ExcelCopy& c) {
                c.SetField("Car.csv", 3, kKeyColumn, "1");
                return At("Car.csv", 3) + "duplicate key 1";
              }},
    BreakCase{"KeyNotAnInteger", DataRule::KeyNotAnInteger,
              [](const ExcelCopy& c) {
                c.SetField("wheel.csv", 3, kKeyColumn, "2b");
                return At("wheel.csv", 3) + "key \"2b\" is not an integer";
              }},
    BreakCase{"LineFeedWithoutCarriageReturn", DataRule::BareLineFeed,
              [](const ExcelCopy& c) {
                std::string text = c.Read("Car.csv");
                const size_t endOfLine2 = text.find("\r\n", text.find("\r\n") + 2);
                text.erase(endOfLine2, 1);
                c.Write("Car.csv", text);
                return At("Car.csv", 2) + "line feed without carriage return";
              }},
    BreakCase{"CarriageReturnWithoutLineFeed", DataRule::BareReturn,
              [](const ExcelCopy& c) {
                c.SetField("Challenge.csv", 2, 1, "merge\r");
                return At("Challenge.csv", 2) + "carriage return without line feed";
              }},
    BreakCase{"LineFeedsOnly", DataRule::BareLineFeed,
              [](const ExcelCopy& c) {
                std::string text = c.Read("Basic.csv");
                std::erase(text, '\r');
                c.Write("Basic.csv", text);
                return At("Basic.csv", 1) + "line feed without carriage return";
              }},
    BreakCase{"BlankLineInTheMiddle", DataRule::ShortLine,
              [](const ExcelCopy& c) {
                std::vector<std::string> lines = c.Lines("Car.csv");
                // Inserting before index 3 makes the empty line number 4.
                lines.insert(lines.begin() + 3, "");
                c.WriteLines("Car.csv", lines);
                return At("Car.csv", 4) + "too short, the game skips it";
              }},
    BreakCase{"NoHeader", DataRule::NoHeader,
              [](const ExcelCopy& c) {
                c.Write("Challenge.csv", "\r\n" + c.Read("Challenge.csv"));
                return At("Challenge.csv", 1) + "no header";
              }},
    BreakCase{"NotUtf8", DataRule::NotUtf8,
              [](const ExcelCopy& c) {
                // E5 opens a three-byte UTF-8 sequence, but only one more byte follows, so the
                // character is cut short.
                c.SetField("Lauguage.csv", 2, 1, "\xE5\xBC");
                return At("Lauguage.csv", 2) + "not valid UTF-8";
              }},
    BreakCase{"TrafficModelOutOfRange", DataRule::OutOfRange,
              [](const ExcelCopy& c) {
                c.SetField("Car.csv", 2, CarCol::model, "9");
                return At("Car.csv", 2) + "column 1 \"9\": traffic model must be from 1 to 8";
              }},
    BreakCase{"LevelKeyBelowOne", DataRule::KeyBelowOne,
              [](const ExcelCopy& c) {
                const int line = c.Append("Level.csv", "0,3,1");
                return At("Level.csv", line) + "level 0 is below 1";
              }},
    BreakCase{"ShopWithoutRows", DataRule::NoRows,
              [](const ExcelCopy& c) {
                c.Write("Shop.txt", c.Lines("Shop.txt")[0] + "\r\n");
                return std::string("Excel/Shop.txt: no car level rows");
              }},
    BreakCase{"LevelRoadTooLong", DataRule::RoadTooLong,
              [](const ExcelCopy& c) {
                int line = 0;
                // Rows with the same key add up to one level, so each one lengthens level 2. The
                // fault is expected at the last row added.
                for (int i = 0; i < 11; ++i) line = c.Append("Level.csv", "2,3_100,1");
                return At("Level.csv", line) + "level 2 has up to";
              }},
    BreakCase{"MoreCarLevelsThanModels", DataRule::TooManyCarLevels,
              [](const ExcelCopy& c) {
                const std::vector<std::string> lines = c.Lines("Shop.txt");
                // Takes the first car's row from its first tab on, without the key, so that a new
                // level number can be put in front. The list of lines also holds the header and
                // the empty entry after the final line end, so its size minus 1 is the first free
                // level.
                const std::string row = lines[1].substr(lines[1].find('\t'));
                for (int level = static_cast<int>(lines.size()) - 1; level <= kMaxCarLevels + 1; ++level)
                  c.Append("Shop.txt", std::to_string(level) + row);
                return "Excel/Shop.txt: " + std::to_string(kMaxCarLevels + 1) + " car levels, at most " +
                       std::to_string(kMaxCarLevels);
              }},
    // The largest payouts: every parked car would wait years for its gold.
    BreakCase{"PayoutsThatNeverCome", DataRule::PayoutInterval,
              [](const ExcelCopy& c) {
                // Size minus 1 is the last row with data, as the final entry is the empty one
                // after the last line end.
                for (int line = 2; line <= static_cast<int>(c.Lines("Shop.txt").size()) - 1; ++line)
                  c.SetField("Shop.txt", line, ShopCol::payout, "2147483647");
                return At("Shop.txt", 2) + "payout interval";
              }},
    BreakCase{"EmptyChallengeFile", DataRule::NoHeader,
              [](const ExcelCopy& c) {
                c.Write("Challenge.csv", "");
                return At("Challenge.csv", 1) + "empty file";
              }},
    BreakCase{"ExtraField", DataRule::FieldCount,
              [](const ExcelCopy& c) {
                c.SetLine("Car.csv", 2, c.Lines("Car.csv")[1] + ",spare");
                return At("Car.csv", 2);
              }},
    BreakCase{"DataFileIsAFolder", DataRule::Unreadable,
              [](const ExcelCopy& c) {
                c.Remove("City.csv");
                // A folder has the right name and exists, so a check for existence alone would let
                // it through.
                fs::create_directory(c.dir() + "/City.csv");
                return "Excel/City.csv: cannot read " + c.dir() + "/City.csv: it is a folder";
              }},
    BreakCase{"MissingFile", DataRule::Unreadable,
              [](const ExcelCopy& c) {
                c.Remove("wheel.csv");
                return std::string("Excel/wheel.csv: cannot read ") + c.dir() + "/wheel.csv";
              }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DataCheckBreakTest, ::testing::ValuesIn(kBreakCases),
                         [](const ::testing::TestParamInfo<BreakCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // made of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// A new rule comes with its refused case, or this fails.
TEST(DataCheck, EveryRuleHasARefusedCaseAbove) {
  std::set<DataRule> tried;
  // Gathers the rules the cases claim to break. The claim itself is checked when each case runs.
  for (const BreakCase& c : kBreakCases) tried.insert(c.rule);
  for (DataRule rule : kAllDataRules) EXPECT_TRUE(tried.contains(rule)) << "rule " << static_cast<int>(rule);
}

// What the game gets by without is untidy: the shipping check reports it, the game loads on.
struct UntidyCase {
  const char* name;
  size_t file;
  std::string text;
  std::string problem;  // the one problem CheckFile reports
  bool untidy;
};

void PrintTo(const UntidyCase& c, std::ostream* os) { *os << c.name; }

class TableCheckFileTest : public ::testing::TestWithParam<UntidyCase> {};

TEST_P(TableCheckFileTest, SortsWhatBreaksTheGameFromWhatIsUntidy) {
  const UntidyCase& c = GetParam();
  TableCheck check;
  // Checks one table from memory, without a folder, so rules that compare files with each other do
  // not come into play.
  const std::vector<DataProblem> problems = check.CheckFile(c.file, c.text);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].text, c.problem);
  EXPECT_EQ(problems[0].untidy(), c.untidy);
  // FirstBroken passes over untidy problems, so a list holding only such a problem yields nothing.
  EXPECT_EQ(TableCheck::FirstBroken(problems).has_value(), !c.untidy);
}

// Each text has exactly one fault. Some headers are just single letters and raise no problem of
// their own; what counts here is how many fields they have.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableCheckFileTest,
    ::testing::Values(
        UntidyCase{"ExtraField", table::kCar, "id,model,speed\r\n1,1,2.5,spare\r\n",
                   "Excel/Car.csv line 2: 4 fields, the header has 3", true},
        UntidyCase{"BlankLineInTheMiddle", table::kCar, "id,model,speed\r\n\r\n1,1,2.5\r\n",
                   "Excel/Car.csv line 2: too short, the game skips it", true},
        UntidyCase{"NoHeader", table::kWheel, "\r\n123\r\n", "Excel/wheel.csv line 1: no header", false},
        UntidyCase{"ModelOutOfRange", table::kCar, "id,model,speed\r\n1,9,2.5\r\n",
                   "Excel/Car.csv line 2: column 1 \"9\": traffic model must be from 1 to 8", false},
        UntidyCase{"SprintTimeZero", table::kConfig, "a,b,c,d,e,f,g,h,i,j\r\n400,120,5,30,0,3,0,0,60,0\r\n",
                   "Excel/Config.csv line 2: column 9 \"0\": sprint time must be above 0 and at most 600",
                   false},
        UntidyCase{"AirDropWorthNothing", table::kBasic, "a,b,c,d,e,f\r\n90,15,0,8,180,5\r\n",
                   "Excel/Basic.csv line 2: column 2 \"0\": air drop reward in hours must be above 0 and at "
                   "most 1000",
                   false}),
    [](const ::testing::TestParamInfo<UntidyCase>& info) { return std::string(info.param.name); });

TEST(DataCheck, AKeyAtTheTopOfTheRangeIsOneGapNotTwoBillionLines) {
  ExcelCopy copy;
  // The key is the largest 32-bit integer, while the shipped levels end at 60. The whole gap must
  // come out as one range, so the checker may not walk or list the missing keys one by one.
  copy.Append("Level.csv", "2147483647,3,1");
  const std::vector<std::string> problems = CheckShippedData(copy.dir());
  EXPECT_THAT(problems,
              Contains(HasSubstr("Excel/Level.csv: levels 61 to 2147483646 are missing (keys run 1 to "
                                 "2147483647)")))
      << Joined(problems);
}

// Every text the code asks for by a fixed id is required: a table without one is refused.
TEST(FixedTexts, EachRequiredIdMissingIsRefusedByName) {
  for (const auto& [id, what] : TextId::required) {
    SCOPED_TRACE(id);
    // A fresh set for each id, so that exactly one text is missing at a time and the message can
    // be tied to it.
    ExcelCopy copy;
    copy.RemoveLine("Lauguage.csv", copy.LineOfKey("Lauguage.csv", std::to_string(id)));
    const std::vector<std::string> problems = CheckShippedData(copy.dir());
    EXPECT_THAT(problems, ::testing::Contains("Excel/Lauguage.csv: no text " + std::to_string(id) +
                                              " in column 1 (" + what + ")"))
        << Joined(problems);
  }
}

}  // namespace
