#pragma once
// Readers for the layout values that LayoutFields has no type for: colours, 2D sizes and
// names that stand for enum values. A bad value is logged with the object's path and the
// default is kept.
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/Resources.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class LayoutValues {
 public:
  LayoutValues(const LayoutFields& fields, const GameObject& owner) : fields_(fields), owner_(owner) {}

  // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with channels in 0..1.
  Color ReadColor(std::string_view key, Color def) const;
  // [x, y].
  Vec2 ReadVec2(std::string_view key, Vec2 def) const;

  // One of `names` (compared exactly).
  template <class E>
  E ReadEnum(std::string_view key, std::initializer_list<std::pair<std::string_view, E>> names, E def) const {
    if (!fields_.Has(key)) return def;
    const std::string value = fields_.String(key);
    for (const auto& [name, e] : names) {
      if (name == value) return e;
    }
    ReportBad(key);
    return def;
  }

  void ReportBad(std::string_view key) const;

 private:
  const LayoutFields& fields_;
  const GameObject& owner_;
};

}  // namespace engine
