#pragma once
// A picture in memory, 8-bit RGBA, row by row from the top; what generated art is drawn into.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height) : Image(width, height, Pixel{}) {}
  // A picture whose every pixel is written next (read from a file): no time spent clearing it.
  static Image ForOverwrite(int width, int height) {
    Image image;
    image.width_ = width;
    image.height_ = height;
    image.pixels_.resize(static_cast<size_t>(width) * height);
    return image;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  Pixel& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Pixel& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Pixel* data() const { return pixels_.data(); }
  Pixel* data() { return pixels_.data(); }

 private:
  // Leaves a new element as the allocation made it; a pixel from a copy or a fill is still set.
  template <class T>
  struct UnsetAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = UnsetAllocator<U>;
    };
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
      ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
  };

  Image(int width, int height, Pixel fill)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel, UnsetAllocator<Pixel>> pixels_;
};

}  // namespace engine
