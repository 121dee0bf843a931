// The floor a start-up is held against: the smallest program that opens the game's picture
// (offscreen, or a window with --window), clears it and presents one frame, logging as the game
// does when its first frame is up.
#include "engine/platform/Renderer.h"
#include "engine/platform/Window.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
  constexpr int kWidth = 540, kHeight = 1170;
  std::unique_ptr<engine::Window> shown;
  std::unique_ptr<engine::Renderer> renderer;
  if (window) {
    shown = engine::Window::Open("Gearyard", kWidth, kHeight, false);
    if (shown) renderer = engine::Renderer::CreateForWindow(*shown);
  } else {
    renderer = engine::Renderer::CreateOffscreen(kWidth, kHeight);
  }
  if (!renderer) return 1;
  renderer->Clear({0.1f, 0.2f, 0.3f, 1});
  renderer->Present();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  std::fprintf(stderr, "Start-up: first frame after %lld ms\n", static_cast<long long>(ms.count()));
  return 0;
}
