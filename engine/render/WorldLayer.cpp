#include "engine/render/WorldLayer.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// An affine map as three columns and a translation: the object-to-camera transform of a mesh.
struct Affine {
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t;

  Vec3 Apply(Vec3 p) const { return x * p.x + y * p.y + z * p.z + t; }
  Vec3 ApplyDirection(Vec3 d) const { return x * d.x + y * d.y + z * d.z; }
  Affine Then(const Affine& outer) const {
    return {outer.ApplyDirection(x), outer.ApplyDirection(y), outer.ApplyDirection(z), outer.Apply(t)};
  }
  float MaxScale() const { return std::max({x.Length(), y.Length(), z.Length()}); }
};

Affine LocalToParent(const Transform& t) {
  const Quat& r = t.localRotation;
  return {r * Vec3{t.localScale.x, 0, 0}, r * Vec3{0, t.localScale.y, 0}, r * Vec3{0, 0, t.localScale.z},
          t.localPosition};
}

Affine LocalToWorld(const GameObject& object) {
  const Affine local = LocalToParent(object.transform());
  return object.parent() ? local.Then(LocalToWorld(*object.parent())) : local;
}

Affine WorldToView(const Camera::Projection& p) {
  const Quat& r = p.inverseRotation;
  return {r * Vec3{1, 0, 0}, r * Vec3{0, 1, 0}, r * Vec3{0, 0, 1}, r * -p.position};
}

// Whether a sphere in camera space can be seen at all.
bool SphereVisible(Vec3 c, float radius, const Camera::Projection& p, float nearPlane, float farPlane) {
  if (c.z + radius < nearPlane || c.z - radius > farPlane) return false;
  // The four side planes pass through the eye; (f, 0, -w/2) is the right one's outward normal.
  const float hw = p.width * 0.5f;
  const float hh = p.height * 0.5f;
  const float sideLength = std::sqrt(p.focal * p.focal + hw * hw);
  const float topLength = std::sqrt(p.focal * p.focal + hh * hh);
  if ((p.focal * c.x - hw * c.z) / sideLength > radius) return false;
  if ((-p.focal * c.x - hw * c.z) / sideLength > radius) return false;
  if ((p.focal * c.y - hh * c.z) / topLength > radius) return false;
  if ((-p.focal * c.y - hh * c.z) / topLength > radius) return false;
  return true;
}

// A key that orders depths far to near as unsigned numbers: IEEE bits rise with the value once
// the sign bit is flipped (and every bit of a negative), and the whole is inverted for far first.
uint32_t FarFirstKey(float depth) {
  const float sum = depth + 0.0f;  // -0 and +0 are one depth
  uint32_t bits;
  std::memcpy(&bits, &sum, sizeof bits);  // the browser's library has no std::bit_cast
  const uint32_t rising = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
  return ~rising;
}

// Far to near, equal depths in the order they were made (their first vertices rise with it): a
// stable radix sort, a byte at a time, skipping bytes every key shares. Thousands of triangles
// a frame: a comparison sort spent a tenth of the race's drawing here.
template <typename Triangle>
void SortFarToNear(std::vector<Triangle>& triangles, std::vector<Triangle>& scratch) {
  std::array<std::array<uint32_t, 256>, 4> counts{};
  for (const Triangle& t : triangles) {
    for (int b = 0; b < 4; ++b) ++counts[b][(t.farFirst >> (8 * b)) & 0xFF];
  }
  scratch.resize(triangles.size());
  for (int b = 0; b < 4; ++b) {
    std::array<uint32_t, 256>& count = counts[b];
    if (std::find(count.begin(), count.end(), static_cast<uint32_t>(triangles.size())) != count.end())
      continue;
    uint32_t start = 0;
    for (uint32_t& c : count) start += std::exchange(c, start);
    for (const Triangle& t : triangles) scratch[count[(t.farFirst >> (8 * b)) & 0xFF]++] = t;
    triangles.swap(scratch);
  }
}

Color Shade(Color base, float light) {
  const float l = std::clamp(light, 0.0f, 1.0f);
  return {base.r * l, base.g * l, base.b * l, base.a};
}

}  // namespace

void WorldLayer::Draw(Renderer& renderer) {
  drawnTriangles_ = 0;
  cameras_.clear();
  for (Camera* camera : Camera::all()) {
    if (camera->isActiveAndEnabled()) cameras_.push_back(camera);
  }
  // Few cameras, and equal depths keep their creation order; std::stable_sort would allocate.
  for (size_t i = 1; i < cameras_.size(); ++i) {
    for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j) {
      std::swap(cameras_[j - 1], cameras_[j]);
    }
  }
  for (const Camera* camera : cameras_) DrawCamera(*camera, renderer);
}

void WorldLayer::DrawCamera(const Camera& camera, Renderer& renderer) {
  if (camera.clearFlags == CameraClearFlags::SolidColor) renderer.Clear(camera.backgroundColor);
  const Camera::Projection projection =
      camera.ProjectionFor(static_cast<float>(renderer.width()), static_cast<float>(renderer.height()));
  const Vec3 toLight = -(projection.inverseRotation * light.direction.Normalized());

  vertices_.clear();
  triangles_.clear();
  for (const MeshRenderer* r : MeshRenderer::all()) {
    if (!r->mesh() || !r->isActiveAndEnabled()) continue;
    const int layer = r->gameObject().layer();
    if (layer >= 0 && layer < 32 && !((camera.cullingMask >> layer) & 1u)) continue;
    AddMesh(*r, projection, camera, toLight);
  }
  if (triangles_.empty()) return;

  SortFarToNear(triangles_, sortScratch_);
  indices_.clear();
  for (const SortedTriangle& t : triangles_) {
    indices_.push_back(t.firstVertex);
    indices_.push_back(t.firstVertex + 1);
    indices_.push_back(t.firstVertex + 2);
  }
  renderer.FillFlatTriangles(vertices_, indices_);
  drawnTriangles_ += triangles_.size();
}

void WorldLayer::AddMesh(const MeshRenderer& meshRenderer, const Camera::Projection& projection,
                         const Camera& camera, Vec3 toLight) {
  const Mesh& mesh = *meshRenderer.mesh();
  const Affine toView = LocalToWorld(meshRenderer.gameObject()).Then(WorldToView(projection));
  const float nearPlane = camera.nearClipPlane;
  const float farPlane = camera.farClipPlane;

  if (!(mesh.boundsMin == mesh.boundsMax)) {
    const Vec3 centre = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    const float radius = (mesh.boundsMax - mesh.boundsMin).Length() * 0.5f * toView.MaxScale();
    if (!SphereVisible(toView.Apply(centre), radius, projection, nearPlane, farPlane)) return;
  }

  view_.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) view_[i] = toView.Apply(mesh.vertices[i]);

  for (const MeshTriangle& tri : mesh.triangles) {
    const Vec3 a = view_[tri.a];
    const Vec3 b = view_[tri.b];
    const Vec3 c = view_[tri.c];
    const Vec3 outward = Vec3::Cross(b - a, c - a);
    // Facing away from the eye (or seen edge-on).
    if (Vec3::Dot(outward, a) >= 0.0f) continue;
    const bool aIn = a.z >= nearPlane, bIn = b.z >= nearPlane, cIn = c.z >= nearPlane;
    if (!aIn && !bIn && !cIn) continue;
    if (a.z > farPlane && b.z > farPlane && c.z > farPlane) continue;

    const Color base =
        (meshRenderer.colorOverride ? *meshRenderer.colorOverride : tri.color) * meshRenderer.tint;
    const float lambert = std::max(0.0f, Vec3::Dot(outward.Normalized(), toLight));
    const Color color = Shade(base, light.ambient + light.diffuse * lambert);
    const float depth = (a.z + b.z + c.z) / 3.0f;

    if (aIn && bIn && cIn) {
      const Vec3 polygon[3] = {a, b, c};
      AddPolygon(polygon, 3, color, depth, projection);
      continue;
    }
    // Cut off what lies in front of the near plane: one or two corners stay, giving 3 or 4.
    Vec3 polygon[4];
    int count = 0;
    const Vec3 corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
      const Vec3& p = corners[i];
      const Vec3& q = corners[(i + 1) % 3];
      const bool pIn = p.z >= nearPlane;
      const bool qIn = q.z >= nearPlane;
      if (pIn) polygon[count++] = p;
      if (pIn != qIn) polygon[count++] = Vec3::Lerp(p, q, (nearPlane - p.z) / (q.z - p.z));
    }
    AddPolygon(polygon, count, color, depth, projection);
  }
}

void WorldLayer::AddPolygon(const Vec3* polygon, int count, Color color, float depth,
                            const Camera::Projection& projection) {
  for (int i = 1; i + 1 < count; ++i) {
    const int first = static_cast<int>(vertices_.size());
    for (const Vec3& p : {polygon[0], polygon[i], polygon[i + 1]}) {
      vertices_.push_back({projection.ToScreen(p), color, {}});
    }
    triangles_.push_back({FarFirstKey(depth), first});
  }
}

}  // namespace engine
