/*
 * Checks the data tables in two passes and reports each problem as a text with the rule it breaks.
 * The first pass takes one file at a time: it splits the text, tests line ends, encoding, field
 * forms and ranges, and keeps the rows. The second follows references between the kept rows, such
 * as a level's car groups. The rows hold views into the file texts, so those texts must outlive
 * both passes. Loading for the game ends at the first problem that is not merely untidy, while the
 * full data check gathers them all.
 */
#include "core/DataCheck.h"

#include "art/CarArt.h"
#include "core/TableColumns.h"
#include "core/TextIds.h"
#include "engine/base/PlainFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

namespace {

using Problems = std::vector<DataProblem>;

constexpr int kChineseColumn = LanguageCol::chinese;
constexpr int kEnglishColumn = LanguageCol::english;
// A crossroad's lanes: points 0 to 10, nominally this far apart.
constexpr float kLanePointSpacing = 1.47f;
constexpr int kLastLanePoint = 10;
// The "+$" rise of a parked car is timed against the shortest payout interval.
constexpr double kShortestPayout = 2.0;
constexpr double kLongestPayout = 8.0;
// Infinite limits let the same comparisons serve columns without a bound, and RangeFault tells
// from them which wording to use.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
constexpr double kDay = 24 * 60 * 60;
// Missing keys listed one gap at a time, and no more gaps than this.
constexpr int kMostGapsReported = 5;

// A new form needs a case in FormName and in Matches. If its columns carry a range it needs one in
// ForEachNumber too, whose default visits no number, so that the limits would go untested.
enum class Form {
  Present,
  Text,
  Int,
  Int64,
  Float,
  Double,
  Colour,
  Percent,
  UnderscoreInts,
  IdeographicInts
};

// A column the game reads, the form it reads it in and, for numbers, the range it can live
// with: a count that allocates, a divisor, a modulus, a model that must exist.
struct Column {
  size_t col;
  Form form;
  // Names the quantity in the range message and also switches the range check on: while it is
  // null, lo and hi are not looked at.
  const char* what = nullptr;
  double lo = -kNoLimit;
  double hi = kNoLimit;
  bool above = false;  // lo itself is refused
};

using DataLine = CheckedLine;

// Every column the game reads, with the form and range it reads it in.
std::vector<Column> ColumnsRead(size_t fileIndex) {
  using enum Form;
  const double kInt64Max = static_cast<double>(std::numeric_limits<int64_t>::max());
  switch (fileIndex) {
    case table::kLevel:
      // The limit holds for each piece of the list on its own. What the segments of a level add up
      // to is checked in CheckLevels.
      return {
          {LevelCol::crossCounts, UnderscoreInts, "crossroads of a segment", 0, kMaxSegmentCrossroads},
          {LevelCol::carGroups, UnderscoreInts}};  // each must be a CarGroup key, checked across the files
    case table::kCar:
      return {{CarCol::model, Int, "traffic model", 1, kTrafficModels}, {CarCol::speed, Float}};
    case table::kCarGroup:
      // Zero is allowed because it marks a pair without a car: CheckCarGroups does not look it up
      // and CheckBLane passes over it.
      return {{CarGroupCol::firstPairCar, Int, "Car key", 0},
              {CarGroupCol::firstGap, Float, "convoy gap", 0, 1000},
              {CarGroupCol::secondPairCar, Int, "Car key", 0},
              {CarGroupCol::secondGap, Float, "convoy gap", 0, 1000},
              {CarGroupCol::thirdPairCar, Int, "Car key", 0},
              {CarGroupCol::unusedFloat, Float},
              {CarGroupCol::waitTime, Float, "wait time", -1000, 1000},
              {CarGroupCol::cycleTime, Float, "cycle time", 0, 1000}};
    case table::kShop:
      // The lower limit of 1 on payout and gold per second suits the division of one by the other
      // in CheckShop. The top buyable level has no range here because its upper limit is the
      // highest key of the shop itself, known only once all rows are read.
      return {{ShopCol::carName, Text},
              {ShopCol::payout, Int64, "gold per payout", 1},
              {ShopCol::goldPerSecond, Int64, "gold per second", 1},
              {ShopCol::goldPrice, Int64, "gold price", 1},
              {ShopCol::goldPriceGrowth, Double, "price growth", 1, 100},
              {ShopCol::diamondPrice, Int64, "diamond price", 0},
              {ShopCol::diamondPriceStep, Double, "diamond price step", 0, kInt64Max},
              {ShopCol::topBuyableLevel, Int},
              {ShopCol::shopLevels, IdeographicInts},
              {ShopCol::sellGold, Int64, "sale price", 1},
              {ShopCol::newCarReward, Int64, "first-time reward", 1},
              {ShopCol::speedBonus, Percent, "speed bonus", 0, 1000},
              {ShopCol::modelHeight, Float, "model height", -2000, 2000},
              {ShopCol::blowVariant, Text},
              {ShopCol::powerVariant, Text}};
    case table::kConfig:
      // Present accepts any text, even an empty one, so the unread columns merely have to exist.
      // The closing `true` on the sprint time refuses 0 itself: 0.5 passes, 0 does not.
      return {{ConfigCol::startGold, Int, "starting gold", 0},
              {ConfigCol::offlineCapMinutes, Int, "offline cap in minutes", 1, 366 * 24 * 60},
              {ConfigCol::offlineMinMinutes, Int, "offline minimum in minutes", 0, 366 * 24 * 60},
              {ConfigCol::winRewardSeconds, Int, "win reward in seconds", 1, kDay},
              {ConfigCol::unread4, Present},
              {ConfigCol::boostFreeButton, Int},
              {ConfigCol::unread6, Present},
              {ConfigCol::unread7, Present},
              {ConfigCol::giftDropSeconds, Int, "gift interval in seconds", 1, kDay},
              {ConfigCol::sprintSeconds, Float, "sprint time", 0, 600, true}};
    case table::kCity:
      // The range 1 to 999 is repeated in CheckCities, which looks up a name for just those
      // cities; change both together.
      return {{CityCol::city, Int, "city", 1, 999},  {CityCol::firstGroundColour, Colour},
              {CityCol::secondGroundColour, Colour}, {CityCol::nameOutline, Colour},
              {CityCol::titleSprite, Text},          {CityCol::cashCard, Present}};
    case table::kLanguage:
      return {{LanguageCol::chinese, Text}, {LanguageCol::english, Text}};
    case table::kBasic:
      return {{BasicCol::airDropWaitSeconds, Int, "air drop delay", 1, kDay},
              {BasicCol::airDropStaySeconds, Int, "air drop time shown", 1, kDay},
              {BasicCol::airDropRewardHours, Float, "air drop reward in hours", 0, 1000, true},
              {BasicCol::buyCarAdLimit, Int, "cars bought per upgrade offer", 1},
              {BasicCol::videoCarSeconds, Int, "seconds between video cars", 1, kDay},
              {BasicCol::mergeAdLimit, Int, "merges per advert", 1}};
    default:
      return {};
  }
}

// Each phrase completes a sentence built in CheckLines, such as: column 2 "x" is not an integer.
std::string_view FormName(Form form) {
  switch (form) {
    case Form::Present:
      return "present";
    case Form::Text:
      return "a non-empty text";
    case Form::Int:
      return "an integer";
    case Form::Int64:
      return "a 64-bit integer";
    case Form::Float:
      return "a float";
    case Form::Double:
      return "a double";
    case Form::Colour:
      return "a colour \"#RRGGBB\"";
    case Form::Percent:
      return "digits followed by \"%\"";
    case Form::UnderscoreInts:
      return "integers joined by \"_\"";
    case Form::IdeographicInts:
      return "integers joined by \"、\"";
  }
  return "";
}

// One piece that ParseInt refuses fails the whole list, so "1_x_3" is no list of integers.
bool AllInts(std::string_view text, std::string_view separator) {
  return ForEachPiece(text, separator, [](std::string_view piece) { return ParseInt(piece).has_value(); });
}

bool Matches(std::string_view field, Form form) {
  switch (form) {
    case Form::Present:
      return true;
    case Form::Text:
      return !field.empty();
    case Form::Int:
      return ParseInt(field).has_value();
    case Form::Int64:
      return ParseInt64(field).has_value();
    case Form::Float:
      return ParseFloat(field).has_value();
    case Form::Double:
      return ParseDouble(field).has_value();
    case Form::Colour:
      return ParseHtmlColour(field).has_value();
    case Form::Percent:
      // The first character that is not a digit must be the last one. In "50%" it stands at index
      // 2, which is 3 - 1, so the field passes; "5%%" has it at 1 instead of 2, and "-5%" at 0.
      // The size test demands at least one digit, and ParseInt then refuses digits that make too
      // large a number.
      return field.size() >= 2 && field.back() == '%' &&
             field.find_first_not_of("0123456789") == field.size() - 1 &&
             ParseInt(field.substr(0, field.size() - 1)).has_value();
    case Form::UnderscoreInts:
      return AllInts(field, "_");
    case Form::IdeographicInts:
      return AllInts(field, "、");
  }
  return false;
}

std::string Limit(double value) {
  char text[32];
  // Whole numbers are printed in full, since %g keeps six significant digits and would turn
  // 1234567 into 1.23457e+06. Values of 1e15 and more, and fractions, do go through %g, which
  // keeps the text well within the buffer.
  if (std::fabs(value) < 1e15 && value == std::floor(value)) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%g", value);
  }
  return text;
}

// Calls `f` with each number a field holds, for the range check: one, or one per piece of a
// list; stops when `f` returns false.
template <typename F>
void ForEachNumber(std::string_view field, Form form, F&& f) {
  // A value that did not parse counts as passed, because a wrong form is reported separately and
  // should not draw a range message as well.
  const auto visit = [&](auto value) { return !value || f(static_cast<double>(*value)); };
  switch (form) {
    case Form::Int:
      visit(ParseInt(field));
      break;
    case Form::Int64:
      visit(ParseInt64(field));
      break;
    case Form::Float:
      visit(ParseFloat(field));
      break;
    case Form::Double:
      visit(ParseDouble(field));
      break;
    case Form::Percent:
      // Cuts off the percent sign. The test for an empty field keeps size() - 1 from wrapping
      // round.
      if (!field.empty()) visit(ParseInt(field.substr(0, field.size() - 1)));
      break;
    case Form::UnderscoreInts:
      ForEachPiece(field, "_", [&](std::string_view piece) { return visit(ParseInt(piece)); });
      break;
    default:
      break;
  }
}

// What is wrong with the range of a field that has the column's form, if anything.
std::optional<std::string> RangeFault(std::string_view field, const Column& column) {
  if (!column.what) return std::nullopt;
  bool inRange = true;
  ForEachNumber(field, column.form, [&](double value) {
    const bool low = column.above ? !(value > column.lo) : value < column.lo;
    // Returning false ends the walk, so the first number out of range decides for a list. A NaN
    // would be refused too, since it is not <= any limit, infinity included.
    inRange = !low && value <= column.hi;
    return inRange;
  });
  // The wording follows the limits that are set. A range above 0 up to 600 reads "must be above 0
  // and at most 600", one from 1 without an upper limit "must be at least 1", and one from 1 to a
  // day in seconds "must be from 1 to 86400".
  if (!inRange) {
    std::string allowed;
    if (column.above) {
      allowed = "above " + Limit(column.lo);
      if (column.hi != kNoLimit) allowed += " and at most " + Limit(column.hi);
    } else if (column.hi == kNoLimit) {
      allowed = "at least " + Limit(column.lo);
    } else {
      allowed = "from " + Limit(column.lo) + " to " + Limit(column.hi);
    }
    return std::string(column.what) + " must be " + allowed;
  }
  return std::nullopt;
}

std::string At(const TableFile& file, int line) {
  return std::string(file.Name()) + " line " + std::to_string(line) + ": ";
}

// Table fields and file names are string views, and the standard library has no string +
// string_view before C++26. This lets the messages below be joined with plain +.
std::string operator+(const std::string& a, std::string_view b) { return std::string(a).append(b); }

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '"').append(text).append(1, '"');
  return quoted;
}

std::string Number(double value) {
  char text[32];
  // Always two decimals, for measured values such as 16.17. A number too long for the buffer is
  // cut short by snprintf.
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The file's text, or why not in `error`, in the words of the game's asset reader.
std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
  // Asked before opening, because on some platforms a directory opens as a stream and then reads
  // as nothing, which would look like an empty table.
  if (const std::optional<std::string> what = engine::NotAPlainFile(path)) {
    error = "cannot read " + path + ": it is " + *what;
    return std::nullopt;
  }
  // Binary mode keeps every byte as it is in the file; CheckLines looks for stray carriage returns
  // and line feeds, which a text mode could translate away.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PathOf(const std::string& excelDir, const TableFile& file) {
  return excelDir + "/" + std::string(file.FileName());
}

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length of the sequence. For "、", the bytes E3 80 81,
    // the lead shifted by 4 is 0xE, so the length is 3 and two bytes starting with the bits 10
    // must follow.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    // Length 0 means a byte that cannot begin a character. C0 and C1 could only encode ASCII in
    // two bytes, which UTF-8 forbids, and leads above F4 lie beyond the last code point. The final
    // test refuses a sequence cut off by the end of the line, before the loop below reads past it.
    if (length == 0 || lead == 0xC0 || lead == 0xC1 || lead > 0xF4 || i + length > text.size()) {
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
    }
    i += length;
  }
  return true;
}

// The file form, and the columns the game reads, line by line. Returns the lines the
// loader reads (for Config and Basic, line 1 only).
std::vector<DataLine> CheckLines(const TableFile& file, size_t fileIndex, std::string_view text,
                                 Problems& problems) {
  const std::string_view separator(&file.separator, 1);
  const std::vector<std::string_view> lines = SplitLines(text);
  const bool singleRow = fileIndex == table::kConfig || fileIndex == table::kBasic;
  // Relies on SplitLines returning at least one line even for an empty text. Each data row is held
  // against this field count.
  const size_t headerFields = SplitOn(lines[0], separator).size();
  const auto report = [&](DataRule rule, std::string text) { problems.push_back({std::move(text), rule}); };
  if (lines[0].empty()) report(DataRule::NoHeader, At(file, 1) + (text.empty() ? "empty file" : "no header"));

  const std::vector<Column> columns = ColumnsRead(fileIndex);
  std::vector<DataLine> rows;
  rows.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const int number = static_cast<int>(i) + 1;
    // Lines are split where both characters stand together, so one still found inside a line stood
    // alone in the file.
    if (line.find('\n') != std::string_view::npos) {
      report(DataRule::BareLineFeed, At(file, number) + "line feed without carriage return");
    }
    if (line.find('\r') != std::string_view::npos) {
      report(DataRule::BareReturn, At(file, number) + "carriage return without line feed");
    }
    if (!IsUtf8(line)) report(DataRule::NotUtf8, At(file, number) + "not valid UTF-8");
    // The header, and whatever follows the one data row of Config and Basic, gets just the
    // line-end and encoding checks above; no columns are read from it.
    if (i == 0 || (singleRow && i > 1)) continue;
    if (line.size() <= kShortLine) {
      // A text that closes with a line end leaves one empty piece after it, which is no fault. An
      // empty line anywhere else is reported.
      const bool finalLineEnd = i + 1 == lines.size() && line.empty();
      if (!finalLineEnd) report(DataRule::ShortLine, At(file, number) + "too short, the game skips it");
      continue;
    }
    DataLine row{number, SplitOn(line, separator)};
    // A wrong field count is reported, yet the columns are still checked, so one stray separator
    // does not hide the row's other problems.
    if (row.fields.size() != headerFields) {
      report(DataRule::FieldCount, At(file, number) + std::to_string(row.fields.size()) +
                                       " fields, the header has " + std::to_string(headerFields));
    }
    for (const Column& column : columns) {
      // The three tests run from coarse to fine, and each relies on the one before: the field must
      // exist to be matched, and match its form before its range means anything. A column
      // therefore yields at most one problem per row.
      if (column.col >= row.fields.size()) {
        report(DataRule::MissingColumn, At(file, number) + "no column " + std::to_string(column.col) + " (" +
                                            std::string(FormName(column.form)) + ")");
      } else if (!Matches(row.fields[column.col], column.form)) {
        report(DataRule::WrongForm, At(file, number) + "column " + std::to_string(column.col) + " " +
                                        Quoted(row.fields[column.col]) + " is not " +
                                        std::string(FormName(column.form)));
      } else if (const std::optional<std::string> fault = RangeFault(row.fields[column.col], column)) {
        report(DataRule::OutOfRange, At(file, number) + "column " + std::to_string(column.col) + " " +
                                         Quoted(row.fields[column.col]) + ": " + *fault);
      }
    }
    // Kept even when columns were reported. Later checks must therefore expect short rows and
    // fields that do not parse.
    rows.push_back(std::move(row));
  }
  return rows;
}

using AllRows = std::array<std::shared_ptr<const std::vector<DataLine>>, kTableFiles.size()>;

// A file that has not been checked has a null slot and counts as having no rows. The empty list is
// static because a reference to it is returned.
const std::vector<DataLine>& RowsOf(const AllRows& all, size_t fileIndex) {
  static const std::vector<DataLine> kNone;
  return all[fileIndex] ? *all[fileIndex] : kNone;
}

// A field of a checked line; a field that does not parse has been reported already.
template <typename T>
std::optional<T> ValueAt(const DataLine& row, size_t col, std::optional<T> (*parse)(std::string_view)) {
  return col < row.fields.size() ? parse(row.fields[col]) : std::nullopt;
}

// The lines of one file by key (the first line of a key that repeats), in one sorted list:
// a hashed map would allocate a node per line.
class KeyedLines {
 public:
  // Stores pointers to the rows, so the vector must outlive this object and must not grow or move
  // its elements. Rows whose key is not an integer are left out.
  explicit KeyedLines(const std::vector<DataLine>& rows) {
    lines_.reserve(rows.size());
    for (const DataLine& row : rows) {
      if (const std::optional<int> key = ValueAt<int>(row, kKeyColumn, &ParseInt))
        lines_.emplace_back(*key, &row);
    }
    // The sort has to be stable for the first of several equal keys to win. Keys 5, 2, 5 become 2,
    // 5, 5 with the earlier line's 5 in front, and lower_bound in find() lands on that one.
    std::stable_sort(lines_.begin(), lines_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  const DataLine* find(int key) const {
    const auto it = std::lower_bound(lines_.begin(), lines_.end(), key,
                                     [](const auto& entry, int k) { return entry.first < k; });
    // lower_bound gives the first key not below the one wanted, so equality must still be tested:
    // looking for 3 among 1, 2 and 5 lands on 5 and has to return null.
    return it != lines_.end() && it->first == key ? it->second : nullptr;
  }
  bool contains(int key) const { return find(key) != nullptr; }

 private:
  std::vector<std::pair<int, const DataLine*>> lines_;
};

// What the cross-table checks look at: the checked lines of every file, by key where they
// are looked up by key.
struct Loaded {
  explicit Loaded(const AllRows& all)
      : rows(all),
        cars(RowsOf(all, table::kCar)),
        groups(RowsOf(all, table::kCarGroup)),
        cities(RowsOf(all, table::kCity)),
        texts(RowsOf(all, table::kLanguage)) {}

  const std::vector<DataLine>& operator[](size_t fileIndex) const { return RowsOf(rows, fileIndex); }

  // A reference, as the key lists hold pointers into the same rows: the rows must stay unchanged
  // for as long as this object is used.
  const AllRows& rows;
  KeyedLines cars, groups, cities, texts;
};

std::string FileAt(size_t fileIndex, int line) { return At(kTableFiles[fileIndex], line); }

std::string FileName(size_t fileIndex) { return std::string(kTableFiles[fileIndex].Name()); }

// What StoreTable refuses: the table is then not stored whole.
bool IsLoaderRefusal(DataRule rule) {
  return rule == DataRule::NoDataLine || rule == DataRule::KeyNotAnInteger ||
         rule == DataRule::DuplicateKey || rule == DataRule::NoTextColumn;
}

void Broken(Problems& problems, DataRule rule, std::string text) {
  problems.push_back({std::move(text), rule});
}

// Keys run 1, 2, ... N with none missing; returns N (0 without any key).
int CheckContiguousKeys(size_t fileIndex, const std::vector<DataLine>& rows, std::string_view what,
                        Problems& problems) {
  std::vector<int> keys;
  keys.reserve(rows.size());
  for (const DataLine& row : rows) {
    const std::optional<int> key = ValueAt<int>(row, kKeyColumn, &ParseInt);
    // A key that is no integer is among the loader's refusals, so it is not reported again here.
    if (!key) continue;
    if (*key < 1) {
      Broken(problems, DataRule::KeyBelowOne,
             FileAt(fileIndex, row.line) + std::string(what) + " " + std::to_string(*key) + " is below 1");
    }
    keys.push_back(*key);
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  // Keys that are all below 1 count as no rows at all, and the caller gets 0 as the highest key.
  if (keys.empty() || keys.back() < 1) {
    Broken(problems, DataRule::NoRows, FileName(fileIndex) + ": no " + std::string(what) + " rows");
    return 0;
  }
  // The highest key found, even if there are gaps below it.
  const int last = keys.back();
  // Walks the keys, not the numbers up to the last one: a key of 2147483647 costs nothing.
  int expected = 1;
  int gaps = 0;
  for (auto it = std::lower_bound(keys.begin(), keys.end(), 1); it != keys.end() && gaps < kMostGapsReported;
       ++it) {
    // `expected` is the number after the previous key. With keys 1, 2, 5, 9 it is 3 when 5 comes
    // up, so 3 to 4 are missing, then 6 when 9 comes up, so 6 to 8 are missing. With keys 1, 3 the
    // gap is the single number 2, worded as "is missing".
    if (*it > expected) {
      const std::string missing = *it - 1 == expected
                                      ? std::string(what) + " " + std::to_string(expected) + " is missing"
                                      : std::string(what) + "s " + std::to_string(expected) + " to " +
                                            std::to_string(*it - 1) + " are missing";
      Broken(problems, DataRule::MissingKeys,
             FileName(fileIndex) + ": " + missing + " (keys run 1 to " + std::to_string(last) + ")");
      ++gaps;
    }
    // Adding 1 to the largest int would overflow. Nothing can follow it in the sorted list, so
    // leaving the loop loses no gap.
    if (*it == std::numeric_limits<int>::max()) break;
    expected = *it + 1;
  }
  return last;
}

bool HasText(const Loaded& data, int id, int column) {
  const DataLine* row = data.texts.find(id);
  // No row for the id, a row too short to have the column and an empty field all count as no text.
  return row && static_cast<size_t>(column) < row->fields.size() &&
         !row->fields[static_cast<size_t>(column)].empty();
}

void RequireText(const Loaded& data, int id, const std::string& why, Problems& problems) {
  // Each language is tested on its own, so one id can give two problems. `why` tells the reader of
  // the report what needs the text.
  for (int column : {kChineseColumn, kEnglishColumn}) {
    if (!HasText(data, id, column)) {
      Broken(problems, DataRule::MissingText,
             FileName(table::kLanguage) + ": no text " + std::to_string(id) + " in column " +
                 std::to_string(column) + " (" + why + ")");
    }
  }
}

void CheckLevels(const Loaded& data, Problems& problems) {
  const std::vector<DataLine>& rows = data[table::kLevel];
  CheckContiguousKeys(table::kLevel, rows, "level", problems);
  // A set, because several rows may carry the same level: each level is then reported once, in
  // ascending order.
  std::set<int> levelsWithoutCity;
  struct Road {
    // Wider than the int counts it sums, since rows with numbers already reported as out of range
    // are added up here too and must not overflow it.
    int64_t crossroads = 0;
    int lastLine = 0;
  };
  std::map<int, Road> roads;
  for (const DataLine& row : rows) {
    const std::optional<int> level = ValueAt<int>(row, kKeyColumn, &ParseInt);
    if (level && !data.cities.contains(*level)) levelsWithoutCity.insert(*level);
    if (level && row.fields.size() > LevelCol::crossCounts) {
      int most = 0;
      ForEachPiece(row.fields[LevelCol::crossCounts], "_", [&](std::string_view piece) {
        // A row counts with the largest of its numbers, the longest road it can give, and the rows
        // of a level are added up: "2_4" and "3_1" make 4 + 3 = 7. A piece that does not parse
        // counts as 0.
        most = std::max(most, ParseInt(piece).value_or(0));
        return true;
      });
      Road& road = roads[*level];
      road.crossroads += most;
      road.lastLine = row.line;
    }
    if (row.fields.size() <= LevelCol::carGroups) continue;
    ForEachPiece(row.fields[LevelCol::carGroups], "_", [&](std::string_view piece) {
      const std::optional<int> group = ParseInt(piece);
      if (group && !data.groups.contains(*group)) {
        Broken(problems, DataRule::UnknownCarGroup,
               FileAt(table::kLevel, row.line) + "CarGroup " + std::to_string(*group) + " is not in " +
                   FileName(table::kCarGroup));
      }
      // Goes on to the next piece whatever was found, so every unknown group in the list is
      // reported.
      return true;
    });
  }
  for (const auto& [level, road] : roads) {
    if (road.crossroads <= kMaxLevelCrossroads) continue;
    Broken(problems, DataRule::RoadTooLong,
           FileAt(table::kLevel, road.lastLine) + "level " + std::to_string(level) + " has up to " +
               std::to_string(road.crossroads) + " crossroads, at most " +
               std::to_string(kMaxLevelCrossroads));
  }
  for (int level : levelsWithoutCity) {
    Broken(problems, DataRule::LevelWithoutCity,
           FileName(table::kCity) + ": no row for level " + std::to_string(level));
  }
}

void CheckCars(const Loaded& data, Problems& problems) {
  for (const DataLine& row : data[table::kCar]) {
    const std::optional<float> speed = ValueAt<float>(row, CarCol::speed, &ParseFloat);
    // The limits stand here and not in ColumnsRead so that the message can say why 0 is refused.
    // Reading the field again is in bounds, because `speed` has a value only if the column exists.
    if (speed && *speed <= 0) {
      Broken(problems, DataRule::TrafficSpeed,
             FileAt(table::kCar, row.line) + "speed " + row.fields[CarCol::speed] +
                 " must be above 0 (lane times divide by it)");
    } else if (speed && *speed > 1000) {
      Broken(problems, DataRule::TrafficSpeed,
             FileAt(table::kCar, row.line) + "speed " + row.fields[CarCol::speed] + " is above 1000");
    }
  }
}

std::optional<float> TrafficSpeed(const Loaded& data, int carId) {
  const DataLine* car = data.cars.find(carId);
  if (!car) return std::nullopt;
  const std::optional<float> speed = ValueAt<float>(*car, 2, &ParseFloat);
  // Callers divide by the result, so a speed of 0 or less is given back as no speed at all, just
  // like an unknown car.
  if (!speed || *speed <= 0) return std::nullopt;
  return speed;
}

// Where each pair's B car starts, worked out as the crossroad does for every lead point k it
// may draw (1 to 9). A start index past the lane's last point would leave the lane.
void CheckBLane(const DataLine& row, const Loaded& data, Problems& problems) {
  const std::optional<int> ids[3] = {ValueAt<int>(row, CarGroupCol::firstPairCar, &ParseInt),
                                     ValueAt<int>(row, CarGroupCol::secondPairCar, &ParseInt),
                                     ValueAt<int>(row, CarGroupCol::thirdPairCar, &ParseInt)};
  // A gap belongs to the pair after it: the first gap lies between pairs one and two. The first
  // pair has none, and its 0 merely lets it pass the shared test in the loop.
  const std::optional<float> gaps[3] = {0.0f, ValueAt<float>(row, CarGroupCol::firstGap, &ParseFloat),
                                        ValueAt<float>(row, CarGroupCol::secondGap, &ParseFloat)};
  const std::optional<float> waitTime = ValueAt<float>(row, CarGroupCol::waitTime, &ParseFloat);
  if (!waitTime) return;

  struct Worst {
    double index = -1;
    int k = 0;
    float distance = 0;
  } worst[3];
  for (int k = 1; k < kLastLanePoint; ++k) {
    float t = 0;
    for (int pair = 0; pair < 3; ++pair) {
      // A pair without a car is passed over and leaves `t` as it was, so the next pair builds on
      // the last pair that has one.
      if (!ids[pair] || *ids[pair] == 0) continue;
      const std::optional<float> v = TrafficSpeed(data, *ids[pair]);
      // Leaves the loop instead of passing on, because each later pair adds to this pair's `t` and
      // would be worked out from a wrong time.
      if (!v || !gaps[pair]) break;  // reported as a missing car or a bad field
      if (pair == 0) {
        // The lead car's time from point k to the last point, plus the wait time. With speed 10,
        // wait time -3 and k = 9 this is 1 × 1.47 / 10 - 3 = -2.853.
        t = static_cast<float>(kLastLanePoint - k) * kLanePointSpacing / *v + *waitTime;
      } else {
        t += *gaps[pair] / *v;
      }
      // A time above 0 gives no start index inside the lane, so there is nothing to test. At 0 or
      // below, the car has already covered speed × |t|. Continuing the example, 28.53 / 1.47 is
      // 19.4, so the index is 19, well past point 10.
      if (t > 0) continue;
      const float distance = *v * std::fabs(t);
      // Kept as a double: a huge distance must not overflow an int on its way to the report.
      const double index = std::floor(static_cast<double>(distance) / kLanePointSpacing);
      // Keeps the worst start for each pair, so a pair is reported once and not for every k.
      // Starting from -1 lets index 0 be recorded, and the strict comparison keeps the smallest k
      // on a tie.
      if (index > worst[pair].index) worst[pair] = {index, k, distance};
    }
  }
  for (int pair = 0; pair < 3; ++pair) {
    // Index 10 is still on the lane. The report gives the same limit as a distance: an index of at
    // most 10 means less than 11 × 1.47 = 16.17.
    if (worst[pair].index <= kLastLanePoint) continue;
    Broken(problems, DataRule::BLaneOverrun,
           FileAt(table::kCarGroup, row.line) + "pair " + std::to_string(pair + 1) +
               ": the B car would start at lane point " + Limit(worst[pair].index) +
               " (speed x |t| = " + Number(worst[pair].distance) + ", must stay below " +
               Number((kLastLanePoint + 1) * kLanePointSpacing) + ") when the lead car starts at point " +
               std::to_string(worst[pair].k));
  }
}

void CheckCarGroups(const Loaded& data, Problems& problems) {
  for (const DataLine& row : data[table::kCarGroup]) {
    for (size_t col : CarGroupCol::pairCars) {
      const std::optional<int> car = ValueAt<int>(row, col, &ParseInt);
      // 0 stands for no car. A field that does not parse was reported when the file was checked.
      if (car && *car != 0 && !data.cars.contains(*car)) {
        Broken(problems, DataRule::UnknownCar,
               FileAt(table::kCarGroup, row.line) + "car " + std::to_string(*car) + " (column " +
                   std::to_string(col) + ") is not in " + FileName(table::kCar));
      }
    }
    CheckBLane(row, data, problems);
  }
}

void CheckShop(const Loaded& data, Problems& problems) {
  const std::vector<DataLine>& rows = data[table::kShop];
  const int topLevel = CheckContiguousKeys(table::kShop, rows, "car level", problems);
  if (topLevel > kMaxCarLevels) {
    Broken(problems, DataRule::TooManyCarLevels,
           FileName(table::kShop) + ": " + std::to_string(topLevel) + " car levels, at most " +
               std::to_string(kMaxCarLevels));
  }
  for (const DataLine& row : rows) {
    const std::string at = FileAt(table::kShop, row.line);
    const std::optional<int64_t> payout = ValueAt<int64_t>(row, ShopCol::payout, &ParseInt64);
    const std::optional<int64_t> perSecond = ValueAt<int64_t>(row, ShopCol::goldPerSecond, &ParseInt64);
    // Rules out a division by zero; values below 1 have already been reported by the range check.
    if (payout && perSecond && *payout > 0 && *perSecond > 0) {
      // Seconds between two payouts: 30 gold at 10 per second gives 3, which is accepted, while
      // 100 at 10 gives 10 and is reported.
      const double interval = static_cast<double>(*payout) / static_cast<double>(*perSecond);
      if (interval < kShortestPayout || interval > kLongestPayout) {
        // The coin animation is timed for these; far longer, a parked car would never pay.
        Broken(problems, DataRule::PayoutInterval,
               at + "payout interval " + Number(interval) + " s is outside " + Number(kShortestPayout) +
                   " to " + Number(kLongestPayout) + " s");
      }
    }
    const std::optional<int> buyable = ValueAt<int>(row, ShopCol::topBuyableLevel, &ParseInt);
    // This needs the highest level of the whole table, which is why the keys are walked before
    // this loop.
    if (buyable && (*buyable < 1 || *buyable > topLevel)) {
      Broken(problems, DataRule::BuyableLevel,
             at + "buyable level " + std::to_string(*buyable) + " is not a car level (1 to " +
                 std::to_string(topLevel) + ")");
    }
  }
  // The cap matters when a stray key is huge: with a highest key of 2147483647 the loop would
  // otherwise ask for two thousand million names.
  for (int level = 1; level <= std::min(topLevel, kMaxCarLevels); ++level) {
    RequireText(data, TextId::carNameBase + level, "name of car level " + std::to_string(level), problems);
  }
}

void CheckCities(const Loaded& data, Problems& problems) {
  // Several rows can share a city, and the set asks for its name once.
  std::set<int> cities;
  for (const DataLine& row : data[table::kCity]) {
    const std::optional<int> city = ValueAt<int>(row, CityCol::city, &ParseInt);
    if (city && *city >= 1 && *city <= 999) cities.insert(*city);  // others are reported
  }
  for (int city : cities) {
    RequireText(data, TextId::cityNameBase + city, "name of city " + std::to_string(city), problems);
  }
}

void CheckFixedTexts(const Loaded& data, Problems& problems) {
  for (const auto& [id, why] : TextId::required) RequireText(data, id, why, problems);
  for (int column : {kChineseColumn, kEnglishColumn}) {
    // Besides sparing a second report, this makes the next step valid: find() returns a row that
    // is not null, and the row has the column.
    if (!HasText(data, TextId::levelCaption, column)) continue;
    const std::string_view caption =
        data.texts.find(TextId::levelCaption)->fields[static_cast<size_t>(column)];
    if (caption.find("{0}") == std::string::npos) {
      Broken(problems, DataRule::CaptionWithoutPlaceholder,
             FileName(table::kLanguage) + ": text " + std::to_string(TextId::levelCaption) + " " +
                 Quoted(caption) + " has no \"{0}\" for the level number");
    }
  }
}

}  // namespace

std::vector<DataProblem> TableCheck::CheckFile(size_t fileIndex, std::string_view text) {
  Problems problems;
  // Replaces whatever was kept for this file before. The rows view `text`, so the caller must keep
  // it alive and unchanged until CheckAcross has run.
  rows_.at(fileIndex) = std::make_shared<const std::vector<CheckedLine>>(
      CheckLines(kTableFiles[fileIndex], fileIndex, text, problems));
  return problems;
}

std::vector<DataProblem> TableCheck::CheckAcross() const {
  Problems problems;
  // Every file should have been through CheckFile by now. One that has not counts as empty and
  // brings reports of missing rows, cars or texts.
  const Loaded data(rows_);
  // The order shows in the results: StoreCheckedTables passes on the first broken rule it finds,
  // so a fault in the levels is told before one in the shop.
  CheckLevels(data, problems);
  CheckCars(data, problems);
  CheckCarGroups(data, problems);
  CheckShop(data, problems);
  CheckCities(data, problems);
  CheckFixedTexts(data, problems);
  return problems;
}

std::vector<DataProblem> TableCheck::StoreFile(GameTables& tables, size_t fileIndex, std::string_view text,
                                               int languageId) {
  Problems problems;
  // The loader's refusal goes in first, so FirstBroken gives its message ahead of the line checks.
  // CheckFile runs even after a refusal, because the rows are needed for the full list of
  // problems.
  if (const std::optional<TableError> error = StoreTable(tables, fileIndex, text, languageId)) {
    problems.push_back({error->Message(), error->rule});
  }
  for (DataProblem& problem : CheckFile(fileIndex, text)) problems.push_back(std::move(problem));
  return problems;
}

std::optional<std::string> TableCheck::FirstBroken(const std::vector<DataProblem>& problems) {
  for (const DataProblem& problem : problems) {
    // Untidy problems do not stop the game from loading; they are left to the full data check.
    if (!problem.untidy()) return problem.text;
  }
  return std::nullopt;
}

DataProblem UnreadableTable(size_t fileIndex, std::string_view readError) {
  return {FileName(fileIndex) + ": " + readError, DataRule::Unreadable};
}

std::optional<std::string> StoreCheckedTables(const std::array<std::string_view, kTableFiles.size()>& texts,
                                              int languageId, GameTables& tables) {
  TableCheck check;
  for (size_t i = 0; i < kTableFiles.size(); ++i) {
    // Ends at the first broken file, so after an error `tables` can hold the files stored up to
    // then and should not be used as a complete set.
    if (auto broken = TableCheck::FirstBroken(check.StoreFile(tables, i, texts[i], languageId)))
      return broken;
  }
  return TableCheck::FirstBroken(check.CheckAcross());
}

std::optional<std::string> LoadTables(const std::string& excelDir, int languageId, GameTables& tables) {
  std::array<std::string, kTableFiles.size()> texts;
  std::array<std::string_view, kTableFiles.size()> views;
  for (size_t i = 0; i < kTableFiles.size(); ++i) {
    std::string error;
    std::optional<std::string> text = ReadFile(PathOf(excelDir, kTableFiles[i]), error);
    // All files are read before the first is stored, so an unreadable one leaves `tables`
    // untouched.
    if (!text) return UnreadableTable(i, error).text;
    texts[i] = std::move(*text);
    // Taken after the text has reached its final place: a short string keeps its characters inside
    // the object, so a view made before the move would point at the old one.
    views[i] = texts[i];
  }
  return StoreCheckedTables(views, languageId, tables);
}

std::vector<DataProblem> CheckDataFiles(const std::string& excelDir) {
  Problems problems;
  std::array<std::optional<std::string>, kTableFiles.size()> texts;  // the check views them
  TableCheck check;
  bool stored = true;
  for (size_t i = 0; i < kTableFiles.size(); ++i) {
    std::string error;
    const std::optional<std::string>& text = texts[i] = ReadFile(PathOf(excelDir, kTableFiles[i]), error);
    if (!text) {
      problems.push_back(UnreadableTable(i, error));
      stored = false;
      // Goes on with the other files, so one run tells about all of them.
      continue;
    }
    // Thrown away after each file, as just the problems are wanted here.
    GameTables scratch;
    for (DataProblem& problem : check.StoreFile(scratch, i, *text, kEnglishColumn)) {
      // Only a refusal by the loader holds back the cross-table checks. A wrong form or range
      // leaves them on, as they pass over fields that do not parse.
      stored = stored && !IsLoaderRefusal(problem.rule);
      problems.push_back(std::move(problem));
    }
  }
  // Cross-table checks only make sense once every table loads.
  if (stored) {
    for (DataProblem& problem : check.CheckAcross()) problems.push_back(std::move(problem));
  }
  return problems;
}

std::vector<std::string> CheckShippedData(const std::string& excelDir) {
  std::vector<std::string> lines;
  // An empty result means that no problem was found, untidy ones included.
  for (DataProblem& problem : CheckDataFiles(excelDir)) lines.push_back(std::move(problem.text));
  return lines;
}
