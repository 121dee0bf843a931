#pragma once
// How much of a sprite or texture shows: horizontal fills grow from the left, vertical ones
// from the bottom, radial ones clockwise from the top; `invert` starts from the other side.
namespace engine {

enum class UiFillDirection { Horizontal, Vertical, Radial360 };

struct UiFill {
  UiFillDirection direction = UiFillDirection::Horizontal;
  float amount = 1.0f;  // 0..1
  bool invert = false;
};

}  // namespace engine
