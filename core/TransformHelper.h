#pragma once
// Fills list screens with enough copies of a row, named by position ("0", "1", …).
namespace engine {
class GameObject;
}

class TransformHelper {
 public:
  // Copies `child` under `parent` until it has `Count` children; shows the first Count.
  static void AddChild(engine::GameObject* parent, engine::GameObject* child, int Count);
  // Shows the first Count children of `parent` and hides the others.
  static void HideChild(engine::GameObject* parent, int Count);
};
