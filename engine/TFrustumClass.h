#pragma once
// The view frustum: six planes taken from the projection and modelview matrices, and visibility tests of
// points, spheres and boxes against them.
#include <cstdint>

namespace vx {

enum FrustumSide { kRight = 0, kLeft, kBottom, kTop, kFar, kNear };

struct TFrustum {
  float Planes[6][4] = {};  // a, b, c, d per side; normals of unit length
  bool Computed = false;    // set by CalculateFrustum, cleared at the start of each frame
};
extern TFrustum Frustum;

// The planes of projection × modelview (both column-major, as OpenGL keeps them), normalised.
void ExtractFrustumPlanes(const float projection[16], const float modelview[16], float planes[6][4]);

// The tests on given planes.
bool PointInPlanes(const float planes[6][4], float x, float y, float z);
bool SphereInPlanes(const float planes[6][4], float x, float y, float z, float radius);
bool BoxInPlanes(const float planes[6][4], float x, float y, float z, float hx, float hy, float hz);

}  // namespace vx
