/*
 * Checks the command line from three sides: what ParseOptions accepts and refuses, what UsageText
 * lists, and what the built program prints. Most tests go through Parse, which gives the options,
 * or nothing and an error; bad input is held in tables that pair arguments with a fragment of the
 * expected message. The help test ties the README's table, the usage text and the parser together,
 * so an option added to one has to be added to the others. The program test needs
 * GEARYARD_TEST_BIN_DIR in the environment.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ParseOptions needs a string for its error, so this supplies one and lets tests that don't look
// at the message leave it out. The text is handed over on success too, which lets a test print why
// a parse went wrong.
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
  // The limit is an optional: unset means no limit, and 0 can't stand for that because the parser
  // refuses it.
  EXPECT_FALSE(options->seconds);
  EXPECT_TRUE(options->screenshotPath.empty());
  EXPECT_TRUE(options->lang.empty());
}

TEST(OptionsTest, ReadsEveryOption) {
  const auto options = Parse({"--headless", "--size", "1080x2340", "--fullscreen", "--screenshot",
                              "/tmp/a.png", "--seconds", "2.5", "--save", "s.db", "--data", "assets",
                              "--lang", "zh", "--seed", "4294967295", "--shots", "/tmp/pictures"});
  ASSERT_TRUE(options);
  // The largest value 32 unsigned bits can hold, 2^32 - 1. One more, 4294967296, is among the
  // refused seeds below.
  EXPECT_EQ(options->seed, 4294967295u);
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->width, 1080);
  EXPECT_EQ(options->height, 2340);
  EXPECT_TRUE(options->fullscreen);
  EXPECT_EQ(options->screenshotPath, "/tmp/a.png");
  // An unset value becomes 0 and fails the comparison, where dereferencing an empty optional would
  // be undefined.
  EXPECT_FLOAT_EQ(options->seconds.value_or(0), 2.5f);
  EXPECT_EQ(options->savePath, "s.db");
  EXPECT_EQ(options->dataDir, "assets");
  EXPECT_EQ(options->lang, "zh");
  EXPECT_EQ(options->shotsDir, "/tmp/pictures");
}

TEST(OptionsTest, RejectsBadArgumentsWithOneClearReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;  // a fragment of the error
  };
  // The rows sit at the edges of the rules. A number must use up its whole text, so "2s" and "7x"
  // fail though they start well, and a seed of -1 must not wrap round to a large unsigned value.
  // Sizes fail with two different messages: 540x99999 gets the one about the form, while
  // 4097x1000, one pixel over on a single side, gets the one about the 4096 limit. Pairs that are
  // fine alone, such as --monkey with --script, are refused together.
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
      {{"--size", "6000x6000"}, "4096 a side"},
      {{"--size", "4096x8192"}, "4096 a side"},
      {{"--size", "4097x1000"}, "4096 a side"},
      {{"--monkey"}, "--monkey needs a value"},
      {{"--monkey", "x"}, "whole number"},
      {{"--monkey", "-3"}, "whole number"},
      {{"--monkey", "1", "--script", "a.txt"}, "give one of them"},
      {{"--kill-after-write", "0"}, "whole number from 1"},
      {{"--kill-after-write", "soon"}, "whole number from 1"},
      {{"--export-save"}, "--export-save needs a value"},
      {{"--import-save"}, "--import-save needs a value"},
      {{"--record"}, "--record needs a value"},
      {{"--export-save", "a.json", "--import-save", "b.json"}, "give one of them"},
      {{"--import-save", "a.json", "--script", "s.txt"}, "only reads or writes the save"},
      {{"--export-save", "a.json", "--record", "r.txt"}, "only reads or writes the save"},
      {{"--import-save", "a.json", "--monkey", "3"}, "only reads or writes the save"},
  };
  for (const Case& c : cases) {
    std::string joined;
    // Many rows share a reason, so the trace shows the whole command line to tell which one
    // failed.
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The reason has to stay a single line, with no usage text tacked on after it.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// A pasted page in place of a value: the error quotes its start, not all of it.
TEST(OptionsTest, QuotesAtMostEightyCharactersOfABadValue) {
  const std::string huge(100000, 'z');
  // The last row has no option name: the huge text is itself the unknown argument, which must be
  // cut short as well.
  const std::vector<std::vector<std::string>> cases = {
      {"--lang", huge}, {"--size", huge}, {"--seconds", huge}, {"--screenshot", huge},
      {"--ads", huge},  {"--seed", huge}, {"--monkey", huge},  {huge},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args.front().substr(0, 20));
    std::string error;
    EXPECT_FALSE(Parse(args, &error));
    // A single repeated letter makes the cut measurable: a run of 80 followed by dots must be
    // there, and a run of 81 must not. Failure output is trimmed to 300 characters, or a parser
    // that stopped cutting would flood the log.
    EXPECT_NE(error.find(std::string(80, 'z') + "..."), std::string::npos) << error.substr(0, 300);
    EXPECT_EQ(error.find(std::string(81, 'z')), std::string::npos) << error.substr(0, 300);
  }
}

TEST(OptionsTest, ReadsTheDeveloperMonkeyAndHelpSwitches) {
  const auto plain = Parse({});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->devKeys) << "the shipped game has no developer keys";
  EXPECT_FALSE(plain->monkey);
  EXPECT_FALSE(plain->help);
  // --help doesn't end the parsing: the --size after it is still read. 4096x4096 is also the
  // largest size allowed, the accepted side of the limit tested above.
  const auto options = Parse({"--dev-keys", "--monkey", "17", "--help", "--size", "4096x4096"});
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->devKeys);
  EXPECT_EQ(options->monkey, 17u);
  EXPECT_TRUE(options->help);
  EXPECT_EQ(options->height, 4096);
  // If the parse failed, the default Options would stand in, whose help is false, so the check
  // fails cleanly.
  EXPECT_TRUE(Parse({"-h"}).value_or(Options{}).help);
}

// The options the README's table lists, one per row, as "--name".
std::vector<std::string> ReadmeOptions() {
  // The README is looked for one folder above the assets. If it can't be opened the list comes
  // back empty, which the caller's size check catches.
  std::ifstream in(GEARYARD_ASSET_DIR "/../README.md");
  std::vector<std::string> names;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    // Each second-level heading switches the flag, so rows of tables in other sections are left
    // out. A "###" heading doesn't match and leaves it as it is.
    if (line.starts_with("## ")) inTable = line == "## Game options";
    if (!inTable || !line.starts_with("| `--")) continue;
    // The name starts at index 3, after the bar, space and backtick, and ends at a space or the
    // closing backtick. In "| `--seed N`" the space is at 9, so 6 characters are taken: "--seed".
    const size_t end = line.find_first_of(" `", 3);
    names.push_back(line.substr(3, end - 3));
  }
  return names;
}

TEST(OptionsTest, HelpListsTheReadmesOptionsAndEachOneParses) {
  const std::vector<std::string> readme = ReadmeOptions();
  // Stops here if the README or its heading wasn't found, before an empty list is compared.
  ASSERT_GE(readme.size(), 15u);
  const std::string usage = UsageText();
  std::vector<std::string> listed;
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  --")) continue;
    // In "  --seed N" the search from 2 finds the space at 8, giving the 6 characters of "--seed".
    // With no space after the name, the count is huge and substr stops at the end of the line.
    listed.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  // Compares order as well as names, so the usage text must follow the README's rows.
  EXPECT_EQ(listed, readme) << usage;
  // Each one is an option the parser knows (given a value where it takes one).
  const std::map<std::string, std::string> values = {{"--size", "300x600"},
                                                     {"--seconds", "2"},
                                                     {"--screenshot", "a.png"},
                                                     {"--script", "s.txt"},
                                                     {"--shots", "pictures"},
                                                     {"--dump-store", "s.json"},
                                                     {"--dump-scene", "x.json"},
                                                     {"--frame-stats", "f.csv"},
                                                     {"--save", "s.db"},
                                                     {"--data", "assets"},
                                                     {"--lang", "en"},
                                                     {"--ads", "never"},
                                                     {"--seed", "3"},
                                                     {"--monkey", "3"},
                                                     {"--export-save", "x.json"},
                                                     {"--import-save", "x.json"},
                                                     {"--record", "r.txt"},
                                                     {"--kill-after-write", "9"}};
  for (const std::string& name : listed) {
    std::vector<std::string> args{name};
    // A name missing from the map is parsed as a bare switch. A new option that takes a value
    // therefore needs an entry above, or it fails here for want of one.
    if (const auto it = values.find(name); it != values.end()) args.push_back(it->second);
    std::string error;
    EXPECT_TRUE(Parse(args, &error)) << name << ": " << error;
  }
}

// The real program, as a user types it.
TEST(OptionsTest, TheProgramPrintsItsOptionsForHelpAndExitsZero) {
  const char* bin = std::getenv("GEARYARD_TEST_BIN_DIR");
  // Must stop the test: building a std::string from a null pointer below would be undefined.
  ASSERT_NE(bin, nullptr);
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    // popen reads standard output alone, so standard error is joined to it; otherwise an "unknown
    // argument" complaint printed there would go unseen.
    const std::string command = std::string(bin) + "/app/gearyard " + flag + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // Called after the output has been read to its end, so the program isn't cut off while
    // writing. The result is a wait status, not an exit code, and WEXITSTATUS means something only
    // once WIFEXITED holds.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    EXPECT_NE(out.find("--dev-keys"), std::string::npos);
    EXPECT_EQ(out.find("unknown argument"), std::string::npos);
  }
}

TEST(OptionsTest, ReadsTheSaveAndRecordingOptions) {
  // --save goes together with an export, unlike --script, --record and --monkey, which the table
  // above shows being refused.
  const auto options = Parse({"--save", "s.db", "--export-save", "out.json"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->exportSavePath, "out.json");
  const auto importing = Parse({"--import-save", "in.json"});
  ASSERT_TRUE(importing);
  EXPECT_EQ(importing->importSavePath, "in.json");
  const auto recording = Parse({"--record", "r.txt", "--script", "s.txt", "--seed", "4"});
  ASSERT_TRUE(recording) << "a script's run can be recorded";
  EXPECT_EQ(recording->recordPath, "r.txt");
  EXPECT_TRUE(Parse({"--record", "r.txt", "--monkey", "2"})) << "so can the monkey's";
}

TEST(OptionsTest, LaterValuesWin) {
  // Repeating an option is no error: the second --size replaces the first, so the width is 400 and
  // not 300.
  const auto options = Parse({"--size", "300x600", "--size", "400x800", "--lang", "zh", "--lang", "en"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->width, 400);
  EXPECT_EQ(options->lang, "en");
}

}  // namespace
