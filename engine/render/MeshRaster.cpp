/*
 * Renders a mesh to an image in software with a depth buffer. Render lights each triangle that
 * faces the camera once, projects it, and records for every sample the nearest triangle's index; a
 * last step averages the samples into pixels with alpha. CameraBasis, ToView and ToScreen form the
 * shared path from world to picture, which Project also uses for single points. FitOrthographic
 * returns a camera framing a box without changing the current one, so the caller has to assign it
 * before rendering.
 */
#include "engine/render/MeshRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

namespace {

constexpr float kNear = 0.01f;

// Light and gloss can add up to more than 1; the clamp makes such colours saturate instead of
// wrapping.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

MeshRaster::MeshRaster(int width, int height, int supersample)
    : width_(width), height_(height), supersample_(std::max(supersample, 1)) {}

MeshRaster::Basis MeshRaster::CameraBasis() const {
  const Vec3 forward = (camera.target - camera.eye).Normalized();
  Vec3 right = Vec3::Cross(forward, camera.up).Normalized();
  // Looking straight along `up` leaves the cross product without a usable direction, so +z
  // replaces it.
  if (right.Length() < 0.5f) right = Vec3::Cross(forward, Vec3{0, 0, 1}).Normalized();
  return {right, Vec3::Cross(right, forward), forward};
}

// The result's z is the distance along the view direction, larger when farther, which the depth
// test and the near limit rely on.
Vec3 MeshRaster::ToView(Vec3 p, const Basis& basis) const {
  const Vec3 d = p - camera.eye;
  return {Vec3::Dot(d, basis.right), Vec3::Dot(d, basis.up), Vec3::Dot(d, basis.forward)};
}

// The scale comes from the height alone, so fovDegrees is the vertical angle. With h = 200 and 90
// degrees the focal length is 100; a point 1 up at depth 2 is scaled by 50 and lands at y = 100 -
// 50 = 50, as rows count downward.
Vec2 MeshRaster::ToScreen(Vec3 view, float w, float h) const {
  float scale;
  if (camera.orthographic) {
    scale = h / camera.orthoHeight;
  } else {
    const float focal = (h * 0.5f) / std::tan(camera.fovDegrees * kDegToRad * 0.5f);
    scale = focal / std::max(view.z, kNear);
  }
  return {w * 0.5f + view.x * scale, h * 0.5f - view.y * scale};
}

// Uses the picture's size without supersampling, so the result is in pixels of the finished image.
// A point behind the camera still gets a position, because its depth is raised to kNear.
Vec2 MeshRaster::Project(Vec3 p) const {
  return ToScreen(ToView(p, CameraBasis()), static_cast<float>(width_), static_cast<float>(height_));
}

RasterCamera MeshRaster::FitOrthographic(Vec3 boxMin, Vec3 boxMax, Vec3 viewDirection, float margin) const {
  RasterCamera fitted = camera;
  const Vec3 centre = (boxMin + boxMax) * 0.5f;
  const float reach = std::max((boxMax - boxMin).Length(), 1e-3f);
  fitted.orthographic = true;
  fitted.target = centre;
  // Twice the diagonal puts the whole box in front of the eye, since no corner is more than half a
  // diagonal from the centre.
  fitted.eye = centre - viewDirection.Normalized() * (reach * 2.0f);

  MeshRaster probe(width_, height_, 1);
  probe.camera = fitted;
  const Basis basis = probe.CameraBasis();
  float halfX = 0, halfY = 0;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                      (i & 4) ? boxMax.z : boxMin.z};
    const Vec3 v = probe.ToView(corner, basis) - probe.ToView(centre, basis);
    halfX = std::max(halfX, std::fabs(v.x));
    halfY = std::max(halfY, std::fabs(v.y));
  }
  const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  const float usable = std::max(1.0f - 2.0f * margin, 0.05f);
  // The larger of the two needs wins, with the width converted to a height by the aspect. A margin
  // of 0.1 leaves 0.8 usable, so a box 4 units high gets an orthoHeight of 5.
  fitted.orthoHeight = std::max({2.0f * halfY, 2.0f * halfX / aspect, 1e-3f}) / usable;
  return fitted;
}

Image MeshRaster::Render(const Mesh& mesh) const {
  const int w = width_ * supersample_;
  const int h = height_ * supersample_;
  const Basis basis = CameraBasis();
  const Vec3 toLight = light.toLight.Normalized();

  // Reused between calls: large buffers freed and taken again cost a page fault per page.
  thread_local std::vector<float> depth;
  thread_local std::vector<int> owner;
  thread_local std::vector<Color> shade;
  // Infinity lets the first triangle win a sample, and an owner of -1 marks background. Both must
  // be reset on each call because the buffers keep their old content.
  depth.assign(static_cast<size_t>(w) * h, std::numeric_limits<float>::infinity());
  owner.assign(static_cast<size_t>(w) * h, -1);
  shade.assign(mesh.triangles.size(), Color{});

  for (size_t t = 0; t < mesh.triangles.size(); ++t) {
    const MeshTriangle& tri = mesh.triangles[t];
    const Vec3 a = mesh.vertices[tri.a], b = mesh.vertices[tri.b], c = mesh.vertices[tri.c];
    const Vec3 normal = Vec3::Cross(b - a, c - a).Normalized();
    // In perspective, one corner is enough for the facing test: the eye lies on the same side of
    // the triangle's plane seen from any of its points.
    const Vec3 toEye = camera.orthographic ? -basis.forward : (camera.eye - a).Normalized();
    if (Vec3::Dot(normal, toEye) <= 0) continue;

    const float diffuse = std::max(0.0f, Vec3::Dot(normal, toLight));
    // Ambient 0.3 and diffuse 0.5 give 0.3 + 0.7 * 0.5 = 0.65.
    const float lit = light.ambient + (1.0f - light.ambient) * diffuse;
    const Vec3 halfway = (toLight + toEye).Normalized();
    const float gloss =
        light.specular * std::pow(std::max(0.0f, Vec3::Dot(normal, halfway)), light.shininess);
    // Gloss is added equally to the channels, making a white highlight. The triangle's own alpha
    // is not used; alpha comes from coverage.
    shade[t] = {tri.color.r * lit + gloss, tri.color.g * lit + gloss, tri.color.b * lit + gloss, 1.0f};

    const Vec3 view[3] = {ToView(a, basis), ToView(b, basis), ToView(c, basis)};
    // A triangle reaching nearer than kNear is dropped whole, not cut, which keeps -1/z finite.
    // Orthographic views need no such limit.
    if (!camera.orthographic && std::min({view[0].z, view[1].z, view[2].z}) < kNear) continue;
    Vec2 s[3];
    float d[3];
    for (int i = 0; i < 3; ++i) {
      s[i] = ToScreen(view[i], static_cast<float>(w), static_cast<float>(h));
      // Nearer is smaller in both projections; -1/z is affine on the screen.
      d[i] = camera.orthographic ? view[i].z : -1.0f / view[i].z;
    }
    // Twice the signed area. Dividing by it makes the weights positive inside for either winding,
    // so a triangle with almost none is skipped.
    const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
    if (std::fabs(area) < 1e-8f) continue;

    // Clamped as floats first: a vertex far off the picture must not overflow an int.
    auto column = [w](float x) { return static_cast<int>(std::clamp(x, -1.0f, static_cast<float>(w))); };
    auto row = [h](float y) { return static_cast<int>(std::clamp(y, -1.0f, static_cast<float>(h))); };
    // A triangle left of the picture gives x0 = 0 and x1 = -1, one to the right x0 = w and x1 = w
    // - 1, so the loops do not run.
    const int x0 = std::max(0, column(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int x1 = std::min(w - 1, column(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int y0 = std::max(0, row(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int y1 = std::min(h - 1, row(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    // Barycentric weights and depth are planes over the screen: a·x + b·y + c, stepped along rows.
    struct Plane {
      float a, b, c;
      float At(float x, float y) const { return a * x + b * y + c; }
    };
    // The plane is 0 along the line from p to q and 1 at the remaining corner, hence the order
    // below: e0 uses corners 1 and 2 and belongs to corner 0.
    auto weight = [&](Vec2 p, Vec2 q) {
      return Plane{-(q.y - p.y) / area, (q.x - p.x) / area, ((q.y - p.y) * p.x - (q.x - p.x) * p.y) / area};
    };
    const Plane e0 = weight(s[1], s[2]), e1 = weight(s[2], s[0]), e2 = weight(s[0], s[1]);
    const Plane z{e0.a * d[0] + e1.a * d[1] + e2.a * d[2], e0.b * d[0] + e1.b * d[1] + e2.b * d[2],
                  e0.c * d[0] + e1.c * d[1] + e2.c * d[2]};
    for (int y = y0; y <= y1; ++y) {
      const float px = x0 + 0.5f, py = y + 0.5f;
      // Evaluated afresh for each row, so rounding from the stepping does not build up down the
      // picture.
      float w0 = e0.At(px, py), w1 = e1.At(px, py), w2 = e2.At(px, py), depthHere = z.At(px, py);
      size_t index = static_cast<size_t>(y) * w + x0;
      for (int x = x0; x <= x1; ++x, ++index) {
        // Samples exactly on a shared edge pass for both triangles; on equal depth the strict
        // comparison keeps the one drawn first.
        if (w0 >= 0 && w1 >= 0 && w2 >= 0 && depthHere < depth[index]) {
          depth[index] = depthHere;
          owner[index] = static_cast<int>(t);
        }
        w0 += e0.a;
        w1 += e1.a;
        w2 += e2.a;
        depthHere += z.a;
      }
    }
  }

  // Average the samples of each pixel: covered samples give the colour, their share the alpha.
  Image image(width_, height_);
  const float samples = static_cast<float>(supersample_ * supersample_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float r = 0, g = 0, b = 0;
      int covered = 0;
      for (int sy = 0; sy < supersample_; ++sy) {
        for (int sx = 0; sx < supersample_; ++sx) {
          const int id = owner[static_cast<size_t>(y * supersample_ + sy) * w + x * supersample_ + sx];
          if (id < 0) continue;
          r += shade[id].r;
          g += shade[id].g;
          b += shade[id].b;
          ++covered;
        }
      }
      if (covered == 0) continue;
      // Colour is divided by the covered samples only, so edges are not darkened by the
      // background. With supersample 2 and 3 of 4 samples covered, alpha is 0.75, stored as 191.
      image.at(x, y) = {ToByte(r / covered), ToByte(g / covered), ToByte(b / covered),
                        ToByte(covered / samples)};
    }
  }
  return image;
}

}  // namespace engine
