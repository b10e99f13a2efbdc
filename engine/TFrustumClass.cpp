// The frustum exports.
#include "engine/TFrustumClass.h"

#include <GL/gl.h>

#include <cmath>

#include "engine/include/vextrel.h"

namespace vx {

// Turns the current OpenGL matrices into six planes and tests points, spheres and boxes against
// them. CalculateFrustum reads the matrices and stores the planes here; the exported tests use
// whatever was stored last, so it has to run again after the camera or projection changes. The
// planes' positive side is the inside.
TFrustum Frustum;

namespace {
float Distance(const float p[4], float x, float y, float z) {
  return p[0] * x + p[1] * y + p[2] * z + p[3];
}
}  // namespace

void ExtractFrustumPlanes(const float projection[16], const float modelview[16], float planes[6][4]) {
  float clip[16];
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += projection[k * 4 + row] * modelview[col * 4 + k];
      clip[col * 4 + row] = sum;
    }
  // Each plane is the fourth row of the combined matrix plus or minus one of the first three.
  auto row = [&](int r, int c) { return clip[c * 4 + r]; };
  const int rows[6] = {0, 0, 1, 1, 2, 2};
  const float signs[6] = {-1, 1, 1, -1, -1, 1};
  for (int side = 0; side < 6; ++side) {
    for (int c = 0; c < 4; ++c) planes[side][c] = row(3, c) + signs[side] * row(rows[side], c);
    // Unit normals make Distance a true length, which the radius comparison in SphereInPlanes
    // depends on.
    const float length = std::sqrt(planes[side][0] * planes[side][0] + planes[side][1] * planes[side][1] +
                                   planes[side][2] * planes[side][2]);
    if (length > 0)
      for (float& v : planes[side]) v /= length;
  }
}

bool PointInPlanes(const float planes[6][4], float x, float y, float z) {
  for (int side = 0; side < 6; ++side)
    if (Distance(planes[side], x, y, z) <= 0) return false;
  return true;
}

bool SphereInPlanes(const float planes[6][4], float x, float y, float z, float radius) {
  for (int side = 0; side < 6; ++side)
    if (Distance(planes[side], x, y, z) <= -radius) return false;
  return true;
}

// The h values are half sizes around the centre. The box is rejected only when all eight corners
// lie outside one same plane, so a box near a frustum corner can pass without being visible.
bool BoxInPlanes(const float planes[6][4], float x, float y, float z, float hx, float hy, float hz) {
  for (int side = 0; side < 6; ++side) {
    bool anyInside = false;
    for (int corner = 0; corner < 8 && !anyInside; ++corner) {
      // The bits of the corner number pick the signs: corner 5 is +hx, -hy, +hz.
      const float cx = x + ((corner & 1) ? hx : -hx);
      const float cy = y + ((corner & 2) ? hy : -hy);
      const float cz = z + ((corner & 4) ? hz : -hz);
      anyInside = Distance(planes[side], cx, cy, cz) > 0;
    }
    if (!anyInside) return false;
  }
  return true;
}

}  // namespace vx

using namespace vx;

extern "C" {

void CalculateFrustum() {
  float projection[16], modelview[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  ExtractFrustumPlanes(projection, modelview, Frustum.Planes);
  Frustum.Computed = true;
}

uint8_t IsPointInFrustum(float x, float y, float z) {
  return PointInPlanes(Frustum.Planes, x, y, z) ? 1 : 0;
}

uint8_t IsSphereInFrustum(float x, float y, float z, float radius) {
  return SphereInPlanes(Frustum.Planes, x, y, z, radius) ? 1 : 0;
}

uint8_t IsBoxInFrustum(float x, float y, float z, float hx, float hy, float hz) {
  return BoxInPlanes(Frustum.Planes, x, y, z, hx, hy, hz) ? 1 : 0;
}

}  // extern "C"
