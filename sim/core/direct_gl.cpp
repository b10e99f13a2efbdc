/*
 * Backs the Gl table with real OpenGL and GLU calls, one small function per slot. Gl starts as a
 * copy of the constant kReal, so swapping its entries leaves the table from RealDirectGl intact.
 */
#include "sim/core/direct_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace orv {
namespace {

void RealAlphaTest(bool on) {
  if (on)
    glEnable(GL_ALPHA_TEST);
  else
    glDisable(GL_ALPHA_TEST);
}
void RealMatrixMode(int mode) {
  glMatrixMode(mode == 1 ? GL_PROJECTION : GL_MODELVIEW);
}
void RealLoadIdentity() {
  glLoadIdentity();
}
void RealPerspective(double fovy, double aspect, double zNear, double zFar) {
  gluPerspective(fovy, aspect, zNear, zFar);
}
void RealLookAt(double ex, double ey, double ez, double ax, double ay, double az, double ux, double uy, double uz) {
  gluLookAt(ex, ey, ez, ax, ay, az, ux, uy, uz);
}
void RealAlphaFuncGreater(float ref) {
  glAlphaFunc(GL_GREATER, ref);
}
void RealBlend(bool on) {
  if (on)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
}

// The scale is applied to a coordinate before the translation, so t = 0.25 becomes -0.25 and then
// 0.75. Either way modelview is left as the current matrix mode.
void RealTextureRowsTurned(bool on) {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  if (on) {
    glTranslatef(0, 1, 0);
    glScalef(1, -1, 1);
  }
  glMatrixMode(GL_MODELVIEW);
}

constexpr DirectGl kReal{RealAlphaTest, RealMatrixMode,       RealLoadIdentity, RealPerspective,
                         RealLookAt,    RealAlphaFuncGreater, RealBlend,        RealTextureRowsTurned};

}  // namespace

DirectGl Gl = kReal;

const DirectGl& RealDirectGl() {
  return kReal;
}

}  // namespace orv
