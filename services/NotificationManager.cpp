/*
 * Turns a wall-clock time into a delay in seconds and hands it to the Android plug-in. The
 * overload with an hour only picks the date and forwards to the one with a full date, which does
 * the scheduling. Scheduling and clearing both call InitNotificator first, because they use the
 * shared m_ANObj without a null check of their own.
 */
#include "services/NotificationManager.h"

#include "engine/base/DecimalText.h"
#include "engine/base/Log.h"
#include "services/JavaGuard.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>

namespace {

constexpr int64_t kMillisPerDay = 24LL * 60 * 60 * 1000;

// Seconds with their fraction, in the shortest decimal form: "30", "1800.5".
std::string SecondsText(double seconds) { return engine::DecimalText(seconds); }

}  // namespace

bool NotificationManager::InitNotificator() {
  if (!m_ANObj) {
    try {
      m_ANObj = std::make_unique<JavaClass>(std::string(kPluginClass));
    } catch (const std::exception&) {
      return false;
    }
  }
  return m_ANObj != nullptr;
}

void NotificationManager::NotificationMessage(const std::string& message, int hour, bool isRepeatDay) {
  const engine::LocalDateTime now = engine::Clock().Now();
  engine::LocalDateTime day = now;
  // An hour that has begun counts as past: at 9:00 or 9:30, hour 9 means tomorrow. Adding the day
  // in milliseconds lets month and year ends carry over.
  if (now.hour >= hour) day = engine::FromMillisSinceYear1(engine::ToMillisSinceYear1(now) + kMillisPerDay);
  const engine::LocalDateTime target{day.year, day.month, day.day, hour, 0, 0, 0};
  NotificationMessage(message, target, isRepeatDay);
}

void NotificationManager::NotificationMessage(const std::string& message,
                                              const engine::LocalDateTime& newDate, bool isRepeatDay) {
  const int64_t deltaMillis = engine::ToMillisSinceYear1(newDate) - engine::Clock().NowMillis();
  if (deltaMillis <= 0 || !InitNotificator()) return;
  const double seconds = static_cast<double>(deltaMillis) / 1000.0;
  engine::LogInfo("InitNotificator true:" + SecondsText(seconds));
  // Capped before the cast, since converting a double beyond int32_t's range is undefined. The
  // cast then drops the fraction: 1800.5 goes out as 1800.
  const double delay = std::min(seconds, static_cast<double>(std::numeric_limits<int32_t>::max()));
  GuardJavaCall("ShowNotification", [&] {
    m_ANObj->CallStatic("ShowNotification",
                        {JavaValue(std::string(kProductName)), JavaValue(std::string()), JavaValue(message),
                         JavaValue(static_cast<int32_t>(delay)), JavaValue(isRepeatDay)});
  });
}

void NotificationManager::CleanNotification() {
  if (InitNotificator()) GuardJavaCall("ClearNotification", [] { m_ANObj->CallStatic("ClearNotification"); });
}
