/*
 * Runs a call and turns an exception from it into a false result and a log line, so a failing Java
 * call does not stop the game.
 */
#include "services/JavaGuard.h"

#include "engine/base/Log.h"

#include <exception>
#include <set>
#include <string>

namespace {

std::set<std::string, std::less<>>& Logged() {
  static std::set<std::string, std::less<>> logged;
  return logged;
}

void Failed(std::string_view what, const std::string& why) {
  // Only the label is compared, so a second failure under it stays silent even if its reason
  // differs.
  if (Logged().contains(what)) return;
  Logged().emplace(what);
  engine::LogError("Java call " + std::string(what) + " failed: " + why + " (logged once; the game goes on)");
}

}  // namespace

bool GuardJavaCall(std::string_view what, const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    Failed(what, e.what());
  } catch (...) {
    Failed(what, "an unknown error");
  }
  return false;
}

void ResetJavaCallFailures() { Logged().clear(); }
