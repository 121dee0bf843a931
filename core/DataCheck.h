#pragma once
// Checks the ten data files before they ship: the file form the loader expects, every column
// the game reads in the form it reads it, the references between tables, and the limit on
// where a crossroad's B-lane cars may start.
#include "core/GameTables.h"

#include <optional>
#include <string>
#include <vector>

// Reads the ten files from excelDir and stores them in load order, as the game does.
// Returns the line of the first error (a missing file or one that stops the loading).
std::optional<std::string> LoadTables(const std::string& excelDir, int languageId,
                                      GameTables& tables);

// Every problem found in the files under excelDir, one line each; empty when they are clean.
std::vector<std::string> CheckShippedData(const std::string& excelDir);
