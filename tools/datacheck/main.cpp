// gearyard-datacheck [EXCEL_DIR]: checks the ten data files (by default the shipped ones).
// Prints one line per problem and exits 1, or prints a one-line summary and exits 0.
#include "core/DataCheck.h"
#include "core/GameTables.h"

#include <cstdio>
#include <string>
#include <vector>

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

  GameTables tables;
  LoadTables(excelDir, 2, tables);
  std::printf(
      "gearyard-datacheck: %s is clean: %zu levels, %zu car levels, %zu car groups, "
      "%zu traffic cars, %zu city rows, %zu texts\n",
      excelDir.c_str(), tables.levelData.size(), tables.shopData.size(), tables.crossData.size(),
      tables.carData.size(), tables.CitysData.size(), tables.LanguageData.size());
  return 0;
}
