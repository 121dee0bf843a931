#pragma once
// The game's colours, shared by every generated picture and model so the art keeps one look:
// a deep blue-to-violet garage, warm accents, one gold, green yes, orange video, red no.
#include "engine/base/Color.h"

namespace ArtPalette {

using engine::Color;

// Garage background, top to bottom.
inline constexpr Color kSkyTop = Color::FromRgb(0x1C2C7A);
inline constexpr Color kSkyBottom = Color::FromRgb(0x5A2390);
// Outlines and dark text backing: a near-black violet rather than pure black.
inline constexpr Color kInk = Color::FromRgb(0x1B1240);

// Gold, always this yellow with this darker rim.
inline constexpr Color kGold = Color::FromRgb(0xFFC83A);
inline constexpr Color kGoldRim = Color::FromRgb(0xC77A06);
inline constexpr Color kGoldLight = Color::FromRgb(0xFFEB9A);

// Buttons: face colour and the darker lip under it.
inline constexpr Color kGreen = Color::FromRgb(0x46CF5A);
inline constexpr Color kGreenDark = Color::FromRgb(0x1F8F3A);
inline constexpr Color kOrange = Color::FromRgb(0xFF9D1E);
inline constexpr Color kOrangeDark = Color::FromRgb(0xC9600A);
inline constexpr Color kRed = Color::FromRgb(0xFF4F55);
inline constexpr Color kRedDark = Color::FromRgb(0xB01E32);
inline constexpr Color kBlue = Color::FromRgb(0x3F8CFF);
inline constexpr Color kBlueDark = Color::FromRgb(0x2150C0);
inline constexpr Color kGrey = Color::FromRgb(0xA9ADC1);
inline constexpr Color kGreyDark = Color::FromRgb(0x6C7088);
inline constexpr Color kViolet = Color::FromRgb(0x8A5CFF);
inline constexpr Color kVioletDark = Color::FromRgb(0x5530C8);

// Panels: a warm cream body with a sand edge.
inline constexpr Color kPanel = Color::FromRgb(0xFFF7EA);
inline constexpr Color kPanelEdge = Color::FromRgb(0xE9D8BD);
inline constexpr Color kPanelInset = Color::FromRgb(0xEFE3FF);

inline constexpr Color kWhite = Color::FromRgb(0xFFFFFF);
inline constexpr Color kCyan = Color::FromRgb(0x3DE4FF);
inline constexpr Color kPink = Color::FromRgb(0xFF5FA8);

// The road world.
inline constexpr Color kAsphalt = Color::FromRgb(0x5A5F6E);
inline constexpr Color kTyre = Color::FromRgb(0x24242C);
inline constexpr Color kGlass = Color::FromRgb(0x2C3E5C);
inline constexpr Color kHeadlight = Color::FromRgb(0xFFF4C2);
inline constexpr Color kTailLight = Color::FromRgb(0xE8283C);
inline constexpr Color kChrome = Color::FromRgb(0xD9DEE8);
inline constexpr Color kCarbon = Color::FromRgb(0x2A2B33);

// Lighter or darker versions of a colour, keeping its alpha.
inline Color Lighter(Color c, float amount) { return Color::Lerp(c, {1, 1, 1, c.a}, amount); }
inline Color Darker(Color c, float amount) { return Color::Lerp(c, {0, 0, 0, c.a}, amount); }
// Hue in degrees, saturation and value in 0..1.
Color FromHsv(float hue, float saturation, float value);

}  // namespace ArtPalette
