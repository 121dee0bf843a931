#include "engine/platform/Renderer.h"

#include "engine/base/Log.h"
#include "engine/platform/TextPainter.h"
#include "engine/platform/Window.h"
#include "engine/render/RendererFill.h"
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Plenty for every label of a screen and its neighbours; each entry is one small texture. A
// counter's every value takes one, so a full cache is what a long session holds: 256 at a phone's
// size are some 6 MB.
constexpr size_t kTextCacheSize = 256;
// And however large they are, no more texture memory than this: several screens' labels even at
// the largest picture size, so a frame's own texts are never pushed out while it draws them.
constexpr size_t kTextCacheBytes = size_t{16} << 20;
// Texts live side by side in pages of this size, so a new text takes room in a page instead of a
// texture of its own; a page none of the last frames drew from is emptied for new ones.
constexpr int kTextPageWidth = 1024;
constexpr int kTextPageHeight = 256;
constexpr size_t kMostTextPages = 16;
// Transparent pixels around each text in a page, so a stretched text never blends its neighbour's.
constexpr int kTextMargin = 1;
constexpr int kIndexBits = 16;
constexpr int kIndexMask = (1 << kIndexBits) - 1;

// Rounded half away from zero as std::lround rounds (the same byte for every float), without
// its call: every triangle and picture of a frame converts its colour. The fraction of a float
// this small is exact.
uint8_t ToByte(float channel) {
  const float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
  if (!(scaled >= 0.0f)) return 0;  // not a number
  const int whole = static_cast<int>(scaled);
  return static_cast<uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f));
}

bool IsOpaque(const Image& image) {
  const Pixel* p = image.data();
  return std::all_of(p, p + static_cast<size_t>(image.width()) * image.height(),
                     [](const Pixel& px) { return px.a == 255; });
}

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// The w x h texels at `from` (ARGB8888, `pitch` a row) stretched over `to`, each pixel sampled
// between its four nearest texels, times `tint`, over what is there.
void StretchArgb(const FillTarget& target, const uint32_t* texels, int pitch, const SDL_Rect& from,
                 const SDL_FRect& to, SDL_Color tint) {
  const int x0 = std::max(target.x0, static_cast<int>(to.x)),
            x1 = std::min(target.x1, static_cast<int>(to.x + to.w));
  const int y0 = std::max(target.y0, static_cast<int>(to.y)),
            y1 = std::min(target.y1, static_cast<int>(to.y + to.h));
  const float stepX = from.w / to.w, stepY = from.h / to.h;
  const float alpha = tint.a / 255.0f;
  const float red = alpha * tint.r / 255.0f, green = alpha * tint.g / 255.0f, blue = alpha * tint.b / 255.0f;
  const auto at = [](float p, int size, int& low, int& high) {
    p = std::clamp(p, 0.0f, static_cast<float>(size - 1));
    low = static_cast<int>(p);
    high = std::min(low + 1, size - 1);
    return p - static_cast<float>(low);
  };
  for (int y = y0; y < y1; ++y) {
    int top, bottom;
    const float fy = at((static_cast<float>(y) + 0.5f - to.y) * stepY - 0.5f, from.h, top, bottom);
    const uint32_t* rows[2] = {texels + (from.y + top) * pitch + from.x,
                               texels + (from.y + bottom) * pitch + from.x};
    Pixel* out = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch;
    for (int x = x0; x < x1; ++x) {
      int left, right;
      const float fx = at((static_cast<float>(x) + 0.5f - to.x) * stepX - 0.5f, from.w, left, right);
      // Mixed with their colours weighted by their alpha, so a see-through texel adds no colour.
      float a = 0, r = 0, g = 0, b = 0;
      const auto add = [&](uint32_t texel, float weight) {
        const float w = weight * static_cast<float>(texel >> 24);
        a += w;
        r += w * static_cast<float>((texel >> 16) & 0xFF);
        g += w * static_cast<float>((texel >> 8) & 0xFF);
        b += w * static_cast<float>(texel & 0xFF);
      };
      add(rows[0][left], (1 - fx) * (1 - fy));
      add(rows[0][right], fx * (1 - fy));
      add(rows[1][left], (1 - fx) * fy);
      add(rows[1][right], fx * fy);
      const float cover = a * alpha / 255.0f;
      if (cover <= 0) continue;
      Pixel& p = out[x];
      const float keep = 1.0f - cover;
      const auto mix = [&](uint8_t was, float premultiplied, float tintTimesAlpha) {
        return static_cast<uint8_t>(std::min(255.0f, premultiplied * tintTimesAlpha / 255.0f + was * keep) +
                                    0.5f);
      };
      p = {mix(p.r, r, red), mix(p.g, g, green), mix(p.b, b, blue),
           static_cast<uint8_t>(std::min(255.0f, cover * 255.0f + p.a * keep) + 0.5f)};
    }
  }
}

// The w x h texels at `from` (ARGB8888) copied to (x, y), times `tint`, over what is there: in
// the integer steps of SDL's own blit, so a text looks exactly as SDL drew it.
void BlendArgb(const FillTarget& target, const uint32_t* texels, int pitch, const SDL_Rect& from, int x,
               int y, SDL_Color tint) {
  const bool colour = (tint.r & tint.g & tint.b) != 255;
  const int x0 = std::max(target.x0, x), x1 = std::min(target.x1, x + from.w);
  const int y0 = std::max(target.y0, y), y1 = std::min(target.y1, y + from.h);
  for (int row = y0; row < y1; ++row) {
    const uint32_t* in = texels + (from.y + row - y) * pitch + from.x - x;
    Pixel* out = target.pixels + static_cast<ptrdiff_t>(row) * target.pitch;
    for (int col = x0; col < x1; ++col) {
      const uint32_t texel = in[col];
      if ((texel >> 24) == 0) continue;  // SDL's steps leave such a pixel as it is
      uint32_t a = texel >> 24, r = (texel >> 16) & 0xFF, g = (texel >> 8) & 0xFF, b = texel & 0xFF;
      if (colour) {
        r = r * tint.r / 255;
        g = g * tint.g / 255;
        b = b * tint.b / 255;
      }
      a = a * tint.a / 255;
      if (a < 255) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
      }
      Pixel& p = out[col];
      p = {static_cast<uint8_t>(r + (255 - a) * p.r / 255), static_cast<uint8_t>(g + (255 - a) * p.g / 255),
           static_cast<uint8_t>(b + (255 - a) * p.b / 255), static_cast<uint8_t>(a + (255 - a) * p.a / 255)};
    }
  }
}

uint32_t Pack(Color c) {
  const SDL_Color s = ToSdl(c);
  return (uint32_t{s.r} << 24) | (uint32_t{s.g} << 16) | (uint32_t{s.b} << 8) | s.a;
}

// SDL clears every new picture, so each 4 KB page of an art page faults on its first touch:
// some 7,500 faults for the art, the largest single cost of a start. SDL's allocations of
// several megabytes are backed by 2 MB pages instead, where the system offers them on request.
// The memory is the C library's either way.
void* AllocatePicture(void* memory, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(memory) + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(memory) + bytes) & ~(kLargePage - 1);
  if (memory && end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)bytes;
#endif
  return memory;
}

// job(0) .. job(count - 1), each on a thread of its own (the last on the calling one); one after
// another where threads can't be had.
void RunAtOnce(size_t count, const std::function<void(size_t)>& job) {
  std::vector<std::thread> helpers;
  size_t started = 0;
#ifndef GEARYARD_NO_THREADS
  for (; started + 1 < count; ++started) {
    try {
      helpers.emplace_back(job, started);
    } catch (const std::system_error&) {
      break;  // this thread does the rest
    }
  }
#endif
  for (size_t i = started; i < count; ++i) job(i);
  for (std::thread& helper : helpers) helper.join();
}

void UseLargePagesForPictures() {
  static const bool set =
      SDL_SetMemoryFunctions([](size_t bytes) { return AllocatePicture(std::malloc(bytes), bytes); },
                             [](size_t count, size_t bytes) {
                               return AllocatePicture(std::calloc(count, bytes), count * bytes);
                             },
                             [](void* memory, size_t bytes) { return std::realloc(memory, bytes); },
                             [](void* memory) { std::free(memory); }) == 0;
  (void)set;
}

}  // namespace

struct Renderer::Impl {
  struct Slot {
    SDL_Texture* texture = nullptr;
    uint16_t generation = 0;
    int width = 0, height = 0;
    bool opaque = false;  // every pixel fully covered: drawn without blending when untinted
    bool argb = false;    // a text: ARGB8888 texels, which our own fill does not read
    // A text in a page shows the width x height at (left, top) of the page's texture, which is
    // not its own.
    int page = -1;
    int left = 0, top = 0;
    int textureWidth = 0, textureHeight = 0;
  };
  struct TextPage {
    SDL_Texture* texture = nullptr;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;  // the row being filled, left to right
    uint64_t lastUsed = 0;
  };
  SDL_Renderer* renderer = nullptr;
  SDL_Window* window = nullptr;    // not owned; null offscreen
  SDL_Surface* surface = nullptr;  // the offscreen picture
  std::vector<Slot> slots;
  std::vector<int> freeSlots;
  std::vector<SDL_Vertex> vertices;  // reused by every DrawTriangles
  std::vector<int> indices;          // likewise, for triangles cut smaller
  std::vector<int> clipped;          // likewise, for triangles cut to the picture
  // In a window the world is filled into this picture-sized texture, then copied in one go.
  SDL_Texture* frameTexture = nullptr;
  int frameWidth = 0, frameHeight = 0;
  // The software renderer stretches a blended picture through a scratch copy made (and freed)
  // on every draw. A picture drawn at the same size frame after frame is stretched once into one
  // of these instead and then copied straight, which blends fast and allocates nothing.
  struct Stretched {
    TextureId source;
    SDL_Rect src;
    int width, height;
    uint32_t colour;  // the tint's red, green and blue, baked in; its alpha is applied per draw
    SDL_Texture* texture;
    uint64_t lastUsed;
    // Offscreen, when each row is one colour, or each column (a screen's dimming and its edges,
    // stretched from a few texels): those colours, a row's or a column's each, drawn by our own
    // blend; SDL's modulated one costs milliseconds a screen. Empty otherwise.
    std::vector<Pixel> lineColours;
    bool colourPerRow = true;  // else per column
  };
  std::vector<Stretched> stretched;
  int64_t stretchedPixels = 0;
  // Rows of a stretched copy, read to see whether it is one colour a row or a column.
  std::vector<Pixel> readBack, firstRow;
  // The world over a clear, and its triangles this picture (a buffer kept between pictures).
  FlatFillCache worldCache;
  std::vector<FlatFillCache::Triangle> worldTriangles;
  uint64_t frame = 0;
  bool software = false;
  // A clear waits for the next drawing, so clears in a row (the frame's, then a camera's) cost one.
  std::optional<SDL_Color> pendingClear;
  TextCache textCache{kTextCacheSize, kTextCacheBytes};
  std::unique_ptr<TextPainter> text;  // one face for every size and outline
  std::vector<TextPage> textPages;

  ~Impl() {
    textCache.Clear([this](TextureId id) { Destroy(id); });
    DropStretched([](const Stretched&) { return true; });
    if (frameTexture) SDL_DestroyTexture(frameTexture);
    for (Slot& s : slots) {
      if (s.texture && s.page < 0) SDL_DestroyTexture(s.texture);
    }
    for (TextPage& page : textPages) SDL_DestroyTexture(page.texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  // Without a font the game still runs; its texts are just not drawn.
  void Init() {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Room for every texture the game makes, so handing ids out and back never allocates.
    slots.reserve(4096);
    freeSlots.reserve(4096);
    textPages.reserve(kMostTextPages);
    text = std::make_unique<TextPainter>(FontFace::FindFile());
    if (!text->font().hasFile()) {
      LogError("Renderer: text is off, no Noto CJK font found (install fonts-noto-cjk or set GEARYARD_FONT)");
    }
  }

  // Offscreen, a texture is a picture in memory either way; a streaming one lets our own fill
  // read its texels.
  int TextureAccess() const { return surface ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC; }

  // The offscreen picture as a fill target inside the clip, with SDL's queued work drawn first
  // so it lies under what is filled; false when nothing can be filled.
  bool SurfaceTarget(FillTarget& target) {
    if (!surface) return false;
    SDL_Rect clip{0, 0, surface->w, surface->h};
    if (SDL_RenderIsClipEnabled(renderer)) {
      SDL_Rect set;
      SDL_RenderGetClipRect(renderer, &set);
      if (!SDL_IntersectRect(&set, &clip, &clip)) return false;
    }
    FlushClear();
    SDL_RenderFlush(renderer);
    target = {static_cast<Pixel*>(surface->pixels),
              surface->pitch / 4,
              clip.x,
              clip.y,
              clip.x + clip.w,
              clip.y + clip.h};
    return true;
  }

  // Textured triangles in one colour filled by our own fill into the offscreen picture; false
  // when they are not for it (a window, a texture it cannot read, colours that vary).
  bool FillTextured(const Slot& slot, std::span<const Vertex2D> vertices, std::span<const int> indices) {
    if (!surface || slot.argb) return false;
    const Color first = vertices.front().color;
    for (const Vertex2D& v : vertices) {
      if (v.color.r != first.r || v.color.g != first.g || v.color.b != first.b || v.color.a != first.a)
        return false;
    }
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot.texture, nullptr, &texels, &pitch) != 0) return false;
    FillTarget target;
    if (SurfaceTarget(target)) {
      const FillSource source{static_cast<const Pixel*>(texels), pitch / 4, slot.width, slot.height};
      const SDL_Color c = ToSdl(first);
      const auto texel = [&slot](Vec2 uv) { return Vec2{uv.x * slot.width, uv.y * slot.height}; };
      const int count = static_cast<int>(vertices.size());
      const size_t corners = indices.empty() ? vertices.size() : indices.size();
      for (size_t i = 0; i + 2 < corners; i += 3) {
        auto at = [&](size_t k) { return indices.empty() ? static_cast<int>(k) : indices[k]; };
        const int a = at(i), b = at(i + 1), d = at(i + 2);
        if (a < 0 || b < 0 || d < 0 || a >= count || b >= count || d >= count) continue;
        FillTexturedTriangle(target, source, vertices[a].position, texel(vertices[a].uv),
                             vertices[b].position, texel(vertices[b].uv), vertices[d].position,
                             texel(vertices[d].uv), {c.r, c.g, c.b, c.a});
      }
    }
    SDL_UnlockTexture(slot.texture);
    return true;
  }

  // A small patch of one colour stretched (a screen's dimming from a speck) is a plain fill,
  // offscreen: no stretched copy of screen size for it. False when it is not one.
  bool FillOneColour(const Slot& slot, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint) {
    if (!surface || src.w * src.h > 64) return false;
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot.texture, nullptr, &texels, &pitch) != 0) return false;
    const FillSource source{static_cast<const Pixel*>(texels), pitch / 4, slot.width, slot.height};
    const std::optional<Pixel> one = OneColour(source, src.x, src.y, src.x + src.w, src.y + src.h);
    SDL_UnlockTexture(slot.texture);
    FillTarget target;
    if (!one || !SurfaceTarget(target)) return one.has_value();
    // As SDL's stretched copy would leave it: the colour modulated (rounded down), then blended
    // with the tint's alpha by SDL's own arithmetic. The stretch is at whole pixels.
    const auto times = [](Uint8 a, Uint8 b) { return static_cast<uint8_t>(a * b / 255); };
    BlitOneColour(target, int(dst.x), int(dst.y), int(dst.w), int(dst.h),
                  {times(one->r, tint.r), times(one->g, tint.g), times(one->b, tint.b), one->a}, tint.a);
    return true;
  }

  // A text of a page blended straight into the offscreen picture (stretched or not): SDL
  // stretches through a copy made for each new size, and a changing text that pops (a counter)
  // meets new sizes every frame. False when it can't be (in a window).
  bool StretchText(const Slot& slot, const SDL_Rect& from, const SDL_FRect& to, SDL_Color tint) {
    void* texels = nullptr;
    int pitch = 0;
    if (!surface || slot.page < 0 || SDL_LockTexture(slot.texture, nullptr, &texels, &pitch) != 0)
      return false;
    if (FillTarget target; SurfaceTarget(target)) {
      const auto* argb = static_cast<const uint32_t*>(texels);
      if (to.w == from.w && to.h == from.h) {
        BlendArgb(target, argb, pitch / 4, from, static_cast<int>(to.x), static_cast<int>(to.y), tint);
      } else {
        StretchArgb(target, argb, pitch / 4, from, to, tint);
      }
    }
    SDL_UnlockTexture(slot.texture);
    return true;
  }

  void FlushClear() {
    if (!pendingClear) return;
    SDL_SetRenderDrawColor(renderer, pendingClear->r, pendingClear->g, pendingClear->b, pendingClear->a);
    SDL_RenderClear(renderer);
    pendingClear.reset();
  }

  const Slot* Find(TextureId id) const {
    const int index = (id & kIndexMask) - 1;
    if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
    const Slot& s = slots[index];
    return s.texture && s.generation == static_cast<uint16_t>(id >> kIndexBits) ? &s : nullptr;
  }
  Slot* Find(TextureId id) { return const_cast<Slot*>(std::as_const(*this).Find(id)); }

  // A free slot's index, or -1 when every id is taken.
  int TakeSlot() {
    if (!freeSlots.empty()) {
      const int index = freeSlots.back();
      freeSlots.pop_back();
      return index;
    }
    if (slots.size() >= kIndexMask) return -1;
    slots.emplace_back();
    return static_cast<int>(slots.size()) - 1;
  }

  TextureId Adopt(SDL_Texture* texture, bool opaque = false) {
    const int index = TakeSlot();
    if (index < 0) {
      LogError("Renderer: too many textures");
      SDL_DestroyTexture(texture);
      return 0;
    }
    Slot& s = slots[index];
    s = {texture, s.generation};
    s.opaque = opaque;
    SDL_QueryTexture(texture, nullptr, nullptr, &s.width, &s.height);
    s.textureWidth = s.width;
    s.textureHeight = s.height;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Generation 0 is never handed out, so a stale or zero id never matches a live slot.
    if (++s.generation >= 0x7FFF) s.generation = 1;
    return (static_cast<int>(s.generation) << kIndexBits) | (index + 1);
  }

  template <typename Pred>
  void DropStretched(Pred drop) {
    std::erase_if(stretched, [&](const Stretched& e) {
      if (!drop(e)) return false;
      SDL_DestroyTexture(e.texture);
      stretchedPixels -= int64_t{e.width} * e.height;
      return true;
    });
  }

  // The picture stretched to width x height and tinted, made on first use; null when it can't be.
  const Stretched* StretchedCopy(TextureId id, const Slot& slot, const SDL_Rect& src, int width, int height,
                                 SDL_Color tint) {
    const uint32_t colour = (uint32_t{tint.r} << 16) | (uint32_t{tint.g} << 8) | tint.b;
    for (Stretched& e : stretched) {
      if (e.source == id && e.width == width && e.height == height && e.colour == colour &&
          e.src.x == src.x && e.src.y == src.y && e.src.w == src.w && e.src.h == src.h) {
        e.lastUsed = frame;
        return &e;
      }
    }
    // Bounded to two screens' worth (at least 4 MB), one copy to one screen: the copies least
    // recently drawn make room, but never one drawn this frame; without room the picture is
    // drawn directly.
    int screenWidth = 0, screenHeight = 0;
    SDL_GetRendererOutputSize(renderer, &screenWidth, &screenHeight);
    const int64_t screen = int64_t{screenWidth} * screenHeight;
    const int64_t mostPixels = std::max(int64_t{1} << 20, 2 * screen);
    constexpr size_t kMostCopies = 512;
    const int64_t pixels = int64_t{width} * height;
    if (pixels > mostPixels / 2) return nullptr;
    while (stretchedPixels + pixels > mostPixels || stretched.size() >= kMostCopies) {
      const auto oldest =
          std::min_element(stretched.begin(), stretched.end(),
                           [](const Stretched& a, const Stretched& b) { return a.lastUsed < b.lastUsed; });
      if (oldest == stretched.end() || oldest->lastUsed == frame) return nullptr;
      DropStretched([victim = oldest->texture](const Stretched& e) { return e.texture == victim; });
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return nullptr;
    SDL_Rect clip;
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    if (clipped) SDL_RenderGetClipRect(renderer, &clip);
    SDL_SetRenderTarget(renderer, texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(slot.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(slot.texture, 255);
    SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, slot.texture, &src, nullptr);
    Stretched made{id, src, width, height, colour, texture, frame, {}, true};
    if (surface) ReadLineColours(made);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    stretched.push_back(std::move(made));
    stretchedPixels += int64_t{width} * height;
    return &stretched.back();
  }

  // The copy's colours a row or a column at a time, read from the render target, when each row
  // is one colour or every row the same; none otherwise.
  void ReadLineColours(Stretched& copy) {
    const int width = copy.width, height = copy.height;
    readBack.resize(static_cast<size_t>(width));
    firstRow.resize(static_cast<size_t>(width));
    std::vector<Pixel>& rows = copy.lineColours;
    bool eachRowOneColour = true, everyRowTheSame = true;
    for (int y = 0; y < height && (eachRowOneColour || everyRowTheSame); ++y) {
      std::vector<Pixel>& row = y == 0 ? firstRow : readBack;
      const SDL_Rect line{0, y, width, 1};
      if (SDL_RenderReadPixels(renderer, &line, SDL_PIXELFORMAT_RGBA32, row.data(), width * 4) != 0) {
        rows.clear();
        return;
      }
      const Pixel first = row.front();
      eachRowOneColour =
          eachRowOneColour && std::all_of(row.begin(), row.end(), [first](Pixel p) { return p == first; });
      if (eachRowOneColour) rows.push_back(first);
      everyRowTheSame = everyRowTheSame && (y == 0 || row == firstRow);
    }
    if (eachRowOneColour) return;
    copy.colourPerRow = false;
    if (everyRowTheSame) {
      rows = firstRow;
    } else {
      rows.clear();
    }
  }

  void Destroy(TextureId id) {
    Slot* s = Find(id);
    if (!s) return;
    DropStretched([id](const Stretched& e) { return e.source == id; });
    if (s->page < 0) SDL_DestroyTexture(s->texture);
    s->texture = nullptr;
    s->page = -1;
    freeSlots.push_back(static_cast<int>(s - slots.data()));
  }

  // Room for a w x h text in a page: its page and place, or -1 when there is none. Full pages
  // are emptied (their texts dropped) once no recent frame drew from them; a new page is made
  // only while every page is in use.
  int TextRoom(int w, int h, int& x, int& y) {
    if (w > kTextPageWidth || h > kTextPageHeight) return -1;
    const auto fits = [&](TextPage& page) {
      if (page.shelfX + w > kTextPageWidth) {
        page.shelfY += page.shelfHeight;
        page.shelfX = page.shelfHeight = 0;
      }
      if (page.shelfY + h > kTextPageHeight) return false;
      x = page.shelfX;
      y = page.shelfY;
      page.shelfX += w;
      page.shelfHeight = std::max(page.shelfHeight, h);
      return true;
    };
    // Only the newest rows are open: a page fills from the top and is emptied as a whole.
    for (size_t p = 0; p < textPages.size(); ++p) {
      if (textPages[p].shelfY + h <= kTextPageHeight && fits(textPages[p])) return static_cast<int>(p);
    }
    int stale = -1;
    for (size_t p = 0; p < textPages.size(); ++p) {
      if (frame - textPages[p].lastUsed >= 2 &&
          (stale < 0 || textPages[p].lastUsed < textPages[stale].lastUsed))
        stale = static_cast<int>(p);
    }
    if (stale < 0 && textPages.size() < kMostTextPages) {
      SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, TextureAccess(),
                                               kTextPageWidth, kTextPageHeight);
      if (!texture) return -1;
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
      textPages.push_back({texture});
      stale = static_cast<int>(textPages.size()) - 1;
    }
    if (stale < 0) return -1;
    textCache.RemoveIf([&](TextureId id) { return Find(id) && Find(id)->page == stale; },
                       [this](TextureId id) { Destroy(id); });
    TextPage& page = textPages[stale];
    page.shelfX = page.shelfY = page.shelfHeight = 0;
    return fits(page) ? stale : -1;
  }

  // The painted text as a texture: in a page where there is room, else one of its own.
  TextureId AdoptText(const TextPicture& picture) {
    const int margin = picture.margin;
    int x = 0, y = 0;
    const int page = TextRoom(picture.width + 2 * margin, picture.height + 2 * margin, x, y);
    if (page < 0) {
      SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                               picture.width, picture.height);
      if (!texture) return 0;
      SDL_UpdateTexture(texture, nullptr, picture.pixels + margin * picture.pitch + margin,
                        picture.pitch * 4);
      const TextureId id = Adopt(texture);
      if (Slot* s = Find(id)) s->argb = true;
      return id;
    }
    TextPage& into = textPages[page];
    const SDL_Rect area{x, y, picture.width + 2 * margin, picture.height + 2 * margin};
    SDL_UpdateTexture(into.texture, &area, picture.pixels, picture.pitch * 4);
    into.lastUsed = frame;
    const int index = TakeSlot();
    if (index < 0) return 0;
    Slot& s = slots[index];
    s = {into.texture, s.generation, picture.width, picture.height};
    s.argb = true;
    s.page = page;
    s.left = x + margin;
    s.top = y + margin;
    s.textureWidth = kTextPageWidth;
    s.textureHeight = kTextPageHeight;
    if (++s.generation >= 0x7FFF) s.generation = 1;
    return (static_cast<int>(s.generation) << kIndexBits) | (index + 1);
  }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
  UseLargePagesForPictures();
  auto impl = std::make_unique<Impl>();
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer) {
    LogError(std::string("Renderer: cannot make an offscreen picture: ") + SDL_GetError());
    return nullptr;
  }
  impl->software = true;
  impl->Init();
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(Window& window) {
  UseLargePagesForPictures();
  auto impl = std::make_unique<Impl>();
  impl->window = window.handle();
  // We pace frames ourselves; waiting for the display would add its own rhythm on top.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) {
    LogError(std::string("Renderer: cannot draw into the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
    LogInfo(std::string("Renderer: ") + info.name);
    impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  impl->Init();
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

int Renderer::width() const {
  int w = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, nullptr);
  return w;
}

int Renderer::height() const {
  int h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, nullptr, &h);
  return h;
}

bool Renderer::offscreen() const { return impl_->window == nullptr; }

TextureId Renderer::CreateTexture(const Image& image) {
  if (image.empty()) return 0;
  SDL_Texture* texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32, impl_->TextureAccess(),
                                           image.width(), image.height());
  if (!texture) {
    LogError(std::string("Renderer: cannot make a texture: ") + SDL_GetError());
    return 0;
  }
  SDL_UpdateTexture(texture, nullptr, image.data(), image.width() * 4);
  return impl_->Adopt(texture, IsOpaque(image));
}

TextureId Renderer::CreateTexture(int width, int height, const std::function<bool(Pixel* pixels)>& fill) {
  const std::pair<int, int> size{width, height};
  const std::vector<TextureId> made =
      CreateTextures({&size, 1}, [&fill](size_t, Pixel* pixels) { return fill(pixels); });
  return made.empty() ? 0 : made.front();
}

std::vector<TextureId> Renderer::CreateTextures(
    std::span<const std::pair<int, int>> sizes,
    const std::function<bool(size_t index, Pixel* pixels)>& fill) {
  struct Made {
    SDL_Texture* texture = nullptr;
    Image image;              // filled here, then uploaded, where the texture can't be written
    Pixel* pixels = nullptr;  // where `fill` writes
    bool locked = false, filled = false, opaque = false;
  };
  std::vector<Made> made(sizes.size());
  const auto destroyAll = [&made] {
    for (Made& m : made) {
      if (m.locked) SDL_UnlockTexture(m.texture);
      if (m.texture) SDL_DestroyTexture(m.texture);
    }
    return std::vector<TextureId>{};
  };
  const bool streaming = impl_->TextureAccess() == SDL_TEXTUREACCESS_STREAMING;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const auto [width, height] = sizes[i];
    Made& m = made[i];
    if (width > 0 && height > 0)
      m.texture =
          SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32, impl_->TextureAccess(), width, height);
    if (!m.texture) {
      LogError(std::string("Renderer: cannot make a texture: ") + SDL_GetError());
      return destroyAll();
    }
    void* pixels = nullptr;
    int pitch = 0;
    m.locked = streaming && SDL_LockTexture(m.texture, nullptr, &pixels, &pitch) == 0;
    if (m.locked && pitch == width * 4) {
      m.pixels = static_cast<Pixel*>(pixels);
    } else {
      m.image = Image::ForOverwrite(width, height);
      m.pixels = m.image.data();
    }
  }
  // Every texture is written at once, each on a thread of its own where there are threads: the
  // art's pages unpack side by side.
  RunAtOnce(made.size(), [&](size_t i) {
    Made& m = made[i];
    m.filled = fill(i, m.pixels);
    const size_t count = static_cast<size_t>(sizes[i].first) * sizes[i].second;
    m.opaque =
        m.filled && std::all_of(m.pixels, m.pixels + count, [](const Pixel& px) { return px.a == 255; });
  });
  if (!std::all_of(made.begin(), made.end(), [](const Made& m) { return m.filled; })) return destroyAll();
  std::vector<TextureId> ids;
  for (Made& m : made) {
    if (m.locked) {
      SDL_UnlockTexture(m.texture);
      m.locked = false;
    }
    if (!m.image.empty()) SDL_UpdateTexture(m.texture, nullptr, m.image.data(), m.image.width() * 4);
    ids.push_back(impl_->Adopt(m.texture, m.opaque));
    m.texture = nullptr;
  }
  return ids;
}

void Renderer::UpdateTexture(TextureId texture, const Image& image) {
  Impl::Slot* slot = impl_->Find(texture);
  if (!slot || slot->page >= 0 || image.empty()) return;
  impl_->DropStretched([texture](const Impl::Stretched& e) { return e.source == texture; });
  if (slot->width != image.width() || slot->height != image.height()) {
    SDL_Texture* resized = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32, impl_->TextureAccess(),
                                             image.width(), image.height());
    if (!resized) return;
    SDL_DestroyTexture(slot->texture);
    slot->texture = resized;
    slot->width = slot->textureWidth = image.width();
    slot->height = slot->textureHeight = image.height();
    SDL_SetTextureBlendMode(resized, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(resized, SDL_ScaleModeLinear);
  }
  slot->opaque = IsOpaque(image);
  SDL_UpdateTexture(slot->texture, nullptr, image.data(), image.width() * 4);
}

void Renderer::DestroyTexture(TextureId texture) { impl_->Destroy(texture); }

Vec2 Renderer::TextureSize(TextureId texture) const {
  const Impl::Slot* slot = impl_->Find(texture);
  return slot ? Vec2{static_cast<float>(slot->width), static_cast<float>(slot->height)} : Vec2{};
}

void Renderer::Clear(Color color) { impl_->pendingClear = ToSdl(color); }

void Renderer::DrawImage(TextureId texture, RectF src, RectF dst, Color tint, float rotationDegrees) {
  const Impl::Slot* slot = impl_->Find(texture);
  if (!slot || dst.w <= 0 || dst.h <= 0) return;
  const SDL_Color c = ToSdl(tint);
  if (c.a == 0) return;
  impl_->FlushClear();
  SDL_SetTextureColorMod(slot->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(slot->texture, c.a);
  // Blending costs the software renderer a third more per pixel; an opaque picture needs none.
  SDL_SetTextureBlendMode(slot->texture,
                          slot->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const bool partOf = src.w > 0 && src.h > 0;
  // A text in a page is its part of the page.
  const SDL_Rect whole =
      partOf ? SDL_Rect{static_cast<int>(std::lround(src.x)) + slot->left,
                        static_cast<int>(std::lround(src.y)) + slot->top,
                        static_cast<int>(std::lround(src.w)), static_cast<int>(std::lround(src.h))}
             : SDL_Rect{slot->left, slot->top, slot->width, slot->height};
  const SDL_FRect target{dst.x, dst.y, dst.w, dst.h};
  const SDL_Rect* sourcePtr = partOf || slot->page >= 0 ? &whole : nullptr;
  // An upright stretch at whole pixels, on the software renderer: from the stretched copy.
  const bool onWholePixels = dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y) &&
                             dst.w == std::floor(dst.w) && dst.h == std::floor(dst.h);
  const bool stretchedDraw = impl_->software && rotationDegrees == 0.0f && onWholePixels && whole.w > 0 &&
                             whole.h > 0 && (int(dst.w) != whole.w || int(dst.h) != whole.h) &&
                             !(slot->opaque && c.a == 255);
  // Texts share a page, and SDL maps a picture's blit again (an allocation) whenever its tint
  // changes between two draws: offscreen, a text tinted, see-through or stretched is blended by
  // us (a plain one stays SDL's copy, as it always was).
  const bool plainCopy = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 && !stretchedDraw;
  if (!plainCopy && rotationDegrees == 0.0f && onWholePixels && impl_->StretchText(*slot, whole, target, c))
    return;
  if (stretchedDraw && impl_->FillOneColour(*slot, whole, target, c)) return;
  if (stretchedDraw) {
    if (const Impl::Stretched* copy =
            impl_->StretchedCopy(texture, *slot, whole, int(dst.w), int(dst.h), c)) {
      FillTarget picture;
      if (!copy->lineColours.empty() && impl_->SurfaceTarget(picture)) {
        const int x = int(dst.x), y = int(dst.y);
        for (size_t i = 0; i < copy->lineColours.size(); ++i) {
          const int line = static_cast<int>(i);
          if (copy->colourPerRow) {
            BlitOneColour(picture, x, y + line, copy->width, 1, copy->lineColours[i], c.a);
          } else {
            BlitOneColour(picture, x + line, y, 1, copy->height, copy->lineColours[i], c.a);
          }
        }
        return;
      }
      SDL_SetTextureColorMod(copy->texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(copy->texture, c.a);
      SDL_SetTextureBlendMode(copy->texture, SDL_BLENDMODE_BLEND);
      SDL_RenderCopyF(impl_->renderer, copy->texture, nullptr, &target);
      return;
    }
    SDL_SetTextureColorMod(slot->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(slot->texture, c.a);
    SDL_SetTextureBlendMode(slot->texture, SDL_BLENDMODE_BLEND);
  }
  if (rotationDegrees == 0.0f) {
    SDL_RenderCopyF(impl_->renderer, slot->texture, sourcePtr, &target);
  } else {
    SDL_RenderCopyExF(impl_->renderer, slot->texture, sourcePtr, &target, rotationDegrees, nullptr,
                      SDL_FLIP_NONE);
  }
}

namespace {

// SDL's software renderer works a pixel's texture coordinates out with 32-bit products of
// the triangle's area (in its fixed point) and the vertices' texel coordinates. A
// large, magnified triangle (a full-screen tint from a small sprite far into the atlas, at
// 720x1280 already) overflows them and reads outside the texture: a crash inside SDL. Such
// triangles are cut into an n-by-n grid of smaller ones until the products stay small; the
// mapping is affine, so they draw the same picture. A grid, not repeated halving: halving leaves
// vertices in the middle of a neighbour's edge, and such edges are drawn twice, a dark seam
// across a tint.
constexpr double kMaxAreaTimesTexel = double(1 << 27);
constexpr int kMostCuts = 256;

double Texel(const SDL_Vertex& v, Vec2 texels) {
  return std::max(std::abs(v.tex_coord.x * texels.x), std::abs(v.tex_coord.y * texels.y));
}

// The vertex at grid point (i, j) of triangle abc cut n ways: weights n - i - j, i, j over n.
// Summed in one order whatever the triangle, so two triangles' shared edge gets equal points.
SDL_Vertex GridVertex(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int i, int j, int n) {
  const float wa = float(n - i - j), wb = float(i), wc = float(j), inv = 1.0f / float(n);
  auto mix = [&](float x, float y, float z) { return (x * wa + y * wb + z * wc) * inv; };
  auto mix8 = [&](Uint8 x, Uint8 y, Uint8 z) { return static_cast<Uint8>(std::lround(mix(x, y, z))); };
  return {
      {mix(a.position.x, b.position.x, c.position.x), mix(a.position.y, b.position.y, c.position.y)},
      {mix8(a.color.r, b.color.r, c.color.r), mix8(a.color.g, b.color.g, c.color.g),
       mix8(a.color.b, b.color.b, c.color.b), mix8(a.color.a, b.color.a, c.color.a)},
      {mix(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y)}};
}

void Cut(std::vector<SDL_Vertex>& vertices, int a, int b, int c, Vec2 texels, std::vector<int>& out) {
  const SDL_FPoint pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
  const double area2 = std::abs(double(pb.x - pa.x) * (pc.y - pa.y) - double(pb.y - pa.y) * (pc.x - pa.x));
  const double texel =
      std::max({1.0, Texel(vertices[a], texels), Texel(vertices[b], texels), Texel(vertices[c], texels)});
  // Each of the n * n pieces has 1 / n^2 of the area; a power of two keeps the grid points exact.
  int n = 1;
  while (n < kMostCuts && area2 * texel > kMaxAreaTimesTexel * double(n) * double(n)) n *= 2;
  if (n == 1) {
    out.insert(out.end(), {a, b, c});
    return;
  }
  const SDL_Vertex va = vertices[a], vb = vertices[b], vc = vertices[c];
  const int first = static_cast<int>(vertices.size());
  // Row j holds n - j + 1 points; the index of (i, j) counts the rows before it.
  auto at = [&](int i, int j) { return first + j * (n + 1) - j * (j - 1) / 2 + i; };
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i + j <= n; ++i) vertices.push_back(GridVertex(va, vb, vc, i, j, n));
  }
  // Every piece of one orientation, then every piece of the other: SDL takes two triangles in a
  // row that make a rectangle for a copy of a texture rectangle, which misreads a few texels.
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i + j < n; ++i) out.insert(out.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
  }
  for (int j = 0; j + 1 < n; ++j) {
    for (int i = 0; i + j + 1 < n; ++i) out.insert(out.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
  }
}

// Every triangle of the batch, cut where it must be, as an index list into `vertices`.
void CutLargeTriangles(std::vector<SDL_Vertex>& vertices, std::span<const int> indices, Vec2 texels,
                       std::vector<int>& out) {
  out.clear();
  const size_t count = indices.empty() ? vertices.size() : indices.size();
  for (size_t i = 0; i + 2 < count; i += 3) {
    auto at = [&](size_t k) { return indices.empty() ? static_cast<int>(k) : indices[k]; };
    Cut(vertices, at(i), at(i + 1), at(i + 2), texels, out);
  }
}

// SDL's software renderer works in 32-bit fixed point: a corner some 30000 pixels off the
// picture (a road's ground seen from its camera, more so at 1080x2400 and up) overflows it and
// the triangle is left out or drawn as a wedge elsewhere. Triangles reaching outside the picture
// are cut to it first; inside, the pieces draw the same pixels.
SDL_Vertex Between(const SDL_Vertex& p, const SDL_Vertex& q, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  auto mix8 = [&](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(mix(x, y))); };
  return {{mix(p.position.x, q.position.x), mix(p.position.y, q.position.y)},
          {mix8(p.color.r, q.color.r), mix8(p.color.g, q.color.g), mix8(p.color.b, q.color.b),
           mix8(p.color.a, q.color.a)},
          {mix(p.tex_coord.x, q.tex_coord.x), mix(p.tex_coord.y, q.tex_coord.y)}};
}

void ClipToPicture(std::vector<SDL_Vertex>& vertices, std::span<const int> indices, float w, float h,
                   std::vector<int>& out) {
  out.clear();
  const size_t count = indices.empty() ? vertices.size() : indices.size();
  const auto inside = [w, h](const SDL_Vertex& v) {
    return v.position.x >= 0 && v.position.x <= w && v.position.y >= 0 && v.position.y <= h;
  };
  for (size_t i = 0; i + 2 < count; i += 3) {
    auto at = [&](size_t k) { return indices.empty() ? static_cast<int>(k) : indices[k]; };
    const int a = at(i), b = at(i + 1), c = at(i + 2);
    const int size = static_cast<int>(vertices.size());
    if (a < 0 || b < 0 || c < 0 || a >= size || b >= size || c >= size) continue;
    if (inside(vertices[a]) && inside(vertices[b]) && inside(vertices[c])) {
      out.insert(out.end(), {a, b, c});
      continue;
    }
    // A triangle cut by four edges has at most seven corners.
    std::array<SDL_Vertex, 8> polygon{vertices[a], vertices[b], vertices[c]};
    std::array<SDL_Vertex, 8> next{};
    int corners = 3;
    const auto cut = [&](auto distance) {
      int kept = 0;
      for (int k = 0; k < corners; ++k) {
        const SDL_Vertex& p = polygon[k];
        const SDL_Vertex& q = polygon[(k + 1) % corners];
        const float dp = distance(p.position), dq = distance(q.position);
        if (dp >= 0) next[kept++] = p;
        if ((dp >= 0) != (dq >= 0)) next[kept++] = Between(p, q, dp / (dp - dq));
      }
      polygon = next;
      corners = kept;
    };
    cut([](SDL_FPoint p) { return p.x; });
    cut([w](SDL_FPoint p) { return w - p.x; });
    cut([](SDL_FPoint p) { return p.y; });
    cut([h](SDL_FPoint p) { return h - p.y; });
    if (corners < 3) continue;
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), polygon.begin(), polygon.begin() + corners);
    for (int k = 1; k + 1 < corners; ++k) out.insert(out.end(), {first, first + k, first + k + 1});
  }
}

}  // namespace

void Renderer::DrawTriangles(TextureId texture, std::span<const Vertex2D> vertices,
                             std::span<const int> indices) {
  if (vertices.empty()) return;
  SDL_Texture* sdlTexture = nullptr;
  // Texture coordinates over the slot's part of its texture (all of it but for texts in a page).
  Vec2 uvScale{1, 1}, uvOffset{0, 0}, texels{0, 0};
  if (texture != 0) {
    const Impl::Slot* slot = impl_->Find(texture);
    if (!slot) return;
    if (impl_->FillTextured(*slot, vertices, indices)) return;
    sdlTexture = slot->texture;
    texels = {static_cast<float>(slot->textureWidth), static_cast<float>(slot->textureHeight)};
    uvScale = {slot->width / texels.x, slot->height / texels.y};
    uvOffset = {slot->left / texels.x, slot->top / texels.y};
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
  }
  impl_->FlushClear();
  std::vector<SDL_Vertex>& out = impl_->vertices;
  // Grown by doubling: the buffer serves batches of every size, and a new largest one must
  // not mean a new allocation each time.
  if (out.capacity() < vertices.size()) out.reserve(std::max(vertices.size(), 2 * out.capacity()));
  out.resize(vertices.size());
  bool opaque = true;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex2D& v = vertices[i];
    out[i] = {{v.position.x, v.position.y},
              ToSdl(v.color),
              {uvOffset.x + v.uv.x * uvScale.x, uvOffset.y + v.uv.y * uvScale.y}};
    opaque = opaque && out[i].color.a == 255;
  }
  ClipToPicture(out, indices, static_cast<float>(width()), static_cast<float>(height()), impl_->clipped);
  std::span<const int> drawn = impl_->clipped;
  if (drawn.empty()) return;
  // Only textured triangles overflow inside the picture; plain colour ones go as they are.
  if (sdlTexture) {
    CutLargeTriangles(out, drawn, texels, impl_->indices);
    drawn = impl_->indices;
  }
  // Blending makes the software renderer go through a scratch picture per triangle; opaque
  // colour needs none of it.
  const bool unblended = opaque && !sdlTexture;
  if (unblended) SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(impl_->renderer, sdlTexture, out.data(), static_cast<int>(out.size()), drawn.data(),
                     static_cast<int>(drawn.size()));
  if (unblended) SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
}

void Renderer::FillFlatTriangles(std::span<const Vertex2D> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.size() < 3) return;
  Impl& impl = *impl_;
  FillTarget target;
  const bool copied = impl.window != nullptr;
  // Over a clear (which ignores a clip, so none is set) the world goes through the cache, which
  // copies back the still part of the last picture.
  std::optional<SDL_Color> clear;
  if (!copied) {
    if (!SDL_RenderIsClipEnabled(impl.renderer)) clear = std::exchange(impl.pendingClear, std::nullopt);
    if (!impl.SurfaceTarget(target)) return;
  } else {
    const int w = width(), h = height();
    // A window's picture is not ours to write: a texture of its size takes the fill and is copied
    // over it. Without a clear to start from (or with a clip, which a clear ignores), what lies
    // under the world would have to be read back, so geometry draws it then.
    if (!impl.pendingClear || SDL_RenderIsClipEnabled(impl.renderer)) {
      DrawTriangles(0, vertices, indices);
      return;
    }
    if (!impl.frameTexture || impl.frameWidth != w || impl.frameHeight != h) {
      if (impl.frameTexture) SDL_DestroyTexture(impl.frameTexture);
      impl.frameTexture =
          SDL_CreateTexture(impl.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
      impl.frameWidth = w;
      impl.frameHeight = h;
      if (!impl.frameTexture) {
        LogError(std::string("Renderer: cannot make the world's texture: ") + SDL_GetError());
        DrawTriangles(0, vertices, indices);
        return;
      }
      SDL_SetTextureBlendMode(impl.frameTexture, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(impl.frameTexture, nullptr, &pixels, &pitch) != 0) {
      DrawTriangles(0, vertices, indices);
      return;
    }
    // A clear covers the whole picture; no clip is set here.
    target = {static_cast<Pixel*>(pixels), pitch / 4, 0, 0, w, h};
    clear = std::exchange(impl.pendingClear, std::nullopt);
  }
  const int count = static_cast<int>(vertices.size());
  std::vector<FlatFillCache::Triangle>& triangles = impl.worldTriangles;
  triangles.clear();
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    const SDL_Color color = ToSdl(vertices[a].color);
    const Pixel flat{color.r, color.g, color.b, color.a};
    if (clear) {
      triangles.push_back({vertices[a].position, vertices[b].position, vertices[c].position, flat});
    } else {
      FillFlatTriangle(target, vertices[a].position, vertices[b].position, vertices[c].position, flat);
    }
  }
  if (clear) impl.worldCache.Fill(target, {clear->r, clear->g, clear->b, clear->a}, triangles);
  if (copied) {
    SDL_UnlockTexture(impl.frameTexture);
    SDL_RenderCopy(impl.renderer, impl.frameTexture, nullptr, nullptr);
  }
}

void Renderer::FillRect(RectF dst, Color color) {
  const SDL_Color c = ToSdl(color);
  if (c.a == 0 || dst.w <= 0 || dst.h <= 0) return;
  // Offscreen the picture is ours to write: SDL's software fill blends every pixel of this
  // pixel format through its slow generic path, even an opaque colour.
  if (FillTarget target; impl_->SurfaceTarget(target)) {
    FillRectangle(target, {dst.x, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {c.r, c.g, c.b, c.a});
    return;
  }
  impl_->FlushClear();
  SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
  const SDL_FRect rect{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderFillRectF(impl_->renderer, &rect);
}

void Renderer::SetClip(std::optional<RectF> clip) {
  if (!clip) {
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    return;
  }
  const int x0 = static_cast<int>(std::floor(clip->x));
  const int y0 = static_cast<int>(std::floor(clip->y));
  const int x1 = static_cast<int>(std::ceil(clip->x + clip->w));
  const int y1 = static_cast<int>(std::ceil(clip->y + clip->h));
  const SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(impl_->renderer, &rect);
}

TextureId Renderer::TextTexture(std::string_view utf8, int pixelSize, Color color, int outlinePixels,
                                Color outline) {
  if (utf8.empty() || pixelSize <= 0 || !impl_->text) return 0;
  const TextRequest request{utf8, pixelSize, Pack(color), std::max(0, outlinePixels),
                            outlinePixels > 0 ? Pack(outline) : 0u};
  if (TextureId cached = impl_->textCache.Find(request)) {
    if (const Impl::Slot* slot = impl_->Find(cached); slot && slot->page >= 0)
      impl_->textPages[slot->page].lastUsed = impl_->frame;
    return cached;
  }
  TextPicture picture;
  if (!impl_->text->Paint(utf8, request.pixelSize, request.color, request.outlinePixels, request.outlineColor,
                          kTextMargin, picture))
    return 0;
  const TextureId id = impl_->AdoptText(picture);
  if (id != 0) {
    const size_t bytes = static_cast<size_t>(picture.width) * picture.height * 4;
    impl_->Destroy(impl_->textCache.Insert(request, id, bytes));
    while (const TextureId old = impl_->textCache.TakeOverBudget()) impl_->Destroy(old);
  }
  return id;
}

Image Renderer::ReadPixels() const {
  Image image(width(), height());
  if (image.empty()) return image;
  impl_->FlushClear();
  // The software renderer queues its work; reading flushes it first.
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(),
                           image.width() * 4) != 0) {
    LogError(std::string("Renderer: cannot read the picture: ") + SDL_GetError());
  }
  return image;
}

bool Renderer::SavePng(const std::string& path) const {
  Image image = ReadPixels();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.data(), image.width(), image.height(), 32,
                                                            image.width() * 4, SDL_PIXELFORMAT_RGBA32);
  const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
  if (surface) SDL_FreeSurface(surface);
  if (!saved) LogError("Renderer: cannot save " + path + ": " + IMG_GetError());
  return saved;
}

void Renderer::Present() {
  impl_->FlushClear();
  // Stretched copies not drawn for five seconds go. A pulsing or bouncing picture passes through
  // the same sizes every cycle, so its copies must outlive one cycle or each turn makes them anew.
  constexpr uint64_t kKeptFrames = 300;
  if (++impl_->frame % 60 == 0) {
    const uint64_t now = impl_->frame;
    impl_->DropStretched([now](const Impl::Stretched& e) { return now - e.lastUsed > kKeptFrames; });
  }
  if (impl_->window) {
    SDL_RenderPresent(impl_->renderer);
  } else {
    SDL_RenderFlush(impl_->renderer);
  }
}

size_t Renderer::stretchedCopyBytes() const { return static_cast<size_t>(impl_->stretchedPixels) * 4; }

std::pair<int, int> Renderer::MaxPictureSize() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl_->renderer, &info) != 0) return {0, 0};
  return {info.max_texture_width, info.max_texture_height};
}

void* Renderer::nativeRenderer() const { return impl_->renderer; }

void* Renderer::nativeWindow() const { return impl_->window; }

}  // namespace engine
