/*
 * Drives a frame: sets the global Time values, then runs scene hooks, timers and registered
 * systems in a fixed order. Constructing an Engine resets Time and publishes the instance through
 * Current, which is why only one may exist at once. HeadlessRunner calls the same Frame with a
 * constant step.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/base/Time.h"

namespace engine {
namespace {

Engine* g_current = nullptr;
// A long stall (debugger, minimised window) must not replay seconds of physics at once.
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;

}  // namespace

Engine::Engine(Display& display, std::string assetRoot)
    : display_(display), assetRoot_(assetRoot), streaming_(std::move(assetRoot)), resources_(registry_) {
  assert(!g_current && "one engine at a time");
  g_current = this;
  Time::Reset();
}

Engine::~Engine() {
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current);
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

void Engine::RemoveSystem(FrameSystem* system) { std::erase(systems_, system); }

void Engine::Frame(float realSeconds) {
  // A negative elapsed time counts as zero.
  realSeconds = std::clamp(realSeconds, 0.0f, kMaxFrameSeconds);
  Time::unscaledDeltaTime = realSeconds;
  Time::deltaTime = realSeconds * Time::timeScale;

  streaming_.Deliver();
  scene_.RunStart();

  // Time left over carries to the next frame. With 0.02 s steps and 1/60 s frames, the first frame
  // runs no step; the second reaches 0.0333, runs one and keeps 0.0133.
  fixedAccumulator_ += Time::deltaTime;
  const double step = Time::fixedDeltaTime;
  // The small tolerance keeps 0.02 s steps exact when frames add up to a multiple of them.
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    scene_.RunFixedUpdate();
    for (FrameSystem* s : systems_) s->FixedStep(static_cast<float>(step));
  }

  // The clocks move only after the fixed steps, which therefore still see the previous frame's
  // time.
  Time::time += Time::deltaTime;
  Time::unscaledTime += realSeconds;
  scene_.RunUpdate();
  scene_.timers().RunDue(Time::time);
  for (FrameSystem* s : systems_) s->AfterTimers(Time::deltaTime);
  scene_.RunLateUpdate();
  for (FrameSystem* s : systems_) s->Draw();
  scene_.RunGUI();

  input_.EndFrame();
  scene_.FlushDestroyed();
  ++Time::frameCount;
}

void Engine::SetAppPaused(bool paused) { scene_.BroadcastPause(paused); }

void Engine::SetAppFocus(bool focused) { scene_.BroadcastFocus(focused); }

void Engine::Quit() {
  if (quitting_) return;
  // Set before the broadcast, so a quit hook that calls Quit again returns at once.
  quitting_ = true;
  scene_.BroadcastQuit();
}

void HeadlessRunner::RunFrames(int frames) {
  for (int i = 0; i < frames && !engine_.quitting(); ++i) engine_.Frame(kFrameSeconds);
}

void HeadlessRunner::RunSeconds(float seconds) {
  // Rounds up, so 0.025 s takes 2 frames. The small subtraction keeps a quotient a hair above 60
  // from becoming 61.
  RunFrames(static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-4f)));
}

}  // namespace engine
