/*
 * Turns a line of UTF-8 into placed glyph bitmaps. Layout opens the file on first use, makes the
 * wanted size current, takes glyph indices and advances from HarfBuzz or from the font's own
 * tables, and places each glyph while measuring the line. Impl caches the sizes and glyph records,
 * but the pixels go into FontFace's coverage_, so records and pixels must be dropped together.
 * FreeType works at whichever size is active, so At has to run before Find or any shaping.
 */
#include "engine/platform/FontFace.h"

#include "engine/base/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_SIZES_H
#include FT_STROKER_H
#if GEARYARD_HARFBUZZ
#include <hb-ft.h>
#include <hb.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

// FreeType positions are 26.6 fixed point, 64 units to a pixel. The shift rounds down for
// negatives too: Floor26(-1) is -1, and Ceil26(65) is 2.
constexpr int Floor26(long v) { return static_cast<int>(v >> 6); }
constexpr int Ceil26(long v) { return static_cast<int>((v + 63) >> 6); }
// Light hinting, as the game's text has always been drawn.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;
// Glyphs kept, at most; past this they are all drawn again as they come.
constexpr size_t kMostCoverageBytes = size_t{16} << 20;

#if !GEARYARD_HARFBUZZ
// The next code point of `text` from `at`, which it moves past (U+FFFD for broken bytes).
uint32_t NextCodePoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at++);
  // The lead byte's high bits tell how many bytes follow; -1 marks a stray continuation byte or an
  // invalid lead.
  const int extra = lead < 0x80         ? 0
                    : (lead >> 5) == 6  ? 1
                    : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3
                                        : -1;
  if (extra < 0) return 0xFFFD;
  // The mask keeps the lead's payload bits. For E4 B8 AD extra is 2, so cp goes 0x4, 0x138,
  // 0x4E2D.
  uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call reads it as a lead of its own.
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(at++) & 0x3F);
  }
  return cp;
}
#endif

}  // namespace

struct FontFace::Impl {
  struct Size {
    int pixels = 0;
    FT_Size size = nullptr;
    int ascent = 0, height = 0;
#if GEARYARD_HARFBUZZ
    hb_font_t* shaper = nullptr;
#endif
  };
  struct Glyph {
    GlyphBitmap bitmap;
    long advance = 0;  // 26.6, without kerning
  };

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  std::vector<Size> sizes;
  // Each record's offset points into the coverage vector given to Find, so clearing one without
  // the other leaves wrong pixels.
  std::unordered_map<uint64_t, Glyph> glyphs;
#if GEARYARD_HARFBUZZ
  hb_buffer_t* buffer = nullptr;
#endif

  // The shapers use the face without owning it, so they go before it; the library goes last
  // because the stroker and face were made from it.
  ~Impl() {
#if GEARYARD_HARFBUZZ
    for (Size& s : sizes) hb_font_destroy(s.shaper);
    if (buffer) hb_buffer_destroy(buffer);
#endif
    if (stroker) FT_Stroker_Done(stroker);
    if (face) FT_Done_Face(face);  // its sizes with it
    if (library) FT_Done_FreeType(library);
  }

  // The face set to `pixels`, made current; null when FreeType refuses the size.
  const Size* At(int pixels) {
    auto it =
        std::find_if(sizes.begin(), sizes.end(), [pixels](const Size& s) { return s.pixels == pixels; });
    if (it == sizes.end()) {
      Size s;
      s.pixels = pixels;
      if (FT_New_Size(face, &s.size) != 0) return nullptr;
      // FT_Set_Char_Size changes the active size, so the new one must be active first or another
      // cached size would be altered.
      FT_Activate_Size(s.size);
      // A resolution of 0 means 72 dpi, where one point is one pixel, so the pixel count can be
      // passed as points.
      if (FT_Set_Char_Size(face, 0, FT_F26Dot6{pixels} * 64, 0, 0) != 0) {
        FT_Done_Size(s.size);
        return nullptr;
      }
      const FT_Fixed scale = face->size->metrics.y_scale;
      s.ascent = Ceil26(FT_MulFix(face->ascender, scale));
      s.height = Ceil26(FT_MulFix(face->ascender - face->descender, scale));
#if GEARYARD_HARFBUZZ
      s.shaper = hb_ft_font_create(face, nullptr);
      hb_ft_font_set_load_flags(s.shaper, kLoadFlags);
#endif
      sizes.push_back(s);
      it = sizes.end() - 1;
    }
    FT_Activate_Size(it->size);
    // Points into the vector, so it holds only until another size is added; Layout calls At once
    // per line.
    return &*it;
  }

  // The glyph drawn at the current size, stroked `outline` wide; null when it can't be drawn.
  const Glyph* Find(int pixels, int outline, FT_UInt index, std::vector<uint8_t>& coverage) {
    // Pixels start at bit 44, the outline at bit 32 and the glyph index fills the low 32 bits.
    // Keys stay distinct while the outline is below 4096.
    const uint64_t key = (uint64_t(uint32_t(pixels)) << 44) | (uint64_t(uint32_t(outline)) << 32) | index;
    if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return nullptr;
    Glyph glyph;
    glyph.advance = face->glyph->advance.x;
    FT_Glyph stroked = nullptr;
    const FT_Bitmap* bitmap = nullptr;
    if (outline > 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      // The radius is in 26.6 units, so an outline of 2 passes 128 and the ink grows two pixels on
      // each side.
      FT_Stroker_Set(stroker, FT_Fixed{outline} * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
      // The final 1 makes each call free the glyph it replaces, so after a failure only the one
      // still held in stroked is left to free.
      if (FT_Get_Glyph(face->glyph, &stroked) != 0 || FT_Glyph_Stroke(&stroked, stroker, 1) != 0 ||
          FT_Glyph_To_Bitmap(&stroked, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        if (stroked) FT_Done_Glyph(stroked);
        return nullptr;
      }
      const auto* drawn = reinterpret_cast<FT_BitmapGlyph>(stroked);
      bitmap = &drawn->bitmap;
      glyph.bitmap.left = drawn->left;
      glyph.bitmap.top = drawn->top;
    } else {
      if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
      bitmap = &face->glyph->bitmap;
      glyph.bitmap.left = face->glyph->bitmap_left;
      glyph.bitmap.top = face->glyph->bitmap_top;
    }
    glyph.bitmap.width = static_cast<int>(bitmap->width);
    glyph.bitmap.rows = static_cast<int>(bitmap->rows);
    glyph.bitmap.offset = coverage.size();
    for (unsigned row = 0; row < bitmap->rows; ++row) {
      // FreeType's rows may be padded, so the source moves by pitch while the stored rows are
      // packed to exactly width bytes.
      const uint8_t* from = bitmap->buffer + static_cast<ptrdiff_t>(row) * bitmap->pitch;
      coverage.insert(coverage.end(), from, from + bitmap->width);
    }
    // For a stroked glyph, bitmap points into this object, so it can be freed only after the copy.
    if (stroked) FT_Done_Glyph(stroked);
    // Elements of an unordered_map stay put when others are added; place relies on this when it
    // holds the plain glyph while finding the stroked one.
    return &glyphs.emplace(key, glyph).first->second;
  }
};

FontFace::FontFace(std::string file) : file_(std::move(file)) {}

FontFace::~FontFace() = default;

// A GEARYARD_FONT path that does not exist is passed over and the usual places are searched.
std::string FontFace::FindFile() {
  if (const char* custom = std::getenv("GEARYARD_FONT"); custom && std::filesystem::exists(custom))
    return custom;
  static constexpr std::array kCandidates = {
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/opentype/noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
  };
  for (const char* path : kCandidates) {
    if (std::filesystem::exists(path)) return path;
  }
  return {};
}

// Impl is built aside and moved in only when complete, so a failed attempt frees itself. A failure
// is remembered, and later calls return false without touching the file.
bool FontFace::Open() {
  if (impl_) return true;
  if (failed_ || file_.empty()) return false;
  auto impl = std::make_unique<Impl>();
  // The collection holds one face per region; the simplified Chinese one fits the game's texts.
  long chosen = 0;
  bool opened = FT_Init_FreeType(&impl->library) == 0 && FT_Stroker_New(impl->library, &impl->stroker) == 0;
  if (opened) {
    // Face 0 is opened only to learn how many faces the file holds.
    FT_Face probe = nullptr;
    opened = FT_New_Face(impl->library, file_.c_str(), 0, &probe) == 0;
    const long faces = opened ? probe->num_faces : 0;
    if (probe) FT_Done_Face(probe);
    // The first family name ending in " SC" wins; a file without one keeps face 0, and faces that
    // fail to open are skipped.
    for (long i = 0; i < faces && opened; ++i) {
      FT_Face face = nullptr;
      if (FT_New_Face(impl->library, file_.c_str(), i, &face) != 0) continue;
      const bool sc = face->family_name && std::string_view(face->family_name).ends_with(" SC");
      FT_Done_Face(face);
      if (sc) {
        chosen = i;
        break;
      }
    }
  }
  if (!opened || FT_New_Face(impl->library, file_.c_str(), chosen, &impl->face) != 0 ||
      !FT_IS_SCALABLE(impl->face)) {
    failed_ = true;
    LogError("Renderer: cannot open " + file_ + " as a scalable font");
    return false;
  }
#if GEARYARD_HARFBUZZ
  impl->buffer = hb_buffer_create();
#endif
  ++openings_;
  impl_ = std::move(impl);
  return true;
}

bool FontFace::Layout(std::string_view utf8, int pixelSize, int outlinePixels, GlyphRun& run) {
  run.glyphs.clear();
  run.width = run.height = 0;
  if (utf8.empty() || pixelSize <= 0 || !Open()) return false;
  outlinePixels = std::max(0, outlinePixels);
  // Trimming happens only here, before any glyph is looked up, so the offsets handed out in a run
  // stay good until the next call. One line may therefore take the store past the limit.
  if (coverage_.size() > kMostCoverageBytes) {
    impl_->glyphs.clear();
    coverage_.clear();
  }
  const Impl::Size* size = impl_->At(pixelSize);
  if (!size) {
    LogError("Renderer: cannot set the font to " + std::to_string(pixelSize) + " px");
    return false;
  }
  // Placed as SDL_ttf places them: the line's box is that of the unstroked glyphs, and a stroke
  // spreads around it into the extra outline pixels on every side.
  long pen = 0;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  // The box is measured from the plain glyph and the stroked one is drawn. With the pen at 10 px,
  // outline 2, plain left 1 and stroked left -1, the bitmap lands at 10 - 1 + 2 = 11, two pixels
  // before the plain glyph's shifted place at 13.
  const auto place = [&](FT_UInt index, long advance, long offsetX, long offsetY) {
    const Impl::Glyph* plain = impl_->Find(pixelSize, 0, index, coverage_);
    if (!plain) return;
    const long x = pen + offsetX, y = long{size->ascent} * 64 - offsetY;
    pen += advance;
    const int left = Floor26(x) + plain->bitmap.left, top = Floor26(y) - plain->bitmap.top;
    minX = std::min(minX, left);
    maxX = std::max(maxX, left + plain->bitmap.width);
    minY = std::min(minY, top);
    maxY = std::max(maxY, top + plain->bitmap.rows);
    const Impl::Glyph* drawn =
        outlinePixels > 0 ? impl_->Find(pixelSize, outlinePixels, index, coverage_) : plain;
    if (!drawn) return;
    run.glyphs.push_back({Floor26(x) + drawn->bitmap.left + outlinePixels,
                          Floor26(y) - drawn->bitmap.top + outlinePixels, drawn->bitmap});
  };
#if GEARYARD_HARFBUZZ
  hb_buffer_t* buffer = impl_->buffer;
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_shape(size->shaper, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  // After shaping, codepoint holds a glyph index, not a character.
  for (unsigned i = 0; i < count; ++i)
    place(infos[i].codepoint, positions[i].x_advance, positions[i].x_offset, positions[i].y_offset);
#else
  // Without HarfBuzz (the browser), the font's kerning table alone, as SDL_ttf does there.
  FT_UInt previous = 0;
  for (size_t at = 0; at < utf8.size();) {
    const FT_UInt index = FT_Get_Char_Index(impl_->face, NextCodePoint(utf8, at));
    // Zero means either the start of the line or a character the font lacks; neither is kerned.
    if (previous && index && FT_HAS_KERNING(impl_->face)) {
      FT_Vector delta{};
      if (FT_Get_Kerning(impl_->face, previous, index, FT_KERNING_DEFAULT, &delta) == 0) pen += delta.x;
    }
    // Fetched for its advance; place then finds the same glyph in the cache.
    const Impl::Glyph* plain = impl_->Find(pixelSize, 0, index, coverage_);
    place(index, plain ? plain->advance : 0, 0, 0);
    previous = index;
  }
#endif
  // Counts the advance of trailing spaces, which have no ink to widen the box.
  maxX = std::max(maxX, Floor26(pen));
  const int shiftX = -minX, shiftY = -minY;
  for (GlyphRun::Placed& g : run.glyphs) {
    g.x += shiftX;
    g.y += shiftY;
  }
  // With minX -1, maxX 50 and outline 2 the width is 51 + 4 = 55. The height is at least the
  // font's own, so lines without tall glyphs do not shrink.
  run.width = maxX - minX + 2 * outlinePixels;
  run.height = std::max(maxY - minY, size->height) + 2 * outlinePixels;
  return true;
}

}  // namespace engine
