/*
 * Places child objects in rows or columns by writing their local positions. Reposition gathers the
 * children that count, sorts that list by name if asked, and turns each list index into a cell.
 * Loading fields moves nothing by itself; the new values show at Start or the next Reposition.
 */
#include "engine/ui/UiGrid.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutValues.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {
namespace {

// Digits compare as numbers, everything else as characters.
bool NaturalLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
    const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
    if (da && db) {
      const size_t si = i, sj = j;
      while (i < a.size() && std::isdigit(static_cast<unsigned char>(a[i]))) ++i;
      while (j < b.size() && std::isdigit(static_cast<unsigned char>(b[j]))) ++j;
      std::string_view na = a.substr(si, i - si), nb = b.substr(sj, j - sj);
      while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
      while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
      // Without leading zeros the longer number is the larger, so "img2" comes before "img10", and
      // digit runs of any length compare without overflow.
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  // One name has run out, so the one with less left comes first: "img" before "img2". "a01" and
  // "a1" both end here as equal.
  return a.size() - i < b.size() - j;
}

}  // namespace

void UiGrid::Start() { Reposition(); }

void UiGrid::Reposition() {
  cells_.clear();
  const GameObject& self = gameObject();
  for (size_t i = 0; i < self.childCount(); ++i) {
    GameObject* child = self.child(i);
    if (child->destroyed() || (hideInactive && !child->activeSelf())) continue;
    cells_.push_back(child);
  }
  if (sortByName) {
    // Stable, so children whose names compare equal keep their tree order.
    std::stable_sort(cells_.begin(), cells_.end(), [](const GameObject* a, const GameObject* b) {
      return NaturalLess(a->name(), b->name());
    });
  }
  for (size_t i = 0; i < cells_.size(); ++i) {
    const int index = static_cast<int>(i);
    const int along = maxPerLine > 0 ? index % maxPerLine : index;
    const int line = maxPerLine > 0 ? index / maxPerLine : 0;
    Vec3& p = cells_[i]->transform().localPosition;
    if (arrangement == Arrangement::Horizontal) {
      p.x = along * cellWidth;
      p.y = -line * cellHeight;
    } else {
      p.x = line * cellWidth;
      p.y = -along * cellHeight;
    }
  }
}

void UiGrid::LoadFields(const LayoutFields& fields) {
  const LayoutValues values(fields, gameObject());
  cellWidth = fields.Float("cellWidth", cellWidth);
  cellHeight = fields.Float("cellHeight", cellHeight);
  maxPerLine = fields.Int("maxPerLine", maxPerLine);
  arrangement = values.ReadEnum<Arrangement>(
      "arrangement", {{"horizontal", Arrangement::Horizontal}, {"vertical", Arrangement::Vertical}},
      arrangement);
  hideInactive = fields.Bool("hideInactive", hideInactive);
  sortByName = fields.Bool("sortByName", sortByName);
}

}  // namespace engine
