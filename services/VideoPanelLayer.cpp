/*
 * Paints the running VideoPanel from back to front: background, drifting shapes, texts and
 * countdown, progress bar, close button. It keeps no animation state of its own; shapes, number
 * and bar are worked out afresh from the panel's elapsed time. The bar and the button come from
 * VideoPanel::LayoutFor, the same function the panel tests taps with, so a change there moves both
 * the picture and the tap area.
 */
#include "services/VideoPanelLayer.h"

#include "engine/platform/Renderer.h"
#include "services/StandInTexts.h"
#include "services/VideoPanel.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace {

using engine::Color;
using engine::RectF;
using engine::Vec2;

constexpr Color kBackground = Color::FromRgb(0x141033);
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCloseRed = Color::FromRgb(0xD83A3A);
constexpr Color kBarBack = Color::FromRgb(0x3A3566);
constexpr Color kBarFill = Color::FromRgb(0xFF9A1F);

struct Shape {
  Vec2 start;     // fraction of the screen
  Vec2 velocity;  // screen fractions per second
  float size;     // fraction of the screen height
  Color color;
  bool triangle;
};

constexpr std::array<Shape, 5> kShapes = {{
    {{0.10f, 0.20f}, {0.31f, 0.17f}, 0.07f, Color::FromRgb(0x4FC3F7), false},
    {{0.70f, 0.60f}, {-0.23f, 0.29f}, 0.09f, Color::FromRgb(0xFFD54F), true},
    {{0.40f, 0.80f}, {0.19f, -0.37f}, 0.05f, Color::FromRgb(0x81C784), false},
    {{0.85f, 0.15f}, {-0.41f, 0.13f}, 0.06f, Color::FromRgb(0xF06292), true},
    {{0.25f, 0.50f}, {0.27f, 0.33f}, 0.08f, Color::FromRgb(0xBA68C8), true},
}};

// A coordinate that travels at constant speed and bounces between 0 and 1.
float Bounce(float value) {
  // Folds the value into 0 to 2, negative ones too, and the next line mirrors the upper half: 1.3
  // becomes 0.7, and -0.2 becomes 1.8 and then 0.2.
  const float wrapped = value - 2.0f * std::floor(value / 2.0f);
  return wrapped <= 1.0f ? wrapped : 2.0f - wrapped;
}

void DrawShape(engine::Renderer& renderer, const Shape& shape, float seconds) {
  const float w = static_cast<float>(renderer.width());
  const float h = static_cast<float>(renderer.height());
  const float side = shape.size * h;
  // The range is shortened by the shape's side, so at 1 its far edge just touches the screen's
  // edge and it never leaves the picture.
  const float x = Bounce(shape.start.x + shape.velocity.x * seconds) * (w - side);
  const float y = Bounce(shape.start.y + shape.velocity.y * seconds) * (h - side);
  if (!shape.triangle) {
    renderer.FillRect({x, y, side, side}, shape.color);
    return;
  }
  // Top middle, bottom right, bottom left: the triangle fills the same square that FillRect would.
  const engine::Vertex2D vertices[] = {{{x + side / 2, y}, shape.color, {}},
                                       {{x + side, y + side}, shape.color, {}},
                                       {{x, y + side}, shape.color, {}}};
  renderer.DrawTriangles(0, vertices, {});
}

void DrawTextCentred(engine::Renderer& renderer, std::string_view text, int pixelSize, Vec2 centre) {
  // Integer division makes the last argument grow with the text, 4 for size 56, and the added 1
  // keeps it from being 0 for sizes below 16.
  const engine::TextureId texture = renderer.TextTexture(text, pixelSize, kWhite, pixelSize / 16 + 1);
  const Vec2 size = renderer.TextureSize(texture);
  renderer.DrawImage(texture, {}, {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}, kWhite);
}

}  // namespace

// Tied to the background's alpha, so making kBackground translucent also stops the layer from
// claiming to hide what lies beneath.
bool VideoPanelLayer::coversPicture() const { return panel_.showing() && kBackground.a >= 1.0f; }

void VideoPanelLayer::Draw(engine::Renderer& renderer) {
  if (!panel_.showing()) return;
  const float w = static_cast<float>(renderer.width());
  const float h = static_cast<float>(renderer.height());
  // The same 1920 reference height as in LayoutFor, so texts and buttons scale together.
  const float unit = h / 1920.0f;
  renderer.FillRect({0, 0, w, h}, kBackground);
  for (const Shape& shape : kShapes) DrawShape(renderer, shape, panel_.elapsed());

  DrawTextCentred(renderer, panel_.title(), static_cast<int>(56 * unit), {w / 2, 300 * unit});
  DrawTextCentred(renderer, StandInCaption(StandInText::StandIn), static_cast<int>(36 * unit),
                  {w / 2, 380 * unit});
  // Rounded up, so 4.2 seconds left shows 5 and 0 does not appear while time remains.
  const int seconds = static_cast<int>(std::ceil(panel_.remaining()));
  DrawTextCentred(renderer, std::to_string(seconds), static_cast<int>(320 * unit), {w / 2, h / 2});

  const VideoPanel::Layout layout = VideoPanel::LayoutFor(w, h);
  RectF bar = layout.progressBar;
  renderer.FillRect(bar, kBarBack);
  // `bar` is a copy that is narrowed only after the full-width back is drawn: 2 of 5 seconds fill
  // 0.4 of it.
  bar.w *= panel_.elapsed() / VideoPanel::kSeconds;
  renderer.FillRect(bar, kBarFill);

  // Drawn after the shapes, so that none of them can cover the way out.
  renderer.FillRect(layout.closeButton, kCloseRed);
  const RectF& close = layout.closeButton;
  DrawTextCentred(renderer, StandInCaption(StandInText::Close), static_cast<int>(40 * unit),
                  {close.x + close.w / 2, close.y + close.h / 2});
}
