#pragma once
// A save as a JSON file and back: --export-save writes every stored key with its kind and value
// (the form of --dump-store); --import-save replaces the save with a file's content, after
// checking every entry against the game's own keys and ranges, and keeps the save it replaces
// beside it as a backup.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

class StoredKeyRules;

// No save holds this much; a larger file is not one.
inline constexpr size_t kMaxSaveFileBytes = 1 << 20;

// The entries of an exported save's text, each checked; nullopt with `error` naming the first
// bad entry (or saying why the text is no save at all).
std::optional<std::vector<engine::StoredValue>> ParseSaveFile(std::string_view text,
                                                              const StoredKeyRules& rules,
                                                              std::string& error);

// Every key of `store`, erased and written again from `values`, as one commit. False when the
// commit could not be stored: then the store holds what it held before, and nothing of the
// values is written later.
bool ReplaceStore(engine::KeyValueStore& store, const std::vector<engine::StoredValue>& values);

// Where the import keeps the save it replaces: "<save>.before-import-YYYYMMDD-HHMMSS.json",
// with "-2", "-3" ... when that file is already there.
std::string ImportBackupPath(const std::string& savePath);

// The command-line operations; each logs what it did or why not. False on any failure.
bool ExportSave(const std::string& savePath, const std::string& filePath);
// `assetRoot` holds the data tables and layouts the ranges come from.
bool ImportSave(const std::string& savePath, const std::string& filePath, const std::string& assetRoot);
