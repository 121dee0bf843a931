/*
 * Draws random elements by removing each pick from a copy, so args stays unchanged and no position
 * repeats, though equal values can both appear.
 */
#include "core/MathUtil.h"

#include "engine/base/Random.h"

#include <cstddef>

std::optional<std::vector<int>> MathUtil::getRandomList(int count, const std::vector<int>& args) {
  if (args.empty()) return std::nullopt;
  if (args.size() == 1) return args;
  std::vector<int> pool = args;
  std::vector<int> result;
  while (!pool.empty() && static_cast<int>(result.size()) < count) {
    const int index = engine::Random().Range(0, static_cast<int>(pool.size()));
    result.push_back(pool[static_cast<size_t>(index)]);
    pool.erase(pool.begin() + index);
  }
  return result;
}
