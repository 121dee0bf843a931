/*
 * Paints the game's signs into pixel images. Each painter builds its shapes in canvas pixels, with
 * y growing downwards, and fills them from back to front, so a later fill covers an earlier one.
 * The faces and the bouquet start from a finished bubble and draw over it. Two routes lead to the
 * painters: a fixed table pairs names with functions, while names that come from data become jobs
 * that carry their own colour.
 */
#include "art/LabelArt.h"

#include "art/ArtBrush.h"
#include "art/ArtPalette.h"
#include "engine/render/ImageDraw.h"

#include <cmath>
#include <iterator>
#include <span>
#include <vector>

using engine::Color;
using engine::Image;
using engine::ImageDraw;
using engine::Paint;
using engine::RectF;
using engine::Shape2D;
using engine::Vec2;
using namespace ArtPalette;
using namespace ArtBrush;

namespace {

// Angles are in degrees and may pass 360, so a sweep such as 195 to 375 runs on over the top
// instead of turning back.
std::vector<Vec2> Arc(Vec2 c, float r, float from, float to) {
  return Shape2D::ArcPoints(c, r, from, to, 14);
}

// Takes `a` by value, so the caller's list stays as it was. A line through the result runs
// straight from the last point of `a` to the first of `b`.
std::vector<Vec2> Join(std::vector<Vec2> a, const std::vector<Vec2>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The strokes of a digit in a 60 × 100 box whose top left is (18, 14).
Shape2D DigitStrokes(int digit) {
  constexpr float w = 20;  // stroke width
  // Centre lines of the strokes. Top and bottom keep half a stroke inside the box: 24 - 10 = 14
  // and 104 + 10 = 114, the span of the gradient in Digit.
  const float l = 26, r = 70, t = 24, b = 104, mx = 48;
  switch (digit) {
    case 0:
      return Shape2D::RoundedRect({l, t, r - l, b - t}, 22).Outline(w);
    case 1:
      return Shape2D::Line({{30, 38}, {mx + 4, t}, {mx + 4, b}}, w);
    case 2:
      return Shape2D::Line(Join(Arc({mx, 46}, 21, 195, 375), {{l, b}, {r + 2, b}}), w);
    case 3:
      // The upper bowl ends at 450 degrees and the lower one starts at 270; both points are (46,
      // 63), so the arcs meet at the waist without a jump.
      return Shape2D::Line(Join(Arc({mx - 2, 44}, 19, 205, 450), Arc({mx - 2, 84}, 21, 270, 520)), w);
    case 4:
      return Shape2D::Line({{60, b}, {60, t}, {l - 4, 80}, {r + 6, 80}}, w);
    case 5:
      return Shape2D::Line(Join({{r, t}, {l + 4, t}, {l + 2, 58}}, Arc({mx - 2, 80}, 23, 240, 505)), w);
    case 6:
      // The stem's arc starts at 180 degrees, at x = 76 - 50 = 26, which is also the left edge of
      // the bowl, 48 - 22.
      return Shape2D::Circle({mx, 82}, 22).Outline(w).Union(Shape2D::Line(Arc({76, 82}, 50, 180, 244), w));
    case 7:
      return Shape2D::Line({{l - 2, t}, {r + 2, t}, {40, b}}, w);
    case 8:
      return Shape2D::Circle({mx, 44}, 17).Outline(w).Union(Shape2D::Circle({mx, 84}, 21).Outline(w));
    default:
      // Nine, like any number outside 0 to 8, is the six turned about the middle of the box.
      return DigitStrokes(6).Rotated(180, {mx, 64});
  }
}

Image Digit(int digit) {
  Image image(96, 128);
  ImageDraw d(image);
  const Shape2D strokes = DigitStrokes(digit);
  // The shadow goes down first and the plain strokes last, which leaves 7 pixels of ink showing
  // around them.
  DropShadow(d, strokes.Grown(7), 5, 6, 0.45f);
  d.Fill(strokes.Grown(7), kInk);
  d.Fill(strokes, Vertical({0, 14, 0, 114}, kWhite, Color::FromRgb(0xFFE38A)));
  return image;
}

// A speech bubble whose tail points down to the left; its face sits around (80, 60).
Shape2D BubbleShape() {
  // The tail's first two corners lie inside the body, so the union has one unbroken edge and no
  // ink line crosses the root of the tail.
  return Shape2D::RoundedRect({12, 8, 136, 104}, 44)
      .Union(Shape2D::Polygon({{36, 96}, {66, 106}, {26, 138}}));
}

Image Bubble() {
  Image image(160, 150);
  ImageDraw d(image);
  const Shape2D bubble = BubbleShape();
  DropShadow(d, bubble.Grown(5), 4, 8);
  Outlined(d, bubble, Vertical({0, 8, 0, 138}, kWhite, Color::FromRgb(0xE9ECF8)), 5);
  return image;
}

// Must run before the eyes and mouth are drawn, since the disc would cover them. Its place is
// fixed to suit the canvas that Bubble makes.
void Face(ImageDraw& d, Color top, Color bottom) {
  const Shape2D face = Shape2D::Circle({80, 60}, 40);
  Outlined(d, face, Vertical({0, 20, 0, 100}, top, bottom), 4);
  d.Fill(Shape2D::Ellipse({66, 38}, 14, 7).Rotated(-25, {66, 38}), WithAlpha(kWhite, 0.45f));
}

Image Angry() {
  Image image = Bubble();
  ImageDraw d(image);
  Face(d, Color::FromRgb(0xFF9A4A), Color::FromRgb(0xE8402E));
  d.Fill(Shape2D::Line({{58, 40}, {74, 48}}, 7).Union(Shape2D::Line({{102, 40}, {86, 48}}, 7)), kInk);
  d.Fill(Shape2D::Circle({68, 58}, 5.5f).Union(Shape2D::Circle({92, 58}, 5.5f)), kInk);
  // The mouth is the top of a circle centred below it, so its corners hang down.
  d.Fill(Shape2D::Line(Shape2D::ArcPoints({80, 90}, 14, 215, 325, 8), 6), kInk);
  return image;
}

Image Shocked() {
  Image image = Bubble();
  ImageDraw d(image);
  Face(d, Color::FromRgb(0xFFE66B), Color::FromRgb(0xFFB52E));
  for (float x : {66.0f, 94.0f}) {
    d.Fill(Shape2D::Circle({x, 52}, 10).Grown(2.5f), kInk);
    d.Fill(Shape2D::Circle({x, 52}, 10), kWhite);
    d.Fill(Shape2D::Circle({x, 54}, 5), kInk);
  }
  d.Fill(Shape2D::Ellipse({80, 80}, 9, 12), kInk);
  const Shape2D drop =
      Shape2D::Circle({116, 38}, 8).Union(Shape2D::Polygon({{109, 35}, {123, 35}, {116, 20}}));
  Outlined(d, drop, Color::FromRgb(0x6CCBFF), 3);
  return image;
}

Image Honking() {
  Image image = Bubble();
  ImageDraw d(image);
  Face(d, Color::FromRgb(0xFFD84A), Color::FromRgb(0xFF9E2C));
  // Squeezed eyes, a shouting mouth and an anger mark.
  d.Fill(Shape2D::Line({{58, 46}, {70, 53}, {58, 60}}, 5)
             .Union(Shape2D::Line({{102, 46}, {90, 53}, {102, 60}}, 5)),
         kInk);
  d.Fill(Shape2D::Ellipse({80, 82}, 15, 10), kInk);
  d.Fill(Shape2D::Ellipse({80, 87}, 8, 4), kRed);
  // Four arcs of 70 degrees with gaps of 20 between them, each gap centred on an axis.
  const Shape2D mark = Shape2D::Line(Shape2D::ArcPoints({118, 30}, 9, 100, 170, 4), 5)
                           .Union(Shape2D::Line(Shape2D::ArcPoints({118, 30}, 9, 280, 350, 4), 5))
                           .Union(Shape2D::Line(Shape2D::ArcPoints({118, 30}, 9, 10, 80, 4), 5))
                           .Union(Shape2D::Line(Shape2D::ArcPoints({118, 30}, 9, 190, 260, 4), 5));
  // The white halo parts the red mark from the edge of the face, which it slightly overlaps.
  d.Fill(mark.Grown(2.5f), kWhite);
  d.Fill(mark, kRed);
  return image;
}

// Petals and core are merged before outlining, so the ink runs round the whole flower and not
// round each petal. With r = 20 the petals have radius 8.4 and sit 12.4 from the centre, close
// enough to overlap their neighbours. The first one points up, at -90 degrees.
void Flower(ImageDraw& d, Vec2 c, float r, Color petals) {
  Shape2D flower = Shape2D::Circle(c, r * 0.45f);
  for (int i = 0; i < 5; ++i) {
    const float a = (-90.0f + 72.0f * i) * engine::kDegToRad;
    flower = flower.Union(
        Shape2D::Circle({c.x + r * 0.62f * std::cos(a), c.y + r * 0.62f * std::sin(a)}, r * 0.42f));
  }
  Outlined(d, flower, petals, 3);
  Outlined(d, Shape2D::Circle(c, r * 0.3f), kGold, 2.5f);
}

Image Flowers() {
  Image image = Bubble();
  ImageDraw d(image);
  // Stems come first so that the blooms hide their upper ends; the white flower comes last because
  // it overlaps both others.
  for (const auto& [from, to] :
       {std::pair<Vec2, Vec2>{{56, 94}, {58, 70}}, {{82, 98}, {82, 56}}, {{106, 94}, {104, 72}}}) {
    d.Fill(Shape2D::Line({from, to}, 5), Color::FromRgb(0x3E9E4A));
  }
  d.Fill(Shape2D::Ellipse({70, 84}, 10, 5).Rotated(-30, {70, 84}), Color::FromRgb(0x5CC15A));
  Flower(d, {58, 66}, 20, kPink);
  Flower(d, {104, 68}, 19, Color::FromRgb(0xFFB3D9));
  Flower(d, {82, 48}, 23, kWhite);
  return image;
}

Image Flag(Color colour) {
  Image image(128, 128);
  ImageDraw d(image);
  // One full wave over the cloth's 80 pixels, from x = 32 to 112, moving it up to 6 pixels either
  // way.
  auto wave = [](float x) { return 6.0f * std::sin((x - 32) / 80.0f * 2 * 3.14159f); };
  std::vector<Vec2> outline;
  for (int i = 0; i <= 10; ++i) outline.push_back({32 + 8.0f * i, 18 + wave(32 + 8.0f * i)});
  // The lower edge is walked back from right to left so the points form one closed loop. It uses
  // the same wave as the upper edge, which keeps the cloth 56 high throughout.
  for (int i = 10; i >= 0; --i) outline.push_back({32 + 8.0f * i, 74 + wave(32 + 8.0f * i)});
  const Shape2D flag = Shape2D::Polygon(outline);
  const Shape2D pole = Shape2D::Line({{28, 14}, {28, 120}}, 8);
  DropShadow(d, flag.Union(pole).Grown(4), 4, 8);
  Outlined(d, pole, kGrey, 4);
  d.Fill(flag.Grown(5), kInk);
  d.Fill(flag, Paint::Linear({32, 0}, Lighter(colour, 0.2f), {112, 0}, Darker(colour, 0.12f)));
  // Shade the troughs of the wave.
  for (float x0 : {52.0f, 92.0f})
    d.Fill(Shape2D::RoundedRect({x0 - 8, 0, 16, 128}, 8).Intersect(flag), WithAlpha(kInk, 0.12f), 10);
  d.Fill(Star({70, 46 + wave(70)}, 15, 6).Grown(2.5f), WithAlpha(kInk, 0.5f));
  d.Fill(Star({70, 46 + wave(70)}, 15, 6), kWhite);
  d.Fill(Shape2D::Circle({28, 12}, 7).Grown(3), kInk);
  d.Fill(Shape2D::Circle({28, 12}, 7), kGold);
  return image;
}

Image Title(Color colour) {
  constexpr float w = 512;
  Image image(512, 128);
  ImageDraw d(image);
  const Color back = Darker(colour, 0.3f);
  for (float side : {-1.0f, 1.0f}) {
    // The tails reach in to x = 96 and 416, under the band that is drawn later from 54 to 458, so
    // their inner ends never show. The notch is cut 26 towards the middle on either side.
    const float outer = side < 0 ? 6 : w - 6, inner = side < 0 ? 96 : w - 96;
    Outlined(
        d, Shape2D::Polygon({{inner, 42}, {outer, 42}, {outer - side * 26, 72}, {outer, 102}, {inner, 102}}),
        back, 4);
  }
  const RectF band{54, 18, w - 108, 78};
  DropShadow(d, Shape2D::RoundedRect(band, 22), 5, 10);
  Outlined(d, Shape2D::RoundedRect(band, 22), Vertical(band, Lighter(colour, 0.25f), colour), 5);
  d.Fill(Shape2D::RoundedRect({band.x + 8, band.y + 7, band.w - 16, band.h - 14}, 16).Outline(2.5f),
         WithAlpha(kWhite, 0.35f));
  Gloss(d, band, 22, 0.3f);
  for (float x : {band.x + 26, band.x + band.w - 26})
    d.Fill(Star({x, band.y + band.h * 0.5f}, 11, 5).Grown(1), kGoldLight);
  return image;
}

}  // namespace

// Race digits in chunky white with an ink rim; the traffic bubbles.
std::span<const SpriteRow> LabelSpriteRows() {
  // Static, because the returned span only points at the rows and they must outlive the call.
  static const SpriteRow rows[] = {
      {"saiche_shuzi_0", [] { return Digit(0); }},
      {"saiche_shuzi_1", [] { return Digit(1); }},
      {"saiche_shuzi_2", [] { return Digit(2); }},
      {"saiche_shuzi_3", [] { return Digit(3); }},
      {"saiche_shuzi_4", [] { return Digit(4); }},
      {"saiche_shuzi_5", [] { return Digit(5); }},
      {"saiche_shuzi_6", [] { return Digit(6); }},
      {"saiche_shuzi_7", [] { return Digit(7); }},
      {"saiche_shuzi_8", [] { return Digit(8); }},
      {"saiche_shuzi_9", [] { return Digit(9); }},
      {"bubble", Bubble},       // empty speech bubble
      {"sc_icon_20", Flowers},  // flowers, shown by all traffic in finish mode
      {"sc_icon_21", Angry},    // angry face
      {"sc_icon_22", Shocked},  // shocked face
      {"sc_icon_23", Honking},  // honking face
  };
  return rows;
}

std::vector<SpriteJob> DataSpriteJobs(const std::vector<std::string>& flagColours,
                                      const std::vector<std::string>& titleSprites) {
  std::vector<SpriteJob> jobs;
  // Only looks, and does not add: the name counts as taken once its job is pushed. Both lists
  // share `jobs`, so a title equal to a flag text is skipped too.
  auto once = [&jobs](const std::string& name) {
    for (const SpriteJob& job : jobs) {
      if (job.name == name) return false;
    }
    return true;
  };
  for (const std::string& text : flagColours) {
    if (!once(text)) continue;
    // Text that does not parse still gets a flag, in grey, under the name it was asked for.
    const Color colour = engine::ColorFromHtml(text).value_or(kGrey);
    // The colour is captured by value, as the job outlives this loop.
    jobs.push_back({text, [colour] { return Flag(colour); }});
  }
  // Banners take the palette's colours in turn, so neighbouring cities differ.
  const Color banners[] = {kBlue, kOrange, Color::FromRgb(0x19B5A5), kViolet, kPink, kGreen, kRed};
  size_t next = 0;
  for (const std::string& name : titleSprites) {
    if (!once(name)) continue;
    // The index moves on only for names that are kept, so a repeat uses up no colour: A, A, B
    // gives blue and orange. The eighth banner is blue again.
    const Color colour = banners[next++ % std::size(banners)];
    jobs.push_back({name, [colour] { return Title(colour); }});
  }
  return jobs;
}
