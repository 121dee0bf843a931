#pragma once
// Small immediate-mode pieces the debug overlays are made of, placed in screen pixels. Each
// piece is a borderless window of its own, so the pointer stays the game's everywhere else.
// Call only while engine::ImGuiLayer::FrameOpen().
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/platform/Renderer.h"

#include <functional>
#include <string>

namespace DebugGui {

// While `blocked` says so (a video covers the screen), no piece takes the pointer or a click.
// An empty function unblocks.
void SetInputBlocker(std::function<bool()> blocked);
bool InputBlocked();

engine::Vec2 ScreenSize();
// True in the pass in which the button is clicked.
bool Button(const char* id, const std::string& caption, engine::RectF rect);
// Wrapped text that lets the pointer through; `followEnd` keeps the last lines in view.
void Label(const char* id, const std::string& text, engine::RectF rect, engine::Color color = {1, 1, 1, 1},
           float fontScale = 1.0f, bool followEnd = false);
// One line of editable text; true when it changed.
bool TextField(const char* id, std::string& text, engine::RectF rect, float fontScale = 1.0f);

}  // namespace DebugGui
