/*
 * Turns layout values into colours and 2D vectors, falling back to the caller's default when a key
 * is absent or unusable. ReadColor tries the hex text form first and then the array form, and
 * reports a value that fits neither.
 */
#include "engine/scene/LayoutValues.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

#include <cstdint>

namespace engine {
namespace {

bool ParseHex(std::string_view text, Color& out) {
  if (text.empty() || text.front() != '#') return false;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  uint32_t value = 0;
  for (char ch : text) {
    int digit;
    if (ch >= '0' && ch <= '9') {
      digit = ch - '0';
    } else if (ch >= 'a' && ch <= 'f') {
      digit = ch - 'a' + 10;
    } else if (ch >= 'A' && ch <= 'F') {
      digit = ch - 'A' + 10;
    } else {
      return false;
    }
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  // With eight digits the low byte is alpha: "#FF800080" splits into 0xFF8000 and 128 / 255, about
  // 0.5.
  out = text.size() == 6 ? Color::FromRgb(value) : Color::FromRgb(value >> 8, (value & 0xFF) / 255.0f);
  return true;
}

}  // namespace

Color LayoutValues::ReadColor(std::string_view key, Color def) const {
  if (!fields_.Has(key)) return def;
  const nlohmann::json& v = fields_.raw()[std::string(key)];
  Color c = def;
  if (v.is_string() && ParseHex(v.get<std::string>(), c)) return c;
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    bool numbers = true;
    // Every channel is checked first because get on a non-number throws.
    for (const auto& channel : v) numbers = numbers && channel.is_number();
    if (numbers) {
      return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
              v.size() == 4 ? v[3].get<float>() : 1.0f};
    }
  }
  ReportBad(key);
  return def;
}

Vec2 LayoutValues::ReadVec2(std::string_view key, Vec2 def) const {
  // The z value is a filler. A component that is not a number silently takes its default, with no
  // ReportBad.
  const Vec3 v = fields_.Vector(key, {def.x, def.y, 0});
  return {v.x, v.y};
}

void LayoutValues::ReportBad(std::string_view key) const {
  // The key must be present, since indexing a const JSON object needs an existing key; ReadColor
  // and ReadEnum test Has first.
  LogError("layout: bad value for " + std::string(key) + " on " + owner_.Path() + ": " +
           fields_.raw()[std::string(key)].dump());
}

}  // namespace engine
