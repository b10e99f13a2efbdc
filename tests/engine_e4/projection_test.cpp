// Matrix helpers of texture projection and picking, checked against the GLU computations.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "engine/Advanced3D.h"

using namespace vx;

namespace {

void Apply(const Mat4& m, const double p[4], double out[4]) {
  for (int r = 0; r < 4; ++r) {
    out[r] = 0;
    for (int c = 0; c < 4; ++c) out[r] += m.m[c * 4 + r] * p[c];
  }
}

TEST(Projection, TextureMatrixMapsTheLookAtCentreToTheMiddleOfTheTexture) {
  const Mat4 m = ProjectionTextureMatrix(60, 1, 0.5f, 200, 1, 2, 3, 4, 2, -5);
  const double centre[4] = {4, 2, -5, 1};
  double t[4];
  Apply(m, centre, t);
  EXPECT_NEAR(t[0] / t[3], 0.5, 1e-5);
  EXPECT_NEAR(t[1] / t[3], 0.5, 1e-5);
  EXPECT_GT(t[2] / t[3], 0.5);  // in front of the projector: depth above the middle
  EXPECT_LT(t[2] / t[3], 1.0);
}

TEST(Projection, MatricesAgreeWithGluProject) {
  const Mat4 view = MatLookAt(3, 4, 5, 0, 1, 0);
  const Mat4 proj = MatPerspective(45, 800.0f / 600.0f, 0.5f, 200);
  GLdouble mv[16], pr[16];
  for (int i = 0; i < 16; ++i) mv[i] = view.m[i], pr[i] = proj.m[i];
  const GLint vp[4] = {0, 0, 800, 600};
  GLdouble wx, wy, wz;
  ASSERT_EQ(gluProject(0, 1, 0, mv, pr, vp, &wx, &wy, &wz), GL_TRUE);
  int32_t x, y;
  WindowToClient(wx, wy, 600, x, y);
  // The look-at centre of a camera lands in the middle of the viewport.
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 299);
  ASSERT_EQ(gluProject(1, 1, 0, mv, pr, vp, &wx, &wy, &wz), GL_TRUE);
  const Mat4 both = MatMul(proj, view);
  const double p[4] = {1, 1, 0, 1};
  double c[4];
  Apply(both, p, c);
  EXPECT_NEAR((c[0] / c[3] * 0.5 + 0.5) * 800, wx, 1e-3);
  EXPECT_NEAR((c[1] / c[3] * 0.5 + 0.5) * 600, wy, 1e-3);
}

TEST(Projection, WindowPointsRoundHalvesToEven) {
  int32_t x, y;
  WindowToClient(10.5, 20.5, 100, x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 100 - 20 - 1);
  WindowToClient(11.5, 0.2, 100, x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 99);
}

}  // namespace
