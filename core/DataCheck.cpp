#include "core/DataCheck.h"

#include "core/TableColumns.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using Problems = std::vector<std::string>;

constexpr int kChineseColumn = LanguageCol::chinese;
constexpr int kEnglishColumn = LanguageCol::english;
// A crossroad's lanes: points 0 to 10, nominally this far apart.
constexpr float kLanePointSpacing = 1.47f;
constexpr int kLastLanePoint = 10;
// The "+$" rise of a parked car is timed against the shortest payout interval.
constexpr double kShortestPayout = 2.0;
constexpr double kLongestPayout = 8.0;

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

struct Column {
  size_t col;
  Form form;
};

// One line the loader reads, cut into fields; `line` as an editor counts (header = 1).
struct DataLine {
  int line;
  Row fields;
};

// Every column the game reads, with the form it reads it in.
std::vector<Column> ColumnsRead(size_t fileIndex) {
  using enum Form;
  switch (fileIndex) {
    case table::kLevel:
      return {{LevelCol::crossCounts, UnderscoreInts}, {LevelCol::carGroups, UnderscoreInts}};
    case table::kCar:
      return {{CarCol::model, Int}, {CarCol::speed, Float}};
    case table::kCarGroup:
      return {{CarGroupCol::firstPairCar, Int},  {CarGroupCol::firstGap, Float},
              {CarGroupCol::secondPairCar, Int}, {CarGroupCol::secondGap, Float},
              {CarGroupCol::thirdPairCar, Int},  {CarGroupCol::unusedFloat, Float},
              {CarGroupCol::waitTime, Float},    {CarGroupCol::cycleTime, Float}};
    case table::kShop:
      return {{ShopCol::carName, Text},
              {ShopCol::payout, Int64},
              {ShopCol::goldPerSecond, Int64},
              {ShopCol::goldPrice, Int64},
              {ShopCol::goldPriceGrowth, Double},
              {ShopCol::diamondPrice, Int64},
              {ShopCol::diamondPriceStep, Double},
              {ShopCol::topBuyableLevel, Int},
              {ShopCol::shopLevels, IdeographicInts},
              {ShopCol::sellGold, Int64},
              {ShopCol::newCarReward, Int64},
              {ShopCol::speedBonus, Percent},
              {ShopCol::modelHeight, Float},
              {ShopCol::blowVariant, Text},
              {ShopCol::powerVariant, Text}};
    case table::kConfig:
      return {{ConfigCol::startGold, Int},         {ConfigCol::offlineCapMinutes, Int},
              {ConfigCol::offlineMinMinutes, Int}, {ConfigCol::winRewardSeconds, Int},
              {ConfigCol::unread4, Present},       {ConfigCol::boostFreeButton, Int},
              {ConfigCol::unread6, Present},       {ConfigCol::unread7, Present},
              {ConfigCol::giftDropSeconds, Int},   {ConfigCol::sprintSeconds, Float}};
    case table::kCity:
      return {{CityCol::city, Int},
              {CityCol::firstGroundColour, Colour},
              {CityCol::secondGroundColour, Colour},
              {CityCol::nameOutline, Colour},
              {CityCol::titleSprite, Text},
              {CityCol::cashCard, Present}};
    case table::kLanguage:
      return {{LanguageCol::chinese, Text}, {LanguageCol::english, Text}};
    case table::kBasic:
      return {{BasicCol::airDropWaitSeconds, Int}, {BasicCol::airDropStaySeconds, Int},
              {BasicCol::airDropRewardHours, Float}, {BasicCol::buyCarAdLimit, Int},
              {BasicCol::videoCarSeconds, Int},      {BasicCol::mergeAdLimit, Int}};
    default:
      return {};
  }
}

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

bool AllInts(std::string_view text, std::string_view separator) {
  for (std::string_view piece : SplitOn(text, separator)) {
    if (!ParseInt(piece)) return false;
  }
  return true;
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

std::string At(const TableFile& file, int line) {
  return std::string(file.Name()) + " line " + std::to_string(line) + ": ";
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '"').append(text).append(1, '"');
  return quoted;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PathOf(const std::string& excelDir, const TableFile& file) {
  return excelDir + "/" + std::string(file.FileName());
}

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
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
  const size_t headerFields = SplitOn(lines[0], separator).size();
  if (lines[0].empty()) problems.push_back(At(file, 1) + "no header");

  std::vector<DataLine> rows;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const int number = static_cast<int>(i) + 1;
    if (line.find('\n') != std::string_view::npos) {
      problems.push_back(At(file, number) + "line feed without carriage return");
    }
    if (line.find('\r') != std::string_view::npos) {
      problems.push_back(At(file, number) + "carriage return without line feed");
    }
    if (!IsUtf8(line)) problems.push_back(At(file, number) + "not valid UTF-8");
    if (i == 0 || (singleRow && i > 1)) continue;
    if (line.size() <= kShortLine) {
      const bool finalLineEnd = i + 1 == lines.size() && line.empty();
      if (!finalLineEnd) problems.push_back(At(file, number) + "too short, the game skips it");
      continue;
    }
    const std::vector<std::string_view> fields = SplitOn(line, separator);
    DataLine row{number, Row(fields.begin(), fields.end())};
    if (row.fields.size() != headerFields) {
      problems.push_back(At(file, number) + std::to_string(row.fields.size()) +
                         " fields, the header has " + std::to_string(headerFields));
    }
    for (const Column& column : ColumnsRead(fileIndex)) {
      if (column.col >= row.fields.size()) {
        problems.push_back(At(file, number) + "no column " + std::to_string(column.col) + " (" +
                           std::string(FormName(column.form)) + ")");
      } else if (!Matches(row.fields[column.col], column.form)) {
        problems.push_back(At(file, number) + "column " + std::to_string(column.col) + " " +
                           Quoted(row.fields[column.col]) + " is not " +
                           std::string(FormName(column.form)));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// What the cross-table checks look at: the checked lines of every file and the tables as
// the game stores them, with the Chinese and the English text column.
struct Loaded {
  const std::array<std::vector<DataLine>, kTableFiles.size()>& rows;
  const GameTables& tables;
  const GameTables& english;
};

// A field of a checked line; a field that does not parse has been reported already.
template <typename T>
std::optional<T> ValueAt(const DataLine& row, size_t col,
                         std::optional<T> (*parse)(std::string_view)) {
  return col < row.fields.size() ? parse(row.fields[col]) : std::nullopt;
}

std::string FileAt(size_t fileIndex, int line) { return At(kTableFiles[fileIndex], line); }

std::string FileName(size_t fileIndex) { return std::string(kTableFiles[fileIndex].Name()); }

// Keys run 1, 2, ... N with none missing; returns N (0 without any key).
int CheckContiguousKeys(size_t fileIndex, const std::vector<DataLine>& rows, std::string_view what,
                        Problems& problems) {
  std::set<int> keys;
  for (const DataLine& row : rows) {
    const std::optional<int> key = ValueAt<int>(row, kKeyColumn, &ParseInt);
    if (!key) continue;
    if (*key < 1) {
      problems.push_back(FileAt(fileIndex, row.line) + std::string(what) + " " +
                         std::to_string(*key) + " is below 1");
    }
    keys.insert(*key);
  }
  if (keys.empty() || *keys.rbegin() < 1) {
    problems.push_back(FileName(fileIndex) + ": no " + std::string(what) + " rows");
    return 0;
  }
  const int last = *keys.rbegin();
  for (int key = 1; key < last; ++key) {
    if (!keys.contains(key)) {
      problems.push_back(FileName(fileIndex) + ": " + std::string(what) + " " +
                         std::to_string(key) + " is missing (keys run 1 to " +
                         std::to_string(last) + ")");
    }
  }
  return last;
}

void RequireText(const Loaded& data, int id, const std::string& why, Problems& problems) {
  const std::pair<int, const GameTables*> columns[] = {{kChineseColumn, &data.tables},
                                                       {kEnglishColumn, &data.english}};
  for (const auto& [column, tables] : columns) {
    if (!tables->LanguageData.contains(id)) {
      problems.push_back(FileName(table::kLanguage) + ": no text " + std::to_string(id) +
                         " in column " + std::to_string(column) + " (" + why + ")");
    }
  }
}

void CheckLevels(const Loaded& data, Problems& problems) {
  const std::vector<DataLine>& rows = data.rows[table::kLevel];
  CheckContiguousKeys(table::kLevel, rows, "level", problems);
  std::set<int> levelsWithoutCity;
  for (const DataLine& row : rows) {
    const std::optional<int> level = ValueAt<int>(row, kKeyColumn, &ParseInt);
    if (level && !data.tables.CitysData.contains(*level)) levelsWithoutCity.insert(*level);
    if (row.fields.size() <= LevelCol::carGroups) continue;
    for (std::string_view piece : SplitOn(row.fields[LevelCol::carGroups], "_")) {
      const std::optional<int> group = ParseInt(piece);
      if (group && !data.tables.crossData.contains(*group)) {
        problems.push_back(FileAt(table::kLevel, row.line) + "CarGroup " + std::to_string(*group) +
                           " is not in " + FileName(table::kCarGroup));
      }
    }
  }
  for (int level : levelsWithoutCity) {
    problems.push_back(FileName(table::kCity) + ": no row for level " + std::to_string(level));
  }
}

void CheckCars(const Loaded& data, Problems& problems) {
  for (const DataLine& row : data.rows[table::kCar]) {
    const std::optional<float> speed = ValueAt<float>(row, CarCol::speed, &ParseFloat);
    if (speed && *speed <= 0) {
      problems.push_back(FileAt(table::kCar, row.line) + "speed " + row.fields[CarCol::speed] +
                         " must be above 0 (lane times divide by it)");
    }
  }
}

std::optional<float> TrafficSpeed(const GameTables& tables, int carId) {
  const auto car = tables.carData.find(carId);
  if (car == tables.carData.end() || car->second.size() <= CarCol::speed) return std::nullopt;
  const std::optional<float> speed = ParseFloat(car->second[CarCol::speed]);
  if (!speed || *speed <= 0) return std::nullopt;
  return speed;
}

// Where each pair's B car starts, worked out as the crossroad does for every lead point k it
// may draw (1 to 9). A start index past the lane's last point would leave the lane.
void CheckBLane(const DataLine& row, const GameTables& tables, Problems& problems) {
  const std::optional<int> ids[3] = {ValueAt<int>(row, CarGroupCol::firstPairCar, &ParseInt),
                                     ValueAt<int>(row, CarGroupCol::secondPairCar, &ParseInt),
                                     ValueAt<int>(row, CarGroupCol::thirdPairCar, &ParseInt)};
  const std::optional<float> gaps[3] = {0.0f,
                                        ValueAt<float>(row, CarGroupCol::firstGap, &ParseFloat),
                                        ValueAt<float>(row, CarGroupCol::secondGap, &ParseFloat)};
  const std::optional<float> waitTime = ValueAt<float>(row, CarGroupCol::waitTime, &ParseFloat);
  if (!waitTime) return;

  struct Worst {
    int index = -1;
    int k = 0;
    float distance = 0;
  } worst[3];
  for (int k = 1; k < kLastLanePoint; ++k) {
    float t = 0;
    for (int pair = 0; pair < 3; ++pair) {
      if (!ids[pair] || *ids[pair] == 0) continue;
      const std::optional<float> v = TrafficSpeed(tables, *ids[pair]);
      if (!v || !gaps[pair]) break;  // reported as a missing car or a bad field
      if (pair == 0) {
        t = static_cast<float>(kLastLanePoint - k) * kLanePointSpacing / *v + *waitTime;
      } else {
        t += *gaps[pair] / *v;
      }
      if (t > 0) continue;
      const float distance = *v * std::fabs(t);
      const int index = static_cast<int>(distance / kLanePointSpacing);
      if (index > worst[pair].index) worst[pair] = {index, k, distance};
    }
  }
  for (int pair = 0; pair < 3; ++pair) {
    if (worst[pair].index <= kLastLanePoint) continue;
    problems.push_back(FileAt(table::kCarGroup, row.line) + "pair " + std::to_string(pair + 1) +
                       ": the B car would start at lane point " +
                       std::to_string(worst[pair].index) +
                       " (speed x |t| = " + Number(worst[pair].distance) + ", must stay below " +
                       Number((kLastLanePoint + 1) * kLanePointSpacing) +
                       ") when the lead car starts at point " + std::to_string(worst[pair].k));
  }
}

void CheckCarGroups(const Loaded& data, Problems& problems) {
  for (const DataLine& row : data.rows[table::kCarGroup]) {
    for (size_t col : CarGroupCol::pairCars) {
      const std::optional<int> car = ValueAt<int>(row, col, &ParseInt);
      if (car && *car != 0 && !data.tables.carData.contains(*car)) {
        problems.push_back(FileAt(table::kCarGroup, row.line) + "car " + std::to_string(*car) +
                           " (column " + std::to_string(col) + ") is not in " +
                           FileName(table::kCar));
      }
    }
    CheckBLane(row, data.tables, problems);
  }
}

void CheckShop(const Loaded& data, Problems& problems) {
  const std::vector<DataLine>& rows = data.rows[table::kShop];
  const int topLevel = CheckContiguousKeys(table::kShop, rows, "car level", problems);
  for (const DataLine& row : rows) {
    const std::string at = FileAt(table::kShop, row.line);
    const std::optional<int64_t> payout = ValueAt<int64_t>(row, ShopCol::payout, &ParseInt64);
    const std::optional<int64_t> perSecond =
        ValueAt<int64_t>(row, ShopCol::goldPerSecond, &ParseInt64);
    if (perSecond && *perSecond <= 0) {
      problems.push_back(at +
                         "gold per second must be above 0 (the payout interval divides by it)");
    } else if (payout && perSecond) {
      const double interval = static_cast<double>(*payout) / static_cast<double>(*perSecond);
      if (interval < kShortestPayout || interval > kLongestPayout) {
        problems.push_back(at + "payout interval " + Number(interval) + " s is outside " +
                           Number(kShortestPayout) + " to " + Number(kLongestPayout) + " s");
      }
    }
    const std::optional<int> buyable = ValueAt<int>(row, ShopCol::topBuyableLevel, &ParseInt);
    if (buyable && (*buyable < 1 || *buyable > topLevel)) {
      problems.push_back(at + "buyable level " + std::to_string(*buyable) +
                         " is not a car level (1 to " + std::to_string(topLevel) + ")");
    }
  }
  for (int level = 1; level <= topLevel; ++level) {
    RequireText(data, 2000 + level, "name of car level " + std::to_string(level), problems);
  }
}

void CheckCities(const Loaded& data, Problems& problems) {
  std::set<int> cities;
  for (const DataLine& row : data.rows[table::kCity]) {
    const std::optional<int> city = ValueAt<int>(row, CityCol::city, &ParseInt);
    if (city) cities.insert(*city);
  }
  for (int city : cities) {
    RequireText(data, 3000 + city, "name of city " + std::to_string(city), problems);
  }
}

void CheckFixedTexts(const Loaded& data, Problems& problems) {
  const std::pair<int, const char*> fixed[] = {
      {106, "level caption"},     {502, "no free slot notice"}, {504, "tutorial notice"},
      {905, "free boost notice"}, {1201, "daily reminder"},     {1202, "earnings full reminder"}};
  for (const auto& [id, why] : fixed) RequireText(data, id, why, problems);
  for (const GameTables* tables : {&data.tables, &data.english}) {
    const auto caption = tables->LanguageData.find(106);
    if (caption != tables->LanguageData.end() && caption->second.find("{0}") == std::string::npos) {
      problems.push_back(FileName(table::kLanguage) + ": text 106 " + Quoted(caption->second) +
                         " has no \"{0}\" for the level number");
    }
  }
}

}  // namespace

std::optional<std::string> LoadTables(const std::string& excelDir, int languageId,
                                      GameTables& tables) {
  for (size_t i = 0; i < kTableFiles.size(); ++i) {
    const std::string path = PathOf(excelDir, kTableFiles[i]);
    const std::optional<std::string> text = ReadFile(path);
    if (!text) return FileName(i) + ": cannot read " + path;
    if (const std::optional<TableError> error = StoreTable(tables, i, *text, languageId)) {
      return error->Message();
    }
  }
  return std::nullopt;
}

std::vector<std::string> CheckShippedData(const std::string& excelDir) {
  Problems problems;
  std::array<std::vector<DataLine>, kTableFiles.size()> rows;
  GameTables tables;
  GameTables english;
  bool stored = true;
  for (size_t i = 0; i < kTableFiles.size(); ++i) {
    const std::string path = PathOf(excelDir, kTableFiles[i]);
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
      problems.push_back(FileName(i) + ": cannot read " + path);
      stored = false;
      continue;
    }
    rows[i] = CheckLines(kTableFiles[i], i, *text, problems);
    const auto store = [&](GameTables& target, int languageId) {
      if (const std::optional<TableError> error = StoreTable(target, i, *text, languageId)) {
        problems.push_back(error->Message());
        stored = false;
      }
    };
    store(tables, kChineseColumn);
    if (i == table::kLanguage) store(english, kEnglishColumn);
  }
  // Cross-table checks only make sense once every table loads.
  if (stored) {
    const Loaded data{rows, tables, english};
    CheckLevels(data, problems);
    CheckCars(data, problems);
    CheckCarGroups(data, problems);
    CheckShop(data, problems);
    CheckCities(data, problems);
    CheckFixedTexts(data, problems);
  }
  return problems;
}
