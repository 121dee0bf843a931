/*
 * Renders small scenes into an offscreen picture and checks single pixels to prove depth order,
 * culling, clipping, shading, colouring and camera order. Tests add meshes with AddMesh, adjust
 * the shared camera or light, and call Draw, which renders and reads the picture back. Tests that
 * loop over cases destroy their objects and flush the scene after each one, so that nothing from
 * one case shows up in the next.
 */
#include "engine/render/WorldLayer.h"

#include "engine/TestMeshes.h"
#include "engine/platform/Display.h"
#include "engine/platform/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using engine::Color;
using engine::Pixel;
using engine::Vec3;

// With an even size the camera's axis meets the picture between pixels 49 and 50, so (50, 50) is
// the pixel just right of and below the middle.
constexpr int kSize = 100;
const Color kSky = Color::FromRgb(0x000000);
const Color kRed = Color::FromRgb(0xFF0000);
const Color kBlue = Color::FromRgb(0x0000FF);
const Color kWhite = Color::FromRgb(0xFFFFFF);

// One camera at the origin looking along +z over a 100 × 100 offscreen picture.
class WorldLayerTest : public ::testing::Test {
 protected:
  // The light holds the direction it travels, then the ambient and the diffuse share. Here 0.5 +
  // 0.5 gives a face lit head-on its full colour, which is why tests can ask for channels above
  // 200.
  WorldLayerTest() {
    camera.backgroundColor = kSky;
    // Straight light onto faces that look at the camera, so colours stay recognisable.
    layer.light = {{0, 0, 1}, 0.5f, 0.5f};
  }

  // The returned reference is good only until its object is destroyed and the scene flushed. The
  // mesh is moved into a shared, constant copy held by the renderer.
  engine::MeshRenderer& AddMesh(const std::string& name, engine::Mesh mesh, Vec3 position) {
    engine::GameObject& object = engine.scene().CreateObject(name);
    object.transform().localPosition = position;
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::make_shared<const engine::Mesh>(std::move(mesh)));
    return renderer;
  }

  // Reads back the whole picture, so a test needing several pixels keeps the image instead of
  // drawing again.
  engine::Image Draw() {
    layer.Draw(*renderer);
    return renderer->ReadPixels();
  }

  // An exact match with the black background, so meshes in these tests need a colour that stays
  // above black once lit.
  static bool IsSky(const Pixel& p) { return p == Pixel{0, 0, 0, 255}; }

  // The engine keeps to the display and the camera lives in the engine's scene, so they must be
  // declared in this order.
  engine::HeadlessDisplay display{kSize, kSize};
  engine::Engine engine{display, "."};
  std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateOffscreen(kSize, kSize);
  engine::Camera& camera = engine.scene().CreateObject("Camera").AddComponent<engine::Camera>();
  engine::WorldLayer layer;
};

TEST_F(WorldLayerTest, ANearRedBoxHidesAFarBlueBoxWhicheverIsAddedFirst) {
  // Both orders must give the same picture; if later meshes simply painted over earlier ones, the
  // round with the red box first would show blue in the middle.
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near box added first" : "far box added first");
    engine::Scene& scene = engine.scene();
    if (nearFirst) AddMesh("Red", testmesh::Cube(0.5f, kRed), {0, 0, 5});
    AddMesh("Blue", testmesh::Cube(2.0f, kBlue), {0, 0, 10});
    if (!nearFirst) AddMesh("Red", testmesh::Cube(0.5f, kRed), {0, 0, 5});

    const engine::Image image = Draw();
    const Pixel centre = image.at(50, 50);
    EXPECT_GT(centre.r, 200);
    EXPECT_EQ(centre.b, 0);
    // Beside the small red box only the blue one is seen.
    const Pixel beside = image.at(50 + 16, 50);
    EXPECT_GT(beside.b, 200);
    EXPECT_EQ(beside.r, 0);
    EXPECT_TRUE(IsSky(image.at(3, 3)));

    // The next round adds boxes under the same names, so these must be really gone first, and the
    // flush is what completes the removal.
    scene.Destroy(scene.Find("Red"));
    scene.Destroy(scene.Find("Blue"));
    scene.FlushDestroyed();
  }
}

TEST_F(WorldLayerTest, SquaresOverOneAnotherDrawFarToNearAndEqualDepthsInTheOrderMade) {
  // 10 and 64 steps of a float past it differ in the depth's lowest byte only; 3 and 300 in
  // its highest.
  const float tenAndABit = std::bit_cast<float>(std::bit_cast<uint32_t>(10.0f) + 64);
  struct Case {
    const char* name;
    float firstZ, secondZ;  // the red square is made first, the blue one second
    bool redShows;
  };
  // A float step near 10 is 2^-20, so 64 steps make tenAndABit about 10.00006: bits 0x41200040
  // against 0x41200000. For 3 and 300 the top bytes are 0x40 and 0x43. A sort that skipped any of
  // these bytes would get a row wrong.
  const Case cases[] = {
      {"near one made first, depths a low byte apart", 10.0f, tenAndABit, true},
      {"far one made first, depths a low byte apart", tenAndABit, 10.0f, false},
      {"depths far apart", 3.0f, 300.0f, true},
      {"one depth: the later one on top", 10.0f, 10.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sides in proportion to their distance, so each covers the same part of the picture.
    engine::MeshRenderer& red =
        AddMesh("Red", testmesh::Square({0, 0, -1}, {1, 0, 0}, c.firstZ * 0.2f, kRed), {0, 0, c.firstZ});
    engine::MeshRenderer& blue =
        AddMesh("Blue", testmesh::Square({0, 0, -1}, {1, 0, 0}, c.secondZ * 0.2f, kBlue), {0, 0, c.secondZ});
    const Pixel centre = Draw().at(50, 50);
    // Exactly one of the two colours may show, so the red and blue checks are opposites.
    EXPECT_EQ(centre.r > 200, c.redShows);
    EXPECT_EQ(centre.b > 200, !c.redShows);
    engine.scene().Destroy(&red.gameObject());
    engine.scene().Destroy(&blue.gameObject());
    engine.scene().FlushDestroyed();
  }
}

TEST_F(WorldLayerTest, ABoxBehindTheCameraDrawsNothing) {
  AddMesh("Behind", testmesh::Cube(1.0f, kRed), {0, 0, -5});
  const engine::Image image = Draw();
  EXPECT_EQ(layer.drawnTriangles(), 0u);
  // Samples every seventh pixel in both directions, 15 by 15 points, and stops at the first one
  // that is not sky.
  for (int y = 0; y < kSize; y += 7) {
    for (int x = 0; x < kSize; x += 7) ASSERT_TRUE(IsSky(image.at(x, y))) << x << "," << y;
  }
}

TEST_F(WorldLayerTest, OnlyFacesTurnedToTheCameraAreDrawn) {
  struct Case {
    const char* name;
    Vec3 normal;
    bool drawn;
  };
  const Case cases[] = {{"facing the camera", {0, 0, -1}, true}, {"facing away", {0, 0, 1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::MeshRenderer& square =
        AddMesh(c.name, testmesh::Square(c.normal, {1, 0, 0}, 1.0f, kWhite), {0, 0, 5});
    const engine::Image image = Draw();
    EXPECT_EQ(!IsSky(image.at(50, 50)), c.drawn);
    // A square is two triangles. The count covers the latest Draw only, so the second case expects
    // 0 and not the 2 left from the first.
    EXPECT_EQ(layer.drawnTriangles(), c.drawn ? 2u : 0u);
    engine.scene().Destroy(&square.gameObject());
    engine.scene().FlushDestroyed();
  }
}

TEST_F(WorldLayerTest, ShowsTheOutsideOfMeshesFromTheMeshBuilder) {
  // Seen from above, a built box shows its top; drawn inside out it would show its bottom.
  AddMesh("Box", engine::MeshBuilder().Box({}, kRed, kBlue).Build(), {0, 0, 0});
  // Turning 90 degrees about x swings the view from +z to straight down, onto the box at the
  // origin.
  camera.transform().localPosition = {0, 5, 0};
  camera.transform().SetLocalEulerAngles({90, 0, 0});
  // The light must travel down too. Under the fixture's light along +z the top would get the
  // ambient half alone, about 128, and fail the check for more than 200.
  layer.light = {{0, -1, 0}, 0.5f, 0.5f};
  const Pixel top = Draw().at(50, 50);
  EXPECT_GT(top.b, 200);
  EXPECT_EQ(top.r, 0);
}

TEST_F(WorldLayerTest, GroundReachingBehindTheCameraIsCutAtTheNearPlaneNotDropped) {
  // A floor one unit below the eye, running from 20 units behind to 20 units ahead.
  AddMesh("Ground", testmesh::Square({0, 1, 0}, {1, 0, 0}, 20.0f, kWhite), {0, -1, 0});
  const engine::Image image = Draw();
  // Rows count downwards and the horizon lies at the middle, so row 95 looks down at the floor and
  // row 20 up at the sky. The fixture's light only grazes the floor, leaving it grey, so the test
  // asks for "not sky" and not for white.
  EXPECT_FALSE(IsSky(image.at(50, 95)));
  EXPECT_FALSE(IsSky(image.at(2, 98)));
  EXPECT_TRUE(IsSky(image.at(50, 20)));
}

TEST_F(WorldLayerTest, FacesAreFlatShadedByTheLightAndTheAmbient) {
  struct Case {
    const char* name;
    Vec3 lightTravels;
    int expected;  // of 255
  };
  // Ambient 0.3, diffuse 0.7: lit head-on gives full white, unlit the ambient alone.
  const Case cases[] = {{"lit head-on", {0, 0, 1}, 255},
                        {"lit from behind", {0, 0, -1}, 77},
                        {"lit at 60 degrees", {0, -0.8660254f, 0.5f}, 166}};
  AddMesh("Square", testmesh::Square({0, 0, -1}, {1, 0, 0}, 1.0f, kWhite), {0, 0, 5});
  // Brightness is the ambient plus the diffuse times the cosine between the face's normal and the
  // way back to the light. At 60 degrees that is 0.3 + 0.7 * 0.5 = 0.65, or 166 of 255. From
  // behind, the cosine is negative and counts as zero, leaving 0.3, or 77.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layer.light = {c.lightTravels, 0.3f, 0.7f};
    const Pixel p = Draw().at(50, 50);
    EXPECT_NEAR(p.r, c.expected, 2);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.r, p.b);
  }
}

TEST_F(WorldLayerTest, AColourOverrideReplacesTheMeshColoursAndTheTintMultiplies) {
  // Full ambient and no diffuse take shading out, so the pixel is the colour product alone.
  layer.light = {{0, 0, 1}, 1.0f, 0.0f};
  engine::MeshRenderer& square =
      AddMesh("Square", testmesh::Square({0, 0, -1}, {1, 0, 0}, 1.0f, kRed), {0, 0, 5});
  square.colorOverride = kWhite;
  // White times this tint gives 0, 128 and 255. Had the mesh's red been kept, the product would be
  // black, so green and blue prove the override.
  square.tint = Color{0.0f, 0.5f, 1.0f, 1.0f};
  const Pixel p = Draw().at(50, 50);
  EXPECT_EQ(p.r, 0);
  EXPECT_NEAR(p.g, 128, 1);
  EXPECT_EQ(p.b, 255);
}

TEST_F(WorldLayerTest, SkipsHiddenDisabledAndMaskedRenderers) {
  struct Case {
    const char* name;
    void (*hide)(engine::MeshRenderer&, engine::Camera&);
  };
  // Each entry hides the cube in one way. The lambdas capture nothing, which lets them convert to
  // the plain function pointer in Case.
  const Case cases[] = {
      {"inactive object", [](engine::MeshRenderer& r, engine::Camera&) { r.gameObject().SetActive(false); }},
      {"disabled renderer", [](engine::MeshRenderer& r, engine::Camera&) { r.SetEnabled(false); }},
      {"layer outside the mask",
       [](engine::MeshRenderer& r, engine::Camera& c) {
         r.gameObject().SetLayer(3);
         c.cullingMask = ~(1u << 3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mask case narrows the camera's mask, so each round starts again from one that sees every
    // layer.
    camera.cullingMask = ~0u;
    engine::MeshRenderer& cube = AddMesh(c.name, testmesh::Cube(1.0f, kRed), {0, 0, 5});
    // Proves the cube was visible to begin with, as otherwise an empty picture afterwards would
    // show nothing about hiding.
    ASSERT_FALSE(IsSky(Draw().at(50, 50)));
    c.hide(cube, camera);
    EXPECT_TRUE(IsSky(Draw().at(50, 50)));
    engine.scene().Destroy(&cube.gameObject());
    engine.scene().FlushDestroyed();
  }
}

TEST_F(WorldLayerTest, CamerasDrawInRisingDepthAndOnlySolidColourClears) {
  AddMesh("Cube", testmesh::Cube(1.0f, kRed), {0, 0, 5});
  // If cameras drew in the order made, this one would come last and its blue clear would wipe out
  // the cube.
  engine::Camera& front = engine.scene().CreateObject("Front").AddComponent<engine::Camera>();
  front.depth = 1;
  front.backgroundColor = kBlue;
  front.cullingMask = 1u << 1;  // sees nothing: it only clears
  camera.depth = 2;             // created first, yet draws last
  // Clears depth but keeps the colours, so the blue left by the earlier camera stays wherever the
  // cube does not cover it.
  camera.clearFlags = engine::CameraClearFlags::DepthOnly;

  const engine::Image image = Draw();
  EXPECT_EQ(image.at(3, 3), (Pixel{0, 0, 255, 255}));  // the depth-1 camera's clear survives
  EXPECT_GT(image.at(50, 50).r, 200);                  // and the cube is drawn over it
}

}  // namespace
