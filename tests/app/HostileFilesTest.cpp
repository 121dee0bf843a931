// Something that is no plain file where the game opens one (a folder, a FIFO): a side file is
// set aside with one error line and the game starts; the save, a layout or a data file stops
// the start with one error line; an output that would overwrite the save, one of its companion
// files or the script being played is refused and the save keeps its progress.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "tests/engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The two fail differently when opened as a file: a folder gives an error, while a FIFO can block
// the open until another process takes the other end.
enum class Thing { Folder, Fifo };

// Puts a folder or a FIFO at `path`, in place of whatever was there.
void PutThing(const std::string& path, Thing thing) {
  // Does nothing when the path is absent. Clearing it first matters because mkfifo fails on a name
  // that is taken.
  fs::remove_all(path);
  if (thing == Thing::Folder) {
    fs::create_directory(path);
  } else {
    // A failed ASSERT leaves only this helper; the calling test is marked failed but goes on.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
  }
}

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t LinesWith(const std::vector<std::string>& lines, const std::string& fragment) {
  size_t count = 0;
  for (const std::string& line : lines) count += line.find(fragment) != std::string::npos;
  return count;
}

// Every run of a test shares one save and one log sink. Error lines therefore pile up across runs,
// and a test that plays the save first clears the sink before the run it judges.
class HostileFilesTest : public ::testing::Test {
 protected:
  HostileFilesTest() { engine::SetLogToStderr(false); }
  ~HostileFilesTest() override { engine::SetLogToStderr(true); }

  Options Headless() const {
    Options options;
    options.headless = true;
    options.width = 180;
    options.height = 390;
    options.seconds = 1.0f;
    options.savePath = save;
    return options;
  }
  int Run(Options options) { return GameApp(std::move(options)).Run(); }
  // A save that has been played once, and its content as an export.
  std::string PlayedSave() {
    EXPECT_EQ(Run(Headless()), 0);
    return Content();
  }
  // Reads the progress through the program's own export instead of comparing database bytes, since
  // committed data may still be in the -wal and equal content can be laid out differently on disk.
  std::string Content() {
    Options options;
    options.savePath = save;
    options.exportSavePath = dir.File("content.json");
    EXPECT_EQ(Run(options), 0);
    return ReadAll(dir.File("content.json"));
  }
  // A copy of the shipped assets to break.
  std::string AssetCopy() {
    const std::string root = dir.File("assets");
    fs::copy(GEARYARD_ASSET_DIR, root, fs::copy_options::recursive);
    return root;
  }

  TempDir dir;
  // Initialised from `dir`, so it must stay declared after it.
  std::string save = dir.File("save.db");
  engine::CapturingSink log;
};

struct SideFile {
  const char* name;
  Thing thing;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter in
// its output, instead of the struct's raw bytes.
void PrintTo(const SideFile& c, std::ostream* os) {
  *os << c.name << (c.thing == Thing::Fifo ? " FIFO" : " folder");
}

class SideFileTest : public HostileFilesTest, public ::testing::WithParamInterface<SideFile> {};

TEST_P(SideFileTest, IsSetAsideWithOneLineAndTheGameStarts) {
  // Gives the game an existing save to start from, so the odd side file is the only thing out of
  // order in the next run.
  PlayedSave();
  const std::string path = dir.File(GetParam().name);
  PutThing(path, GetParam().thing);
  log.Clear();
  EXPECT_EQ(Run(Headless()), 0);
  EXPECT_EQ(LinesWith(log.errorLines(), path), 1u) << ::testing::PrintToString(log.errorLines());
  EXPECT_TRUE(fs::exists(path + ".not-a-file-1")) << "kept, not deleted";
  // The name may be free again or hold a new regular file; only the folder or FIFO must be gone
  // from it.
  EXPECT_FALSE(fs::exists(path) && !fs::is_regular_file(path));
  // The next start finds nothing to say.
  log.Clear();
  // Shows that setting aside lasts: had the first run left the thing in place, this one would log
  // the path again.
  EXPECT_EQ(Run(Headless()), 0);
  EXPECT_EQ(LinesWith(log.errorLines(), path), 0u) << ::testing::PrintToString(log.errorLines());
}

INSTANTIATE_TEST_SUITE_P(Files, SideFileTest,
                         ::testing::Values(SideFile{"notifications.json", Thing::Folder},
                                           SideFile{"notifications.json", Thing::Fifo},
                                           SideFile{"reports.log", Thing::Folder},
                                           SideFile{"reports.log", Thing::Fifo},
                                           SideFile{"art.cache", Thing::Folder},
                                           SideFile{"art.cache", Thing::Fifo}),
                         [](const auto& info) {
                           // GoogleTest allows no dots in parameter names, so "art.cache" as a
                           // FIFO becomes "artcacheFifo".
                           std::string name = info.param.name;
                           std::erase(name, '.');
                           return name + (info.param.thing == Thing::Fifo ? "Fifo" : "Folder");
                         });

// The save and its companions hold the progress: nothing is moved, the start stops.
TEST_F(HostileFilesTest, ASaveOrCompanionThatIsNoFileStopsTheStartAndIsLeft) {
  // The empty suffix stands for the save itself, so the loops cover four paths with two kinds
  // each, eight starts in all.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    for (Thing thing : {Thing::Folder, Thing::Fifo}) {
      const std::string path = save + suffix;
      SCOPED_TRACE(path + (thing == Thing::Fifo ? " FIFO" : " folder"));
      // Takes away the database too, so a bad companion has to stop the start even when there is
      // no save beside it.
      fs::remove_all(save);
      PutThing(path, thing);
      log.Clear();
      EXPECT_EQ(Run(Headless()), 1);
      EXPECT_EQ(log.errorLines().size(), 1u) << ::testing::PrintToString(log.errorLines());
      // The " is a" right after the path pins the exact file: a line about "save.db-wal" doesn't
      // count as one about "save.db".
      EXPECT_EQ(LinesWith(log.errorLines(), path + " is a"), 1u);
      EXPECT_TRUE(fs::exists(path)) << "left where it was";
      // Frees the name, or the next case would stop on this leftover instead of its own.
      fs::remove_all(path);
    }
  }
}

// The path begins with a slash because it is appended directly to the asset root.
struct AssetFile {
  const char* path;  // below the asset folder
  Thing thing;
};

void PrintTo(const AssetFile& c, std::ostream* os) { *os << c.path; }

class AssetFileTest : public HostileFilesTest, public ::testing::WithParamInterface<AssetFile> {};

TEST_P(AssetFileTest, StopsTheStartWithOneLine) {
  const std::string root = AssetCopy();
  PutThing(root + GetParam().path, GetParam().thing);
  Options options = Headless();
  options.dataDir = root;
  EXPECT_EQ(Run(options), 1);
  // ASSERT, because the next line indexes the first entry.
  ASSERT_EQ(log.errorLines().size(), 1u) << ::testing::PrintToString(log.errorLines());
  EXPECT_NE(log.errorLines()[0].find(root + GetParam().path), std::string::npos) << log.errorLines()[0];
}

INSTANTIATE_TEST_SUITE_P(Files, AssetFileTest,
                         ::testing::Values(AssetFile{"/layouts/rewards.json", Thing::Folder},
                                           AssetFile{"/layouts/garage.json", Thing::Fifo},
                                           AssetFile{"/Excel/City.csv", Thing::Folder},
                                           AssetFile{"/Excel/Shop.txt", Thing::Fifo}),
                         [](const auto& info) {
                           // The stem drops folder and extension: "/layouts/garage.json" as a FIFO
                           // is named "garageFifo".
                           std::string name = fs::path(info.param.path).stem().string();
                           return name + (info.param.thing == Thing::Fifo ? "Fifo" : "Folder");
                         });

// One output option pointed at one file of the save. `aim` receives the full path at run time, as
// the temporary folder isn't known when the table is built.
struct Output {
  const char* name;
  std::function<void(Options&, const std::string& target)> aim;
  const char* target;  // beside the save
};

void PrintTo(const Output& c, std::ostream* os) { *os << c.name; }

class OutputTest : public HostileFilesTest, public ::testing::WithParamInterface<Output> {};

// Committed progress sits in the -wal until a checkpoint: a run that ends there keeps it.
TEST_P(OutputTest, OntoTheSaveOrACompanionIsRefusedAndKeepsTheProgress) {
  // The baseline for both passes below: a refused run must leave the export identical, character
  // for character.
  const std::string before = PlayedSave();
  const std::string target = dir.File(GetParam().target);
  // Append mode creates a missing file but doesn't truncate one that is already there, so the
  // save's content survives this line.
  std::ofstream(target, std::ios::app).close();  // there, or made so: by inode and by name
  // The existing file goes first because the second pass deletes it. With no file there is no
  // inode to compare, so the clash must be found by name alone.
  for (bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "existing" : "absent");
    // Removing the target here would delete the very progress the test compares.
    if (!exists && target == save) continue;  // the save itself is always there
    if (!exists) fs::remove(target);
    Options options = Headless();
    GetParam().aim(options, target);
    log.Clear();
    EXPECT_EQ(Run(options), 1);
    ASSERT_EQ(log.errorLines().size(), 1u) << ::testing::PrintToString(log.errorLines());
    EXPECT_NE(log.errorLines()[0].find("give another file"), std::string::npos) << log.errorLines()[0];
    EXPECT_EQ(Content(), before);
  }
}

// Each entry sets a single option, so the one error line expected can come only from that output.
const Output kOutputs[] = {
    {"ExportOntoTheWal", [](Options& o, const std::string& t) { o.exportSavePath = t; }, "save.db-wal"},
    {"ExportOntoTheShm", [](Options& o, const std::string& t) { o.exportSavePath = t; }, "save.db-shm"},
    {"ExportOntoTheJournal", [](Options& o, const std::string& t) { o.exportSavePath = t; },
     "save.db-journal"},
    {"RecordOntoTheWal", [](Options& o, const std::string& t) { o.recordPath = t; }, "save.db-wal"},
    {"RecordOntoTheSave", [](Options& o, const std::string& t) { o.recordPath = t; }, "save.db"},
    {"DumpStoreOntoTheWal", [](Options& o, const std::string& t) { o.dumpStorePath = t; }, "save.db-wal"},
    {"FrameStatsOntoTheShm", [](Options& o, const std::string& t) { o.frameStatsPath = t; }, "save.db-shm"},
};

INSTANTIATE_TEST_SUITE_P(Targets, OutputTest, ::testing::ValuesIn(kOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileFilesTest, ARecordingOntoTheScriptBeingPlayedIsRefused) {
  const std::string script = dir.File("play.txt");
  std::ofstream(script) << "at 0.5 tap Buttons/AddCar\nat 1 quit\n";
  const std::string text = ReadAll(script);
  Options options = Headless();
  options.scriptPath = script;
  // The extra "/./" spells the same file differently, so comparing the two path strings as given
  // would miss the clash.
  options.recordPath = dir.path() + "/./play.txt";
  EXPECT_EQ(Run(options), 1);
  EXPECT_EQ(LinesWith(log.errorLines(), "is the --script being played"), 1u)
      << ::testing::PrintToString(log.errorLines());
  // An exit code alone wouldn't show whether the script had been truncated before the refusal.
  EXPECT_EQ(ReadAll(script), text);
}

// Opening a FIFO for writing normally waits for a reader, and none exists here, so a regression
// may show as a hang rather than a failed check.
TEST_F(HostileFilesTest, AnOutputThatIsAFifoIsRefusedInsteadOfBlocking) {
  const std::string fifo = dir.File("out.json");
  PutThing(fifo, Thing::Fifo);
  Options options = Headless();
  options.dumpStorePath = fifo;
  EXPECT_EQ(Run(options), 1);
  EXPECT_EQ(LinesWith(log.errorLines(), fifo + " is a FIFO"), 1u)
      << ::testing::PrintToString(log.errorLines());
}

}  // namespace
