#include "engine/platform/WindowDisplay.h"

#include "engine/platform/Window.h"

#include <SDL.h>

namespace engine {

int WindowDisplay::width() const { return window_.width(); }

int WindowDisplay::height() const { return window_.height(); }

void WindowDisplay::SetResolution(int width, int height, bool /*fullScreen*/) {
  // On a phone this picks the rendering resolution of the full screen. On the desktop the
  // player's --size and --fullscreen decide, and drawing always follows the window's size.
  requestedWidth_ = width;
  requestedHeight_ = height;
}

void WindowDisplay::SetNeverSleep() { SDL_DisableScreenSaver(); }

}  // namespace engine
