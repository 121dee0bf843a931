#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

Color Clamped(const Color& c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
          std::clamp(c.a, 0.0f, 1.0f)};
}

// Texture coordinates of a point of `rect`, which shows `uv` (v grows downwards).
Vec2 UvAt(RectF rect, RectF uv, Vec2 p) {
  const float fx = rect.w != 0 ? (p.x - rect.x) / rect.w : 0.0f;
  const float fy = rect.h != 0 ? (rect.y + rect.h - p.y) / rect.h : 0.0f;
  // SDL's software renderer drops a whole quad whose coordinates stray past 1 by a rounding
  // error, so keep them inside the texture.
  return {std::clamp(uv.x + fx * uv.w, 0.0f, 1.0f), std::clamp(uv.y + fy * uv.h, 0.0f, 1.0f)};
}

RectF FillRect(RectF r, const UiFill& fill) {
  const float a = std::clamp(fill.amount, 0.0f, 1.0f);
  if (fill.direction == UiFillDirection::Horizontal) {
    return {fill.invert ? r.x + r.w * (1 - a) : r.x, r.y, r.w * a, r.h};
  }
  return {r.x, fill.invert ? r.y + r.h * (1 - a) : r.y, r.w, r.h * a};
}

}  // namespace

UiDrawList::UiDrawList() {
  vertices_.reserve(8192);
  indices_.reserve(12288);
}

void UiDrawList::Begin(Renderer& renderer, const SpriteAtlas* atlas, float pixelsPerUnit) {
  renderer_ = &renderer;
  screenWidth_ = renderer.width();
  screenHeight_ = renderer.height();
  atlas_ = atlas;
  pixelsPerUnit_ = pixelsPerUnit;
  texture_ = 0;
  vertices_.clear();
  indices_.clear();
}

void UiDrawList::End() {
  Flush();
  SetClip(std::nullopt);
}

void UiDrawList::SetClip(const std::optional<RectF>& clip) {
  const auto sameRect = [](const RectF& a, const RectF& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  };
  const bool same = clip_.has_value() == clip.has_value() && (!clip || sameRect(*clip, *clip_));
  if (same) return;
  Flush();
  clip_ = clip;
  renderer_->SetClip(clip_);
}

void UiDrawList::UseTexture(TextureId texture) {
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

void UiDrawList::Flush() {
  if (!indices_.empty()) renderer_->DrawTriangles(texture_, vertices_, indices_);
  vertices_.clear();
  indices_.clear();
}

int UiDrawList::PushVertex(const UiAffine& toScreen, Vec2 local, Vec2 uv, const Color& tint) {
  vertices_.push_back({toScreen.Apply(local), tint, uv});
  return static_cast<int>(vertices_.size()) - 1;
}

void UiDrawList::AddRect(TextureId texture, const UiAffine& toScreen, RectF rect, RectF uv, Color tint) {
  UseTexture(texture);
  AddPiece(rect, uv, nullptr, toScreen, Clamped(tint));
}

void UiDrawList::AddPiece(RectF rect, RectF uv, const RectF* keep, const UiAffine& toScreen, Color tint) {
  float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.w, y1 = rect.y + rect.h;
  if (keep) {
    x0 = std::max(x0, keep->x);
    y0 = std::max(y0, keep->y);
    x1 = std::min(x1, keep->x + keep->w);
    y1 = std::min(y1, keep->y + keep->h);
  }
  if (x1 <= x0 || y1 <= y0) return;
  if (AddCopy(toScreen, rect, uv, {x0, y0, x1 - x0, y1 - y0}, tint)) return;
  const std::array<Vec2, 4> corners{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
  ScreenPolygon polygon;
  polygon.count = 4;
  for (int i = 0; i < 4; ++i) polygon.points[i] = {toScreen.Apply(corners[i]), UvAt(rect, uv, corners[i])};
  // SDL's software renderer can crash on geometry that reaches far past the picture, so
  // anything not wholly inside is cut to the picture's edges first.
  ClipToScreen(polygon);
  if (polygon.count < 3) return;
  const int first = static_cast<int>(vertices_.size());
  for (int i = 0; i < polygon.count; ++i)
    vertices_.push_back({polygon.points[i].screen, tint, polygon.points[i].uv});
  for (int i = 1; i + 1 < polygon.count; ++i) {
    indices_.push_back(first);
    indices_.push_back(first + i);
    indices_.push_back(first + i + 1);
  }
}

bool UiDrawList::AddCopy(const UiAffine& toScreen, RectF rect, RectF uv, RectF piece, const Color& tint) {
  // Only an upright, unmirrored picture is a plain copy; turned or sheared ones stay triangles.
  if (toScreen.b != 0 || toScreen.c != 0 || toScreen.a <= 0 || toScreen.d >= 0) return false;
  const Vec2 texels = texture_ != 0 ? renderer_->TextureSize(texture_) : Vec2{1, 1};
  if (texels.x <= 0 || texels.y <= 0) return false;
  // The piece's texels; a copy takes whole ones, so a piece cut mid-texel (a part-filled bar)
  // stays triangles, which sample it smoothly.
  const Vec2 uvTop = UvAt(rect, uv, {piece.x, piece.y + piece.h});
  const Vec2 uvBottom = UvAt(rect, uv, {piece.x + piece.w, piece.y});
  RectF src{uvTop.x * texels.x, uvTop.y * texels.y, (uvBottom.x - uvTop.x) * texels.x,
            (uvBottom.y - uvTop.y) * texels.y};
  const auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
  if (texture_ != 0 && !(whole(src.x) && whole(src.y) && whole(src.w) && whole(src.h))) return false;
  if (src.w <= 0.5f || src.h <= 0.5f) return false;
  // Whole pixels: the copy lands where the triangles' pixel centres would, and a picture drawn at
  // its own size (labels) is a straight copy rather than a stretch by a hair.
  const Vec2 topLeft = toScreen.Apply({piece.x, piece.y + piece.h});
  const Vec2 bottomRight = toScreen.Apply({piece.x + piece.w, piece.y});
  const float left = std::round(topLeft.x), top = std::round(topLeft.y);
  float width = std::round(bottomRight.x) - left, height = std::round(bottomRight.y) - top;
  if (texture_ != 0 && std::fabs(bottomRight.x - topLeft.x - std::round(src.w)) < 0.5f)
    width = std::round(src.w);
  if (texture_ != 0 && std::fabs(bottomRight.y - topLeft.y - std::round(src.h)) < 0.5f)
    height = std::round(src.h);
  if (width <= 0 || height <= 0) return true;  // nothing to see
  const RectF dst{left, top, width, height};
  const bool stretched = width != std::round(src.w) || height != std::round(src.h);
  // SDL stretches a picture reaching past the screen's edge through a scratch copy each time;
  // triangles cut to the screen cost less there.
  const bool outside = left < 0 || top < 0 || left + width > static_cast<float>(screenWidth_) ||
                       top + height > static_cast<float>(screenHeight_);
  if (texture_ != 0 && stretched && outside) return false;
  Flush();
  if (texture_ == 0) {
    renderer_->FillRect(dst, tint);
  } else {
    renderer_->DrawImage(
        texture_, {std::round(src.x), std::round(src.y), std::round(src.w), std::round(src.h)}, dst, tint);
  }
  return true;
}

void UiDrawList::ClipToScreen(ScreenPolygon& polygon) const {
  const float w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
  const auto inside = [&](const ScreenPolygon::Point& p) {
    return p.screen.x >= 0 && p.screen.x <= w && p.screen.y >= 0 && p.screen.y <= h;
  };
  if (std::all_of(polygon.points.begin(), polygon.points.begin() + polygon.count, inside)) return;
  // One edge of the picture at a time: keep the side where `distance` is >= 0.
  const auto clip = [&polygon](auto distance) {
    ScreenPolygon out;
    for (int i = 0; i < polygon.count; ++i) {
      const ScreenPolygon::Point& a = polygon.points[i];
      const ScreenPolygon::Point& b = polygon.points[(i + 1) % polygon.count];
      const float da = distance(a.screen), db = distance(b.screen);
      if (da >= 0) out.points[out.count++] = a;
      if ((da >= 0) != (db >= 0)) {
        const float t = da / (da - db);
        out.points[out.count++] = {
            {a.screen.x + (b.screen.x - a.screen.x) * t, a.screen.y + (b.screen.y - a.screen.y) * t},
            {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t}};
      }
    }
    polygon = out;
  };
  clip([](Vec2 p) { return p.x; });
  clip([w](Vec2 p) { return w - p.x; });
  clip([](Vec2 p) { return p.y; });
  clip([h](Vec2 p) { return h - p.y; });
}

void UiDrawList::AddPicture(TextureId texture, const UiAffine& toScreen, RectF rect, RectF uv,
                            const UiBorders& borders, const UiBorders& uvBorders, const UiFill& fill,
                            Color tint) {
  if (fill.amount <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
  UseTexture(texture);
  tint = Clamped(tint);
  if (fill.direction == UiFillDirection::Radial360 && fill.amount < 1.0f) {
    AddRadial(toScreen, rect, uv, fill, tint);
    return;
  }
  const RectF keepRect = FillRect(rect, fill);
  const RectF* keep = fill.amount < 1.0f ? &keepRect : nullptr;
  if (!borders.any()) {
    AddPiece(rect, uv, keep, toScreen, tint);
    return;
  }
  // Borders wider than the widget shrink together, keeping their proportions.
  const float sx = borders.left + borders.right > rect.w ? rect.w / (borders.left + borders.right) : 1.0f;
  const float sy = borders.top + borders.bottom > rect.h ? rect.h / (borders.top + borders.bottom) : 1.0f;
  const std::array<float, 4> xs{rect.x, rect.x + borders.left * sx, rect.x + rect.w - borders.right * sx,
                                rect.x + rect.w};
  const std::array<float, 4> ys{rect.y, rect.y + borders.bottom * sy, rect.y + rect.h - borders.top * sy,
                                rect.y + rect.h};
  const std::array<float, 4> us{uv.x, uv.x + uvBorders.left, uv.x + uv.w - uvBorders.right, uv.x + uv.w};
  // Texture rows matching ys: the bottom edge of the widget is the last row of the picture.
  const std::array<float, 4> vs{uv.y + uv.h, uv.y + uv.h - uvBorders.bottom, uv.y + uvBorders.top, uv.y};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const RectF piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      const RectF pieceUv{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
      if (piece.w > 0 && piece.h > 0) AddPiece(piece, pieceUv, keep, toScreen, tint);
    }
  }
}

void UiDrawList::AddRadial(const UiAffine& toScreen, RectF rect, RectF uv, const UiFill& fill, Color tint) {
  // A fan from the centre; every edge of it lies on one side of the rectangle, so the sweep
  // stops at each corner it passes.
  const float hw = rect.w * 0.5f, hh = rect.h * 0.5f;
  const Vec2 centre{rect.x + hw, rect.y + hh};
  const float sweep = 360.0f * std::clamp(fill.amount, 0.0f, 1.0f);
  const float sign = fill.invert ? 1.0f : -1.0f;  // clockwise: the angle falls
  const float phi = std::atan2(hh, hw) * kRadToDeg;
  auto edgePoint = [&](float offset) {
    const float angle = (90.0f + sign * offset) * kDegToRad;
    const float c = std::cos(angle), s = std::sin(angle);
    const float reach = std::min(std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e30f,
                                 std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e30f);
    return Vec2{centre.x + c * reach, centre.y + s * reach};
  };
  std::array<float, 6> offsets{};
  size_t count = 0;
  offsets[count++] = 0.0f;
  for (float corner : {90.0f - phi, 90.0f + phi, 270.0f - phi, 270.0f + phi}) {
    if (corner < sweep) offsets[count++] = corner;
  }
  offsets[count++] = sweep;
  const int middle = PushVertex(toScreen, centre, UvAt(rect, uv, centre), tint);
  int previous = -1;
  for (size_t i = 0; i < count; ++i) {
    const Vec2 p = edgePoint(offsets[i]);
    const int index = PushVertex(toScreen, p, UvAt(rect, uv, p), tint);
    if (previous >= 0) {
      indices_.push_back(middle);
      indices_.push_back(previous);
      indices_.push_back(index);
    }
    previous = index;
  }
}

}  // namespace engine
