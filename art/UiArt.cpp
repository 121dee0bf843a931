/*
 * Draws the interface pictures in code and hands them to an atlas with their names and stretch
 * borders. Each drawing function builds a fresh image by painting layers from back to front, so
 * the order of the fills decides what stays visible. A table ties names to these functions; it is
 * joined with the icon and label tables, and then with jobs made from the caller's flag colours
 * and title sprites. Collecting the jobs draws nothing: the pictures are made when AddUiSprites
 * calls each job's draw function.
 */
#include "art/UiArt.h"

#include "art/ArtBrush.h"
#include "art/ArtPalette.h"
#include "art/IconArt.h"
#include "art/LabelArt.h"
#include "engine/render/ImageDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <span>
#include <vector>

using engine::AtlasBuilder;
using engine::Color;
using engine::Image;
using engine::ImageDraw;
using engine::Paint;
using engine::RectF;
using engine::Shape2D;
using engine::SpriteBorders;
using engine::Vec2;
using namespace ArtPalette;
using namespace ArtBrush;

namespace {

// Fills each pixel opaquely first, then lays translucent light and lines over it. The horizon at
// 560 splits wall from floor, and the spotlights, tiles and glow below are all placed from it.
Image Background() {
  constexpr int w = 540, h = 1170;
  constexpr float horizon = 560;
  Image image(w, h);
  // Sky gradient, a cool light from the ceiling, a darker floor and darker corners, in one pass.
  const Color ceiling = Color::FromRgb(0x7C8CFF);
  for (int y = 0; y < h; ++y) {
    const Color sky = Color::Lerp(kSkyTop, kSkyBottom, static_cast<float>(y) / h);
    // Zero down to the horizon, then growing evenly to almost 0.35 at the bottom row, so no edge
    // shows where the shade begins.
    const float floorShade = y > horizon ? 0.35f * (y - horizon) / (h - horizon) : 0.0f;
    for (int x = 0; x < w; ++x) {
      // Distance from a point 60 pixels above the top centre, as a fraction of 520. The light has
      // faded to nothing at that distance, and max keeps it from going negative beyond.
      const float lx = (x - w * 0.5f) / 520.0f, ly = (y + 60.0f) / 520.0f;
      const float light = 0.3f * std::max(0.0f, 1.0f - std::sqrt(lx * lx + ly * ly));
      const float vx = (x - w * 0.5f) / 760.0f, vy = (y - h * 0.45f) / 760.0f;
      const float corner = 0.45f * std::min(1.0f, std::sqrt(vx * vx + vy * vy));
      Color c = Color::Lerp(sky, ceiling, light);
      // Both shades are blended after the light so that they darken the lit colour too.
      c = Color::Lerp(c, kInk, floorShade);
      c = Color::Lerp(c, kInk, corner);
      // Adding a half rounds to the nearest byte instead of down. The channels must lie in 0 to 1
      // for the cast to hold.
      image.at(x, y) = {static_cast<uint8_t>(c.r * 255 + 0.5f), static_cast<uint8_t>(c.g * 255 + 0.5f),
                        static_cast<uint8_t>(c.b * 255 + 0.5f), 255};
    }
  }
  ImageDraw d(image);
  // Spotlights from the ceiling onto the floor, with warm pools of light where they land.
  for (float x : {w * 0.2f, w * 0.5f, w * 0.8f}) {
    // Each cone widens from 32 pixels at the ceiling to 220 at 60 below the horizon, where its
    // gradient has run out, so its lower edge does not show.
    const Shape2D cone =
        Shape2D::Polygon({{x - 16, 0}, {x + 16, 0}, {x + 110, horizon + 60}, {x - 110, horizon + 60}});
    d.Fill(cone, Vertical({0, 0, 0, horizon + 60}, WithAlpha(kWhite, 0.09f), WithAlpha(kWhite, 0.0f)), 24);
    d.Fill(Shape2D::Ellipse({x, horizon + 72}, 84, 18), WithAlpha(Color::FromRgb(0xFFC27A), 0.14f), 24);
  }
  // The floor: tiles in perspective.
  const Shape2D floor = Shape2D::RoundedRect({0, horizon, w, h - horizon}, 0);
  // Lines that run into the distance all aim at this point, 260 above the horizon. Raising it
  // makes them closer to parallel.
  const Vec2 vanish{w * 0.5f, horizon - 260};
  // Bottom ends beyond i = 2 on either side lie outside the picture, but those lines still cross
  // the floor higher up: i = 7 ends at x = 1110 below and meets the horizon near x = 521.
  for (int i = -9; i <= 9; ++i) {
    const Vec2 bottom{w * 0.5f + i * 120.0f, static_cast<float>(h)};
    // Similar triangles give the point where the line meets the horizon: (560 - 300) / (1170 -
    // 300) is about 0.3, so a spacing of 120 at the bottom becomes about 36 there.
    const Vec2 top = vanish + (bottom - vanish) * ((horizon - vanish.y) / (bottom.y - vanish.y));
    // Clipping to the floor keeps the thick ends of the strokes from showing above the horizon.
    d.Fill(Shape2D::Line({top, bottom}, 2.5f).Intersect(floor), WithAlpha(kWhite, 0.07f));
  }
  for (int k = 1; k < 12; ++k) {
    // The square term widens the gaps towards the viewer: the rows fall at 577, 608, 653 and so
    // on. The ninth would be at 1217, below the picture, so the loop stops there.
    const float y = horizon + 14.0f * k * k * 0.5f + 10.0f * k;
    if (y > h) break;
    d.Fill(Shape2D::Line({{0, y}, {static_cast<float>(w), y}}, 2.0f + k * 0.25f), WithAlpha(kWhite, 0.06f));
  }
  d.Fill(Shape2D::RoundedRect({0, horizon - 6, w, 12}, 0), WithAlpha(Color::FromRgb(0xFFB46B), 0.16f), 18);
  return image;
}

// A radius of 0 gives a plain square. White lets a tint set the final colour.
Image Solid(int w, int h, float radius) {
  Image image(w, h);
  ImageDraw(image).Fill(Shape2D::RoundedRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, radius),
                        kWhite);
  return image;
}

// The oval is 88 by 32 in a 128 by 64 image, which leaves clear space for its soft edge to fade
// out before the border.
Image GroundShadow() {
  Image image(128, 64);
  ImageDraw(image).Fill(Shape2D::Ellipse({64, 32}, 44, 16), WithAlpha(kInk, 0.5f), 22);
  return image;
}

// Shared by the drawing and the border calculation below. The pad holds the rim and shadow, so it
// must stay larger than the rim or the outline is cut off at the sides.
constexpr float kButtonPad = 8, kButtonLip = 10, kButtonRim = 4;

// A glossy button face over a darker lip inside an ink rim, on a soft shadow.
void ButtonShape(ImageDraw& d, RectF body, float radius, Color face, Color lip) {
  // The lip colour fills the whole body and the face then covers all but the bottom 10 pixels,
  // which is what makes the lip. The body must be taller than that.
  const Shape2D whole = Shape2D::RoundedRect(body, radius);
  DropShadow(d, whole.Grown(kButtonRim), 5, 10);
  d.Fill(whole.Grown(kButtonRim), kInk);
  d.Fill(whole, lip);
  const RectF top{body.x, body.y, body.w, body.h - kButtonLip};
  d.Fill(Shape2D::RoundedRect(top, radius), Vertical(top, Lighter(face, 0.28f), face));
  Gloss(d, top, radius, 0.42f);
}

// Fixes the margin, rim and rounded corner so that these do not stretch. Radius 40 gives 52 on
// three sides and 62 at the bottom, where the lip is added; a 240 by 128 button keeps a middle of
// 136 by 14. Pass the radius the button was drawn with.
SpriteBorders ButtonBorders(float radius) {
  const float side = kButtonPad + kButtonRim + radius;
  return {side, side, side, side + kButtonLip};
}

Image Button(int w, int h, Color face, Color lip, float radius) {
  Image image(w, h);
  ImageDraw d(image);
  // The body sits 2 pixels above the middle, with 6 clear above and 10 below, to give the falling
  // shadow more room.
  ButtonShape(d, {kButtonPad, kButtonPad - 2, w - 2 * kButtonPad, h - 2 * kButtonPad}, radius, face, lip);
  return image;
}

Image VideoButton() {
  Image image = Button(320, 128, kOrange, kOrangeDark, 40);
  ImageDraw d(image);
  // The centre is at x = 62, so with its radius of 36 and 3-pixel edge the badge ends at x = 101.
  // VideoBorders depends on this.
  const Vec2 badge{kButtonPad + kButtonRim + 50, 56};
  d.Fill(Shape2D::Circle(badge, 36).Grown(3), Darker(kOrangeDark, 0.2f));
  d.Fill(Shape2D::Circle(badge, 36), Vertical({0, 20, 0, 72}, kWhite, Color::FromRgb(0xFFE9D0)));
  d.Fill(PlayTriangle(badge, 40), kOrange);
  return image;
}

Image RoundButton() {
  Image image(128, 128);
  ImageDraw d(image);
  const Shape2D whole = Shape2D::Circle({64, 60}, 50);
  DropShadow(d, whole.Grown(kButtonRim), 5, 10);
  d.Fill(whole.Grown(kButtonRim), kInk);
  d.Fill(whole, kBlueDark);
  // The face is slightly smaller and 5 pixels higher than the dark disc, which leaves a crescent 7
  // pixels deep at the bottom as the lip.
  d.Fill(Shape2D::Circle({64, 55}, 48), Vertical({0, 8, 0, 100}, Lighter(kBlue, 0.3f), kBlue));
  d.Fill(Shape2D::Ellipse({64, 32}, 32, 14),
         Paint::Linear({0, 18}, {1, 1, 1, 0.45f}, {0, 46}, {1, 1, 1, 0.05f}));
  return image;
}

// Layers go from shadow to rim to edge colour to cream body. The table's borders of 62, 58, 62 and
// 66 cover the margin and the 44-pixel corner on each side with 6 to spare, so they must grow with
// the padding or radius.
Image Panel() {
  constexpr float pad = 12, rim = 5, radius = 44, size = 192;
  Image image(192, 192);
  ImageDraw d(image);
  const RectF body{pad, pad - 4, size - 2 * pad, size - 2 * pad};
  const Shape2D shape = Shape2D::RoundedRect(body, radius);
  DropShadow(d, shape.Grown(rim), 6, 12, 0.45f);
  d.Fill(shape.Grown(rim), kInk);
  d.Fill(shape, kPanelEdge);
  // Leaves the edge colour visible for 5 pixels at the sides, 3 above and 8 below, so the panel
  // looks thicker at its base.
  const RectF inner{body.x + 5, body.y + 3, body.w - 10, body.h - 11};
  d.Fill(Shape2D::RoundedRect(inner, radius - 5), Vertical(inner, kWhite, kPanel));
  return image;
}

// Uses the button's shape and margins with radius 30, which is why its row can take
// ButtonBorders(30).
Image Header() {
  Image image(256, 104);
  ImageDraw d(image);
  ButtonShape(d, {kButtonPad, kButtonPad - 2, 256 - 2 * kButtonPad, 104 - 2 * kButtonPad}, 30, kViolet,
              kVioletDark);
  return image;
}

Image Inset() {
  Image image(96, 96);
  ImageDraw d(image);
  const RectF r{4, 4, 88, 88};
  d.Fill(Shape2D::RoundedRect(r, 24), Darker(kPanelInset, 0.14f));
  // Starting 5 pixels lower leaves a dark strip along the top, like a shadow cast into a hollow,
  // so the area looks sunken.
  d.Fill(Shape2D::RoundedRect({r.x, r.y + 5, r.w, r.h - 5}, 23), kPanelInset, 4);
  return image;
}

Image DarkPanel() {
  Image image(128, 128);
  ImageDraw d(image);
  const Shape2D shape = Shape2D::RoundedRect({4, 4, 120, 120}, 32);
  d.Fill(shape, WithAlpha(kInk, 0.78f));
  // Moved in by 3 pixels with the radius also 3 smaller, so the light line runs parallel to the
  // edge around the corners.
  d.Fill(Shape2D::RoundedRect({7, 7, 114, 114}, 29).Outline(2.5f), WithAlpha(kWhite, 0.16f));
  return image;
}

// The tails must be painted before the band, which hides their inner ends, and the folds after it.
// Borders of 120 cover the tails, whose inner ends are 110 from each side, so stretching leaves
// the notches alone.
Image Ribbon() {
  constexpr float w = 480;
  Image image(480, 140);
  ImageDraw d(image);
  const Color red = kRed, back = kRedDark;
  // Tails behind, with a notch cut in their ends.
  for (float side : {-1.0f, 1.0f}) {
    const float outer = side < 0 ? 6 : w - 6, inner = side < 0 ? 110 : w - 110;
    // The third point makes the notch: it lies 34 pixels in from the outer edge, at y = 82,
    // halfway between 46 and 118.
    const std::vector<Vec2> tail = {
        {inner, 46}, {outer, 46}, {outer + side * -34, 82}, {outer, 118}, {inner, 118}};
    Outlined(d, Shape2D::Polygon(tail), back, 4);
  }
  const RectF band{64, 22, w - 128, 80};
  DropShadow(d, Shape2D::RoundedRect(band, 16), 5, 10);
  Outlined(d, Shape2D::RoundedRect(band, 16), Vertical(band, Lighter(red, 0.25f), red), 4);
  // The folds where the band meets the tails.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side < 0 ? band.x : band.x + band.w;
    // The upper edge starts 2 pixels inside the band so that no gap opens, and the lowest point is
    // at 118, level with the bottom of the tails.
    const std::vector<Vec2> fold = {{x, band.y + band.h - 2},
                                    {x + side * 44, band.y + band.h - 2},
                                    {x + side * 44, band.y + band.h + 16}};
    Outlined(d, Shape2D::Polygon(fold), Darker(back, 0.3f), 3);
  }
  Gloss(d, band, 16, 0.35f);
  return image;
}

// A bar: an ink tube with a dark well, or a glossy fill sized to sit inside that well.
constexpr float kBarRim = 5;

// The well's radius is the outer one less the rim, so both ends stay half circles and the rim has
// an even width. A 256 by 56 bar has a well of 246 by 46.
Image BarBack(int w, int h) {
  Image image(w, h);
  ImageDraw d(image);
  const float r = h * 0.5f;
  d.Fill(Shape2D::RoundedRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, r), kInk);
  const RectF well{kBarRim, kBarRim, w - 2 * kBarRim, h - 2 * kBarRim};
  d.Fill(Shape2D::RoundedRect(well, r - kBarRim),
         Vertical(well, Darker(kSkyTop, 0.45f), Darker(kSkyBottom, 0.2f)));
  return image;
}

// Uses the same inset as BarBack, so a fill of equal size lies exactly over the well. The rim area
// stays transparent and lets the tube show.
Image BarFill(int w, int h, Color from, Color to, bool striped) {
  Image image(w, h);
  ImageDraw d(image);
  const RectF well{kBarRim, kBarRim, w - 2 * kBarRim, h - 2 * kBarRim};
  const Shape2D shape = Shape2D::RoundedRect(well, well.h * 0.5f);
  d.Fill(shape, Paint::Linear({well.x, 0}, from, {well.x + well.w, 0}, to));
  if (striped) {
    // Begins one height left of the image and ends one height past it, so the slanted stripes
    // leave no bare corner. At height 40 they come every 36 pixels, each 16 wide and leaning 20 to
    // the right.
    for (float x = -h; x < w + h; x += h * 0.9f) {
      const Shape2D stripe = Shape2D::Polygon({{x, well.y + well.h},
                                               {x + h * 0.4f, well.y + well.h},
                                               {x + h * 0.9f, well.y},
                                               {x + h * 0.5f, well.y}});
      d.Fill(stripe.Intersect(shape), WithAlpha(kWhite, 0.28f));
    }
  }
  // The highlight is the top 45 percent of the well, cut to the rounded shape so that it does not
  // spill past the ends.
  d.Fill(shape.Intersect(Shape2D::RoundedRect({well.x, well.y, well.w, well.h * 0.45f}, 0)),
         WithAlpha(kWhite, 0.3f));
  return image;
}

// Half the height covers a round end and 2 more pixels are spare: height 56 gives 30. Zero above
// and below means no fixed strip there, as the bar is meant to stretch in width.
SpriteBorders BarBorders(int h) { return {h * 0.5f + 2, 0, h * 0.5f + 2, 0}; }

Image SlotBackground() {
  Image image(200, 200);
  ImageDraw d(image);
  const RectF r{6, 6, 188, 188};
  d.Fill(Shape2D::RoundedRect(r, 32), WithAlpha(kInk, 0.3f));
  d.Fill(Shape2D::RoundedRect({9, 9, 182, 182}, 29).Outline(3), WithAlpha(kWhite, 0.14f));
  // Painted corner marks of a parking bay.
  const Color paint = WithAlpha(kWhite, 0.32f);
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      // The signs put the corners at 30 and 170 on each axis. Subtracting the sign turns both
      // 26-pixel arms towards the middle: the top left mark runs from (30, 56) through (30, 30) to
      // (56, 30).
      const Vec2 corner{100 + sx * 70, 100 + sy * 70};
      d.Fill(Shape2D::Line({{corner.x, corner.y - sy * 26}, corner, {corner.x - sx * 26, corner.y}}, 6),
             paint);
    }
  }
  return image;
}

// Three layers on one outline: a wide translucent glow, a gold ring 8 thick and a white core 3
// thick. The middle stays clear, so the slot's contents show through.
Image SlotFlash() {
  Image image(200, 200);
  ImageDraw d(image);
  const Shape2D ring = Shape2D::RoundedRect({14, 14, 172, 172}, 28).Outline(8);
  d.Fill(ring, WithAlpha(kGold, 0.8f), 18);
  d.Fill(ring, kGoldLight);
  d.Fill(Shape2D::RoundedRect({14, 14, 172, 172}, 28).Outline(3), kWhite);
  return image;
}

// Painted to the image edges with no margin, so bays can be set side by side without a gap. The
// yellow line comes last and covers the white ones where they cross.
Image ParkingBay() {
  Image image(200, 240);
  ImageDraw d(image);
  const RectF r{0, 0, 200, 240};
  d.Fill(Shape2D::RoundedRect(r, 0), Vertical(r, Lighter(kAsphalt, 0.08f), kAsphalt));
  for (float x : {8.0f, 192.0f}) d.Fill(Shape2D::Line({{x, 0}, {x, 240}}, 8), Color::FromRgb(0xF2F2F6));
  d.Fill(Shape2D::Line({{8, 14}, {192, 14}}, 8), Color::FromRgb(0xFFD23F));
  return image;
}

// The frame has the same place and size with or without the glow, so swapping card states does not
// shift the contents.
Image Card(Color border, Color body, Color bodyLow, bool glow) {
  Image image(220, 280);
  ImageDraw d(image);
  const RectF r{14, 12, 192, 252};
  const Shape2D shape = Shape2D::RoundedRect(r, 28);
  // Reaches 10 pixels out, inside the margins of 12 to 16, and goes down first so that shadow and
  // rim lie over it.
  if (glow) d.Fill(shape.Grown(10), WithAlpha(kGold, 0.7f), 16);
  DropShadow(d, shape.Grown(4), 5, 10);
  d.Fill(shape.Grown(4), kInk);
  d.Fill(shape, border);
  // The 9-pixel gap is the coloured border. The inner corner ends 43 pixels from the side, just
  // within the 44 the table keeps fixed.
  const RectF inner{r.x + 9, r.y + 9, r.w - 18, r.h - 18};
  d.Fill(Shape2D::RoundedRect(inner, 20), Vertical(inner, body, bodyLow));
  Gloss(d, inner, 20, 0.25f);
  return image;
}

Image Switch(Color face, Color lip) {
  Image image(128, 64);
  ImageDraw d(image);
  const Shape2D pill = Shape2D::RoundedRect({6, 6, 116, 52}, 26);
  d.Fill(pill.Grown(3), kInk);
  d.Fill(pill, lip);
  // The face starts 5 pixels below the top of the pill, so the darker colour shows along the upper
  // edge and the track looks hollow.
  d.Fill(Shape2D::RoundedRect({6, 11, 116, 47}, 24), face, 3);
  return image;
}

Image Knob() {
  Image image(64, 64);
  ImageDraw d(image);
  // Centred 2 pixels above the middle to leave space for the shadow beneath.
  const Shape2D knob = Shape2D::Circle({32, 30}, 24);
  DropShadow(d, knob, 3, 6);
  Outlined(d, knob, Vertical({0, 6, 0, 54}, kWhite, Color::FromRgb(0xDCDDEA)), 3);
  return image;
}

// Sixteen wedges of 11.25 degrees with gaps of the same width. They reach 384 pixels, past the
// corners at about 362, while the fade ends at 256, so the rays die out inside the image and show
// no cut edge when turned.
Image Rays() {
  constexpr float size = 512, c = size * 0.5f;
  Image image(512, 512);
  ImageDraw d(image);
  const Paint fade = Paint::Radial({c, c}, c, WithAlpha(Color::FromRgb(0xFFF3C4), 0.75f),
                                   WithAlpha(Color::FromRgb(0xFFF3C4), 0));
  constexpr int rays = 16;
  for (int i = 0; i < rays; ++i) {
    const float a0 = (360.0f * i / rays) * engine::kDegToRad,
                a1 = (360.0f * (i + 0.5f) / rays) * engine::kDegToRad;
    const float reach = c * 1.5f;
    d.Fill(Shape2D::Polygon({{c, c},
                             {c + reach * std::cos(a0), c + reach * std::sin(a0)},
                             {c + reach * std::cos(a1), c + reach * std::sin(a1)}}),
           fade, 2);
  }
  return image;
}

// The colour is fully transparent at radius 127, so the disc has no visible rim and the square
// image can spin without showing its corners.
Image Glow() {
  Image image(256, 256);
  ImageDraw(image).Fill(Shape2D::Circle({128, 128}, 127),
                        Paint::Radial({128, 128}, 127, WithAlpha(Color::FromRgb(0xFFF4D0), 0.9f),
                                      WithAlpha(Color::FromRgb(0xFFD27A), 0)));
  return image;
}

// The halo goes first so that the stars stay sharp over it. The layers share the image centre, so
// the sprite can turn about its middle without wobbling.
Image Sparkle() {
  Image image(96, 96);
  ImageDraw d(image);
  d.Fill(Shape2D::Circle({48, 48}, 26), WithAlpha(kGoldLight, 0.55f), 26);
  d.Fill(Star({48, 48}, 44, 8, 4), kWhite, 1.5f);
  d.Fill(Star({48, 48}, 22, 5, 4, -45), WithAlpha(kGoldLight, 0.9f));
  return image;
}

Image Smoke() {
  Image image(96, 96);
  ImageDraw d(image);
  const Color grey = Color::FromRgb(0xD9DCE6);
  // The three discs together span 12 to 84 across and 14 to 76 down, which leaves room for their
  // soft edges. They overlap near the middle, making the puff denser there.
  for (const auto& [x, y, r] : {std::array<float, 3>{34, 54, 22}, {60, 52, 24}, {48, 36, 22}}) {
    d.Fill(Shape2D::Circle({x, y}, r), WithAlpha(grey, 0.9f), 5);
  }
  d.Fill(Shape2D::Circle({44, 34}, 9), WithAlpha(kWhite, 0.6f), 8);
  return image;
}

SpriteBorders VideoBorders() {
  SpriteBorders video = ButtonBorders(40);
  // Gives 112, which clears the badge's right edge at 101.
  video.left = kButtonPad + kButtonRim + 100;  // the play badge keeps its size
  return video;
}

// The interface pictures of this file, in drawing order; 9-slice ones carry borders.
std::span<const SpriteRow> OwnRows() {
  static const SpriteRow rows[] = {
      // Backgrounds and plain fills.
      {"bg_garage", Background},  // the garage: deep blue to violet, lit from the top, a tiled floor below
      {"white", [] { return Solid(16, 16, 0); }, {6, 6, 6, 6}},  // white square: tinted backdrops, dimmers
      {"round_white",
       [] { return Solid(64, 64, 20); },
       {22, 22, 22, 22}},        // white rounded square: tinted boxes
      {"shadow", GroundShadow},  // soft oval shadow to put under things on the ground
      // Buttons, with an ink rim, a darker lip below and a gloss on top.
      {"btn_green", [] { return Button(240, 128, kGreen, kGreenDark, 40); },
       ButtonBorders(40)},  // yes, buy, collect
      {"btn_orange", [] { return Button(240, 128, kOrange, kOrangeDark, 40); },
       ButtonBorders(40)},                         // video actions
      {"btn_video", VideoButton, VideoBorders()},  // orange with a white play badge on its left
      {"btn_red", [] { return Button(240, 128, kRed, kRedDark, 40); },
       ButtonBorders(40)},  // no, refuse, sell
      {"btn_grey", [] { return Button(240, 128, kGrey, kGreyDark, 40); }, ButtonBorders(40)},  // disabled
      {"btn_blue", [] { return Button(240, 128, kBlue, kBlueDark, 40); },
       ButtonBorders(40)},  // a neutral action
      {"btn_violet", [] { return Button(240, 128, kViolet, kVioletDark, 40); },
       ButtonBorders(40)},  // another one
      // Rounded violet square under a side-menu icon.
      {"btn_icon", [] { return Button(128, 128, kViolet, kVioletDark, 34); }, ButtonBorders(34)},
      {"btn_circle", RoundButton},  // round blue base under an icon
      // Panels.
      {"panel", Panel, {62, 58, 62, 66}},           // cream body with an ink rim and a soft shadow
      {"panel_header", Header, ButtonBorders(30)},  // violet title bar for the top of a panel
      {"panel_inset", Inset, {30, 32, 30, 30}},     // lavender well inside a panel
      {"panel_dark", DarkPanel, {40, 40, 40, 40}},  // translucent ink box: toasts, labels over pictures
      {"ribbon", Ribbon, {120, 0, 120, 0}},         // red banner with folded tails, for "new car" titles
      // Bars: backs and fills.
      {"bar_back", [] { return BarBack(256, 56); }, BarBorders(56)},  // dark tube
      // Green and gold, fitting inside bar_back.
      {"bar_fill", [] { return BarFill(256, 56, kGreen, Lighter(kGreen, 0.35f), false); }, BarBorders(56)},
      {"bar_fill_gold", [] { return BarFill(256, 56, kGoldRim, kGold, false); }, BarBorders(56)},
      {"rage_back", [] { return BarBack(256, 40); }, BarBorders(40)},  // the rage meter's tube
      // The rage meter's fill while charging and in power mode.
      {"sc_frame_14", [] { return BarFill(256, 40, kOrange, kRed, false); }, BarBorders(40)},
      {"sc_frame_13", [] { return BarFill(256, 40, kPink, kGold, true); }, BarBorders(40)},
      // The yard.
      {"slot_bg", SlotBackground, {40, 40, 40, 40}},  // a parking bay of the merge grid
      {"slot_flash", SlotFlash, {50, 50, 50, 50}},    // the gold glow a slot flashes ("shanshuo")
      {"parking_bay", ParkingBay},                    // asphalt tile with painted lines, for the yard floor
      // Car gallery card frames: unlocked, locked, selected.
      {"list-n", [] { return Card(kBlue, kWhite, Color::FromRgb(0xE4EEFF), false); }, {44, 44, 44, 44}},
      {"list-d",
       [] { return Card(kGreyDark, Color::FromRgb(0x8D91A8), Color::FromRgb(0x6E7290), false); },
       {44, 44, 44, 44}},
      {"list-s",
       [] { return Card(kGold, Color::FromRgb(0xFFFBEA), Color::FromRgb(0xFFEFB8), true); },
       {44, 44, 44, 44}},
      // Settings switch.
      {"switch_on", [] { return Switch(kGreen, kGreenDark); }, {32, 0, 32, 0}},
      {"switch_off", [] { return Switch(kGrey, kGreyDark); }, {32, 0, 32, 0}},
      {"switch_knob", Knob},
      // Effects.
      {"rays", Rays},        // sunburst behind a new car
      {"glow", Glow},        // soft round glow that spins behind rewards ("guanghui")
      {"sparkle", Sparkle},  // four-pointed twinkle
      {"smoke", Smoke},      // grey puff
  };
  return rows;
}

}  // namespace

// Joined on the first call and kept, so the reference stays good and later calls cost nothing.
// Rows keep the order own pictures, icons, labels.
const std::vector<SpriteRow>& UiSpriteTable() {
  static const std::vector<SpriteRow> table = [] {
    std::vector<SpriteRow> all;
    for (std::span<const SpriteRow> part : {OwnRows(), IconSpriteRows(), LabelSpriteRows()})
      all.insert(all.end(), part.begin(), part.end());
    return all;
  }();
  return table;
}

// The fixed rows come first and the jobs that depend on the caller's lists follow. The list is
// built anew on each call, since those lists may differ.
std::vector<SpriteJob> UiSpriteJobs(const std::vector<std::string>& flagColours,
                                    const std::vector<std::string>& titleSprites) {
  std::vector<SpriteJob> jobs;
  for (const SpriteRow& row : UiSpriteTable()) jobs.push_back({row.name, row.draw, row.borders});
  std::vector<SpriteJob> data = DataSpriteJobs(flagColours, titleSprites);
  // The jobs are moved, not copied, as data is not used again.
  jobs.insert(jobs.end(), std::make_move_iterator(data.begin()), std::make_move_iterator(data.end()));
  return jobs;
}

// Draws the pictures one after another in job order, each passed on before the next is made, so
// this is where the drawing time is spent.
void AddUiSprites(AtlasBuilder& atlas, const std::vector<std::string>& flagColours,
                  const std::vector<std::string>& titleSprites) {
  for (const SpriteJob& job : UiSpriteJobs(flagColours, titleSprites))
    atlas.Add(job.name, job.draw(), job.borders);
}
