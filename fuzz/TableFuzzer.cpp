// The table loader with its checker, in memory. The first byte picks which of the ten files
// the rest of the input replaces; the other nine are the shipped ones, stored and checked once
// (each run stores and checks its own file, then runs the rules across all ten, as the game
// does). Whatever the checker accepts, the game's typed readers must read without a fault,
// in the ranges they rely on.
#include "art/CarArt.h"
#include "core/DataCheck.h"
#include "core/GameTables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

// Reads the files once, on the first call, in kTableFiles order; the same index later selects the
// file in StoreFile and SwapTable. An empty text counts as a failed read and aborts, since no run
// means anything without the shipped set.
const std::array<std::string, kTableFiles.size()>& ShippedTexts() {
  static const std::array<std::string, kTableFiles.size()> texts = [] {
    std::array<std::string, kTableFiles.size()> read;
    for (size_t i = 0; i < kTableFiles.size(); ++i) {
      std::ifstream in(std::string(GEARYARD_ASSET_DIR "/Excel/") + std::string(kTableFiles[i].FileName()),
                       std::ios::binary);
      read[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (read[i].empty()) {
        std::fprintf(stderr, "cannot read the shipped %s\n", std::string(kTableFiles[i].FileName()).c_str());
        std::abort();
      }
    }
    return read;
  }();
  return texts;
}

// Aborting makes the fuzzer record the input as a crash; a plain return would count the run as
// passed.
[[noreturn]] void Hole(const char* what) {
  std::fprintf(stderr, "the checker accepted tables a reader cannot use: %s\n", what);
  std::abort();
}

void Require(bool ok, const char* what) {
  if (!ok) Hole(what);
}

// What the screens and the race read, the way they read it.
void ReadLikeTheGame(const GameTables& t) {
  // The row count doubles as the highest level, so the levels must run from 1 to top without a
  // gap. A lookup or parse that throws anywhere in this function is caught by the entry point and
  // ends in Hole.
  const int top = static_cast<int>(t.shopData.size());
  Require(top >= 1 && top <= kMaxCarLevels, "car levels");
  for (int level = 1; level <= top; ++level) {
    const Row& row = t.shopData.at(level);
    Require(FieldInt64(row, 2) >= 1 && FieldInt64(row, 3) >= 1, "payout");
    (void)Field(row, 1);
    // Results are dropped here and in similar lines below: the test is that the read itself
    // succeeds.
    FieldInt64(row, 4);
    Require(FieldDouble(row, 5) >= 1, "price growth");
    FieldInt64(row, 6);
    FieldDouble(row, 7);
    // Must name a level that exists in this same table.
    const int buyable = FieldInt(row, 8);
    Require(buyable >= 1 && buyable <= top, "buyable level");
    FieldIntList(row, 9, "、");
    FieldInt64(row, 10);
    FieldInt64(row, 11);
    FieldPercent(row, 12);
    FieldFloat(row, 13);
    (void)Field(row, 16);
    (void)Field(row, 17);
    // Car names sit at 2000 plus the level, so level 7 needs entry 2007.
    Require(t.LanguageData.contains(2000 + level), "car name");
  }
  for (const auto& [level, segments] : t.levelData) {
    Require(t.CitysData.contains(level), "city of a level");
    int64_t crossroads = 0;
    for (const Row& segment : segments) {
      // The list holds alternative counts, and the largest is taken as the worst case: 1, 3 and 2
      // add 3 to the level's total, which is checked against the limit after the last segment.
      int most = 0;
      for (int count : FieldIntList(segment, 1, "_")) {
        Require(count >= 0 && count <= kMaxSegmentCrossroads, "crossroads");
        most = std::max(most, count);
      }
      crossroads += most;
      for (int group : FieldIntList(segment, 2, "_")) {
        const Row& g = t.crossData.at(group);
        // These columns hold car ids, where 0 means no car; every other id must have a row in
        // carData.
        for (size_t col : {1, 3, 5}) {
          const int car = FieldInt(g, col);
          if (car == 0) continue;
          const Row& c = t.carData.at(car);
          const int model = FieldInt(c, 1);
          Require(model >= 1 && model <= kTrafficModels, "traffic model");
          Require(FieldFloat(c, 2) > 0, "traffic speed");
        }
        for (size_t col : {2, 4, 6, 7, 8}) FieldFloat(g, col);
      }
    }
    Require(crossroads <= kMaxLevelCrossroads, "road length");
  }
  for (const auto& [level, city] : t.CitysData) {
    const int c = FieldInt(city, 1);
    // City names start at 3000, and the limit of 999 keeps their ids within 3001..3999.
    Require(c >= 1 && c <= 999 && t.LanguageData.contains(3000 + c), "city name");
    for (size_t col : {2, 3, 4}) Require(ParseHtmlColour(Field(city, col)).has_value(), "colour");
    (void)Field(city, 5);
    (void)Field(city, 6);
  }
  const Row& config = t.configData.value();
  for (size_t col : {0, 1, 2, 3, 5}) FieldInt(config, col);
  Require(FieldInt(config, 8) >= 1, "gift interval");
  Require(FieldFloat(config, 9) > 0, "sprint time");
  const Row& basic = t.Basic.value();
  // Used as divisors, so zero must not get through.
  Require(FieldInt(basic, 3) >= 1 && FieldInt(basic, 5) >= 1, "moduli");
  for (size_t col : {0, 1, 4}) FieldInt(basic, col);
  Require(FieldFloat(basic, 2) > 0, "air drop");
  for (int id : {106, 502, 504, 905, 1201, 1202}) Require(t.LanguageData.contains(id), "fixed text");
}

// Exchanges one file's table between two sets.
void SwapTable(GameTables& a, GameTables& b, size_t fileIndex) {
  switch (fileIndex) {
    case table::kLevel:
      std::swap(a.levelData, b.levelData);
      break;
    case table::kCar:
      std::swap(a.carData, b.carData);
      break;
    case table::kCarGroup:
      std::swap(a.crossData, b.crossData);
      break;
    case table::kShop:
      std::swap(a.shopData, b.shopData);
      break;
    case table::kConfig:
      std::swap(a.configData, b.configData);
      break;
    case table::kCity:
      std::swap(a.CitysData, b.CitysData);
      break;
    case table::kLanguage:
      std::swap(a.LanguageData, b.LanguageData);
      break;
    case table::kBasic:
      std::swap(a.Basic, b.Basic);
      break;
    case table::kWheel:
      std::swap(a.wheelData, b.wheelData);
      break;
    case table::kChallenge:
      std::swap(a.challengeData, b.challengeData);
      break;
    default:
      std::abort();
  }
}

// The shipped files stored and checked once; they must pass.
struct Shipped {
  Shipped() {
    const std::array<std::string, kTableFiles.size()>& texts = ShippedTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
      if (TableCheck::FirstBroken(check.StoreFile(tables, i, texts[i], 2))) {
        std::fprintf(stderr, "the shipped %s does not load\n",
                     std::string(kTableFiles[i].FileName()).c_str());
        std::abort();
      }
    }
    // Runs only after the loop, as these rules compare tables with one another and need all of
    // them stored.
    if (TableCheck::FirstBroken(check.CheckAcross())) std::abort();
  }
  GameTables tables;
  TableCheck check;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Built on the first input that isn't empty and kept for all later runs, so each run must leave
  // it as it found it.
  static Shipped shipped;
  // The remainder maps every byte value to a valid index: with ten files, 13 picks file 3.
  const size_t file = data[0] % kTableFiles.size();
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  GameTables mine;
  // Working on a copy keeps this input's lines out of the shipped checker, which the next run
  // starts from again.
  TableCheck check = shipped.check;  // shares the nine other files' lines
  // A refused input is a normal outcome; both returns come before the swap, so the shipped tables
  // are still untouched.
  if (TableCheck::FirstBroken(check.StoreFile(mine, file, text, 2))) return 0;
  if (TableCheck::FirstBroken(check.CheckAcross())) return 0;

  // `mine` holds only the one stored table, so it trades places with its shipped counterpart to
  // make a full set for the readers.
  SwapTable(shipped.tables, mine, file);
  try {
    ReadLikeTheGame(shipped.tables);
  } catch (const std::exception& e) {
    // An exception means a reader refused what the checker had accepted. Hole doesn't return, so
    // no later run sees the tables still swapped.
    Hole(e.what());
  }
  // Puts the shipped table back; without this the next input would be read alongside the table
  // from this one.
  SwapTable(shipped.tables, mine, file);
  return 0;
}
