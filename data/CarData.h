#pragma once
// A car level with a time, kept as a plain record for saving; nothing in the game builds one yet.
#include <cstdint>

struct CarData {
  int level = 0;
  int64_t showTime = 0;
};
