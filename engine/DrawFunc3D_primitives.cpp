// Immediate-mode primitives at the current matrix, colour and texture. Texture coordinates go
// to every active layer.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "engine/DrawFunc3D.h"
#include "engine/include/vextrel.h"

namespace vx {
namespace {

// Draws basic shapes with the current matrix, colour and texture. The flat shapes and the cube
// send texture coordinates through SendTexCoord, while spheres replay the display list and
// cylinders use the quadric, both made by StartDrawingState, and draw nothing without them. Matrix
// changes are pushed and popped, so the caller's matrix survives. DrawPolygon3D and DrawLine do
// leave a colour or a line width behind.
struct Cell {
  float s0, t0, s1, t1;
};

// Frames count from 1, row after row; 0 columns or rows count as 1.
Cell SpriteCell(int32_t framesX, int32_t framesY, int32_t frame) {
  const int fx = framesX == 0 ? 1 : framesX, fy = framesY == 0 ? 1 : framesY;
  // Frame 5 with 4 columns: ceil(1.25) - 1 = 1 is the second row, and the column is 5 - 4 - 1 = 0.
  const int r = int(std::ceil(double(frame) / fx)) - 1;
  const int c = frame - fx * r - 1;
  return {float(c) / float(fx), float(r) / float(fy), float(c + 1) / float(fx), float(r + 1) / float(fy)};
}

void Normalise(float v[3]) {
  const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero vector stays as it is, rather than becoming NaN.
  if (len > 0) v[0] /= len, v[1] /= len, v[2] /= len;
}

}  // namespace
}  // namespace vx

using namespace vx;

extern "C" {

void DrawPolygon3D(const TPolygon3DVertex* points, int32_t highIndex) {
  // highIndex is the last index, not a count: 2 draws a triangle.
  if (!points || highIndex < 0) return;
  glBegin(GL_POLYGON);
  for (int32_t i = 0; i <= highIndex; ++i) {
    const TPolygon3DVertex& p = points[i];
    glColor4ub(GLubyte(p.Color & 0xFF), GLubyte((p.Color >> 8) & 0xFF), GLubyte((p.Color >> 16) & 0xFF), p.Alpha);
    SendTexCoord(p.S, p.T, -1);
    glVertex3f(p.X, p.Y, p.Z);
  }
  glEnd();
}

void DrawPlane(float width, float height) {
  const float w = width / 2, h = height / 2;
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  SendTexCoord(0, 1, -1);
  glVertex3f(-w, -h, 0);
  SendTexCoord(1, 1, -1);
  glVertex3f(w, -h, 0);
  SendTexCoord(1, 0, -1);
  glVertex3f(w, h, 0);
  SendTexCoord(0, 0, -1);
  glVertex3f(-w, h, 0);
  glEnd();
}

void DrawSprite(float width, float height, int32_t framesX, int32_t framesY, int32_t frame) {
  const Cell c = SpriteCell(framesX, framesY, frame);
  const float w = width / 2, h = height / 2;
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  // The lower edge takes t0 and the upper one t1, the reverse of DrawPlane.
  SendTexCoord(c.s0, c.t0, -1);
  glVertex3f(-w, -h, 0);
  SendTexCoord(c.s1, c.t0, -1);
  glVertex3f(w, -h, 0);
  SendTexCoord(c.s1, c.t1, -1);
  glVertex3f(w, h, 0);
  SendTexCoord(c.s0, c.t1, -1);
  glVertex3f(-w, h, 0);
  glEnd();
}

void DrawSprite_BillBoard(float width, float height, int32_t framesX, int32_t framesY, int32_t frame) {
  float m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // GL stores matrices by column, so these pick the first two rows: the screen's right and up
  // directions in object space. Corners built from them face the viewer whatever the rotation.
  const float R[3] = {m[0], m[4], m[8]}, U[3] = {m[1], m[5], m[9]};
  const float scale[3] = {width / 1.41f, height / 1.41f, width / 1.41f};
  float corners[4][3];
  const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int k = 0; k < 4; ++k) {
    for (int a = 0; a < 3; ++a) corners[k][a] = signs[k][0] * R[a] + signs[k][1] * U[a];
    // Unit length removes a uniform scale in the matrix. Dividing the size by 1.41, about the
    // diagonal of a unit square, then gives half sizes: with an unrotated matrix, width 2 puts the
    // corner at x of about 1.
    Normalise(corners[k]);
    for (int a = 0; a < 3; ++a) corners[k][a] *= scale[a];
  }
  const Cell c = SpriteCell(framesX, framesY, frame);
  const float st[4][2] = {{c.s0, c.t0}, {c.s1, c.t0}, {c.s1, c.t1}, {c.s0, c.t1}};
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  for (int k = 0; k < 4; ++k) {
    SendTexCoord(st[k][0], st[k][1], -1);
    glVertex3fv(corners[k]);
  }
  glEnd();
}

void DrawCube(float sx, float sy, float sz) {
  // Each face: normal, then four corners counter-clockwise seen from outside.
  static const float kFaces[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
  static const float kCorners[6][4][3] = {
      {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
      {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
      {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
  };
  static const float kST[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  glPushMatrix();
  // Corners lie at -1 and 1, so sx is half the width: sx = 2 gives a box 4 units wide.
  glScalef(sx, sy, sz);
  glBegin(GL_QUADS);
  for (int f = 0; f < 6; ++f) {
    glNormal3fv(kFaces[f]);
    for (int k = 0; k < 4; ++k) {
      SendTexCoord(kST[k][0], kST[k][1], -1);
      glVertex3fv(kCorners[f][k]);
    }
  }
  glEnd();
  glPopMatrix();
}

void DrawSphere(float radius) {
  DrawEllipse(radius, radius, radius);
}

void DrawEllipse(float rx, float ry, float rz) {
  if (!Draw3D.SphereList) return;
  glPushMatrix();
  glScalef(rx, ry, rz);
  glCallList(Draw3D.SphereList);
  glPopMatrix();
}

void DrawCylinder(float radius, float height) {
  GLUquadric* q = Draw3D.Quadric;
  if (!q) return;
  glPushMatrix();
  gluQuadricOrientation(q, GLU_OUTSIDE);
  gluCylinder(q, radius, radius, height, 24, 1);
  // A disk's normals point to +z by default; GLU_INSIDE turns them so that the bottom faces
  // outwards.
  gluQuadricOrientation(q, GLU_INSIDE);
  gluDisk(q, 0, radius, 24, 1);
  glTranslatef(0, 0, height);
  gluQuadricOrientation(q, GLU_OUTSIDE);
  gluDisk(q, 0, radius, 24, 1);
  glPopMatrix();
}

void DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, double width, uint8_t smooth) {
  glLineWidth(float(width));
  if (smooth) {
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    // Line smoothing puts its coverage into alpha, so it needs blending to show. Blending goes off
    // afterwards even if it was on before.
    glEnable(GL_BLEND);
  }
  glBegin(GL_LINES);
  glVertex3f(x1, y1, z1);
  glVertex3f(x2, y2, z2);
  glEnd();
  if (smooth) {
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
  }
}

void DrawPoint(float x, float y, float z) {
  glBegin(GL_POINTS);
  glVertex3f(x, y, z);
  glEnd();
}

void DrawAxes(float length) {
  // Saved because glColor3f changes the current colour, which the caller's next shapes would
  // otherwise inherit.
  float current[4];
  glGetFloatv(GL_CURRENT_COLOR, current);
  glBegin(GL_LINES);
  glColor3f(1, 0, 0);
  glVertex3f(0, 0, 0);
  glVertex3f(length, 0, 0);
  glColor3f(0, 1, 0);
  glVertex3f(0, 0, 0);
  glVertex3f(0, length, 0);
  glColor3f(0, 0, 1);
  glVertex3f(0, 0, 0);
  glVertex3f(0, 0, length);
  glEnd();
  glColor4fv(current);
}

}  // extern "C"
