/*
 * Forwards the frame's own fixed-function calls to OpenGL and GLU through a replaceable table of
 * function pointers; the real entries need a current GL context.
 */
#include "sim/main/frame_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

void AlphaFuncGl(std::uint32_t func, float ref) {
  glAlphaFunc(func, ref);
}
void EnableGl(std::uint32_t cap) {
  glEnable(cap);
}
void DisableGl(std::uint32_t cap) {
  glDisable(cap);
}
void LookAtGl(double ex, double ey, double ez, double tx, double ty, double tz, double ux, double uy, double uz) {
  gluLookAt(ex, ey, ez, tx, ty, tz, ux, uy, uz);
}

}  // namespace

TFrameGl RealFrameGl() {
  return {&AlphaFuncGl, &EnableGl, &DisableGl, &LookAtGl};
}

TFrameGl FrameGl = RealFrameGl();
