#pragma once
// Lays its children out in cells: the first at the grid's origin, then along x (horizontal)
// or down y (vertical), starting a new line every `maxPerLine` cells (0: one line). It lays
// out at its first frame and whenever Reposition is called; it never reorders the children.
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class GameObject;

class UiGrid : public Component {
 public:
  enum class Arrangement { Horizontal, Vertical };

  float cellWidth = 200.0f;
  float cellHeight = 200.0f;
  int maxPerLine = 0;
  Arrangement arrangement = Arrangement::Horizontal;
  // Hidden children take no cell.
  bool hideInactive = true;
  // Cells follow the children's names in natural order ("2" before "10") instead of the tree order.
  bool sortByName = false;

  void Reposition();

  void Start() override;
  // Fields: "cellWidth", "cellHeight", "maxPerLine", "arrangement" ("horizontal",
  // "vertical"), "hideInactive", "sortByName".
  void LoadFields(const LayoutFields& fields) override;

 private:
  std::vector<GameObject*> cells_;
};

}  // namespace engine
