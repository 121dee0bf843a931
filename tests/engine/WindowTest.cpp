/*
 * Checks how a window turns SDL events into engine input and application life-cycle calls. Each
 * test pushes events into SDL's queue, calls Pump to have the window hand them to the engine, then
 * looks at the input state, the LifeCycle component or the display. No frames are run here, so a
 * test that needs one-frame states such as "pressed" to lapse calls EndFrame itself.
 */
#include "engine/platform/Window.h"

#include "engine/platform/Input.h"
#include "engine/platform/WindowDisplay.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using engine::Vec2;

// Records the app life-cycle hooks it receives.
class LifeCycle : public engine::Component {
 public:
  // Calls are kept in order, so a test catches duplicates and wrong order as well as missing
  // calls.
  std::vector<bool> pauses, focus;
  bool quit = false;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
  void OnApplicationQuit() override { quit = true; }
};

// A real SDL window on the dummy video driver, so no display is needed; events are pushed
// into SDL's queue as the system would.
class WindowTest : public ::testing::Test {
 protected:
  // The driver must be chosen before the window opens, as SDL reads this variable when its video
  // part starts. The function is static because a member initialiser calls it while the fixture is
  // still being built.
  static std::unique_ptr<engine::Window> OpenDummy() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return engine::Window::Open("test", 300, 600, false);
  }

  void SetUp() override { ASSERT_NE(window, nullptr); }

  // SDL copies the event into its queue, so the address of this local parameter need not outlive
  // the call.
  void Push(SDL_Event event) { SDL_PushEvent(&event); }
  void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    Push(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse, whose
  // positions are in pixels.
  void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  void PushMouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  void PushKey(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    Push(e);
  }
  void Pump() { window->PumpEvents(engine); }

  // The order of these members matters: the display wraps the window, the engine takes the
  // display, and the last two are references into the engine. They are built from top to bottom
  // and destroyed in reverse.
  std::unique_ptr<engine::Window> window = OpenDummy();
  engine::WindowDisplay display{*window};
  engine::Engine engine{display, "."};
  LifeCycle& life = engine.scene().CreateObject("Life").AddComponent<LifeCycle>();
  engine::Input& input = engine.input();
};

TEST_F(WindowTest, DisplayReportsTheWindowSizeAndRecordsRequests) {
  EXPECT_EQ(display.width(), 300);
  EXPECT_EQ(display.height(), 600);
  display.SetTargetFrameRate(60);
  display.SetResolution(498, 1080, true);
  EXPECT_EQ(display.targetFrameRate(), 60);
  EXPECT_EQ(display.requestedWidth(), 498);
  EXPECT_EQ(display.requestedHeight(), 1080);
  // The window itself keeps the player's size.
  EXPECT_EQ(display.width(), 300);
}

// All four events go through one Pump, so the window has to remember that it is already minimised
// to drop the second of each pair.
TEST_F(WindowTest, MinimiseAndRestoreAreTheAppsPauseAndResumeOnce) {
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);  // e.g. after un-maximising: not a resume
  Pump();
  EXPECT_EQ(life.pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(window->minimised());
}

TEST_F(WindowTest, FocusChangesReachTheComponents) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_EQ(life.focus, (std::vector<bool>{false, true}));
  EXPECT_FALSE(engine.quitting());
}

TEST_F(WindowTest, ClosingTheWindowQuits) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  Pump();
  EXPECT_TRUE(engine.quitting());
  // The quit hook has run by the time Pump returns, without a frame in between.
  EXPECT_TRUE(life.quit);
}

TEST_F(WindowTest, TheMouseIsThePointer) {
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 40, 70);
  Pump();
  EXPECT_TRUE(input.pointerPressed());
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{40, 70}));
  // Ends the frame so the press is over before the release arrives; the button itself still counts
  // as held.
  input.EndFrame();
  PushMouseButton(SDL_MOUSEBUTTONUP, 45, 80);
  Pump();
  EXPECT_TRUE(input.pointerReleased());
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{45, 80}));
}

TEST_F(WindowTest, TheFirstFingerIsThePointerInWindowPixels) {
  PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is ignored
  Pump();
  EXPECT_TRUE(input.pointerPressed());
  // Half of 300 and a quarter of 600 both give 150.
  EXPECT_EQ(input.pointerPosition(), (Vec2{150, 150}));
  // While finger 7 is down, moving or lifting finger 8 must neither shift the pointer nor end the
  // press.
  PushFinger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
  PushFinger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  Pump();
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{150, 150}));
  PushFinger(SDL_FINGERMOTION, 7, 0.2f, 0.5f);
  PushFinger(SDL_FINGERUP, 7, 0.2f, 0.5f);
  Pump();
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_TRUE(input.pointerReleased());
  // The fractions 0.2 and 0.5 give 0.2 * 300 = 60 and 0.5 * 600 = 300.
  EXPECT_EQ(input.pointerPosition(), (Vec2{60, 300}));
}

TEST_F(WindowTest, DeveloperKeysArePressedOncePerStroke) {
  struct Case {
    SDL_Keycode sdl;
    engine::Key key;
  };
  // Escape appears twice because the Android back button is reported as SDLK_AC_BACK and acts as
  // Escape. No key-up is ever pushed, so that last row also expects a fresh, non-repeat key-down
  // to count though Escape was never let go.
  const Case cases[] = {{SDLK_F4, engine::Key::F4},         {SDLK_F8, engine::Key::F8},
                        {SDLK_z, engine::Key::Z},           {SDLK_j, engine::Key::J},
                        {SDLK_k, engine::Key::K},           {SDLK_F12, engine::Key::F12},
                        {SDLK_ESCAPE, engine::Key::Escape}, {SDLK_SPACE, engine::Key::Space},
                        {SDLK_AC_BACK, engine::Key::Escape}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    PushKey(c.sdl);
    Pump();
    EXPECT_TRUE(input.GetKeyDown(c.key));
    // Clears the first key-down; otherwise the check after the repeat would still see it.
    input.EndFrame();
    PushKey(c.sdl, /*repeat=*/true);
    Pump();
    EXPECT_FALSE(input.GetKeyDown(c.key));
  }
}

}  // namespace
