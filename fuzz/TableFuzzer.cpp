// The table loader with its checker, in memory. The first byte picks which of the ten files
// the rest of the input replaces; the other nine are the shipped ones. Whatever the checker
// accepts, the game's typed readers must read without a fault, in the ranges they rely on.
#include "core/CarArt.h"
#include "core/DataCheck.h"
#include "core/GameTables.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

namespace {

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

[[noreturn]] void Hole(const char* what) {
  std::fprintf(stderr, "the checker accepted tables a reader cannot use: %s\n", what);
  std::abort();
}

void Require(bool ok, const char* what) {
  if (!ok) Hole(what);
}

// What the screens and the race read, the way they read it.
void ReadLikeTheGame(const GameTables& t) {
  const int top = static_cast<int>(t.shopData.size());
  Require(top >= 1 && top <= kMaxCarLevels, "car levels");
  for (int level = 1; level <= top; ++level) {
    const Row& row = t.shopData.at(level);
    Require(FieldInt64(row, 2) >= 1 && FieldInt64(row, 3) >= 1, "payout");
    (void)Field(row, 1);
    FieldInt64(row, 4);
    Require(FieldDouble(row, 5) >= 1, "price growth");
    FieldInt64(row, 6);
    FieldDouble(row, 7);
    const int buyable = FieldInt(row, 8);
    Require(buyable >= 1 && buyable <= top, "buyable level");
    FieldIntList(row, 9, "、");
    FieldInt64(row, 10);
    FieldInt64(row, 11);
    FieldPercent(row, 12);
    FieldFloat(row, 13);
    (void)Field(row, 16);
    (void)Field(row, 17);
    Require(t.LanguageData.contains(2000 + level), "car name");
  }
  for (const auto& [level, segments] : t.levelData) {
    Require(t.CitysData.contains(level), "city of a level");
    int64_t crossroads = 0;
    for (const Row& segment : segments) {
      int most = 0;
      for (int count : FieldIntList(segment, 1, "_")) {
        Require(count >= 0 && count <= kMaxSegmentCrossroads, "crossroads");
        most = std::max(most, count);
      }
      crossroads += most;
      for (int group : FieldIntList(segment, 2, "_")) {
        const Row& g = t.crossData.at(group);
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
  Require(FieldInt(basic, 3) >= 1 && FieldInt(basic, 5) >= 1, "moduli");
  for (size_t col : {0, 1, 4}) FieldInt(basic, col);
  Require(FieldFloat(basic, 2) > 0, "air drop");
  for (int id : {106, 502, 504, 905, 1201, 1202}) Require(t.LanguageData.contains(id), "fixed text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::array<std::string, kTableFiles.size()>& shipped = ShippedTexts();
  std::array<std::string_view, kTableFiles.size()> texts;
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = shipped[i];
  texts[data[0] % kTableFiles.size()] = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);

  GameTables tables;
  if (StoreCheckedTables(texts, 2, tables)) return 0;
  try {
    ReadLikeTheGame(tables);
  } catch (const std::exception& e) {
    Hole(e.what());
  }
  return 0;
}
