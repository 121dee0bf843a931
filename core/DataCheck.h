#pragma once
// Checks the ten data files: the file form the loader expects, every column the game reads in
// the form and range it reads it, the references between tables, and the limit on where a
// crossroad's B-lane cars may start. The game and gearyard-datacheck run the same rules through
// TableCheck::StoreFile and CheckAcross, so a broken file stops the game with one line instead
// of a crash or a silent run on bad content; only the untidy (DataRule) are the checker's alone.
#include "core/GameTables.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of a file as the checker reads it; `line` as an editor counts (header = 1). The
// fields view the text the file was checked from.
struct CheckedLine {
  int line = 0;
  std::vector<std::string_view> fields;
};

// One fault, and the rule it breaks.
struct DataProblem {
  std::string text;
  DataRule rule = DataRule::Unreadable;
  bool untidy() const { return IsUntidy(rule); }
};

// The rules, file by file as the files arrive, then across the ten. Copies share the lines
// of the files checked before the copy, so a check of nine fixed files can be reused.
class TableCheck {
 public:
  // One file as the game loads it: stored into `tables` with the texts of column `languageId`
  // (the loader's own refusals: keys, repeats, the Config and Basic line, the text column),
  // then checked by CheckFile. Every fault, the loader's first.
  std::vector<DataProblem> StoreFile(GameTables& tables, size_t fileIndex, std::string_view text,
                                     int languageId);
  // Checks one file's text and keeps what the rules across tables need (views into `text`,
  // which must outlive the check and its copies). Returns every fault.
  std::vector<DataProblem> CheckFile(size_t fileIndex, std::string_view text);
  // The references and limits between the files checked so far; run once all ten are in.
  std::vector<DataProblem> CheckAcross() const;

  // The game's view: the first fault that breaks the game, if any.
  static std::optional<std::string> FirstBroken(const std::vector<DataProblem>& problems);

 private:
  std::array<std::shared_ptr<const std::vector<CheckedLine>>, kTableFiles.size()> rows_;
};

// Stores the ten texts (in load order) into `tables` as the game does, with TableCheck's
// rules: the first line that stops the game, or nothing when the data is sound. Rows of the
// files before a broken one stay stored.
std::optional<std::string> StoreCheckedTables(const std::array<std::string_view, kTableFiles.size()>& texts,
                                              int languageId, GameTables& tables);

// Reads the ten files from excelDir and stores them in load order, checked, as the game does.
// Returns the line of the first error (a missing file or one that stops the loading).
std::optional<std::string> LoadTables(const std::string& excelDir, int languageId, GameTables& tables);

// The fault of a data file that can't be read, from the reader's reason ("cannot read PATH").
DataProblem UnreadableTable(size_t fileIndex, std::string_view readError);

// Every problem found in the files under excelDir, the untidy ones too; empty when they are
// clean. The first that is not untidy is the one LoadTables stops on.
std::vector<DataProblem> CheckDataFiles(const std::string& excelDir);
// The same, one line each.
std::vector<std::string> CheckShippedData(const std::string& excelDir);

// Limits the game relies on.
inline constexpr int kMaxCarLevels = 100;  // Shop rows: each is a model and a picture
inline constexpr int kMaxSegmentCrossroads = 100;
inline constexpr int kMaxLevelCrossroads = 1000;  // the road of one level, all segments
