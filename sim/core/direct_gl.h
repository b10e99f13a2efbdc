#pragma once
// The few OpenGL calls the simulator makes itself, around what it draws through the engine:
// the alpha test, the matrix mode, the perspective and the look-at of the mirror and cab
// views, the turned rows of a picture shown where a render target would be. They act on the window thread's current
// context. Tests swap the table for a recorder (no context is current in a unit test).

namespace orv {

struct DirectGl {
  void (*AlphaTest)(bool on);    // GL_ALPHA_TEST on or off
  void (*MatrixMode)(int mode);  // 0 modelview, 1 projection
  void (*LoadIdentity)();
  void (*Perspective)(double fovyDegrees, double aspect, double zNear, double zFar);
  void (*LookAt)(double eyeX, double eyeY, double eyeZ, double atX, double atY, double atZ, double upX, double upY,
                 double upZ);
  void (*AlphaFuncGreater)(float ref);  // the alpha test passes above ref (0..1)
  void (*Blend)(bool on);               // GL_BLEND on or off
  // The texture matrix maps t to 1 - t (on) or is the identity again (off).
  void (*TextureRowsTurned)(bool on);
};

// The table every caller goes through; starts with the real OpenGL calls.
extern DirectGl Gl;

// The real table, for tests that swap and restore.
const DirectGl& RealDirectGl();

// The engine keeps a render target's rows from the bottom and a picture loaded from a file with
// its rows from the top. A model mapped to show a render target upright shows such a picture
// upside down; drawn through this (with `picture` set) the picture stands upright there too.
template <class Draw>
void DrawWithPictureRowsTurned(bool picture, Draw&& draw) {
  if (picture) Gl.TextureRowsTurned(true);
  draw();
  if (picture) Gl.TextureRowsTurned(false);
}

}  // namespace orv
