#pragma once
// Renders a mesh into a picture on the CPU: a look-at camera (orthographic or perspective),
// a z-buffer, flat shading from one light plus ambient, supersampled edges and a transparent
// background. Generated art uses it to turn 3D models into sprites.
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"  // before engine/render/Image.h, which needs a standard header it does not include

namespace engine {

struct RasterCamera {
  Vec3 eye{0, 0, -5};
  Vec3 target;
  Vec3 up{0, 1, 0};
  bool orthographic = true;
  float orthoHeight = 2.0f;  // world units from the bottom to the top of the picture
  float fovDegrees = 40.0f;  // vertical, perspective only
};

struct RasterLight {
  Vec3 toLight{0.4f, 1.0f, 0.3f};  // direction from the scene towards the light
  float ambient = 0.45f;
  // A white highlight on faces that mirror the light into the eye: strength and tightness.
  float specular = 0.0f;
  float shininess = 24.0f;
};

class MeshRaster {
 public:
  // `supersample` samples per pixel along each axis smooth the edges.
  MeshRaster(int width, int height, int supersample = 3);

  RasterCamera camera;
  RasterLight light;

  // The mesh over a transparent background.
  Image Render(const Mesh& mesh) const;
  // Where a world point lands, in pixels from the top left.
  Vec2 Project(Vec3 p) const;
  // An orthographic camera looking along `viewDirection` at the centre of the box, sized so the
  // whole box fits with `margin` (a fraction of the picture) left on every side.
  RasterCamera FitOrthographic(Vec3 boxMin, Vec3 boxMax, Vec3 viewDirection, float margin) const;

 private:
  struct Basis {
    Vec3 right, up, forward;
  };
  Basis CameraBasis() const;
  // Camera-space point: x right, y up, z depth along the view.
  Vec3 ToView(Vec3 p, const Basis& basis) const;
  // Pixel position of a camera-space point in a picture of `w` × `h`.
  Vec2 ToScreen(Vec3 view, float w, float h) const;

  int width_;
  int height_;
  int supersample_;
};

}  // namespace engine
