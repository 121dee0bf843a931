// Broken data files through the game's own loading path: the controller stops on the first
// broken file with one line naming the file, the line and the fault, shows it on screen and
// never runs on; what the game gets by without (extra fields, a byte-order mark) loads.
#include "core/DataCheck.h"
#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/LoadErrorScreen.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "support/GameFixture.h"
#include "tests/engine/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A copy of the shipped Excel folder to edit line by line (lines as an editor counts them).
class AssetCopy {
 public:
  // Copies just the files listed in kTableFiles, so the root holds an Excel folder and none of the
  // other assets.
  AssetCopy() {
    fs::create_directories(dir_.File("Excel"));
    for (const TableFile& file : kTableFiles) {
      fs::copy_file(fs::path(GEARYARD_ASSET_DIR "/Excel") / file.FileName(), Path(file.FileName()));
    }
  }
  const std::string& root() const { return dir_.path(); }

  // Binary mode hands over the bytes untouched, so carriage returns and a byte-order mark survive
  // a read followed by a write.
  std::string Read(std::string_view file) const {
    std::ifstream in(Path(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Replaces the whole file. The editing methods are const because they change the disk and not
  // this object, which lets a case take the copy by const reference.
  void Write(std::string_view file, const std::string& text) const {
    std::ofstream(Path(file), std::ios::binary) << text;
  }
  void Remove(std::string_view file) const { fs::remove(Path(file)); }
  // Lines count from 1, matching the numbers in the error messages; a line outside the file throws
  // from at() instead of growing the file.
  void SetLine(std::string_view file, int line, const std::string& text) const {
    std::vector<std::string> lines = Lines(file);
    lines.at(static_cast<size_t>(line - 1)) = text;
    WriteLines(file, lines);
  }
  void SetField(std::string_view file, int line, size_t col, const std::string& value) const {
    const std::string sep = Separator(file);
    // Must be a named string: the pieces below are views into it and would dangle if it were a
    // temporary.
    const std::string old = Lines(file).at(static_cast<size_t>(line - 1));
    const std::vector<std::string_view> pieces = SplitOn(old, sep);
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
      joined += (i ? sep : "") + (i == col ? value : std::string(pieces[i]));
    }
    SetLine(file, line, joined);
  }
  // Adds a line after the last one; returns its number.
  int Append(std::string_view file, const std::string& text) const {
    // A file that ends in a line break has an empty last entry, which is taken off and put back
    // behind the new line. With a header and two rows that is 4 entries, then 3, 4 and finally 5,
    // and the result 4 is the number of the new line.
    std::vector<std::string> lines = Lines(file);
    if (lines.back().empty()) lines.pop_back();
    lines.push_back(text);
    lines.emplace_back();
    WriteLines(file, lines);
    return static_cast<int>(lines.size()) - 1;
  }

 private:
  std::string Path(std::string_view file) const { return dir_.File("Excel/" + std::string(file)); }
  // Shop.txt is separated by tabs, the other tables by commas.
  static std::string Separator(std::string_view file) { return file == "Shop.txt" ? "\t" : ","; }
  // Copies the views into strings before text goes out of scope, so the caller may keep and change
  // them.
  std::vector<std::string> Lines(std::string_view file) const {
    const std::string text = Read(file);
    const std::vector<std::string_view> lines = SplitLines(text);
    return {lines.begin(), lines.end()};
  }
  // Puts the line break between entries and not after the last one; an empty last entry is
  // therefore what makes the file end in a line break. Whatever the file had before, the breaks
  // written are carriage return plus line feed, as the loader demands.
  void WriteLines(std::string_view file, const std::vector<std::string>& lines) const {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
    Write(file, text);
  }

  TempDir dir_;
};

struct LoadCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // Edits the copy; returns the error line expected (or its start), empty when it must load.
  std::function<std::string(const AssetCopy&)> edit;
};

// GoogleTest finds this by its name and prints the case with it; otherwise it would show the raw
// bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// The copy is made before the fixture boots the engine on it.
struct CopyFirst {
  AssetCopy copy;
  // What edit returned: the text the error line must contain, or empty when the files must load.
  std::string expected_;
};

// Bases are constructed from left to right, so CopyFirst has to stay ahead of GameFixture: its
// members are already alive when the argument for the fixture is worked out.
class TableLoadTest : public CopyFirst, public GameFixture, public ::testing::WithParamInterface<LoadCase> {
 protected:
  TableLoadTest() : GameFixture(MadeCopy()) {}
  // Called before GameFixture is constructed, so it may touch only the members of CopyFirst and
  // the static GetParam. The edit is applied here, and the engine then boots on files that are
  // already changed.
  std::string MadeCopy() {
    expected_ = GetParam().edit(copy);
    return copy.root();
  }
};

TEST_P(TableLoadTest, StopsOnTheBrokenFileOrRunsOnASoundOne) {
  {
    // The error screen is looked up under this root later on. The inner block ends the build scope
    // before the controller is created.
    engine::Scene::BuildScope scope(scene());
    scene().CreateObject("UI Root").AddComponent<engine::UiRoot>();
  }
  GameControl& control = CreateController();
  // Sound files are through after twelve frames, so forty decide both outcomes.
  RunFrames(40);
  if (expected_.empty()) {
    EXPECT_EQ(control.gameState, GameState::Running);
    EXPECT_FALSE(control.loadFailed());
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errorLines().empty()) << log.errorLines().front();
    return;
  }
  EXPECT_EQ(control.gameState, GameState::Load);
  ASSERT_TRUE(control.loadFailed());
  ASSERT_EQ(log.errorLines().size(), 1u) << "one line for the first broken file";
  // A substring match, because many cases give just the start of the message.
  EXPECT_THAT(log.errorLines()[0], HasSubstr(expected_));
  EXPECT_EQ(control.loadError(), log.errorLines()[0]);

  // On screen, word-wrapped under the fixed title.
  const engine::GameObject* message = scene().Find("UI Root/LoadError/Message");
  ASSERT_NE(message, nullptr);
  const auto* label = message->GetComponent<engine::UiLabel>();
  ASSERT_NE(label, nullptr);
  // The label must hold the logged error wrapped at 34 characters, so the log and the screen tell
  // the same story.
  EXPECT_EQ(label->text(), WrapText(control.loadError(), 34));
  EXPECT_NE(scene().Find("UI Root/LoadError/Title"), nullptr);

  // Not even the developer key lets the screens read broken tables.
  engine().input().PressKey(engine::Key::F4);
  RunFrames(2);
  EXPECT_EQ(control.gameState, GameState::Load);
}

std::string At(std::string_view file, int line) {
  return "Excel/" + std::string(file) + " line " + std::to_string(line) + ": ";
}

// Each case edits its own fresh copy and returns the expected text, so the cases do not depend on
// one another or on their order. Field positions refer to the shipped files; a change of their
// columns or rows must be followed here.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableLoadTest,
    ::testing::Values(
        LoadCase{"ShippedFiles", [](const AssetCopy&) { return std::string(); }},
        LoadCase{"ByteOrderMarkOnEveryFile",
                 [](const AssetCopy& c) {
                   // These three bytes are the UTF-8 byte-order mark. If it were kept as part of
                   // the first field, the first line of a file would no longer read the same.
                   for (const TableFile& file : kTableFiles)
                     c.Write(file.FileName(), "\xEF\xBB\xBF" + c.Read(file.FileName()));
                   return std::string();
                 }},
        LoadCase{"ExtraFields",
                 [](const AssetCopy& c) {
                   c.SetLine("Car.csv", 2, "1,1,2.5,bus,spare,more");
                   // The tab inside the value splits it, so column 17 becomes "power1" and a new
                   // column follows it.
                   c.SetField("Shop.txt", 3, 17, "power1\textra");
                   c.SetLine("Config.csv", 2, "400,120,5,30,0,3,0,0,60,5.0,extra");
                   return std::string();
                 }},
        LoadCase{"TrafficModelThatDoesNotExist",
                 [](const AssetCopy& c) {
                   // Columns in the messages count from 0 as well, so column 1 is the second
                   // field.
                   c.SetField("Car.csv", 2, 1, "999");
                   return At("Car.csv", 2) + "column 1 \"999\": traffic model must be from 1 to 8";
                 }},
        LoadCase{"NegativeTrafficSpeed",
                 [](const AssetCopy& c) {
                   c.SetField("Car.csv", 3, 2, "-3");
                   return At("Car.csv", 3) + "speed -3 must be above 0";
                 }},
        LoadCase{"CrossroadCountThatCannotBeBuilt",
                 [](const AssetCopy& c) {
                   // The largest 32-bit integer still parses, so it is the range check that must
                   // refuse it, before anything of that size is built.
                   c.SetField("Level.csv", 2, 1, "2147483647");
                   return At("Level.csv", 2) +
                          "column 1 \"2147483647\": crossroads of a segment must be from 0 to 100";
                 }},
        LoadCase{"LevelRoadTooLong",
                 [](const AssetCopy& c) {
                   int line = 0;
                   // No row breaks the limit of 100 crossroads by itself; the eleven rows are too
                   // much together. The variable ends up holding the last appended line, which is
                   // where the fault is expected.
                   for (int i = 0; i < 11; ++i) line = c.Append("Level.csv", "2,3_100,1");
                   return At("Level.csv", line) + "level 2 has up to";
                 }},
        LoadCase{"LevelKeyAtTheTopOfTheRange",
                 [](const AssetCopy& c) {
                   c.Append("Level.csv", "2147483647,3,1");
                   // No line number is expected here: the message is about the set of levels as a
                   // whole, not about one row.
                   return std::string("Excel/Level.csv: levels ");
                 }},
        LoadCase{"LevelUsesAMissingGroup",
                 [](const AssetCopy& c) {
                   // An underscore separates the entries of a list, so the missing group sits
                   // behind another one and the check must look past the first entry.
                   c.SetField("Level.csv", 2, 2, "1_999");
                   return At("Level.csv", 2) + "CarGroup 999 is not in Excel/CarGroup.csv";
                 }},
        LoadCase{"GroupUsesAMissingCar",
                 [](const AssetCopy& c) {
                   // The broken reference is reported at the row that makes it, although finding
                   // it takes a second file.
                   c.SetField("CarGroup.csv", 2, 1, "77");
                   return At("CarGroup.csv", 2) + "car 77 (column 1) is not in Excel/Car.csv";
                 }},
        LoadCase{"NegativeCycleTime",
                 [](const AssetCopy& c) {
                   c.SetField("CarGroup.csv", 2, 8, "-1");
                   return At("CarGroup.csv", 2) + "column 8 \"-1\": cycle time must be from 0 to 1000";
                 }},
        LoadCase{"EmptyLanguageFile",
                 [](const AssetCopy& c) {
                   c.Write("Lauguage.csv", "");
                   return At("Lauguage.csv", 1) + "empty file";
                 }},
        LoadCase{"LanguageHeaderOnly",
                 [](const AssetCopy& c) {
                   // Not empty, so it gets past the check for an empty file and fails for having
                   // no row of text; there is no row to name, hence no line number.
                   c.Write("Lauguage.csv", "id,zh,en\r\n");
                   return std::string("Excel/Lauguage.csv: no text");
                 }},
        LoadCase{"NonNumericBasicValue",
                 [](const AssetCopy& c) {
                   c.SetField("Basic.csv", 2, 3, "eight");
                   return At("Basic.csv", 2) + "column 3 \"eight\" is not an integer";
                 }},
        LoadCase{"MergesPerAdvertZero",
                 [](const AssetCopy& c) {
                   // Zero is a proper integer, so this tests the lower bound and not the parsing.
                   c.SetField("Basic.csv", 2, 5, "0");
                   return At("Basic.csv", 2) + "column 5 \"0\": merges per advert must be at least 1";
                 }},
        LoadCase{"ZeroPayout",
                 [](const AssetCopy& c) {
                   c.SetField("Shop.txt", 2, 2, "0");
                   return At("Shop.txt", 2) + "column 2 \"0\": gold per payout must be at least 1";
                 }},
        LoadCase{"ZeroGoldPerSecond",
                 [](const AssetCopy& c) {
                   c.SetField("Shop.txt", 4, 3, "0");
                   return At("Shop.txt", 4) + "column 3 \"0\": gold per second must be at least 1";
                 }},
        LoadCase{"NegativePriceGrowth",
                 [](const AssetCopy& c) {
                   c.SetField("Shop.txt", 5, 5, "-1.1");
                   return At("Shop.txt", 5) + "column 5 \"-1.1\": price growth must be from 1 to 100";
                 }},
        LoadCase{"ZeroWinReward",
                 [](const AssetCopy& c) {
                   c.SetField("Config.csv", 2, 3, "0");
                   return At("Config.csv", 2) +
                          "column 3 \"0\": win reward in seconds must be from 1 to 86400";
                 }},
        LoadCase{"GiftEveryZeroSeconds",
                 [](const AssetCopy& c) {
                   c.SetField("Config.csv", 2, 8, "0");
                   // Gives just the start of the message and leaves out the allowed range.
                   return At("Config.csv", 2) + "column 8 \"0\": gift interval in seconds";
                 }},
        LoadCase{"CityIdThatOverflowsItsTextId",
                 [](const AssetCopy& c) {
                   c.SetField("City.csv", 2, 1, "2147483647");
                   return At("City.csv", 2) + "column 1 \"2147483647\": city must be from 1 to 999";
                 }},
        LoadCase{"BadColour",
                 [](const AssetCopy& c) {
                   c.SetField("City.csv", 3, 2, "green");
                   return At("City.csv", 3) + "column 2 \"green\" is not a colour";
                 }},
        LoadCase{"ShopLevelMissing",
                 [](const AssetCopy& c) {
                   c.SetField("Shop.txt", 4, 0, "99");
                   return std::string("Excel/Shop.txt: car level 3 is missing");
                 }},
        LoadCase{"ShortCityRow",
                 [](const AssetCopy& c) {
                   // Three fields are columns 0 to 2, so column 3 is the first one missing.
                   c.SetLine("City.csv", 2, "1,1,#8ED36B");
                   return At("City.csv", 2) + "no column 3";
                 }},
        LoadCase{"LineFeedsOnly",
                 [](const AssetCopy& c) {
                   std::string text = c.Read("Car.csv");
                   std::erase(text, '\r');
                   c.Write("Car.csv", text);
                   return At("Car.csv", 1) + "line feed without carriage return";
                 }},
        LoadCase{"NotUtf8",
                 [](const AssetCopy& c) {
                   // The byte E5 opens a sequence of three bytes, and the field ends after the
                   // second.
                   c.SetField("Lauguage.csv", 2, 2, "\xE5\xBC");
                   return At("Lauguage.csv", 2) + "not valid UTF-8";
                 }},
        LoadCase{"KeyNotAnInteger",
                 [](const AssetCopy& c) {
                   // The first column is reported as the key, not as column 0.
                   c.SetField("Car.csv", 2, 0, "one");
                   return At("Car.csv", 2) + "key \"one\" is not an integer";
                 }},
        // What gearyard-datacheck refuses, the game refuses too.
        LoadCase{"EmptyChallengeFile",
                 [](const AssetCopy& c) {
                   c.Write("Challenge.csv", "");
                   return At("Challenge.csv", 1) + "empty file";
                 }},
        LoadCase{"PayoutsThatNeverCome",
                 [](const AssetCopy& c) {
                   // Changes all rows from 2 to 37. The value passes the check for at least 1, so
                   // the fault has to come from the interval, reported at the first row. If the
                   // file had fewer lines, SetLine would throw.
                   for (int line = 2; line <= 37; ++line) c.SetField("Shop.txt", line, 2, "2147483647");
                   return At("Shop.txt", 2) + "payout interval";
                 }},
        LoadCase{"MissingFile",
                 [](const AssetCopy& c) {
                   c.Remove("City.csv");
                   // Expects just the file name, leaving open how the failure to read it is
                   // worded.
                   return std::string("City.csv");
                 }}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(WrapText, BreaksAtSpacesAndKeepsLongWords) {
  // "Excel/Car.csv line" takes 18 characters and " 2:" would make it 21, over the limit of 20. The
  // second line stops at 19, because " above" would bring it to 25.
  EXPECT_EQ(WrapText("Excel/Car.csv line 2: speed -3 must be above 0", 20),
            "Excel/Car.csv line\n2: speed -3 must be\nabove 0");
  // A word longer than the width gets a line to itself and is not cut.
  EXPECT_EQ(WrapText("averyveryverylongword x", 5), "averyveryverylongword\nx");
  EXPECT_EQ(WrapText("", 5), "");
}

}  // namespace
