// gearyard-roadcheck DATA_DIR --levels LIST --seeds N [--csv FILE]: drives every listed level's
// roads with a planner and a never-braking driver and tables who won.
#include <iostream>
#include <string>
#include <vector>

#include "tools/roadcheck/RoadCheck.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return roadcheck::RunRoadCheck(args, std::cout, std::cerr);
}
