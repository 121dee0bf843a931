/*
 * Draws the interface pictures from vector shapes in code, one function without parameters per
 * picture, which the table at the end pairs with a sprite name. Most pass through Icon, which lays
 * down the shadow of a silhouette and then runs the picture's paint lambda; the rest set up their
 * own image, for another size or to go without that shadow. Later fills cover earlier ones, so the
 * order of the calls is the stacking order. Coordinates are pixels with y pointing down. The
 * functions share no changing state, and each returns a fresh image.
 */
#include "art/IconArt.h"

#include "art/ArtBrush.h"
#include "art/ArtPalette.h"
#include "engine/render/ImageDraw.h"

#include <cmath>
#include <functional>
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

// Icon also grows the shadow by this width. Several pictures pass a rim of their own instead, such
// as 3 for the coin and 6 for the play triangle.
constexpr float kRim = 5;  // ink outline of every icon

Shape2D Rect(float x, float y, float w, float h, float r = 0) {
  return Shape2D::RoundedRect({x, y, w, h}, r);
}
// The first shape is read before the loop starts, so the list must hold at least one.
Shape2D Union(std::initializer_list<Shape2D> parts) {
  auto it = parts.begin();
  Shape2D all = *it;
  for (++it; it != parts.end(); ++it) all = all.Union(*it);
  return all;
}

// A 128 × 128 icon: the silhouette's shadow, then whatever `paint` draws over it.
Image Icon(const Shape2D& silhouette, const std::function<void(ImageDraw&)>& paint, int size = 128) {
  Image image(size, size);
  ImageDraw d(image);
  // The shape is grown by the rim so that the shadow belongs to the inked outline and not to the
  // bare silhouette inside it. It has to come before `paint`, or it would darken the picture.
  DropShadow(d, silhouette.Grown(kRim), 4, 8);
  // The lambda runs before this function returns, which is why the icons can capture their local
  // shapes by reference.
  paint(d);
  return image;
}

Image Coin() {
  const Vec2 c{64, 62};
  const float r = 54;
  const Shape2D coin = Shape2D::Circle(c, r);
  return Icon(coin, [&](ImageDraw& d) {
    // The coin is a stack of shrinking circles: ink to radius 57, rim to 54, face to 47 and an
    // engraved ring at 40. Around (64, 62) the ink spans x 7 to 121 and y 5 to 119, which leaves a
    // margin in the 128 pixels.
    d.Fill(coin.Grown(3), kInk);
    d.Fill(coin, kGoldRim);
    d.Fill(Shape2D::Circle(c, r - 7), kGold);
    d.Fill(Shape2D::Circle(c, r - 14).Outline(3), Darker(kGold, 0.12f));
    // The darker star lies slightly right of and below the light one, so its edge shows as relief.
    d.Fill(Star({c.x + 1.5f, c.y + 2.5f}, 25, 11), kGoldRim);
    d.Fill(Star(c, 25, 11), kGoldLight);
    // Angles are degrees, and with y pointing down 270 is the top. An arc from 200 to 250
    // therefore puts the shine at the upper left.
    d.Fill(Shape2D::Line(Shape2D::ArcPoints(c, r - 11, 200, 250, 8), 5), WithAlpha(kWhite, 0.7f));
  });
}

// One coin lying flat, seen from above at a slant: rim band, then the face.
void FlatCoin(ImageDraw& d, Vec2 c) {
  // The side is the face's ellipse lowered by 7, joined by a rectangle as wide as the ellipse
  // (68). Without the rectangle the coin would narrow between its upper and lower edge.
  const Shape2D side = Shape2D::Ellipse({c.x, c.y + 7}, 34, 13).Union(Rect(c.x - 34, c.y, 68, 7));
  const Shape2D face = Shape2D::Ellipse(c, 34, 13);
  d.Fill(side.Union(face).Grown(3), kInk);
  d.Fill(side, kGoldRim);
  d.Fill(face, kGold);
  d.Fill(Shape2D::Ellipse(c, 24, 8).Outline(2.5f), Darker(kGold, 0.15f));
}

Image CoinStack() {
  Image image(160, 128);
  ImageDraw d(image);
  DropShadow(d, Shape2D::Ellipse({80, 108}, 70, 14), 2, 10);
  // The piles are drawn from the bottom up, each coin 13 higher and over the one before: the left
  // faces sit at y 100, 87 and 74.
  for (int i = 0; i < 3; ++i) FlatCoin(d, {52, 100.0f - 13 * i});
  // The right pile goes second because the two share x 70 to 86, where it should stand in front.
  // Its five faces climb from y 102 to 50.
  for (int i = 0; i < 5; ++i) FlatCoin(d, {104, 102.0f - 13 * i});
  // One coin standing in front.
  const Shape2D standing = Shape2D::Ellipse({76, 92}, 24, 28);
  d.Fill(standing.Grown(3), kInk);
  d.Fill(standing, kGoldRim);
  // The face is centred one pixel to the right of the rim, which leaves 6 pixels of rim on the
  // left and 4 on the right and makes the coin look thick.
  d.Fill(Shape2D::Ellipse({77, 92}, 19, 23), kGold);
  d.Fill(Star({77, 92}, 11, 5), kGoldLight);
  return image;
}

Image CashCard() {
  Image image(200, 128);
  ImageDraw d(image);
  // The card leaves 10 pixels free at each side, 8 above and 12 below, where the outline and the
  // lowered shadow need the room.
  const RectF r{10, 8, 180, 108};
  const Shape2D card = Shape2D::RoundedRect(r, 16);
  DropShadow(d, card.Grown(4), 4, 8);
  Outlined(
      d, card,
      Paint::Linear({r.x, r.y}, Color::FromRgb(0x4BE08E), {r.x + r.w, r.y + r.h}, Color::FromRgb(0x1FA35E)),
      4);
  d.Fill(Shape2D::RoundedRect({r.x + 8, r.y + 8, r.w - 16, r.h - 16}, 10).Outline(2.5f),
         WithAlpha(kWhite, 0.35f));
  const Vec2 c{62, 62};
  d.Fill(Shape2D::Circle(c, 32), WithAlpha(kWhite, 0.92f));
  // The dollar sign: an S and a bar.
  const Color green = Color::FromRgb(0x1F9A58);
  // The upper arc runs from the upper right over the top and the left to its bottom at (62, 63).
  // The lower one starts at its top, (62, 61), and swings right and round to the lower left.
  std::vector<Vec2> s = Shape2D::ArcPoints({c.x, c.y - 9}, 10, 330, 90, 10);
  std::vector<Vec2> lower = Shape2D::ArcPoints({c.x, c.y + 9}, 10, 270, 510, 10);
  // The two arcs become one line, so the S has no gap in the middle; the 2 pixels by which they
  // overlap vanish in a stroke 7 wide.
  s.insert(s.end(), lower.begin(), lower.end());
  d.Fill(Shape2D::Line(s, 7), green);
  d.Fill(Shape2D::Line({{c.x, c.y - 26}, {c.x, c.y + 26}}, 5), green);
  // Three lines of mock text at y 44, 60 and 76, each 14 shorter than the last: they end at x 168,
  // 154 and 140.
  for (int i = 0; i < 3; ++i)
    d.Fill(Shape2D::Line({{112, 44.0f + 16 * i}, {168.0f - 14 * i, 44.0f + 16 * i}}, 7),
           WithAlpha(kWhite, 0.55f));
  Gloss(d, r, 16, 0.25f);
  return image;
}

Image Diamond() {
  const std::vector<Vec2> outline = {{36, 32}, {92, 32}, {116, 54}, {64, 114}, {12, 54}};
  const Shape2D gem = Shape2D::Polygon(outline);
  return Icon(gem, [&](ImageDraw& d) {
    d.Fill(gem.Grown(kRim), kInk);
    // The gradient under the facets is also the fifth facet: the four triangles below leave the
    // lower right part of the gem uncovered, and it shows through there. The triangles meet at
    // (64, 54), so moving that point means changing all four.
    d.Fill(gem, Vertical({0, 32, 0, 114}, Color::FromRgb(0x9BF6FF), Color::FromRgb(0x1C86D6)));
    d.Fill(Shape2D::Polygon({{36, 32}, {64, 54}, {12, 54}}), Color::FromRgb(0x6FE2FF));
    d.Fill(Shape2D::Polygon({{92, 32}, {116, 54}, {64, 54}}), Color::FromRgb(0x4FC8F5));
    d.Fill(Shape2D::Polygon({{12, 54}, {64, 54}, {64, 114}}), Color::FromRgb(0x3AAEEB));
    d.Fill(Shape2D::Polygon({{36, 32}, {92, 32}, {64, 54}}), Color::FromRgb(0xC8FDFF));
    d.Fill(Shape2D::Line({{30, 44}, {42, 36}}, 5), WithAlpha(kWhite, 0.8f));
  });
}

Image Shop() {
  const Shape2D body = Rect(22, 54, 84, 58, 6);
  const Shape2D awning = Shape2D::Polygon({{18, 28}, {110, 28}, {120, 58}, {8, 58}});
  Shape2D valance = Shape2D::Circle({17, 58}, 9.5f);
  // Six circles 18.8 apart make the scalloped hem. They reach from x 7.5 to 120.5, just covering
  // the awning's lower edge from 8 to 120.
  for (int i = 1; i < 6; ++i) valance = valance.Union(Shape2D::Circle({17.0f + 18.8f * i, 58}, 9.5f));
  const Shape2D cover = awning.Union(valance);
  return Icon(body.Union(cover), [&](ImageDraw& d) {
    Outlined(d, body, Vertical({0, 54, 0, 112}, kPanel, kPanelEdge), kRim);
    Outlined(d, Rect(52, 74, 26, 38, 4), kBlue, 3);
    Outlined(d, Rect(30, 72, 16, 18, 3), Color::FromRgb(0xBFE6FF), 3);
    Outlined(d, Rect(84, 72, 16, 18, 3), Color::FromRgb(0xBFE6FF), 3);
    // The awning comes after the wall, door and windows because its hem hangs to y 67.5, over a
    // wall that starts at 54.
    d.Fill(cover.Grown(kRim), kInk);
    d.Fill(cover, kWhite);
    // Steps by two, so stripes 0, 2 and 4 are red and the white cover shows between them.
    for (int i = 0; i < 6; i += 2) {
      // The left end of the stripe at the hem: 8, 45.6 and 83.2. The upper corners shift with i,
      // so the stripes lean with the awning's slanting sides.
      const float x0 = 8 + 18.8f * i;
      const Shape2D stripe = Shape2D::Polygon(
          {{x0 + 10 - 1.5f * (6 - i), 28}, {x0 + 28.8f - 1.5f * (5 - i), 28}, {x0 + 18.8f, 70}, {x0, 70}});
      // The stripes run on to y 70, past the hem, and the first also starts left of the awning's
      // top edge; the cut with the cover gives them the scalloped end.
      d.Fill(stripe.Intersect(cover), kRed);
    }
  });
}

Image Gallery() {
  // Both cards are turned about their own centres, (53, 65) and (75, 69), so the tilt does not
  // move them.
  const Shape2D back = Rect(18, 22, 70, 86, 10).Rotated(-12, {53, 65});
  const Shape2D front = Rect(40, 26, 70, 86, 10).Rotated(8, {75, 69});
  return Icon(back.Union(front), [&](ImageDraw& d) {
    Outlined(d, back, Vertical({0, 20, 0, 110}, Lighter(kBlue, 0.2f), kBlue), kRim);
    Outlined(d, front, Vertical({0, 26, 0, 112}, kWhite, kPanel), kRim);
    // A little car on the front card.
    const Shape2D car = Union({Rect(52, 70, 46, 16, 7), Rect(60, 58, 28, 16, 7)}).Rotated(8, {75, 69});
    d.Fill(car.Grown(2.5f), kInk);
    d.Fill(car, kRed);
    for (float x : {61.0f, 87.0f}) {
      // Details of the front card are laid out upright and then turned by the card's own 8 degrees
      // about the card's centre, not their own. With another pivot or angle they would slide off
      // their place on the card.
      const Shape2D wheel = Shape2D::Circle({x, 87}, 6).Rotated(8, {75, 69});
      d.Fill(wheel.Grown(2), kInk);
      d.Fill(wheel, kGreyDark);
    }
    d.Fill(Star({92, 40}, 11, 5).Rotated(8, {75, 69}), kGold);
  });
}

Image Settings() {
  const Vec2 c{64, 64};
  Shape2D gear = Shape2D::Circle(c, 38);
  // Each tooth is made at the top, from y 10 to 34, and turned in steps of 45 degrees. It reaches
  // 8 pixels into the disc, whose top is at 26, so no gap opens at its foot.
  for (int i = 0; i < 8; ++i) gear = gear.Union(Rect(c.x - 11, c.y - 54, 22, 24, 5).Rotated(45.0f * i, c));
  // The hole is cut after the teeth are joined and is part of the shape, so the gradient and the
  // ink follow it too.
  gear = gear.Minus(Shape2D::Circle(c, 15));
  return Icon(gear, [&](ImageDraw& d) {
    Outlined(d, gear, Vertical({0, 10, 0, 118}, Color::FromRgb(0xD5DCFF), Color::FromRgb(0x8A98E6)), kRim);
    d.Fill(Shape2D::Circle(c, 26).Outline(4), Color::FromRgb(0x7684D6));
  });
}

Image Music() {
  const Shape2D headA = Shape2D::Ellipse({38, 96}, 17, 12).Rotated(-20, {38, 96});
  const Shape2D headB = Shape2D::Ellipse({90, 86}, 17, 12).Rotated(-20, {90, 86});
  const Shape2D stems =
      Shape2D::Line({{52, 92}, {52, 28}}, 9).Union(Shape2D::Line({{104, 82}, {104, 18}}, 9));
  const Shape2D beam = Shape2D::Polygon({{48, 24}, {108, 12}, {108, 32}, {48, 44}});
  // Heads, stems and beam are merged before drawing, so the ink runs round the whole note and no
  // line crosses where the parts meet.
  const Shape2D note = Union({headA, headB, stems, beam});
  return Icon(note, [&](ImageDraw& d) {
    Outlined(d, note, Vertical({0, 12, 0, 110}, kGoldLight, kGold), kRim);
  });
}

Image Sound() {
  const Shape2D speaker =
      Rect(18, 48, 28, 34, 4).Union(Shape2D::Polygon({{40, 50}, {70, 24}, {70, 106}, {40, 80}}).Grown(2));
  // Both arcs share the centre (70, 65), the middle of the speaker's open edge. Angle 0 points
  // right, so a range such as -45 to 45 opens away from the speaker.
  const Shape2D waves = Shape2D::Line(Shape2D::ArcPoints({70, 65}, 22, -45, 45, 10), 9)
                            .Union(Shape2D::Line(Shape2D::ArcPoints({70, 65}, 40, -48, 48, 12), 9));
  return Icon(speaker.Union(waves), [&](ImageDraw& d) {
    Outlined(d, waves, kWhite, kRim);
    Outlined(d, speaker, Vertical({0, 24, 0, 106}, kWhite, Color::FromRgb(0xD6DCF5)), kRim);
  });
}

Image Vibration() {
  const Shape2D phone = Rect(42, 16, 44, 96, 10);
  const Shape2D left = Shape2D::Line({{26, 38}, {16, 52}, {26, 64}, {16, 76}, {26, 90}}, 7);
  // The right zigzag mirrors the left one about x 64: each x is 128 minus its partner, so 26
  // becomes 102 and 16 becomes 112.
  const Shape2D right = Shape2D::Line({{102, 38}, {112, 52}, {102, 64}, {112, 76}, {102, 90}}, 7);
  return Icon(Union({phone, left, right}), [&](ImageDraw& d) {
    Outlined(d, left.Union(right), kWhite, kRim);
    Outlined(d, phone, Vertical({0, 16, 0, 112}, Lighter(kBlue, 0.2f), kBlueDark), kRim);
    d.Fill(Rect(48, 26, 32, 66, 4), Color::FromRgb(0xBFE6FF));
    d.Fill(Shape2D::Circle({64, 102}, 4), Color::FromRgb(0xBFE6FF));
  });
}

Image Bin() {
  const Shape2D lid = Rect(22, 26, 84, 16, 6).Union(Rect(50, 14, 28, 16, 6));
  const Shape2D body = Shape2D::Polygon({{30, 46}, {98, 46}, {90, 114}, {38, 114}}).Grown(2);
  return Icon(lid.Union(body), [&](ImageDraw& d) {
    Outlined(d, body, Vertical({0, 46, 0, 114}, Lighter(kRed, 0.15f), kRedDark), kRim);
    // The grooves lean inwards with the tapering body: the one that starts at x 48 ends at 49.28,
    // the middle one stays at 64, and 80 ends at 78.72.
    for (float x : {48.0f, 64.0f, 80.0f})
      d.Fill(Shape2D::Line({{x, 58}, {x - (x - 64) * 0.08f, 102}}, 6), WithAlpha(kInk, 0.35f));
    Outlined(d, lid, Vertical({0, 14, 0, 42}, Lighter(kRed, 0.35f), kRed), kRim);
  });
}

Image Play() {
  const Shape2D triangle = PlayTriangle({64, 64}, 92);
  return Icon(triangle, [&](ImageDraw& d) {
    Outlined(d, triangle, Vertical({0, 18, 0, 110}, kWhite, Color::FromRgb(0xDDE3F5)), 6);
  });
}

Image Close() {
  const Shape2D disc = Shape2D::Circle({64, 62}, 50);
  const Shape2D cross =
      Shape2D::Line({{46, 44}, {82, 80}}, 17).Union(Shape2D::Line({{82, 44}, {46, 80}}, 17));
  return Icon(disc, [&](ImageDraw& d) {
    d.Fill(disc.Grown(kRim), kInk);
    d.Fill(disc, kRedDark);
    // The bright disc sits 4 higher than the dark one and is 2 smaller, which leaves a dark
    // crescent of 6 pixels at the bottom. At the top it passes the dark disc by 2 pixels but stays
    // within the 5 of ink.
    d.Fill(Shape2D::Circle({64, 58}, 48), Vertical({0, 10, 0, 106}, Lighter(kRed, 0.3f), kRed));
    d.Fill(cross.Translated({0, 2}), WithAlpha(kRedDark, 0.8f));
    d.Fill(cross, kWhite);
  });
}

Image Pause() {
  const Shape2D bars = Rect(30, 22, 26, 84, 8).Union(Rect(72, 22, 26, 84, 8));
  return Icon(bars, [&](ImageDraw& d) {
    Outlined(d, bars, Vertical({0, 22, 0, 106}, kWhite, Color::FromRgb(0xDDE3F5)), 6);
  });
}

Image Boost() {
  const Shape2D bolt =
      Shape2D::Polygon({{76, 8}, {28, 72}, {58, 72}, {46, 122}, {102, 50}, {70, 50}, {88, 8}}).Grown(1.5f);
  return Icon(bolt, [&](ImageDraw& d) {
    Outlined(d, bolt, Vertical({0, 8, 0, 122}, kGoldLight, kOrange), kRim);
    d.Fill(Shape2D::Line({{72, 18}, {46, 56}}, 4), WithAlpha(kWhite, 0.7f));
  });
}

Image Speed() {
  const Vec2 c{64, 78};
  // The circle is cut off at y 92, 14 below the hub, so the dial has a flat foot. The inner face
  // is cut at the same height.
  const Shape2D dial = Shape2D::Circle(c, 52).Intersect(Rect(0, 0, 128, 92));
  return Icon(dial, [&](ImageDraw& d) {
    Outlined(d, dial, kGold, kRim);
    d.Fill(Shape2D::Circle(c, 43).Intersect(Rect(0, 0, 128, 92)),
           Vertical({0, 30, 0, 92}, Lighter(kSkyTop, 0.2f), kSkyTop));
    // Seven marks 30 degrees apart go from 180 (left) over 270 (top) to 360 (right). The last two,
    // at 330 and 360, are red.
    for (int i = 0; i <= 6; ++i) {
      const float a = (180.0f + 30.0f * i) * engine::kDegToRad;
      const Vec2 dir{std::cos(a), std::sin(a)};
      d.Fill(Shape2D::Line({c + dir * 33, c + dir * 40}, 4), i >= 5 ? kRed : kWhite);
    }
    // At 312 degrees the needle points to the upper right, between the last white mark at 300 and
    // the first red one at 330.
    const float needle = 312 * engine::kDegToRad;
    d.Fill(Shape2D::Line({c, c + Vec2{std::cos(needle), std::sin(needle)} * 36}, 7), kRed);
    // The hub is drawn after the needle to hide its blunt start.
    d.Fill(Shape2D::Circle(c, 8), kWhite);
  });
}

Image Gift() {
  const Shape2D base = Rect(22, 58, 84, 54, 6);
  const Shape2D lid = Rect(14, 42, 100, 22, 6);
  const Shape2D loops = Shape2D::Ellipse({46, 30}, 18, 12)
                            .Rotated(20, {46, 30})
                            .Union(Shape2D::Ellipse({82, 30}, 18, 12).Rotated(-20, {82, 30}));
  return Icon(Union({base, lid, loops}), [&](ImageDraw& d) {
    // The bow goes first so that the lid covers its lower ends; the knot comes last, over both
    // loops.
    Outlined(d, loops, kGold, kRim);
    d.Fill(Shape2D::Ellipse({46, 30}, 8, 5).Rotated(20, {46, 30}), kGoldRim);
    d.Fill(Shape2D::Ellipse({82, 30}, 8, 5).Rotated(-20, {82, 30}), kGoldRim);
    Outlined(d, base, Vertical({0, 58, 0, 112}, kRed, kRedDark), kRim);
    // The lid follows the base because they overlap from y 58 to 64, where the lid should be in
    // front.
    Outlined(d, lid, Vertical({0, 42, 0, 64}, Lighter(kRed, 0.3f), kRed), kRim);
    d.Fill(Rect(55, 42, 18, 70), kGold);
    // The ribbon's edge lines are cut to the box, or they would stick out above the lid and below
    // the base.
    d.Fill(Rect(55, 42, 18, 70).Outline(2.5f).Intersect(Union({base, lid})), kGoldRim);
    Outlined(d, Shape2D::Circle({64, 36}, 9), kGold, 3);
  });
}

Image AirDrop() {
  const Vec2 c{64, 56};
  // The canopy is the upper half of a circle with an ellipse taken from its underside, so the hem
  // curves up from y 56 at the sides to 48 in the middle.
  const Shape2D canopy =
      Shape2D::Circle(c, 50).Intersect(Rect(0, 0, 128, 56)).Minus(Shape2D::Ellipse({64, 60}, 50, 12));
  const Shape2D crate = Rect(40, 80, 48, 40, 4);
  const Shape2D strings = Shape2D::Line({{18, 52}, {42, 82}}, 3)
                              .Union(Shape2D::Line({{110, 52}, {86, 82}}, 3))
                              .Union(Shape2D::Line({{64, 50}, {64, 80}}, 3));
  // The strings are left out of the silhouette, so they cast no shadow of their own.
  return Icon(Union({canopy, crate}), [&](ImageDraw& d) {
    // The strings are drawn first and run to the canopy and the crate, whose outlines then cover
    // the ends.
    d.Fill(strings, kInk);
    Outlined(d, canopy, kWhite, kRim);
    // The two panels are rough polygons larger than the canopy; the cut gives them its round top
    // and curved hem.
    d.Fill(canopy.Intersect(Shape2D::Polygon({{64, 0}, {128, 0}, {128, 40}, {64, 56}})
                                .Union(Shape2D::Polygon({{0, 0}, {30, 0}, {20, 56}, {0, 56}}))),
           kOrange);
    Outlined(d, crate, Vertical({0, 80, 0, 120}, Color::FromRgb(0xE8AE5E), Color::FromRgb(0xB87A36)), kRim);
    d.Fill(Shape2D::Line({{42, 82}, {86, 118}}, 5)
               .Union(Shape2D::Line({{86, 82}, {42, 118}}, 5))
               .Intersect(crate),
           Color::FromRgb(0x8E5A26));
  });
}

Image Lock() {
  // A ring cut off at y 60 gives the arch, and the two straight legs carry it on to 66. The body
  // starts at 58 and is drawn later, so it hides where the legs end.
  const Shape2D shackle = Shape2D::Circle({64, 52}, 26)
                              .Outline(12)
                              .Intersect(Rect(0, 0, 128, 60))
                              .Union(Rect(32, 50, 12, 16))
                              .Union(Rect(84, 50, 12, 16));
  const Shape2D body = Rect(26, 58, 76, 56, 14);
  return Icon(shackle.Union(body), [&](ImageDraw& d) {
    Outlined(d, shackle, Vertical({0, 20, 0, 66}, Color::FromRgb(0xE4E7F2), kGreyDark), kRim);
    Outlined(d, body, Vertical({0, 58, 0, 114}, kGoldLight, kGold), kRim);
    d.Fill(Shape2D::Circle({64, 80}, 9).Union(Rect(59, 82, 10, 18, 3)), kGoldRim);
    Gloss(d, {26, 58, 76, 56}, 14, 0.35f);
  });
}

// A function named plain Star in this namespace would hide the shape helper of that name, which
// other pictures here call.
Image StarIcon() {
  const Shape2D star = Star({64, 68}, 58, 26).Grown(3);
  return Icon(star, [&](ImageDraw& d) {
    Outlined(d, star, Vertical({0, 8, 0, 124}, kGoldLight, kOrange), kRim);
    d.Fill(Shape2D::Line({{50, 46}, {60, 30}}, 5), WithAlpha(kWhite, 0.75f));
  });
}

Image Hand() {
  const Vec2 pivot{64, 70};
  // The hand is laid out upright and its parts are turned together by -22 degrees about one pivot.
  // The fingertip, set at (56, 18), ends near (37, 25), at the upper left. A part added without
  // this turn would come loose from the hand.
  auto turn = [&](const Shape2D& s) { return s.Rotated(-22, pivot); };
  const Shape2D finger = turn(Shape2D::Line({{56, 18}, {56, 66}}, 22));
  const Shape2D palm = turn(Rect(42, 54, 52, 56, 18));
  const Shape2D knuckles =
      turn(Union({Shape2D::Line({{70, 62}, {86, 62}}, 18), Shape2D::Line({{72, 78}, {90, 78}}, 18),
                  Shape2D::Line({{72, 94}, {86, 94}}, 16)}));
  const Shape2D thumb = turn(Shape2D::Line({{46, 84}, {30, 66}}, 18));
  const Shape2D hand = Union({finger, palm, knuckles, thumb});
  const Shape2D cuff = turn(Rect(46, 106, 48, 18, 5));
  return Icon(hand.Union(cuff), [&](ImageDraw& d) {
    // The cuff is drawn before the hand, so the palm, which reaches 4 pixels past the cuff's upper
    // edge, looks as if it comes out of the sleeve.
    Outlined(d, cuff, kBlue, kRim);
    Outlined(d, hand, Vertical({0, 10, 0, 116}, kWhite, Color::FromRgb(0xFFE3CF)), kRim);
    d.Fill(turn(Shape2D::Line({{66, 70}, {82, 70}}, 3).Union(Shape2D::Line({{68, 86}, {84, 86}}, 3))),
           WithAlpha(kInk, 0.4f));
  });
}

Image Ring() {
  Image image(128, 128);
  ImageDraw d(image);
  const Shape2D ring = Shape2D::Circle({64, 64}, 48).Outline(9);
  // The wide, half-clear pass is the glow and goes first, so that the crisp ring stays on top of
  // it.
  d.Fill(ring, WithAlpha(kWhite, 0.6f), 14);
  d.Fill(ring, kWhite);
  return image;
}

Image Video() {
  const Shape2D body = Rect(12, 34, 78, 62, 12);
  const Shape2D lens = Shape2D::Polygon({{84, 54}, {116, 36}, {116, 94}, {84, 76}}).Grown(2);
  return Icon(body.Union(lens), [&](ImageDraw& d) {
    // The lens is drawn first because its narrow end reaches under the camera body, which ends at
    // x 90.
    Outlined(d, lens, Vertical({0, 36, 0, 94}, Lighter(kOrange, 0.2f), kOrangeDark), kRim);
    Outlined(d, body, Vertical({0, 34, 0, 96}, Lighter(kOrange, 0.3f), kOrange), kRim);
    d.Fill(PlayTriangle({51, 65}, 38), kWhite);
  });
}

Image Race() {
  // One full sine wave over the flag's width of 74, starting at the pole side with height 0. It
  // moves a point by at most 5 pixels: down by 5 at x 52.5 and up by 5 at 89.5.
  auto wave = [](float x) { return 5.0f * std::sin((x - 34) / 74.0f * 2 * 3.14159f); };
  std::vector<Vec2> outline;
  for (int i = 0; i <= 8; ++i) {
    const float x = 34 + 74.0f * i / 8;
    outline.push_back({x, 18 + wave(x)});
  }
  // The lower edge runs from right to left, so that the points form one closed loop; from left to
  // right again the outline would cross itself.
  for (int i = 8; i >= 0; --i) {
    const float x = 34 + 74.0f * i / 8;
    outline.push_back({x, 76 + wave(x)});
  }
  const Shape2D flag = Shape2D::Polygon(outline);
  const Shape2D pole = Shape2D::Line({{28, 12}, {28, 118}}, 9);
  return Icon(flag.Union(pole), [&](ImageDraw& d) {
    Outlined(d, pole, kGrey, 4);
    d.Fill(flag.Grown(kRim), kInk);
    d.Fill(flag, kWhite);
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 6; ++col) {
        // Cells with an odd sum stay white, so 12 of the 24 are inked and neighbours always
        // differ.
        if ((row + col) % 2) continue;
        const float x = 34 + col * 74.0f / 6;
        // The corners follow the same wave as the edges. A cell is 12.4 wide against a step of
        // 12.33, and the outline has just nine points per edge, so the cut with the flag trims
        // what sticks out. Four rows of 14.5 make up the height of 58.
        d.Fill(Shape2D::Polygon({{x, 18 + row * 14.5f + wave(x)},
                                 {x + 12.4f, 18 + row * 14.5f + wave(x + 12.4f)},
                                 {x + 12.4f, 32.5f + row * 14.5f + wave(x + 12.4f)},
                                 {x, 32.5f + row * 14.5f + wave(x)}})
                   .Intersect(flag),
               kInk);
      }
    }
    // The knob goes over the pole's top end and hides its outline there.
    d.Fill(Shape2D::Circle({28, 12}, 7).Grown(3), kInk);
    d.Fill(Shape2D::Circle({28, 12}, 7), kGold);
  });
}

Image Check() {
  const Shape2D tick = Shape2D::Line({{24, 66}, {52, 94}, {104, 34}}, 24);
  return Icon(tick, [&](ImageDraw& d) {
    Outlined(d, tick, Vertical({0, 34, 0, 106}, Lighter(kGreen, 0.3f), kGreen), kRim);
  });
}

Image Back() {
  const Shape2D arrow =
      Shape2D::Polygon({{18, 64}, {60, 22}, {60, 46}, {108, 46}, {108, 82}, {60, 82}, {60, 106}}).Grown(3);
  return Icon(arrow, [&](ImageDraw& d) {
    Outlined(d, arrow, Vertical({0, 22, 0, 106}, kWhite, Color::FromRgb(0xDDE3F5)), kRim);
  });
}

Image Menu() {
  // The bars are 30 apart and 16 thick, which leaves 14 between them; with 5 of ink on both sides,
  // 4 pixels stay open. Thicker bars or rims would soon close the gaps.
  const Shape2D bars =
      Union({Shape2D::Line({{28, 34}, {100, 34}}, 16), Shape2D::Line({{28, 64}, {100, 64}}, 16),
             Shape2D::Line({{28, 94}, {100, 94}}, 16)});
  return Icon(bars, [&](ImageDraw& d) { Outlined(d, bars, kWhite, kRim); });
}

Image Upgrade() {
  const Shape2D arrow =
      Shape2D::Polygon({{64, 12}, {112, 62}, {84, 62}, {84, 114}, {44, 114}, {44, 62}, {16, 62}}).Grown(3);
  return Icon(arrow, [&](ImageDraw& d) {
    Outlined(d, arrow, Vertical({0, 12, 0, 114}, Lighter(kGreen, 0.35f), kGreenDark), kRim);
    d.Fill(Shape2D::Line({{58, 28}, {36, 52}}, 5), WithAlpha(kWhite, 0.7f));
  });
}

Image Badge() {
  Image image(48, 48);
  ImageDraw d(image);
  // With its rim the dot has a radius of 21 in a picture of 48, so 3 pixels stay free on each
  // side.
  Outlined(d, Shape2D::Circle({24, 24}, 18), Vertical({0, 6, 0, 42}, Lighter(kRed, 0.25f), kRed), 3);
  d.Fill(Shape2D::Line({{24, 14}, {24, 26}}, 6), kWhite);
  d.Fill(Shape2D::Circle({24, 33}, 3.5f), kWhite);
  return image;
}

Image Logo() {
  const Vec2 c{160, 160};
  Shape2D gear = Shape2D::Circle(c, 118);
  // Ten teeth 36 degrees apart, each made at the top from y 12 to 56. The disc starts at 42, so a
  // tooth overlaps it by 14 and leaves no gap.
  for (int i = 0; i < 10; ++i) gear = gear.Union(Rect(c.x - 22, c.y - 148, 44, 44, 10).Rotated(36.0f * i, c));
  Image image(320, 320);
  ImageDraw d(image);
  DropShadow(d, gear.Grown(6), 6, 12);
  Outlined(d, gear, Vertical({0, 12, 0, 308}, kGoldLight, kGoldRim), 6);
  const Shape2D face = Shape2D::Circle(c, 92);
  Outlined(d, face, Vertical({0, 68, 0, 252}, kSkyTop, kSkyBottom), 5);
  // A friendly car, seen from the front.
  const Shape2D cabin = Shape2D::Polygon({{122, 112}, {198, 112}, {214, 156}, {106, 156}}).Grown(8);
  const Shape2D body = Rect(86, 148, 148, 58, 22);
  const Shape2D wheels = Rect(96, 196, 30, 30, 8).Union(Rect(194, 196, 30, 30, 8));
  // The car is built from back to front: the wheels first, then the cabin, then the body over
  // both. The body hides the wheels down to y 206 and the cabin's lower edge from 148 on.
  Outlined(d, wheels, kTyre, 4);
  Outlined(d, cabin, Vertical({0, 104, 0, 164}, Lighter(kRed, 0.3f), kRed), 5);
  d.Fill(Shape2D::Polygon({{128, 120}, {192, 120}, {202, 150}, {118, 150}}).Grown(4), kGlass);
  d.Fill(Shape2D::Polygon({{134, 124}, {150, 124}, {136, 146}, {124, 146}}), WithAlpha(kWhite, 0.35f));
  Outlined(d, body, Vertical({0, 148, 0, 206}, Lighter(kRed, 0.2f), kRedDark), 5);
  for (float x : {110.0f, 210.0f}) Outlined(d, Shape2D::Circle({x, 174}, 12), kHeadlight, 3);
  d.Fill(Rect(136, 176, 48, 14, 7), Darker(kRed, 0.45f));
  Gloss(d, {86, 148, 148, 58}, 22, 0.3f);
  // Stars with four points, centred 112 to 120 from the middle, so they sit on the golden gear
  // outside the blue face, which ends at 92.
  for (const Vec2 p : {Vec2{70, 80}, Vec2{252, 96}, Vec2{236, 250}}) d.Fill(Star(p, 16, 4, 4), kWhite);
  return image;
}

}  // namespace

// The returned span only points at the rows, so the array has to be static to outlive the call.
// The rows hold the functions without running them. A new picture needs its function above and a
// row here.
std::span<const SpriteRow> IconSpriteRows() {
  // Money, then the icons, each outlined in ink, then the loading screen's emblem.
  static const SpriteRow rows[] = {
      {"coin", Coin},             // gold: always ArtPalette::kGold with the kGoldRim rim
      {"coin_stack", CoinStack},  // a pile of coins, for big rewards
      {"cashcard", CashCard},     // the green cash gift card
      {"icon_diamond", Diamond},
      {"icon_shop", Shop},        // shop front with an awning
      {"icon_gallery", Gallery},  // the car gallery
      {"icon_settings", Settings},
      {"icon_music", Music},
      {"icon_sound", Sound},
      {"icon_vibration", Vibration},
      {"icon_bin", Bin},  // sells a dropped car
      {"icon_play", Play},
      {"icon_close", Close},
      {"icon_pause", Pause},
      {"icon_boost", Boost},  // lightning bolt: doubled income
      {"icon_speed", Speed},  // speedometer
      {"icon_gift", Gift},
      {"icon_airdrop", AirDrop},  // crate under a parachute
      {"icon_lock", Lock},
      {"icon_star", StarIcon},
      {"icon_video", Video},  // video camera: watch a video
      {"icon_race", Race},    // chequered flag: start a race
      {"icon_check", Check},
      {"icon_back", Back},
      {"icon_menu", Menu},        // three bars: the side menu
      {"icon_upgrade", Upgrade},  // green arrow up
      {"icon_hand", Hand},        // pointing finger for hints, tip at the top left
      {"circle", Ring},           // glowing ring that marks a hint's target
      {"badge_red", Badge},       // red dot with "!" for news on a button
      {"logo", Logo},             // the loading screen emblem
  };
  return rows;
}
