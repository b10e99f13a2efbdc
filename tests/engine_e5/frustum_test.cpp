// Frustum planes from given matrices, and the point, sphere and box tests.
#include <gtest/gtest.h>

#include "engine/TFrustumClass.h"

using namespace vx;

namespace {

// An orthographic box -1..1 on x and y, near 1 and far 10 looking down -z (column-major).
void OrthoPlanes(float planes[6][4]) {
  const float n = 1, f = 10;
  float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2 / (f - n), 0, 0, 0, -(f + n) / (f - n), 1};
  float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExtractFrustumPlanes(projection, identity, planes);
}

TEST(Frustum, PlanesInTheirOrderWithUnitNormals) {
  float p[6][4];
  OrthoPlanes(p);
  // right: x < 1, left: x > -1, bottom: y > -1, top: y < 1, far: z > -10, near: z < -1
  EXPECT_FLOAT_EQ(p[kRight][0], -1);
  EXPECT_FLOAT_EQ(p[kRight][3], 1);
  EXPECT_FLOAT_EQ(p[kLeft][0], 1);
  EXPECT_FLOAT_EQ(p[kBottom][1], 1);
  EXPECT_FLOAT_EQ(p[kTop][1], -1);
  EXPECT_FLOAT_EQ(p[kFar][2], 1);
  EXPECT_NEAR(p[kFar][3], 10, 1e-5);
  EXPECT_FLOAT_EQ(p[kNear][2], -1);
  EXPECT_NEAR(p[kNear][3], -1, 1e-5);
}

TEST(Frustum, PointOnAPlaneIsOutside) {
  float p[6][4];
  OrthoPlanes(p);
  EXPECT_TRUE(PointInPlanes(p, 0, 0, -5));
  EXPECT_FALSE(PointInPlanes(p, 1, 0, -5));  // exactly on the right plane
  EXPECT_FALSE(PointInPlanes(p, 0, 0, 0));
}

TEST(Frustum, SphereAndBoxReachInFromOutside) {
  float p[6][4];
  OrthoPlanes(p);
  EXPECT_TRUE(SphereInPlanes(p, 1.5f, 0, -5, 0.6f));           // centre outside, within the radius
  EXPECT_FALSE(SphereInPlanes(p, 1.5f, 0, -5, 0.5f));          // touching only
  EXPECT_TRUE(BoxInPlanes(p, 1.5f, 0, -5, 0.6f, 0.1f, 0.1f));  // half-extents
  EXPECT_FALSE(BoxInPlanes(p, 1.5f, 0, -5, 0.5f, 0.1f, 0.1f));
  EXPECT_FALSE(BoxInPlanes(p, 0, 0, -20, 1, 1, 1));
}

}  // namespace
