// gearyard-datacheck [EXCEL_DIR]: checks the ten data files (by default the shipped ones) and
// the layouts beside them (../layouts) as the game loads them, with their wiring.
// Prints one line per problem and exits 1, or prints a one-line summary and exits 0.
#include "app/GameBoot.h"
#include "core/DataCheck.h"
#include "core/GameTables.h"
#include "engine/base/Log.h"
#include "engine/platform/Display.h"
#include "engine/store/MemoryStore.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The layout folder beside the data files, loaded and checked as the game does: every fault
// is one error line. True when there is none to check.
bool LayoutsLoad(const std::string& excelDir) {
  std::filesystem::path excel = std::filesystem::path(excelDir).lexically_normal();
  if (excel.filename().empty()) excel = excel.parent_path();  // "assets/Excel/"
  const std::filesystem::path assetRoot = excel.parent_path();
  std::error_code failure;
  if (!std::filesystem::is_directory(assetRoot / "layouts", failure)) return true;
  engine::HeadlessDisplay display(540, 1170);
  engine::MemoryStore store;
  BootOptions options;
  options.assetRoot = assetRoot.string();
  options.display = &display;
  options.store = &store;
  GameBoot boot(options);
  return boot.LoadLayouts();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: gearyard-datacheck [EXCEL_DIR]\n");
    return 2;
  }
  const std::string excelDir = argc == 2 ? argv[1] : GEARYARD_ASSET_DIR "/Excel";

  const std::vector<std::string> problems = CheckShippedData(excelDir);
  for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "gearyard-datacheck: %zu problem(s) in %s\n", problems.size(), excelDir.c_str());
    return 1;
  }

  if (!LayoutsLoad(excelDir)) {
    std::fprintf(stderr, "gearyard-datacheck: the layouts beside %s do not load\n", excelDir.c_str());
    return 1;
  }

  GameTables tables;
  LoadTables(excelDir, 2, tables);
  std::printf(
      "gearyard-datacheck: %s is clean: %zu levels, %zu car levels, %zu car groups, "
      "%zu traffic cars, %zu city rows, %zu texts\n",
      excelDir.c_str(), tables.levelData.size(), tables.shopData.size(), tables.crossData.size(),
      tables.carData.size(), tables.CitysData.size(), tables.LanguageData.size());
  return 0;
}
