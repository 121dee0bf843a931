// --export-save and --import-save on real save files: what goes out comes back the same, and a
// file the game would not read as it stands is refused whole, naming its first bad entry, with
// the save left as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/SaveTransfer.h"
#include "engine/base/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/FileSizeLimit.h"
#include "tests/engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Read in binary, so a comparison of two files is byte for byte. A file that can't be opened comes
// back as an empty string, which is why the callers check a transfer's exit code before they
// compare what it wrote.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so the whole
// text is on disk before the next line imports it. A file of the same name is replaced.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A save as a player's could be: every kind, the counters named after levels and days, a yard.
const nlohmann::json kPlayerSave = nlohmann::json::parse(R"([
  {"key": "2042dayAD", "kind": "int", "value": 1},
  {"key": "2042daymerge", "kind": "int", "value": 4},
  {"key": "FirstOpen", "kind": "int", "value": 1},
  {"key": "UICarPosition_0", "kind": "int", "value": 3},
  {"key": "UICarPosition_1", "kind": "int", "value": 0},
  {"key": "UICarPosition_11", "kind": "int", "value": 2},
  {"key": "_diamondBuyCount", "kind": "text", "value": ""},
  {"key": "_getGoldModulus", "kind": "text", "value": "1.5"},
  {"key": "_getGoldSpeedTime", "kind": "int", "value": 120},
  {"key": "_gold", "kind": "text", "value": "123456789012"},
  {"key": "_goldBuyCount", "kind": "text", "value": "1,5,2,3"},
  {"key": "_lastOnlineTime", "kind": "text", "value": "63900000000000"},
  {"key": "_lastRewardOnlineTime", "kind": "text", "value": ""},
  {"key": "_level", "kind": "int", "value": 2},
  {"key": "_maxCarLevel", "kind": "int", "value": 3},
  {"key": "_selectCar", "kind": "int", "value": 3},
  {"key": "buy1", "kind": "int", "value": 5},
  {"key": "giftmoney", "kind": "float", "value": 0.10000000149011612},
  {"key": "havegift", "kind": "int", "value": 0},
  {"key": "lastSignInDay", "kind": "int", "value": -3},
  {"key": "merge2", "kind": "int", "value": 2},
  {"key": "set_music", "kind": "int", "value": 0},
  {"key": "totalBuyNum", "kind": "int", "value": 9}
])");

// Every case works through the same two doors, Export and Import, and judges a save by its export,
// not by the bytes of the database. Messages go to `log` instead of stderr, and the destructor
// turns stderr back on for the tests of other fixtures.
class SaveTransferTest : public ::testing::Test {
 protected:
  SaveTransferTest() { engine::SetLogToStderr(false); }
  ~SaveTransferTest() override { engine::SetLogToStderr(true); }

  // Each call builds its own GameApp, gone when the call returns, so a save is opened anew each
  // time and nothing held in memory can hide what the file lacks. The result is Run's exit code, 0
  // for success.
  int Transfer(const std::string& save, const std::function<void(Options&)>& set) {
    Options options;
    options.savePath = save;
    set(options);
    return GameApp(options).Run();
  }
  int Export(const std::string& save, const std::string& file) {
    return Transfer(save, [&](Options& o) { o.exportSavePath = file; });
  }
  int Import(const std::string& save, const std::string& file) {
    return Transfer(save, [&](Options& o) { o.importSavePath = file; });
  }
  // The save's content, as its export.
  std::string Content(const std::string& save) {
    // Each call writes over content.json. A caller may read that file afterwards as a valid export
    // of the save, as the bad file test does, but only until the next call.
    const std::string file = dir.File("content.json");
    EXPECT_EQ(Export(save, file), 0);
    return ReadFile(file);
  }
  std::vector<fs::path> Backups() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      // A backup is known by this part of its name alone. The folder is listed in no set order, so
      // callers use the count, or the first entry once they know it is the only one.
      if (entry.path().filename().string().find(".before-import-") != std::string::npos)
        found.push_back(entry.path());
    }
    return found;
  }
  // A save that holds the player's file.
  std::string PlayerSave(const std::string& name) {
    // The save is made by an import, so each test that starts here also relies on a good import
    // working. The check is an EXPECT because gtest's ASSERT can't be used in a function that
    // returns a value.
    WriteFile(dir.File("player.json"), kPlayerSave.dump(2));
    const std::string save = dir.File(name);
    EXPECT_EQ(Import(save, dir.File("player.json")), 0) << ::testing::PrintToString(log.errorLines());
    return save;
  }

  // gtest builds a new fixture for each test, so names such as save.db can be used again without
  // one test seeing another's files.
  TempDir dir;
  // It also collects what PlayerSave and Content cause to be logged; a test that counts lines, or
  // looks for the same one twice, clears it first.
  engine::CapturingSink log;
};

TEST_F(SaveTransferTest, ARoundTripGivesTheSameFileAndTheSameSave) {
  const std::string first = PlayerSave("first.db");
  ASSERT_EQ(Export(first, dir.File("out1.json")), 0);
  // Compared as parsed JSON, so layout doesn't matter, but the order of a list does: kPlayerSave
  // must stay in the byte order of its keys (digits, capitals, underscore, small letters), with
  // UICarPosition_11 right after UICarPosition_1. Its giftmoney is 0.1f written out as a double,
  // so a trip through a float doesn't change it.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(dir.File("out1.json"))), kPlayerSave)
      << "every key, kind and value";

  // Into a save that holds something else: it is replaced, not merged.
  const std::string second = dir.File("second.db");
  // merge1 is not in the player's save, so a merge would leave it as an extra entry in out2.json,
  // and _level differs (1 here, 2 there), so an old value that stayed would show too.
  WriteFile(dir.File("other.json"), R"([{"key": "_level", "kind": "int", "value": 1},
                                        {"key": "merge1", "kind": "int", "value": 7}])");
  ASSERT_EQ(Import(second, dir.File("other.json")), 0);
  ASSERT_EQ(Import(second, dir.File("out1.json")), 0);
  ASSERT_EQ(Export(second, dir.File("out2.json")), 0);
  // Here the bytes must match, not just the values, so two exports of equal saves have to be
  // written in the same form and order.
  EXPECT_EQ(ReadFile(dir.File("out2.json")), ReadFile(dir.File("out1.json")));
}

TEST_F(SaveTransferTest, ARunOfTheGameExportsAndImportsUnchanged) {
  Options run;
  run.headless = true;
  run.seconds = 4.0f;
  run.savePath = dir.File("played.db");
  run.dumpStorePath = dir.File("dump.json");
  // The app is a temporary and is destroyed at the end of this statement, so the save is closed
  // before the export opens it.
  ASSERT_EQ(GameApp(run).Run(), 0);
  ASSERT_EQ(Export(run.savePath, dir.File("played.json")), 0);
  EXPECT_EQ(ReadFile(dir.File("played.json")), ReadFile(dir.File("dump.json"))) << "the form of --dump-store";
  ASSERT_EQ(Import(dir.File("copy.db"), dir.File("played.json")), 0)
      << ::testing::PrintToString(log.errorLines());
  EXPECT_EQ(Content(dir.File("copy.db")), ReadFile(dir.File("played.json")));
}

TEST_F(SaveTransferTest, TheReplacedSaveIsKeptBesideItAndSaidWhere) {
  const std::string save = PlayerSave("save.db");
  EXPECT_TRUE(Backups().empty()) << "a new save has nothing to keep";
  const std::string before = Content(save);
  WriteFile(dir.File("new.json"), R"([{"key": "_level", "kind": "int", "value": 1}])");
  // Drops the lines of the setup, so the backup's path found below was logged by this import.
  log.Clear();
  ASSERT_EQ(Import(save, dir.File("new.json")), 0);
  const std::vector<fs::path> backups = Backups();
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].parent_path(), fs::path(save).parent_path());
  // The backup equals an export taken before the import: it is in the export's JSON form, not a
  // copy of the database, so it could itself be imported to go back.
  EXPECT_EQ(ReadFile(backups[0].string()), before);
  EXPECT_TRUE(log.HasInfo(backups[0].string()));
  // A second import keeps the first backup too.
  ASSERT_EQ(Import(save, dir.File("new.json")), 0);
  // The imports run back to back, so the count reaches 2 only if the second backup takes a name of
  // its own instead of writing over the first.
  EXPECT_EQ(Backups().size(), 2u);
}

// One way to spoil a file: `make` gets the text of a valid export and returns what to import in
// its place, either changed or, for the cases that ignore it, written from scratch.
struct BadFile {
  const char* name;
  std::function<std::string(const std::string& good)> make;
  const char* said;  // what the error line says
};

// gtest finds this by argument lookup and prints the case's name in a failure, instead of the
// bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// An entry written as it stands, for what a JSON library would refuse to make.
std::string WithRawEntry(const std::string& good, const std::string& entry) {
  // Cuts at the last bracket, the list's own, and closes the list again after the new entry: [a]
  // becomes [a, entry]. The list must not be empty, or the comma would stand first and spoil the
  // JSON.
  return good.substr(0, good.rfind(']')) + ", " + entry + "]";
}

// The player's save has 23 entries and the messages count from one, so the appended entry is
// number 24. Adding an entry to kPlayerSave or taking one out shifts that number in every case
// below.
std::string WithEntry(const std::string& good, const char* entry) {
  nlohmann::json doc = nlohmann::json::parse(good);
  doc.push_back(nlohmann::json::parse(entry));
  return doc.dump();
}

// Each appended entry comes after all the good ones, so the error must name it, not the first.
const BadFile kBadFiles[] = {
    {"UnknownKey",
     [](const std::string& g) { return WithEntry(g, R"({"key": "bogus", "kind": "int", "value": 1})"); },
     "entry 24 \"bogus\": not a key of the game"},
    {"SlotNotInTheYard",
     [](const std::string& g) {
       // The first number past the yard: the good save already uses slot 11, which is accepted, so
       // this pair marks the border.
       return WithEntry(g, R"({"key": "UICarPosition_12", "kind": "int", "value": 1})");
     },
     "entry 24 \"UICarPosition_12\": not a key of the game"},
    {"WrongKind",
     [](const std::string& g) { return WithEntry(g, R"({"key": "install", "kind": "text", "value": "1"})"); },
     "entry 24 \"install\": of kind text, but the game stores it as int"},
    {"ValueNotOfItsKind",
     [](const std::string& g) { return WithEntry(g, R"({"key": "install", "kind": "int", "value": 1.5})"); },
     "entry 24 \"install\": 1.5 is not a 32-bit integer"},
    {"CarLevelAboveTheShop",
     [](const std::string& g) {
       // The good save already holds _maxCarLevel, so this entry is a repeat as well. The expected
       // message is about the value, so the value has to be judged before the repeat. The same
       // goes for _level, _gold, _goldBuyCount, set_music and merge2.
       return WithEntry(g, R"({"key": "_maxCarLevel", "kind": "int", "value": 9999})");
     },
     "entry 24 \"_maxCarLevel\": 9999 is not a car level of the Shop table (the game would use"},
    {"NegativeSlot",
     [](const std::string& g) {
       // 0 is a valid empty slot, so -1 is the first value below the range. Slot 4 is not in the
       // good save, so the entry has no second fault.
       return WithEntry(g, R"({"key": "UICarPosition_4", "kind": "int", "value": -1})");
     },
     "entry 24 \"UICarPosition_4\": -1 is not 0 (empty) or a car level of the Shop table (the game would use "
     "0)"},
    {"RaceLevelOutsideTheTables",
     [](const std::string& g) { return WithEntry(g, R"({"key": "_level", "kind": "int", "value": 0})"); },
     "entry 24 \"_level\": 0 is not a level of the Level and City tables"},
    {"NegativeGold",
     [](const std::string& g) { return WithEntry(g, R"({"key": "_gold", "kind": "text", "value": "-5"})"); },
     "entry 24 \"_gold\": \"-5\" is not a whole amount of gold"},
    {"GoldNotANumber",
     [](const std::string& g) {
       // Starts with digits on purpose: a conversion that stops at the first other character would
       // read it as 12 and let it through.
       return WithEntry(g, R"({"key": "_gold", "kind": "text", "value": "12abc"})");
     },
     "entry 24 \"_gold\": \"12abc\" is not a whole amount of gold"},
    {"DamagedPurchaseCounts",
     [](const std::string& g) {
       // Three numbers make one whole pair and one left over, whereas the good save's "1,5,2,3"
       // makes two pairs.
       return WithEntry(g, R"({"key": "_goldBuyCount", "kind": "text", "value": "1,2,3"})");
     },
     "entry 24 \"_goldBuyCount\": \"1,2,3\" has 1 pair(s)"},
    {"FlagOfTwo",
     [](const std::string& g) { return WithEntry(g, R"({"key": "set_music", "kind": "int", "value": 2})"); },
     "entry 24 \"set_music\": 2 is a flag: 0 or 1"},
    {"NegativeCounter",
     [](const std::string& g) { return WithEntry(g, R"({"key": "merge2", "kind": "int", "value": -1})"); },
     "entry 24 \"merge2\": -1 is negative"},
    {"KeyTwice",
     [](const std::string& g) { return WithEntry(g, R"({"key": "FirstOpen", "kind": "int", "value": 1})"); },
     "entry 24 \"FirstOpen\": appears twice"},
    {"EntryNotAnObject", [](const std::string& g) { return WithEntry(g, "[1, 2]"); }, "entry 24: not {"},
    {"NotAList", [](const std::string&) { return std::string(R"({"_level": 1})"); }, "not a list of entries"},
    {"NotJson", [](const std::string&) { return std::string("level=3\n"); }, "not JSON"},
    {"Truncated", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "not JSON"},
    {"Empty", [](const std::string&) { return std::string(); }, "not JSON"},
    {"NumberBeyondDoubleRange",
     [](const std::string& g) {
       // The largest double is about 1.8e308, so the JSON parser itself fails on this number. No
       // entry has been looked at by then, which is why the expected text has no entry number.
       return WithRawEntry(g, R"({"key": "giftmoney", "kind": "float", "value": 1e400})");
     },
     "a number out of range"},
    {"IntegerOfFiveThousandDigits",
     [](const std::string& g) {
       // Too long for any integer type and, read as a double, beyond its range too. The closing
       // brace is added after the digits. It also tests that the message stays short, as the test
       // below allows under 400 characters.
       return WithRawEntry(g, R"({"key": "_level", "kind": "int", "value": )" + std::string(5000, '9') + "}");
     },
     "a number out of range"},
    {"TooLarge",
     [](const std::string& g) { return g.substr(0, g.size() - 1) + std::string(1 << 20, ' ') + "]"; },
     "is larger than 1 MB"},
};

// Joins the existing fixture with gtest's parameter interface, so the cases can use PlayerSave,
// Content and the log as the plain tests do.
class SaveTransferBadFileTest : public SaveTransferTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SaveTransferBadFileTest, IsRefusedNamingTheFaultAndChangesNothing) {
  const std::string save = PlayerSave("save.db");
  const std::string before = Content(save);
  // Content has just written this file, so `good` is the export of the very save that must
  // survive.
  const std::string good = ReadFile(dir.File("content.json"));
  WriteFile(dir.File("bad.json"), GetParam().make(good));
  // The setup's lines must go, since exactly one error line is expected from the import.
  log.Clear();
  EXPECT_NE(Import(save, dir.File("bad.json")), 0);
  // Stops the test here if there is no line, because the next statement takes the first one.
  ASSERT_EQ(log.errorLines().size(), 1u) << ::testing::PrintToString(log.errorLines());
  const std::string& line = log.errorLines()[0];
  EXPECT_NE(line.find("left as it was"), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().said), std::string::npos) << line;
  EXPECT_LT(line.size(), 400u) << "quotes the file's start, not all of it";
  EXPECT_EQ(Content(save), before);
  EXPECT_TRUE(Backups().empty()) << "no backup of a save that was not replaced";
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, SaveTransferBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTransferTest, AFolderIsNoSaveFile) {
  const std::string save = PlayerSave("save.db");
  const std::string before = Content(save);
  EXPECT_NE(Import(save, dir.path()), 0);
  EXPECT_TRUE(log.HasError("is not a file"));
  EXPECT_EQ(Content(save), before);
}

// A target that can't take the writes (a full disk, as a file size limit makes it even for
// root) keeps everything it held, and nothing of the import turns up later.
TEST_F(SaveTransferTest, ASaveThatCannotBeWrittenStaysAsItWas) {
  const std::string save = PlayerSave("save.db");
  const std::string before = Content(save);
  WriteFile(dir.File("new.json"), R"([{"key": "_level", "kind": "int", "value": 1}])");
  // Declared outside the block so the checks can run after the limit is lifted: Content writes a
  // file of its own and must not meet the limit.
  int code = 0;
  {
    // Room for the backup, not for the store's next page.
    const ScopedFileSizeLimit full(4096);
    code = Import(save, dir.File("new.json"));
  }
  EXPECT_NE(code, 0);
  EXPECT_TRUE(log.HasError("left as it was: it can't be written"))
      << ::testing::PrintToString(log.errorLines());
  EXPECT_EQ(Content(save), before);
  // The backup fitted under the limit, so an empty list means it was removed again once the
  // replacement had failed.
  EXPECT_TRUE(Backups().empty());
}

// Permissions stop nobody who may override them (root): then this case can't be made here; the
// size limit above stands for it.
TEST_F(SaveTransferTest, AReadOnlySaveStaysAsItWas) {
  const std::string save = PlayerSave("save.db");
  const std::string before = Content(save);
  WriteFile(dir.File("new.json"), R"([{"key": "_level", "kind": "int", "value": 1}])");
  fs::permissions(save, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Asks the system, not the permission bits: 0 means this user may still write although no write
  // bit is set.
  if (access(save.c_str(), W_OK) == 0) {
    fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
    GTEST_SKIP() << "permissions don't stop this user's writes (root); run as another user";
  }
  EXPECT_NE(Import(save, dir.File("new.json")), 0);
  // The save is made writable again before Content opens it, so the comparison doesn't depend on
  // reading a protected store.
  fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(log.HasError("left as it was")) << ::testing::PrintToString(log.errorLines());
  EXPECT_EQ(Content(save), before);
  EXPECT_TRUE(Backups().empty());
}

TEST_F(SaveTransferTest, NoBackupNoImport) {
  const std::string save = PlayerSave("save.db");
  const std::string before = Content(save);
  WriteFile(dir.File("new.json"), R"([{"key": "_level", "kind": "int", "value": 1}])");
  int code = 0;
  {
    // Far less than the player's export needs, so the backup fails first, and the message must
    // name the backup, not the save as with 4096 bytes.
    const ScopedFileSizeLimit full(100);
    code = Import(save, dir.File("new.json"));
  }
  EXPECT_NE(code, 0);
  EXPECT_TRUE(log.HasError("left as it was: its backup")) << ::testing::PrintToString(log.errorLines());
  EXPECT_EQ(Content(save), before);
  EXPECT_TRUE(Backups().empty()) << "the cut-off backup is not left behind";
}

// The failed commit's values stay out of the file even when writing works again before the
// store closes (it would write what it kept).
TEST_F(SaveTransferTest, AFailedReplaceIsNotWrittenLater) {
  const std::string save = PlayerSave("save.db");
  const std::string before = Content(save);
  {
    auto store = engine::SqliteStore::Open(save);
    ASSERT_NE(store, nullptr);
    std::vector<engine::StoredValue> values(1);
    values[0].key = "_level";
    values[0].intValue = 1;
    // Declared after the store, so it is destroyed before it: the limit is lifted first and the
    // store then closes with writing possible again, the very moment at which kept values could
    // slip into the file. Swapping the two declarations would lose the case.
    const ScopedFileSizeLimit full(4096);
    EXPECT_FALSE(ReplaceStore(*store, values));
    // The three outcomes differ: 2 is the file's value, 1 the failed replacement's, and 0 would
    // mean the key was gone.
    EXPECT_EQ(store->GetInt("_level", 0), 2) << "reads see the file again";
  }
  EXPECT_EQ(Content(save), before);
}

TEST_F(SaveTransferTest, AnExportOntoTheSaveItselfIsRefused) {
  const std::string save = PlayerSave("save.db");
  const std::string before = Content(save);
  // The second path names the same file in another spelling, so comparing the two strings would
  // not be enough.
  for (const std::string& target : {save, dir.path() + "/./save.db"}) {
    SCOPED_TRACE(target);
    // Without this the second round could pass on the error logged in the first.
    log.Clear();
    EXPECT_NE(Export(save, target), 0);
    EXPECT_TRUE(log.HasError("is the save itself"));
    EXPECT_EQ(Content(save), before);
  }
}

TEST_F(SaveTransferTest, ExportingASaveThatIsNotThereCreatesNothing) {
  EXPECT_NE(Export(dir.File("none.db"), dir.File("out.json")), 0);
  // SQLite by default creates a database it is asked to open and doesn't find, so the export must
  // notice the missing save before that happens.
  EXPECT_FALSE(fs::exists(dir.File("none.db")));
  EXPECT_FALSE(fs::exists(dir.File("out.json")));
  EXPECT_TRUE(log.HasError("no save at"));
}

TEST_F(SaveTransferTest, AnExportThatCannotBeWrittenFails) {
  const std::string save = PlayerSave("save.db");
  int code = 0;
  {
    // The player's export is longer than 100 bytes, so the write breaks off partway, and this must
    // reach the exit code.
    const ScopedFileSizeLimit full(100);
    code = Export(save, dir.File("out.json"));
  }
  EXPECT_NE(code, 0) << "a cut-off file is no export";
  EXPECT_TRUE(log.HasError("not exported"));
}

}  // namespace
