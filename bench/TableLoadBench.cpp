// Loading the ten shipped data files, as the game does once at start-up (goal: under 2 ms).
#include "core/DataCheck.h"
#include "core/GameTables.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kExcelDir = GEARYARD_ASSET_DIR "/Excel";

// From disk: read every file whole and store it.
void BM_TableLoadFromDisk(benchmark::State& state) {
  for (auto _ : state) {
    GameTables tables;
    if (const std::optional<std::string> error = LoadTables(kExcelDir, 2, tables)) {
      state.SkipWithError(error->c_str());
      break;
    }
    benchmark::DoNotOptimize(tables);
  }
}
BENCHMARK(BM_TableLoadFromDisk)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Cutting and storing only, from texts already in memory (the game's files arrive whole).
void BM_TableStoreFromMemory(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const TableFile& file : kTableFiles) {
    std::ifstream in(kExcelDir + "/" + std::string(file.FileName()), std::ios::binary);
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (auto _ : state) {
    GameTables tables;
    for (size_t i = 0; i < texts.size(); ++i) {
      if (const std::optional<TableError> error = StoreTable(tables, i, texts[i], 2)) {
        state.SkipWithError(error->Message().c_str());
        return;
      }
    }
    benchmark::DoNotOptimize(tables);
  }
}
BENCHMARK(BM_TableStoreFromMemory)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
