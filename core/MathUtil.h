#pragma once
// Random selections from lists, drawn from the engine's injected random source.
#include <optional>
#include <vector>

class MathUtil {
 public:
  // min(count, size) distinct positions of `args` in random order; a one-element list is
  // returned whole whatever `count` is; none for an empty list.
  static std::optional<std::vector<int>> getRandomList(int count, const std::vector<int>& args);
};
