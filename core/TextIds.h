#pragma once
// The Language table's text ids that code asks for, named once. The data checker requires a
// text for each of `required`, so a table without one is refused before it ships.
#include <array>

namespace TextId {

inline constexpr int levelCaption = 106;           // "... {0} ...": the race level
inline constexpr int noticeNoFreeSlot = 502;       // no free slot, or two top-level cars
inline constexpr int noticeGuide = 504;            // refused during the first-run guide
inline constexpr int videoUpgradeButton = 608;     // the upgrade panel's video button
inline constexpr int noticeNoFreeBoost = 905;      // the boost panel's free button
inline constexpr int dailyReminder = 1201;         // the daily notification
inline constexpr int earningsFullReminder = 1202;  // the notification at the offline cap
inline constexpr int carNameBase = 2000;           // + car level
inline constexpr int cityNameBase = 3000;          // + city

struct Required {
  int id;
  const char* what;
};
// The fixed texts every Language table must hold (the names of cars and cities are required
// per Shop and City row).
inline constexpr std::array<Required, 6> required = {{{levelCaption, "level caption"},
                                                      {noticeNoFreeSlot, "no free slot notice"},
                                                      {noticeGuide, "tutorial notice"},
                                                      {noticeNoFreeBoost, "free boost notice"},
                                                      {dailyReminder, "daily reminder"},
                                                      {earningsFullReminder, "earnings full reminder"}}};

}  // namespace TextId
