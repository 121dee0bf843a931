// gearyard-roadcheck DATA_DIR --levels LIST --seeds N [--csv FILE]: drives every listed level's
// roads with a planner and a never-braking driver and tables who won.
#include <iostream>
#include <string>
#include <vector>

#include "tools/roadcheck/RoadCheck.h"

// The chart's PLplot keeps what fontconfig and ltdl gave it until the process ends; the leak
// checker of the sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libltdl.so\n"; }

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return roadcheck::RunRoadCheck(args, std::cout, std::cerr);
}
