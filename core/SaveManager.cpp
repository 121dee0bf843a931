#include "core/SaveManager.h"

#include "core/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/store/MemoryStore.h"

#include <utility>

namespace {

engine::KeyValueStore* attached = nullptr;
// A plain pointer, set while the program starts, so it is there before any static constructor.
SaveManager::InstallReport installReport = nullptr;
std::function<void()> writeFailureListener;
bool writeFailureUntold = false;
uint64_t generation = 1;

void ReportWriteFailure() {
  if (writeFailureListener) {
    writeFailureListener();
  } else {
    writeFailureUntold = true;
  }
}

}  // namespace

void SaveManager::Attach(engine::KeyValueStore* store) {
  // The store attached before may be gone already: it is not touched. Its listener stays but
  // speaks only while its store is the attached one.
  attached = store;
  ++generation;
  writeFailureUntold = false;
  if (store) {
    store->SetWriteFailureListener([store] {
      if (attached == store) ReportWriteFailure();
    });
  }
}

void SaveManager::OnWriteFailure(std::function<void()> listener) {
  writeFailureListener = std::move(listener);
  if (writeFailureListener && writeFailureUntold) {
    writeFailureUntold = false;
    writeFailureListener();
  }
}

engine::KeyValueStore& SaveManager::Store() {
  // Until a store is attached, and after a test detaches its own, values live in memory only:
  // a call made then still finds a store.
  static engine::MemoryStore unattached;
  return attached ? *attached : unattached;
}

void SaveManager::Save(std::string_view n, std::string_view v) { Store().SetString(n, v); }
void SaveManager::Save(std::string_view n, int32_t v) { Store().SetInt(n, v); }
void SaveManager::Save(std::string_view n, float v) { Store().SetFloat(n, v); }
void SaveManager::Save(std::string_view n, bool b) { Store().SetInt(n, b ? 1 : 0); }

std::string SaveManager::LoadString(std::string_view n, std::string_view def) {
  return Store().GetString(n, def);
}
int32_t SaveManager::LoadInt(std::string_view n, int32_t def) { return Store().GetInt(n, def); }
float SaveManager::LoadFloat(std::string_view n, float def) { return Store().GetFloat(n, def); }

bool SaveManager::LoadBool(std::string_view n) { return LoadInt(n) == 1; }
bool SaveManager::ContainString(std::string_view n) { return !LoadString(n).empty(); }
bool SaveManager::ContainInt(std::string_view n) { return LoadInt(n) != 0; }

engine::StoreTransaction SaveManager::Transaction() { return engine::StoreTransaction(Store()); }

void SaveManager::DeleteAll() {
  Store().DeleteAll();
  ++generation;
}

uint64_t SaveManager::Generation() { return generation; }

SaveManager::InstallReport SaveManager::SetInstallReport(InstallReport report) {
  const InstallReport previous = installReport;
  installReport = report;
  return previous;
}

void SaveManager::CheckInstall() {
  if (LoadInt(StoredKey::install) != 0) return;
  if (!installReport) {
    // Not marked as installed, so the report goes out on a later start that has a publisher.
    engine::LogError("install check: no publisher to report the install to");
    return;
  }
  installReport();
  Save(StoredKey::install, int32_t{1});
}
