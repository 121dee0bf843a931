/*
 * Turns the text of one table file into rows and later reads single fields back as numbers, lists
 * or colours. StoreTable splits the text into lines, passes over the header and short lines, cuts
 * each remaining line with CutRow and files it by its integer key, or as one settings row for
 * Config and Basic. Bad text met while storing comes back as a TableError; the Field readers throw
 * instead, naming the row and column.
 */
#include "core/GameTables.h"

#include "core/TableColumns.h"
#include "engine/base/DecimalText.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace {

// Covers the tables that hold one row per key. Level, Language, Config and Basic have other
// shapes; StoreTable deals with them before it gets here, so the throw marks a wrong call.
std::unordered_map<int, Row>& KeyedTable(GameTables& tables, size_t fileIndex) {
  switch (fileIndex) {
    case table::kCar:
      return tables.carData;
    case table::kCarGroup:
      return tables.crossData;
    case table::kShop:
      return tables.shopData;
    case table::kCity:
      return tables.CitysData;
    case table::kWheel:
      return tables.wheelData;
    case table::kChallenge:
      return tables.challengeData;
    default:
      throw std::logic_error("table " + std::to_string(fileIndex) + " is not keyed by row");
  }
}

// from_chars stops at the first character that does not fit, so "12a" leaves ptr short of end and
// fails. A number too large for T fails through ec: "3000000000" is rejected as int but read as
// int64_t.
template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

template <typename T>
std::optional<T> ParseReal(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = engine::ReadDecimal(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads row.front() and row[col] directly, so the caller must have passed col through Field first.
[[noreturn]] void ThrowBadField(const Row& row, size_t col, std::string_view form) {
  throw std::runtime_error("row \"" + row.front() + "\" column " + std::to_string(col) + " \"" + row[col] +
                           "\" is not " + std::string(form));
}

template <typename T>
T ReadField(const Row& row, size_t col, std::optional<T> (*parse)(std::string_view), std::string_view form) {
  const std::optional<T> value = parse(Field(row, col));
  if (!value) ThrowBadField(row, col, form);
  return *value;
}

}  // namespace

void GameTables::Clear() {
  levelData.clear();
  carData.clear();
  crossData.clear();
  shopData.clear();
  configData.reset();
  CitysData.clear();
  LanguageData.clear();
  Basic.reset();
  wheelData.clear();
  challengeData.clear();
}

std::string TableError::Message() const { return file + " line " + std::to_string(line) + ": " + what; }

// N separators give N + 1 pieces, so "a,,b" gives three and an empty text gives one empty piece.
// The separator must not be empty, or the search would never advance.
std::vector<std::string_view> SplitOn(std::string_view text, std::string_view separator) {
  // Counted first, so the list is allocated once: loading cuts every line of ten files.
  size_t count = 1;
  for (size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, at + separator.size())) {
    ++count;
  }
  std::vector<std::string_view> pieces;
  pieces.reserve(count);
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

Row CutRow(std::string_view line, std::string_view separator) {
  size_t count = 1;
  for (size_t at = line.find(separator); at != std::string_view::npos;
       at = line.find(separator, at + separator.size())) {
    ++count;
  }
  Row row;
  row.reserve(count);
  ForEachPiece(line, separator, [&](std::string_view piece) {
    row.emplace_back(piece);
    return true;
  });
  return row;
}

// A text that ends in CR LF yields a last empty piece, which StoreTable skips as a short line.
std::vector<std::string_view> SplitLines(std::string_view text) { return SplitOn(text, "\r\n"); }

std::optional<TableError> StoreTable(GameTables& tables, size_t fileIndex, std::string_view text,
                                     int languageId) {
  const TableFile& file = kTableFiles.at(fileIndex);
  const std::string_view separator(&file.separator, 1);
  const std::vector<std::string_view> lines = SplitLines(text);
  const auto error = [&](size_t lineIndex, std::string what, DataRule rule) {
    return TableError{std::string(file.Name()), static_cast<int>(lineIndex) + 1, std::move(what), rule};
  };

  // Config and Basic are one row of settings: field 0 is data, not a key.
  if (fileIndex == table::kConfig || fileIndex == table::kBasic) {
    // The size test comes first so that lines[1] exists; lines after it are ignored.
    if (lines.size() < 2 || lines[1].size() <= kShortLine) {
      return error(1, "no data line after the header", DataRule::NoDataLine);
    }
    std::optional<Row>& target = fileIndex == table::kConfig ? tables.configData : tables.Basic;
    target = CutRow(lines[1], separator);
    return std::nullopt;
  }

  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].size() <= kShortLine) continue;
    Row fields = CutRow(lines[i], separator);
    const std::optional<int> key = ParseInt(fields[kKeyColumn]);
    if (!key)
      return error(i, "key \"" + fields[kKeyColumn] + "\" is not an integer", DataRule::KeyNotAnInteger);
    const auto duplicate = [&] {
      return error(i, "duplicate key " + std::to_string(*key), DataRule::DuplicateKey);
    };

    // A level may have many rows under one key, so they append in order and a repeated key is no
    // error here.
    if (fileIndex == table::kLevel) {
      tables.levelData[*key].push_back(std::move(fields));
    } else if (fileIndex == table::kLanguage) {
      // The sign is tested before the cast, which would turn -1 into a huge index. Only this
      // column's text is kept, so another language means loading the file again.
      if (languageId < 0 || static_cast<size_t>(languageId) >= fields.size()) {
        return error(i, "no text in column " + std::to_string(languageId), DataRule::NoTextColumn);
      }
      if (!tables.LanguageData.try_emplace(*key, std::move(fields[static_cast<size_t>(languageId)])).second) {
        return duplicate();
      }
    } else if (!KeyedTable(tables, fileIndex).try_emplace(*key, std::move(fields)).second) {
      return duplicate();
    }
  }
  return std::nullopt;
}

std::optional<int> ParseInt(std::string_view text) { return ParseInteger<int>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return ParseInteger<int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

engine::Color HtmlColourOrBlack(std::string_view text) {
  const Rgb c = ParseHtmlColour(text).value_or(Rgb{});
  return engine::Color::FromRgb((uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b);
}

std::optional<Rgb> ParseHtmlColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int channels[3];
  for (int c = 0; c < 3; ++c) {
    // Channel c takes characters 1 + 2c and 2 + 2c; for c = 2 these are 5 and 6, the last of the
    // seven. The digits "1A" give 1 * 16 + 10 = 26.
    const int high = HexDigit(text[1 + 2 * c]);
    const int low = HexDigit(text[2 + 2 * c]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[c] = high * 16 + low;
  }
  return Rgb{static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
             static_cast<uint8_t>(channels[2])};
}

// Returns a reference into row, so it must not be held once the row changes or goes away.
const std::string& Field(const Row& row, size_t col) {
  if (col >= row.size()) {
    throw std::runtime_error("row \"" + (row.empty() ? std::string() : row.front()) + "\" has no column " +
                             std::to_string(col));
  }
  return row[col];
}

int FieldInt(const Row& row, size_t col) { return ReadField<int>(row, col, &ParseInt, "an integer"); }

int64_t FieldInt64(const Row& row, size_t col) {
  return ReadField<int64_t>(row, col, &ParseInt64, "a 64-bit integer");
}

float FieldFloat(const Row& row, size_t col) { return ReadField<float>(row, col, &ParseFloat, "a float"); }

double FieldDouble(const Row& row, size_t col) {
  return ReadField<double>(row, col, &ParseDouble, "a double");
}

// An empty field throws instead of giving an empty list: SplitOn returns one empty piece, which is
// not an integer. A doubled separator, as in "2__3" with "_", throws for the same reason.
std::vector<int> FieldIntList(const Row& row, size_t col, std::string_view separator) {
  std::vector<int> values;
  for (std::string_view piece : SplitOn(Field(row, col), separator)) {
    const std::optional<int> value = ParseInt(piece);
    if (!value) ThrowBadField(row, col, "a list of integers");
    values.push_back(*value);
  }
  return values;
}

// Works on a copy, so the row keeps its '%'. "20%" gives 20; a lone "%" leaves nothing to parse
// and throws.
int FieldPercent(const Row& row, size_t col) {
  std::string digits = Field(row, col);
  std::erase(digits, '%');
  const std::optional<int> value = ParseInt(digits);
  if (!value) ThrowBadField(row, col, "a percentage");
  return *value;
}
