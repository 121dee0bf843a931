#pragma once
// The ten data tables as the loader fills them from the shipped files. Rows stay text;
// each reader converts the field it needs when it uses it, through the typed readers below.
#include "core/DataRule.h"
#include "engine/base/Color.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using Row = std::vector<std::string>;

struct GameTables {
  std::unordered_map<int, std::vector<Row>> levelData;  // a level's road segments, in file order
  std::unordered_map<int, Row> carData;
  std::unordered_map<int, Row> crossData;
  std::unordered_map<int, Row> shopData;
  std::optional<Row> configData;
  std::unordered_map<int, Row> CitysData;
  std::unordered_map<int, std::string> LanguageData;
  std::optional<Row> Basic;
  std::unordered_map<int, Row> wheelData;
  std::unordered_map<int, Row> challengeData;

  void Clear();
};

struct TableFile {
  std::string_view path;  // below the streaming-asset folder
  char separator;
  // The path as error lines cite it: "Excel/Shop.txt".
  std::string_view Name() const { return path.substr(1); }
  std::string_view FileName() const { return path.substr(path.rfind('/') + 1); }
};

// Load order; StoreTable takes a position in this list.
inline constexpr std::array<TableFile, 10> kTableFiles = {{
    {"/Excel/Level.csv", ','},
    {"/Excel/Car.csv", ','},
    {"/Excel/CarGroup.csv", ','},
    {"/Excel/Shop.txt", '\t'},
    {"/Excel/Config.csv", ','},
    {"/Excel/City.csv", ','},
    {"/Excel/Lauguage.csv", ','},
    {"/Excel/Basic.csv", ','},
    {"/Excel/wheel.csv", ','},
    {"/Excel/Challenge.csv", ','},
}};

namespace table {
inline constexpr size_t kLevel = 0, kCar = 1, kCarGroup = 2, kShop = 3, kConfig = 4, kCity = 5, kLanguage = 6,
                        kBasic = 7, kWheel = 8, kChallenge = 9;
}

// A file that stops the loading. `line` counts as a text editor does: the header is line 1.
struct TableError {
  std::string file;
  int line = 0;
  std::string what;
  DataRule rule = DataRule::KeyNotAnInteger;
  // One line: `Excel/Shop.txt line 7: key "x1" is not an integer`.
  std::string Message() const;
};

// Cuts one file's text and stores it into its table. Rows before a bad line may stay stored;
// the caller stops loading on an error anyway.
std::optional<TableError> StoreTable(GameTables& tables, size_t fileIndex, std::string_view text,
                                     int languageId);

// The cutting rules of the loader, shared with the data checker.
// Lines end at every CR LF and nowhere else; the pieces view `text`.
std::vector<std::string_view> SplitLines(std::string_view text);
// Every separator cuts; empty pieces count.
std::vector<std::string_view> SplitOn(std::string_view text, std::string_view separator);
// The pieces as a row of their own strings, allocated once.
Row CutRow(std::string_view line, std::string_view separator);
// The same pieces, one call each, without building a list; stops when `f` returns false.
// Returns false when it was stopped.
template <typename F>
bool ForEachPiece(std::string_view text, std::string_view separator, F&& f) {
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    if (!f(text.substr(start, at - start))) return false;
    start = at + separator.size();
  }
  return f(text.substr(start));
}
// The loader skips lines of this length or less (and never reads line 0).
inline constexpr size_t kShortLine = 2;

// Whole-field parsers: no sign other than a leading '-', no spaces, no trailing text.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
// Finite decimal numbers only.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
// Exactly "#RRGGBB" (hex digits in either case).
std::optional<Rgb> ParseHtmlColour(std::string_view text);
// The colour of an "#RRGGBB" field for drawing; black when it does not parse.
engine::Color HtmlColourOrBlack(std::string_view text);

// Typed readers of one field. A missing column or a field that does not parse is a data
// error (the checker rules it out for the shipped files): they throw std::runtime_error.
const std::string& Field(const Row& row, size_t col);
int FieldInt(const Row& row, size_t col);
int64_t FieldInt64(const Row& row, size_t col);
float FieldFloat(const Row& row, size_t col);
double FieldDouble(const Row& row, size_t col);
// Integers joined by `separator`: "2_3" with "_", "3、4" with "、".
std::vector<int> FieldIntList(const Row& row, size_t col, std::string_view separator);
// A speed bonus such as "20%": every '%' removed, the rest read as an integer.
int FieldPercent(const Row& row, size_t col);
