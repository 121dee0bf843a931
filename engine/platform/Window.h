#pragma once
// The game's desktop window: portrait by default, resizable, optionally full screen. Its event
// pump feeds the engine: mouse and first finger as the one pointer, the developer keys, minimise
// and restore as the app's pause and resume, focus changes, and closing as quit.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;

class Window {
 public:
  // nullptr, with an error line, when no window can be opened.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height, bool fullscreen);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int width() const;  // pixels of the drawing area
  int height() const;
  bool minimised() const { return minimised_; }
  void SetFullscreen(bool on);
  // As the player's resize of the window does: drawing follows the new size.
  void SetSize(int width, int height);

  // Handles every pending event.
  void PumpEvents(Engine& engine);

  SDL_Window* handle() const { return window_; }

 private:
  explicit Window(SDL_Window* window) : window_(window) {}
  void Handle(const SDL_Event& event, Engine& engine);

  SDL_Window* window_;
  bool minimised_ = false;
  bool fingerDown_ = false;
  int64_t finger_ = 0;  // the finger that acts as the pointer while fingerDown_
};

}  // namespace engine
