#pragma once
// Typed static wrapper over the engine's key-value store, with defaults.
// The app attaches the real store at start-up; tests attach an in-memory one.
#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class SaveManager {
 public:
  static void Attach(engine::KeyValueStore* store);
  static engine::KeyValueStore& Store();
  // Changes whenever the values may have changed behind a reader's back (another store
  // attached, or every key erased): a copy kept in memory is good while this stays the same.
  static uint64_t Generation();

  static void Save(std::string_view n, std::string_view v);
  static void Save(std::string_view n, const char* v) { Save(n, std::string_view(v)); }
  static void Save(std::string_view n, int32_t v);
  static void Save(std::string_view n, float v);
  static void Save(std::string_view n, bool b);

  static std::string LoadString(std::string_view n, std::string_view def = {});
  static int32_t LoadInt(std::string_view n, int32_t def = 0);
  static float LoadFloat(std::string_view n, float def = 0.0f);
  // True only when the stored integer is exactly 1.
  static bool LoadBool(std::string_view n);
  static bool ContainString(std::string_view n);
  static bool ContainInt(std::string_view n);
  // One player action, one commit: `const auto transaction = SaveManager::Transaction();`
  [[nodiscard]] static engine::StoreTransaction Transaction();
  // Called once each time saving starts to fail (the store keeps the values and retries); the
  // toast listens to tell the player. A failure before anyone listens is told to the first
  // listener. nullptr stops listening.
  static void OnWriteFailure(std::function<void()> listener);
  // Erases every key.
  static void DeleteAll();
  // Reports the first install to the publisher once; again after the store was erased.
  static void CheckInstall();
  // How CheckInstall reports; the publisher bridge sets it, so the store needs no service.
  // Returns the one it replaces.
  using InstallReport = void (*)();
  static InstallReport SetInstallReport(InstallReport report);
};
