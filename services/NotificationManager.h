#pragma once
// Schedules and clears the game's local notifications through the notification plug-in of
// the app's Android part. Times are local wall-clock times from the injected clock.
#include "engine/base/Clock.h"
#include "services/JavaClass.h"

#include <memory>
#include <string>
#include <string_view>

class NotificationManager {
 public:
  static constexpr std::string_view kPluginClass = "com.gearyard.game.AndroidNotificator";
  // The notification's title.
  static constexpr std::string_view kProductName = "Gearyard";

  // Makes sure the plug-in object exists; false when it cannot be created (tried again next call).
  static bool InitNotificator();
  // At the next `hour`:00 local time: today if that is still ahead, else tomorrow.
  static void NotificationMessage(const std::string& message, int hour, bool isRepeatDay);
  // At `newDate`; a time not later than now is ignored.
  static void NotificationMessage(const std::string& message, const engine::LocalDateTime& newDate,
                                  bool isRepeatDay);
  static void CleanNotification();

  // Forgets the plug-in object; tests start clean with this.
  static void Reset() { m_ANObj.reset(); }

 private:
  static inline std::unique_ptr<JavaClass> m_ANObj;
};
