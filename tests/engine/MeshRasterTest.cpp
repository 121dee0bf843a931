/*
 * Renders small scenes with MeshRaster and checks coverage, depth, lighting and camera fitting on
 * the resulting pixels. Meshes come from MeshBuilder, camera and light are plain fields set before
 * Render, and Project tells where a world point lands in the image. Expected pixels follow from
 * the scene's sizes or from Project, so changing the shared view setup shifts the points that
 * several tests sample.
 */
#include "engine/render/MeshRaster.h"

#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Color;
using engine::Image;
using engine::Mesh;
using engine::MeshBuilder;
using engine::MeshRaster;
using engine::Vec2;
using engine::Vec3;

Mesh Box(Vec3 position, Vec3 size, Color color, engine::Quat rotation = {}) {
  MeshBuilder builder;
  builder.Box({position, rotation, size}, color);
  return builder.Build();
}

// Keeps the triangles of a ahead of those of b, which lets a test choose the drawing order.
Mesh Join(const Mesh& a, const Mesh& b) {
  MeshBuilder builder;
  builder.Append(a).Append(b);
  return builder.Build();
}

// Looks along +z from z = -5. In the orthographic case 4 units fill 64 pixels, so one unit is 16
// pixels, and the origin falls in the middle at (32, 32).
MeshRaster FrontView(bool orthographic) {
  MeshRaster raster(64, 64, 3);
  raster.camera.eye = {0, 0, -5};
  raster.camera.target = {0, 0, 0};
  raster.camera.orthographic = orthographic;
  raster.camera.orthoHeight = 4;
  raster.light.toLight = {0, 0, -1};  // from the camera
  raster.light.ambient = 0.5f;
  return raster;
}

TEST(MeshRasterTest, RedBoxIsRedInTheMiddleWithClearCornersAndSoftEdges) {
  for (bool orthographic : {true, false}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    const Image image =
        FrontView(orthographic)
            .Render(Box({}, {1.3f, 1.3f, 1.3f}, Color{1, 0, 0, 1}, engine::Quat::Euler(0, 0, 25)));
    const engine::Pixel centre = image.at(32, 32);
    EXPECT_EQ(centre.a, 255);
    EXPECT_GT(centre.r, 200);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);
    EXPECT_EQ(image.at(0, 0).a, 0);
    EXPECT_EQ(image.at(63, 63).a, 0);
    // The box is turned, so its edges cross pixels at every fraction.
    int partial = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) partial += image.at(x, y).a > 0 && image.at(x, y).a < 255;
    }
    EXPECT_GE(partial, 40) << "supersampling gives in-between alpha along the edges";
  }
}

TEST(MeshRasterTest, NearerSurfaceWinsWhateverTheOrder) {
  const Mesh nearGreen = Box({0, 0, -1}, {1, 1, 0.5f}, Color{0, 1, 0, 1});
  const Mesh farRed = Box({0, 0, 1}, {3, 3, 0.5f}, Color{1, 0, 0, 1});
  // The green box covers rows 24 to 40 and the red one 8 to 56, so row 14 sees only red. Trying
  // both orders shows that depth decides, not which triangle comes last.
  for (const Mesh& scene : {Join(nearGreen, farRed), Join(farRed, nearGreen)}) {
    const Image image = FrontView(true).Render(scene);
    EXPECT_GT(image.at(32, 32).g, 100);
    EXPECT_EQ(image.at(32, 32).r, 0);
    EXPECT_GT(image.at(32, 14).r, 100) << "the far box shows around the near one";
  }
}

TEST(MeshRasterTest, FacesTurnedToTheLightAreBrighter) {
  MeshRaster raster(64, 64, 2);
  raster.camera.eye = {4, 4, -4};
  raster.camera.target = {};
  raster.camera.orthoHeight = 3;
  raster.light.toLight = {0, 1, 0};
  raster.light.ambient = 0.3f;
  const Image image = raster.Render(Box({}, {1, 1, 1}, Color{1, 1, 1, 1}));
  const Vec2 top = raster.Project({0, 0.5f, 0});
  // A point on the face at z = -0.5, which the camera sees. The light comes from straight above,
  // at a right angle to that face's normal, so only ambient remains: 0.3 * 255 = 77.
  const Vec2 side = raster.Project({0.3f, -0.2f, -0.5f});
  const int topValue = image.at(static_cast<int>(top.x), static_cast<int>(top.y)).r;
  const int sideValue = image.at(static_cast<int>(side.x), static_cast<int>(side.y)).r;
  EXPECT_GT(topValue, 240);
  EXPECT_NEAR(sideValue, 77, 3) << "ambient only";
}

TEST(MeshRasterTest, BackFacesAreNotDrawn) {
  // A one-sided quad shows from the side it faces and not from behind.
  MeshBuilder builder;
  builder.Quad({{}, engine::Quat::Euler(90, 0, 0), {2, 1, 2}}, Color{1, 1, 1, 1});
  const Mesh quad = builder.Build();
  // Derived from the quad's own rotation, so the test needs no assumption about the sign of the
  // angle. The two cameras then sit at equal distances on opposite sides.
  const engine::Vec3 facing = engine::Quat::Euler(90, 0, 0) * Vec3{0, 1, 0};
  MeshRaster seen = FrontView(true), behind = FrontView(true);
  seen.camera.eye = facing * 5.0f;
  behind.camera.eye = facing * -5.0f;
  EXPECT_EQ(seen.Render(quad).at(32, 32).a, 255);
  EXPECT_EQ(behind.Render(quad).at(32, 32).a, 0);
}

TEST(MeshRasterTest, PerspectiveMakesFartherThingsSmaller) {
  MeshRaster raster = FrontView(false);
  // Counts the covered pixels along the middle row; an alpha above 127 means at least about half
  // covered. The box's centre is 5 units from the eye at z = 0 and 9 at z = 4.
  auto width = [&](float z) {
    const Image image = raster.Render(Box({0, 0, z}, {1, 1, 1}, Color{1, 1, 1, 1}));
    int covered = 0;
    for (int x = 0; x < 64; ++x) covered += image.at(x, 32).a > 127;
    return covered;
  };
  EXPECT_GT(width(0), width(4));
}

TEST(MeshRasterTest, FittedCameraKeepsTheWholeBoxInsideTheMargin) {
  MeshRaster raster(200, 100, 1);
  const Vec3 lo{-1, 0, -2}, hi{1, 1.2f, 2};
  // A margin of 0.1 takes 20 pixels off the left and right and 10 off the top and bottom, leaving
  // 20..180 by 10..90.
  raster.camera = raster.FitOrthographic(lo, hi, Vec3{-1, -1.2f, -0.8f}, 0.1f);
  const Vec2 centre = raster.Project((lo + hi) * 0.5f);
  EXPECT_NEAR(centre.x, 100, 0.01);
  EXPECT_NEAR(centre.y, 50, 0.01);
  float slack = 1e9f;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick low or high per axis; i = 5 gives high x, low y, high z.
    const Vec3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const Vec2 p = raster.Project(c);
    // The smallest distance of a corner to the four limits. It turns negative if a corner sticks
    // out and stays positive if the view is looser than needed, so only zero means a tight fit.
    slack = std::min({slack, p.x - 20, 180 - p.x, p.y - 10, 90 - p.y});
  }
  EXPECT_NEAR(slack, 0.0f, 0.01f) << "inside the margin, and touching it";
}

}  // namespace
