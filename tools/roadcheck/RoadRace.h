#pragma once
// One race of the road checker: the real game booted headless on a data folder, the garage's
// start button pressed on a level whose road is drawn from a seed, and a driver at the pointer
// until the car wins, crashes or runs out of time.
#include <cstdint>
#include <optional>
#include <string>

#include "tools/roadcheck/HumanDriver.h"

namespace roadcheck {

enum class Driver { planner, human, never };
const char* DriverName(Driver driver);

struct RaceResult {
  int level = 0;
  uint32_t seed = 0;
  Driver driver = Driver::planner;
  bool won = false;
  float seconds = 0.0f;      // game time from the start button to the gate or the crash
  int brakes = 0;            // presses of the brake
  float longestWait = 0.0f;  // longest hold of the brake, in seconds
  float tightestGap = 0.0f;  // closest the car's body came to a moving traffic car's
  bool revived = false;      // won or lost after its revival
  // A crash: seconds from the first warning of the car that hit to the touch (0 unwarned);
  // otherwise -1.
  float warningLead = -1.0f;
  int unmarked = 0;  // warnings of cars off the screen that had no edge marker at some frame
};

// A race lost by time: the car neither wins nor crashes within this much game time.
inline constexpr float kRaceTimeLimit = 120.0f;

// Drives `level` of the data in assetRoot (holding Excel/ and layouts/) on the road of `seed`;
// the human driver reacts after `reaction` seconds. With `revive`, a crash is revived once (as
// after the video) and the race driven on. Fails with the game's own error line when the data
// or the layouts do not load.
struct RaceOutcome {
  std::optional<RaceResult> result;
  std::string error;
};
RaceOutcome DriveRace(const std::string& assetRoot, int level, uint32_t seed, Driver driver,
                      float reaction = kHumanReaction, bool revive = false);

}  // namespace roadcheck
