#pragma once
// Checks the ten data files: the file form the loader expects, every column the game reads in
// the form and range it reads it, the references between tables, and the limit on where a
// crossroad's B-lane cars may start. The game runs the same rules while it loads (TableCheck),
// so a broken file stops it with one line instead of a crash or a silent run on bad content.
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

// One fault. `untidy` marks what the game gets by without (a blank line it skips, an extra
// field, a missing header, a payout timed outside the animation): only the shipping check
// refuses those.
struct DataProblem {
  std::string text;
  bool untidy = false;
};

// The rules, file by file as the files arrive, then across the ten. Copies share the lines
// of the files checked before the copy, so a check of nine fixed files can be reused.
class TableCheck {
 public:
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

// Every problem found in the files under excelDir, the untidy ones too, one line each; empty
// when they are clean.
std::vector<std::string> CheckShippedData(const std::string& excelDir);

// Limits the game relies on.
inline constexpr int kMaxCarLevels = 100;  // Shop rows: each is a model and a picture
inline constexpr int kMaxSegmentCrossroads = 100;
inline constexpr int kMaxLevelCrossroads = 1000;  // the road of one level, all segments
