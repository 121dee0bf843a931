// Drawing one frame headless at 540 × 1170 with a busy screen's load: twelve low-poly cars of
// about 200 triangles under one camera, 60 sprites and 20 labels (goal: under 4 ms and no heap
// allocation per frame once warm). The argument is the sprites' drawn size: their pictures are
// 64 pixels, and the software renderer pays about three times as much per pixel for scaling.
#include "bench/AllocCounter.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLayer.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldLayer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using engine::Color;
using engine::Vec3;

constexpr int kWidth = 540;
constexpr int kHeight = 1170;

// The cabin box is centred 0.5 above the body box and is shorter and narrower, with glass as its
// first colour and the paint as its second.
std::shared_ptr<const engine::Mesh> MakeCar(Color paint) {
  engine::MeshBuilder b;
  const Color glass = Color::FromRgb(0x223344);
  const Color tyre = Color::FromRgb(0x1A1A1A);
  b.RoundedBox({{0, 0.45f, 0}, {}, {1.8f, 0.6f, 4.0f}}, 0.2f, 2, paint, paint);
  b.RoundedBox({{0, 0.95f, -0.2f}, {}, {1.5f, 0.5f, 2.0f}}, 0.15f, 2, glass, paint);
  for (float x : {-0.9f, 0.9f}) {
    for (float z : {-1.3f, 1.3f}) {
      // The quarter turn about z lays the cylinder on its side, so its axis runs along x like an
      // axle. The two loops place four wheels, at x ±0.9 and z ±1.3.
      b.Cylinder({{x, 0.35f, z}, engine::Quat::Euler(0, 0, 90), {0.7f, 0.3f, 0.7f}}, 12, tyre, tyre);
    }
  }
  return std::make_shared<const engine::Mesh>(b.Build());
}

// The widget layer's typical work: textured quads and cached text.
class HudLayer : public engine::DrawLayer {
 public:
  // The picture and label strings are made once here, so Draw builds neither. The texture id comes
  // from this renderer, so the same one must draw the layer.
  HudLayer(engine::Renderer& renderer, float spriteSize) : spriteSize_(spriteSize) {
    engine::Image image(64, 64);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // A disc of radius 30 around (32, 32) with a clear rim: in row 32, x = 2 gives 900, which
        // is not below 900, so the disc starts at x = 3.
        const bool inside = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 30 * 30;
        image.at(x, y) = inside ? engine::Pixel{255, 200, 40, 255} : engine::Pixel{0, 0, 0, 0};
      }
    }
    texture_ = renderer.CreateTexture(image);
    // Odd labels bring in Chinese glyphs: label 0 is "Level 0", label 1 "金币 137" and label 19 "金币
    // 2603".
    for (size_t i = 0; i < labels_.size(); ++i)
      labels_[i] = (i % 2 ? "金币 " : "Level ") + std::to_string(i * 137);
  }
  int drawOrder() const override { return 100; }
  void Draw(engine::Renderer& renderer) override {
    for (int i = 0; i < 60; ++i) {
      const float x = static_cast<float>((i % 6) * 90);
      // Integer division fills ten rows of six: sprite 59 lands at (450, 1035), and at size 80 it
      // still ends inside the frame.
      const float y = static_cast<float>((i / 6) * 115);
      renderer.DrawImage(texture_, {}, {x, y, spriteSize_, spriteSize_}, {1, 1, 1, 1});
    }
    for (size_t i = 0; i < labels_.size(); ++i) {
      const engine::TextureId text = renderer.TextTexture(labels_[i], 36, {1, 1, 1, 1}, 2, {0, 0, 0, 1});
      const engine::Vec2 size = renderer.TextureSize(text);
      renderer.DrawImage(text, {}, {20, 40.0f + 55.0f * static_cast<float>(i), size.x, size.y}, {1, 1, 1, 1});
    }
  }

 private:
  float spriteSize_;
  engine::TextureId texture_ = 0;
  std::array<std::string, 20> labels_;
};

// Member order matters: the engine takes the display and the HUD makes its texture with the
// graphics' renderer, so each is declared after what it uses. Destruction runs in reverse.
struct DrawScene {
  engine::HeadlessDisplay display{kWidth, kHeight};
  engine::Engine engine{display, "."};
  engine::Graphics graphics{engine::Renderer::CreateOffscreen(kWidth, kHeight)};
  engine::WorldLayer world;
  HudLayer hud;

  explicit DrawScene(float spriteSize) : hud(graphics.renderer(), spriteSize) {
    engine::GameObject& rig = engine.scene().CreateObject("Camera");
    rig.transform().localPosition = {0, 12, -12};
    rig.transform().SetLocalEulerAngles({35, 0, 0});
    rig.AddComponent<engine::Camera>();
    for (int i = 0; i < 12; ++i) {
      engine::GameObject& car = engine.scene().CreateObject("Car" + std::to_string(i));
      // Three columns at x -4, 0 and 4, in four rows 6 apart: car 11 stands at (4, 0, 18).
      car.transform().localPosition = {static_cast<float>(i % 3 - 1) * 4.0f, 0,
                                       static_cast<float>(i / 3) * 6.0f};
      car.transform().SetLocalEulerAngles({0, static_cast<float>(i * 30), 0});
      // Each car gets a mesh of its own, so none is shared. The step adds 16 to red and 8 to
      // green: car 11 reaches 0xE0B8FF, with no carry between channels.
      car.AddComponent<engine::MeshRenderer>().SetMesh(MakeCar(Color::FromRgb(0x3060FF + i * 0x100800)));
    }
    graphics.AddLayer(&world);
    graphics.AddLayer(&hud);
  }
};

void RunFrames(benchmark::State& state, bool withHud) {
  DrawScene scene(static_cast<float>(state.range(0)));
  if (!withHud) scene.graphics.RemoveLayer(&scene.hud);
  // Warm up: text textures, buffers.
  for (int i = 0; i < 3; ++i) scene.graphics.Draw();
  uint64_t allocations = 0;
  for (auto _ : state) {
    // A new scope each pass counts just the Draw call, leaving out what the benchmark library
    // allocates itself.
    bench::AllocationScope scope;
    scene.graphics.Draw();
    allocations += scope.Count();
  }
  // kAvgIterations divides the sum by the iteration count: 50 allocations over 100 frames show as
  // 0.5.
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["triangles"] = static_cast<double>(scene.world.drawnTriangles());
}

void BM_DrawFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_DrawFrame)
    ->Arg(80)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The 3D pass alone, to tell its share.
void BM_DrawWorldOnly(benchmark::State& state) { RunFrames(state, false); }
// RunFrames reads range(0) in both modes, so an argument must be given. Its value only sizes
// sprites that are not drawn here.
BENCHMARK(BM_DrawWorldOnly)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
