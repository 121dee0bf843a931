/*
 * Keeps the list of scheduled notifications in memory as JSON and mirrors it to disk after each
 * change. The constructor loads the file and drops entries whose time has come; CallStatic then
 * adds, replaces or clears entries and calls Save. Nothing here shows a notification when it falls
 * due: the list and the log lines are the whole result.
 */
#include "services/DesktopNotificator.h"

#include "engine/base/Log.h"
#include "engine/base/PlainFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

namespace {

constexpr std::string_view kOwner = "desktop notification stand-in";

void Note(const std::string& what) { engine::LogInfo(std::string(kOwner) + ": " + what); }

// The moment of a "2026-12-17 09:59:30" text, or nullopt.
std::optional<int64_t> MillisOf(const nlohmann::json& text) {
  if (!text.is_string()) return std::nullopt;
  engine::LocalDateTime t{};
  char tail = 0;
  // The extra %c catches trailing text: a full time alone fills 6 fields, the same with a letter
  // after it fills 7, and a bare date only 3. Just 6 passes.
  if (std::sscanf(text.get_ref<const std::string&>().c_str(), "%d-%d-%d %d:%d:%d%c", &t.year, &t.month,
                  &t.day, &t.hour, &t.minute, &t.second, &tail) != 6) {
    return std::nullopt;
  }
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 ||
      t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) {
    return std::nullopt;
  }
  return engine::ToMillisSinceYear1(t);
}

}  // namespace

DesktopNotificator::DesktopNotificator(std::string path) : path_(std::move(path)) {
  kept_ = engine::ClearSideFilePath(path_, kOwner);
  if (!kept_) return;
  std::ifstream in(path_);
  if (!in) return;
  // With exceptions turned off, broken JSON comes back as a discarded value, which is no object
  // and so falls into the error branch below.
  const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
  if (!file.is_object() || !file.contains("notifications") || !file["notifications"].is_array()) {
    engine::LogError("desktop notification stand-in: " + path_ +
                     " is not a notification list; starting empty");
    return;
  }
  const int64_t now = engine::Clock().NowMillis();
  size_t dropped = 0;
  for (const nlohmann::json& entry : file["notifications"]) {
    const std::optional<int64_t> due =
        entry.is_object() && entry.contains("dueAt") ? MillisOf(entry["dueAt"]) : std::nullopt;
    // An entry due exactly now is dropped too, as is one without a readable dueAt.
    if (due && *due > now) {
      scheduled_.push_back(entry);
    } else {
      ++dropped;
    }
  }
  if (dropped > 0) {
    Note("dropped " + std::to_string(dropped) + " already due or unreadable");
    Save();
  }
}

void DesktopNotificator::CallStatic(std::string_view method, std::span<const JavaValue> args) {
  if (method == "ShowNotification") {
    ExpectCount(method, args, 5);
    const engine::LocalDateTime now = engine::Clock().Now();
    const int32_t delay = IntArg(method, args, 3);
    const bool daily = BoolArg(method, args, 4);
    const std::string& title = TextArg(method, args, 0);
    const std::string& message = TextArg(method, args, 2);
    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& entry : scheduled_) {
      // Both texts must match for an entry to be replaced; the same title with another message
      // stays as a second notification. The subtitle plays no part.
      if (entry.value("title", std::string()) != title || entry.value("message", std::string()) != message) {
        kept.push_back(entry);
      }
    }
    scheduled_ = std::move(kept);
    // The delay is widened to 64 bits before it becomes milliseconds: 30 days are 2,592,000 s, and
    // 2,592,000,000 ms would overflow a 32-bit int.
    scheduled_.push_back({{"title", title},
                          {"subtitle", TextArg(method, args, 1)},
                          {"message", message},
                          {"delaySeconds", delay},
                          {"repeatDaily", daily},
                          {"scheduledAt", LocalTimeText(now)},
                          {"dueAt", LocalTimeText(engine::FromMillisSinceYear1(
                                        engine::ToMillisSinceYear1(now) + int64_t{delay} * 1000))}});
    Save();
    Note("\"" + message + "\" in " + std::to_string(delay) + " s" + (daily ? ", then daily" : ""));
  } else if (method == "ClearNotification") {
    ExpectCount(method, args, 0);
    const size_t cleared = scheduled_.size();
    scheduled_ = nlohmann::json::array();
    Save();
    Note("cleared " + std::to_string(cleared));
  } else {
    NoSuchMethod(method, args);
  }
}

void DesktopNotificator::Save() const {
  const std::string temporary = path_ + ".tmp";
  if (!kept_ || !engine::ClearSideFilePath(temporary, kOwner)) return;
  {
    // The inner block closes the stream before the rename, so the file is fully written and no
    // longer open when it takes the old one's place.
    std::ofstream out(temporary, std::ios::trunc);
    out << nlohmann::json{{"notifications", scheduled_}}.dump(2) << '\n';
    out.flush();
    if (!out) {
      engine::LogError("desktop notification stand-in: cannot write " + temporary);
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path_, error);
  if (error)
    engine::LogError("desktop notification stand-in: cannot replace " + path_ + ": " + error.message());
}
