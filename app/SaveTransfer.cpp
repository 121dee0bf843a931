/*
 * Moves a save between its store and a JSON file. Export opens the store and dumps it. Import
 * works in a fixed order: read the file, load the tables the rules depend on, check every entry,
 * and only then open the save, back it up and replace its content. The first fault ends the work
 * with a logged reason, so a bad file is refused before the save is opened. GameData::tables is
 * shared state that ImportSave fills for the check and clears again once the entries are parsed.
 */
#include "app/SaveTransfer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/Dumps.h"
#include "app/StoredKeyRules.h"
#include "app/TextFile.h"
#include "core/DataCheck.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/store/SqliteStore.h"

namespace {

using engine::StoredValue;
using engine::ValueKind;

std::string Quote(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(Excerpt(text)).push_back('"');
  return quoted;
}

// These spellings are the file format as well as message text: KindNamed reads them back through
// this function, so changing one changes which files import.
const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int:
      return "int";
    case ValueKind::Float:
      return "float";
    case ValueKind::Text:
      return "text";
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
  // about a kind added later.
  return "?";
}

std::optional<ValueKind> KindNamed(const std::string& name) {
  for (const ValueKind kind : {ValueKind::Int, ValueKind::Float, ValueKind::Text}) {
    if (name == KindName(kind)) return kind;
  }
  return std::nullopt;
}

// The JSON value as the kind's value; false (with `why`) when it is not one.
bool TakeValue(const nlohmann::json& json, StoredValue& into, std::string& why) {
  switch (into.kind) {
    case ValueKind::Int:
      // The JSON library stores a parsed integer without a minus sign as unsigned, and
      // is_number_integer is true for both sorts. So -5 takes this branch and 5 the next one. Each
      // has its own range test: 2147483648 is over INT32_MAX and is refused, and 1.0 is refused
      // because it parses as a float.
      if (json.is_number_integer() && !json.is_number_unsigned()) {
        const int64_t v = json.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
          into.intValue = static_cast<int32_t>(v);
          return true;
        }
      } else if (json.is_number_unsigned() && json.get<uint64_t>() <= uint64_t{INT32_MAX}) {
        into.intValue = static_cast<int32_t>(json.get<uint64_t>());
        return true;
      }
      why = Excerpt(json.dump()) + " is not a 32-bit integer";
      return false;
    case ValueKind::Float:
      if (json.is_number()) {
        const double v = json.get<double>();
        // The limit is float's, not double's: 1e39 is finite as a double but would not fit the
        // float it is stored in. Whole numbers such as 3 are accepted here too.
        if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) {
          into.floatValue = static_cast<float>(v);
          return true;
        }
      }
      why = Excerpt(json.dump()) + " is not a float";
      return false;
    case ValueKind::Text:
      if (json.is_string()) {
        into.text = json.get<std::string>();
        return true;
      }
      why = Excerpt(json.dump()) + " is not a text";
      return false;
  }
  return false;
}

std::string Shown(const StoredValue& v) {
  switch (v.kind) {
    case ValueKind::Int:
      return std::to_string(v.intValue);
    case ValueKind::Float:
      return nlohmann::json(v.floatValue).dump();
    case ValueKind::Text:
      return Quote(v.text);
  }
  return {};
}

}  // namespace

std::optional<std::vector<StoredValue>> ParseSaveFile(std::string_view text, const StoredKeyRules& rules,
                                                      std::string& error) {
  // Tested before parsing, so an oversized text costs no parse. The shift turns bytes into
  // megabytes: 1048576 >> 20 is 1.
  if (text.size() > kMaxSaveFileBytes) {
    error = "larger than " + std::to_string(kMaxSaveFileBytes >> 20) + " MB";
    return std::nullopt;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = "not JSON (" + Excerpt(e.what()) + ")";
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // 1e400, or an integer of thousands of digits: past any number a double holds.
    error = "a number out of range (" + Excerpt(e.what()) + ")";
    return std::nullopt;
  }
  if (!doc.is_array()) {
    error = "not a list of entries [{\"key\": ..., \"kind\": ..., \"value\": ...}, ...]";
    return std::nullopt;
  }
  std::vector<StoredValue> values;
  // Keys already accepted; a second entry for one would otherwise silently overwrite the first in
  // ReplaceStore.
  std::set<std::string, std::less<>> seen;
  for (size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& entry = doc[i];
    const std::string at = "entry " + std::to_string(i + 1);
    // Exactly three members, with all three names present, leaves no room for an unknown one. The
    // contains tests must come before the lookups, because operator[] on a const object requires
    // the key to exist.
    if (!entry.is_object() || entry.size() != 3 || !entry.contains("key") || !entry["key"].is_string() ||
        !entry.contains("kind") || !entry["kind"].is_string() || !entry.contains("value")) {
      error = at + ": not {\"key\": TEXT, \"kind\": int|float|text, \"value\": ...}";
      return std::nullopt;
    }
    StoredValue v;
    v.key = entry["key"].get<std::string>();
    const std::string named = at + " " + Quote(v.key);
    const std::optional<ValueKind> kind = KindNamed(entry["kind"].get<std::string>());
    if (!kind) {
      error = named + ": kind " + Quote(entry["kind"].get<std::string>()) + " is not int, float or text";
      return std::nullopt;
    }
    // Must be set before TakeValue, which picks the conversion and the field to fill from v.kind.
    v.kind = *kind;
    // The kind is compared before the value is read, so a wrong kind gets its own message instead
    // of a complaint about the value.
    const std::optional<ValueKind> own = rules.KindOf(v.key);
    if (!own) {
      error = named + ": not a key of the game";
      return std::nullopt;
    }
    if (*own != v.kind) {
      error = named + ": of kind " + KindName(v.kind) + ", but the game stores it as " + KindName(*own);
      return std::nullopt;
    }
    std::string why;
    if (!TakeValue(entry["value"], v, why)) {
      error = named + ": " + why;
      return std::nullopt;
    }
    // The fault text is a sentence ending that follows the shown value, as in "-1 is negative".
    if (const std::optional<std::string> fault = rules.Fault(v)) {
      error = named + ": " + Shown(v) + " " + *fault;
      return std::nullopt;
    }
    if (!seen.insert(v.key).second) {
      error = named + ": appears twice";
      return std::nullopt;
    }
    values.push_back(std::move(v));
  }
  return values;
}

bool ReplaceStore(engine::KeyValueStore& store, const std::vector<StoredValue>& values) {
  {
    // The inner block ends the transaction's life before the unsaved count below is read. Moving
    // that test inside would ask about a commit that has not finished.
    const engine::StoreTransaction transaction(store);
    store.DeleteAll();
    for (const StoredValue& v : values) {
      switch (v.kind) {
        case ValueKind::Int:
          store.SetInt(v.key, v.intValue);
          break;
        case ValueKind::Float:
          store.SetFloat(v.key, v.floatValue);
          break;
        case ValueKind::Text:
          store.SetString(v.key, v.text);
          break;
      }
    }
  }
  // Zero means that nothing is still waiting to be stored, which is how a failed commit is told
  // from a good one.
  if (store.UnsavedCount() == 0) return true;
  // Kept in memory, the import would be written by the next write or at close.
  store.DropUnsaved();
  return false;
}

std::string ImportBackupPath(const std::string& savePath) {
  const engine::LocalDateTime now = engine::Clock().Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  const std::string base = savePath + ".before-import-" + stamp;
  std::string path = base + ".json";
  std::error_code failure;
  // Tries the plain name, then "-2", "-3" and so on, until one is free. The overload with an error
  // code returns false when the lookup itself fails, so an unreadable folder ends the loop instead
  // of throwing, and the failure shows up when the backup is written.
  for (int n = 2; std::filesystem::exists(path, failure); ++n)
    path = base + "-" + std::to_string(n) + ".json";
  return path;
}

bool ExportSave(const std::string& savePath, const std::string& filePath) {
  std::error_code failure;
  // Tested before the open, so that a mistyped path is reported as a missing save.
  if (!std::filesystem::is_regular_file(savePath, failure)) {
    engine::LogError("export: there is no save at " + savePath);
    return false;
  }
  // The save's own path is passed along with the target, and a refusal comes before the store is
  // opened or anything is written.
  if (const std::optional<std::string> refused = WriteRefused(filePath, savePath)) {
    engine::LogError("export: " + filePath + " " + *refused + "; give another file");
    return false;
  }
  const auto store = engine::SqliteStore::Open(savePath);
  if (!store || !DumpStore(*store, filePath)) {
    engine::LogError("export: the save " + savePath + " was not exported");
    return false;
  }
  engine::LogInfo("export: " + std::to_string(store->All().size()) + " keys of " + savePath + " written to " +
                  filePath);
  return true;
}

bool ImportSave(const std::string& savePath, const std::string& filePath, const std::string& assetRoot) {
  // Starts each failure message below, so every return false must leave the old save's content in
  // place for the message to be true.
  const std::string refused = "import: the save " + savePath + " is left as it was: ";
  std::string error;
  const std::optional<std::string> text = ReadSmallFile(filePath, kMaxSaveFileBytes, filePath, error);
  if (!text) {
    engine::LogError(refused + error);
    return false;
  }
  // The ranges are the tables' and the yard's.
  GameData::tables.Clear();
  if (const std::optional<std::string> broken =
          LoadTables(assetRoot + "/Excel", LanguageCol::english, GameData::tables)) {
    engine::LogError(refused + "the data tables the values are checked against don't load: " + *broken);
    return false;
  }
  // Slot names come from the layouts and levels from the tables, so the tables must stay loaded
  // until ParseSaveFile returns.
  const StoredKeyRules rules(StoredKeyRules::SlotNamesIn(assetRoot + "/layouts"));
  const auto values = ParseSaveFile(*text, rules, error);
  // Cleared before the result is looked at, so both a refused and an accepted file leave the
  // tables empty.
  GameData::tables.Clear();
  if (!values) {
    engine::LogError(refused + filePath + ": " + error);
    return false;
  }

  std::error_code failure;
  // Read before the open, so it tells whether there was a save before this call touched the path.
  // Without one there is nothing to back up, and backup stays empty.
  const bool existed = std::filesystem::exists(savePath, failure);
  const auto store = engine::SqliteStore::Open(savePath);
  if (!store) {
    engine::LogError(refused + "it can't be opened");
    return false;
  }
  std::string backup;
  if (existed) {
    backup = ImportBackupPath(savePath);
    // Written by the same DumpStore call as an export, and before the store is changed. If it
    // fails, the import stops and whatever part of the file was written is removed.
    if (!DumpStore(*store, backup)) {
      std::filesystem::remove(backup, failure);
      engine::LogError(refused + "its backup " + backup + " can't be written");
      return false;
    }
  }
  if (!ReplaceStore(*store, *values)) {
    // ReplaceStore has kept the old content, so the backup would only duplicate it.
    if (!backup.empty()) std::filesystem::remove(backup, failure);
    engine::LogError(refused + "it can't be written");
    return false;
  }
  engine::LogInfo("import: " + std::to_string(values->size()) + " keys of " + filePath +
                  " now make the save " + savePath +
                  (backup.empty() ? std::string() : "; the save before is in " + backup));
  return true;
}
