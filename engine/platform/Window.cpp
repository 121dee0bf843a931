/*
 * Wraps one SDL window and turns SDL's event queue into calls on the engine and its input.
 * PumpEvents drains the queue and Handle sorts each event by type; the state kept between events
 * is whether the window is minimised and which finger is the pointer. Open and the destructor pair
 * the video subsystem's start and stop, so a Window that exists has video running.
 */
#include "engine/platform/Window.h"

#include "engine/base/Log.h"
#include "engine/platform/ImGuiLayer.h"
#include "engine/scene/Engine.h"

#include <SDL.h>

#include <optional>
#include <utility>

namespace engine {
namespace {

// The developer keys, the two the overlays use, and the phone's back key as Escape.
std::optional<Key> MapKey(SDL_Keycode code) {
  // Keycodes follow the keyboard layout, not the key's position. A key missing here maps to
  // nothing and is dropped by Handle.
  static constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
      {SDLK_F4, Key::F4},         {SDLK_F8, Key::F8},       {SDLK_z, Key::Z},
      {SDLK_j, Key::J},           {SDLK_k, Key::K},         {SDLK_F12, Key::F12},
      {SDLK_ESCAPE, Key::Escape}, {SDLK_SPACE, Key::Space}, {SDLK_AC_BACK, Key::Escape},
  };
  for (const auto& [sdl, key] : kKeys) {
    if (sdl == code) return key;
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, bool fullscreen) {
  // Fingers are read as fingers; SDL's mouse copies of them would press the pointer twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(std::string("Window: no video: ") + SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window) {
    LogError(std::string("Window: cannot open: ") + SDL_GetError());
    // SDL counts subsystem starts, so the one above must be undone here: no Window exists whose
    // destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() {
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
  int w = 0;
  // These are the units SDL's mouse events use too, so mouse points and scaled finger points share
  // one space.
  SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

void Window::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

// SDL wants events polled on the thread that started video, so call this there.
void Window::PumpEvents(Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, engine);
}

void Window::Handle(const SDL_Event& event, Engine& engine) {
  // ImGui sees the event first but does not hold it back: the game handles it as well.
  if (ImGuiLayer* gui = ImGuiLayer::Current()) gui->ProcessEvent(&event);
  Input& input = engine.input();
  auto fingerPoint = [this](const SDL_TouchFingerEvent& f) {
    // SDL gives finger positions as 0..1 of the window, so x 0.5 in a window 1080 wide is 540. The
    // size is read at each event, so a resize needs no extra care.
    return Vec2{f.x * static_cast<float>(width()), f.y * static_cast<float>(height())};
  };
  switch (event.type) {
    case SDL_QUIT:
      engine.Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          // The flag lets through only real changes, so each pause is matched by one resume. A
          // restore that follows no minimise, as after maximising, does not resume the app.
          if (!minimised_) {
            minimised_ = true;
            engine.SetAppPaused(true);
          }
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if (minimised_) {
            minimised_ = false;
            engine.SetAppPaused(false);
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine.SetAppFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          engine.SetAppFocus(false);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          engine.Quit();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // Auto-repeats are skipped, so holding a key down counts as one press.
      if (const std::optional<Key> key = MapKey(event.key.keysym.sym); key && !event.key.repeat)
        input.PressKey(*key);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        input.PointerDown({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        input.PointerUp({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
      }
      break;
    case SDL_MOUSEMOTION:
      // While a finger is the pointer, mouse movement must not drag it away.
      if (event.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) {
        input.PointerMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
      }
      break;
    case SDL_FINGERDOWN:
      // The first finger down owns the pointer until it lifts. If finger 7 is down and 9 joins, 9
      // is ignored; when 7 lifts, 9 still does nothing until it touches down afresh.
      if (!fingerDown_) {
        fingerDown_ = true;
        finger_ = event.tfinger.fingerId;
        input.PointerDown(fingerPoint(event.tfinger));
      }
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && event.tfinger.fingerId == finger_) input.PointerMove(fingerPoint(event.tfinger));
      break;
    case SDL_FINGERUP:
      if (fingerDown_ && event.tfinger.fingerId == finger_) {
        fingerDown_ = false;
        input.PointerUp(fingerPoint(event.tfinger));
      }
      break;
    default:
      break;
  }
}

}  // namespace engine
