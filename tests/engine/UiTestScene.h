#pragma once
// A headless engine with a UI root, its camera and the tween system, on a 1080×1920 display
// (one pixel per UI unit), plus helpers that place widgets and feed the pointer.
#include "engine/base/Log.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiWidget.h"

#include <gtest/gtest.h>

#include <string>

class UiTestScene : public ::testing::Test {
 protected:
  UiTestScene() { engine::SetLogToStderr(false); }
  ~UiTestScene() override { engine::SetLogToStderr(true); }

  engine::CapturingSink log;
  engine::HeadlessDisplay display{1080, 1920};
  engine::Engine engine{display, "."};
  engine::TweenSystem tweens{engine};
  engine::HeadlessRunner runner{engine};
  engine::Scene& scene = engine.scene();
  engine::GameObject& uiObject = scene.CreateObject("UI Root");
  engine::UiRoot& root = uiObject.AddComponent<engine::UiRoot>();
  engine::UiCamera& camera = uiObject.AddComponent<engine::UiCamera>();

  // A widget of type W named `name` at local position `at` under `parent` (the UI root if null).
  template <class W = engine::UiWidget>
  W& Add(const std::string& name, engine::Vec2 at, engine::Vec2 size, engine::GameObject* parent = nullptr,
         int depth = 0, bool target = true) {
    engine::GameObject& object = scene.CreateObject(name, parent ? parent : &uiObject);
    object.transform().localPosition = {at.x, at.y, 0};
    W& widget = object.template AddComponent<W>();
    widget.size = size;
    widget.depth = depth;
    widget.raycastTarget = target;
    return widget;
  }

  engine::Vec2 Screen(engine::Vec2 ui) const { return root.UiToScreen(ui); }
  void Press(engine::Vec2 ui) {
    engine.input().PointerDown(Screen(ui));
    runner.RunFrames(1);
  }
  void MoveTo(engine::Vec2 ui) {
    engine.input().PointerMove(Screen(ui));
    runner.RunFrames(1);
  }
  void Release(engine::Vec2 ui) {
    engine.input().PointerUp(Screen(ui));
    runner.RunFrames(1);
  }
  // Down and up within one frame, as a script's tap.
  void Tap(engine::Vec2 ui) {
    engine.input().PointerDown(Screen(ui));
    engine.input().PointerUp(Screen(ui));
    runner.RunFrames(1);
  }
};
