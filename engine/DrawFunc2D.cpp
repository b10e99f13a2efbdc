// Screen-space drawing in client-area pixels (origin top-left, y down): the 2D mode, textured
// quads, and untextured points, lines, rectangles, polygons, circles, ellipses and arcs.
#include <GL/gl.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/DrawFunc2D.h"
#include "engine/DrawFunc3D.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {
namespace {

// Draws with immediate-mode OpenGL between Begin2D, which swaps in a pixel projection, and End2D,
// which puts the matrices and the current colour back. Textured exports end in RenderTexture2D or,
// for a pixel region of a texture, in SplitQuad; untextured ones hold an UntexturedDraw guard
// while they draw. They share GL's global state, so between calls the code keeps to a resting
// state: texturing on, blending off, ordinary alpha blend function, line width 1.
constexpr double kPi = std::numbers::pi;
// Filled by Begin2D and put back by End2D. There is one slot, so a nested Begin2D would overwrite
// the outer colour even though the matrix stacks can nest.
GLfloat SavedColor[4] = {1, 1, 1, 1};

// Points and lines are placed on pixel centres so that integer coordinates name exact pixels.
constexpr float kPixelCentre = 0.5f;

// The resting blend function. SplitQuad and the untextured primitives enable GL_BLEND without
// choosing a function, so whoever changes it has to come back here.
void RestoreBlendFunc() {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Texturing off for an untextured primitive; blending only when it is translucent.
class UntexturedDraw {
 public:
  // The guard works by scope: the state is put back when it is destroyed, after glEnd and on early
  // returns too. It does not remember what was set before; texturing is simply on afterwards.
  explicit UntexturedDraw(bool blend) : blend_(blend) {
    glDisable(GL_TEXTURE_2D);
    if (blend_) glEnable(GL_BLEND);
  }
  ~UntexturedDraw() {
    if (blend_) glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
  }

 private:
  bool blend_;
};

// Half-open ranges: with ResX = 800, column 799 is on screen and column 800 is not.
bool OnScreen(long px, long py) {
  return px >= 0 && py >= 0 && px < Settings.ResX && py < Settings.ResY;
}

void SplitQuad(TTextureHandle tex, int32_t x, int32_t y, float s1, float t1, float s2, float t2, float w, float h,
               int32_t angle, uint8_t alpha, TEngineColor color, float scale, bool flipX, bool flipY) {
  // Flipping swaps texture coordinates and leaves the vertices alone, so the quad keeps its
  // winding and its place on screen.
  if (flipX) std::swap(s1, s2);
  if (flipY) std::swap(t1, t2);
  glEnable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPushMatrix();
  // The origin moves to the quad's centre so that scaling and rotation leave the centre fixed. At
  // x = 10 with w = 32 the centre is 26; scale 2 then spans -6 to 58, so x is the left edge only
  // at scale 1 and angle 0.
  glTranslatef(static_cast<float>(x) + w / 2, static_cast<float>(y) + h / 2, 0);
  if (scale != 1) glScalef(scale, scale, 1);
  if (angle != 0) glRotatef(static_cast<float>(angle), 0, 0, 1);
  SetGLColor(color, alpha);
  glBegin(GL_QUADS);
  glTexCoord2f(s1, t1);
  glVertex2f(-w / 2, -h / 2);
  glTexCoord2f(s2, t1);
  glVertex2f(w / 2, -h / 2);
  glTexCoord2f(s2, t2);
  glVertex2f(w / 2, h / 2);
  glTexCoord2f(s1, t2);
  glVertex2f(-w / 2, h / 2);
  glEnd();
  glPopMatrix();
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the lower 24
// are ignored, and opacity comes from alpha alone.
void SetGLColor(TEngineColor color, uint8_t alpha) {
  glColor4ub(static_cast<GLubyte>(color & 0xFF), static_cast<GLubyte>((color >> 8) & 0xFF),
             static_cast<GLubyte>((color >> 16) & 0xFF), alpha);
}

}  // namespace vx

using namespace vx;

extern "C" {

void Begin2D(void) {
  if (Draw3D.MultitexturingActive) DeactiveMultytexturing();
  // Must be read before any 2D drawing, since the primitives overwrite the current colour.
  glGetFloatv(GL_CURRENT_COLOR, SavedColor);
  RestoreBlendFunc();
  // Without the depth test, later drawing covers earlier drawing, so call order decides what is on
  // top.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Bottom is ResY and top is 0, which turns the y axis downwards and makes one unit one pixel of
  // the ResX by ResY area.
  glOrtho(0, Settings.ResX, Settings.ResY, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

// Needs a matching Begin2D, or the pops would take matrices that belong to someone else. It leaves
// the modelview matrix selected and the depth test on, whatever was set before; lighting stays
// off.
void End2D(void) {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_DEPTH_TEST);
  glColor4fv(SavedColor);
  RestoreBlendFunc();
}

void RenderTexture2D(TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h, TEngineColor color, uint8_t alpha,
                     int32_t angle, uint8_t frame, uint8_t framesX, uint8_t framesY, float scaleX, float scaleY,
                     uint8_t vertexColors, TEngineColor c1, TEngineColor c2, TEngineColor c3, TEngineColor c4,
                     uint8_t a1, uint8_t a2, uint8_t a3, uint8_t a4, uint8_t additive, uint8_t flipX, uint8_t flipY) {
  // Tests the rectangle as given, before rotation and scaling. The sums are 64-bit so that a large
  // x + w cannot overflow; x = -32 with w = 32 gives 0, wholly off the left edge, and is skipped.
  if (x >= Settings.ResX || static_cast<int64_t>(x) + w <= 0 || y >= Settings.ResY || static_cast<int64_t>(y) + h <= 0)
    return;
  glEnable(GL_BLEND);
  // Additive drawing keeps the full destination colour and adds the texture's on top, so it can
  // only brighten.
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPushMatrix();
  const float hw = static_cast<float>(w) / 2, hh = static_cast<float>(h) / 2;
  glTranslatef(static_cast<float>(x) + hw, static_cast<float>(y) + hh, 0);
  // GL applies the last matrix call to the vertices first, so the quad is rotated and then scaled
  // along the screen axes. With scaleX different from scaleY, a turned quad is skewed rather than
  // stretched along its own sides.
  if (!(scaleX == 1 && scaleY == 1)) glScalef(scaleX, scaleY, 1);
  if (!vertexColors) SetGLColor(color, alpha);
  // Whole degrees; because y points down in 2D mode, positive angles turn clockwise on screen.
  if (angle != 0) glRotatef(static_cast<float>(angle), 0, 0, 1);
  // The whole-texture exports pass frame 1 of a 1 by 1 grid to share this path with the sprites.
  SpriteCell cell = SpriteCellOf(frame, framesX, framesY);
  float s1 = cell.S1, s2 = cell.S2, t1 = cell.T1, t2 = cell.T2;
  if (flipX) std::swap(s1, s2);
  if (flipY) std::swap(t1, t2);
  // Top-left, top-right, bottom-right, bottom-left; c1 to c4 and a1 to a4 follow the same order. A
  // flip moves the picture but not these colours.
  const float corners[4][4] = {{-hw, -hh, s1, t1}, {hw, -hh, s2, t1}, {hw, hh, s2, t2}, {-hw, hh, s1, t2}};
  const TEngineColor cc[4] = {c1, c2, c3, c4};
  const uint8_t ca[4] = {a1, a2, a3, a4};
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    if (vertexColors) SetGLColor(cc[i], ca[i]);
    glTexCoord2f(corners[i][2], corners[i][3]);
    glVertex2f(corners[i][0], corners[i][1]);
  }
  glEnd();
  glPopMatrix();
  glDisable(GL_BLEND);
  // Undoes a possible additive function, which would otherwise leak into the next primitive that
  // merely enables blending.
  RestoreBlendFunc();
  glBindTexture(GL_TEXTURE_2D, 0);
}

void DrawTexture2D_Simple(TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t flipX,
                          uint8_t flipY) {
  RenderTexture2D(tex, x, y, w, h, 0xFFFFFF, 255, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, flipX, flipY);
}

void DrawTexture2D(TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle, uint8_t alpha,
                   TEngineColor color, uint8_t additive, uint8_t flipX, uint8_t flipY) {
  RenderTexture2D(tex, x, y, w, h, color, alpha, angle, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, additive, flipX,
                  flipY);
}

void DrawTexture2D_VertexColor(TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle,
                               TEngineColor c1, TEngineColor c2, TEngineColor c3, TEngineColor c4, uint8_t a1,
                               uint8_t a2, uint8_t a3, uint8_t a4, uint8_t flipX, uint8_t flipY) {
  // The white and 255 are fillers: with the vertexColors flag at 1, RenderTexture2D takes colour
  // and alpha from the four corners instead.
  RenderTexture2D(tex, x, y, w, h, 0xFFFFFF, 255, angle, 1, 1, 1, 1, 1, 1, c1, c2, c3, c4, a1, a2, a3, a4, 0, flipX,
                  flipY);
}

void DrawSprite2D_Simple(TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t framesX,
                         uint8_t framesY, uint8_t frame, uint8_t flipX, uint8_t flipY) {
  RenderTexture2D(tex, x, y, w, h, 0xFFFFFF, 255, 0, frame, framesX, framesY, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, flipX,
                  flipY);
}

void DrawSprite2D(TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t framesX, uint8_t framesY,
                  uint8_t frame, int32_t angle, uint8_t alpha, TEngineColor color, uint8_t additive, uint8_t flipX,
                  uint8_t flipY) {
  RenderTexture2D(tex, x, y, w, h, color, alpha, angle, frame, framesX, framesY, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                  additive, flipX, flipY);
}

void DrawSprite2D_VertexColor(TTextureHandle tex, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t framesX,
                              uint8_t framesY, uint8_t frame, int32_t angle, TEngineColor c1, TEngineColor c2,
                              TEngineColor c3, TEngineColor c4, uint8_t a1, uint8_t a2, uint8_t a3, uint8_t a4,
                              uint8_t flipX, uint8_t flipY) {
  RenderTexture2D(tex, x, y, w, h, 0xFFFFFF, 255, angle, frame, framesX, framesY, 1, 1, 1, c1, c2, c3, c4, a1, a2, a3,
                  a4, 0, flipX, flipY);
}

// The region runs from (rx1, ry1) to (rx2, ry2) in texture pixels, and its size is also the quad's
// size before scaling. In a 256-pixel-wide texture, 64 to 128 becomes 0.25 to 0.5 and is drawn 64
// pixels wide.
void DrawTexture2D_Split(TTextureHandle tex, int32_t x, int32_t y, int32_t texWidth, int32_t texHeight, int32_t angle,
                         uint8_t alpha, TEngineColor color, int32_t rx1, int32_t ry1, int32_t rx2, int32_t ry2,
                         float scale, uint8_t flipX, uint8_t flipY) {
  if (texWidth <= 0 || texHeight <= 0) return;  // no texture size: no texture coordinates either
  const float tw = static_cast<float>(texWidth), th = static_cast<float>(texHeight);
  SplitQuad(tex, x, y, static_cast<float>(rx1) / tw, static_cast<float>(ry1) / th, static_cast<float>(rx2) / tw,
            static_cast<float>(ry2) / th, static_cast<float>(rx2 - rx1), static_cast<float>(ry2 - ry1), angle, alpha,
            color, scale, flipX, flipY);
}

void DrawSprite2D_Tile(TTextureHandle tex, int32_t x, int32_t y, int32_t texWidth, int32_t texHeight, int32_t tileW,
                       int32_t tileH, int32_t columns, int32_t /*rows*/, int32_t frame, int32_t angle, uint8_t alpha,
                       TEngineColor color, float scale, uint8_t flipX, uint8_t flipY) {
  // Avoids dividing by zero; the tiles then count as a single column, so frame 3 is row 2, column
  // 0.
  if (columns <= 0) columns = 1;
  // Frames count from 1, rows and columns from 0. With 4 columns, frame 4 gives row 0, column 3,
  // and frame 5 gives ceil(1.25) - 1 = row 1, column 0. The cast to double matters: integer
  // division would put frame 5 in row 0.
  const int32_t row = static_cast<int32_t>(std::ceil(static_cast<double>(frame) / columns)) - 1;
  const int32_t col = frame - columns * row - 1;
  DrawTexture2D_Split(tex, x, y, texWidth, texHeight, angle, alpha, color, tileW * col, tileH * row,
                      tileW * col + tileW, tileH * row + tileH, scale, flipX, flipY);
}

void PutPoint2D(int32_t x, int32_t y, TEngineColor color, uint8_t alpha) {
  UntexturedDraw d(alpha != 255);
  SetGLColor(color, alpha);
  glBegin(GL_POINTS);
  glVertex2f(static_cast<float>(x) + kPixelCentre, static_cast<float>(y) + kPixelCentre);
  glEnd();
}

void DrawColorLine2D(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TEngineColor color1, TEngineColor color2,
                     uint8_t alpha, double width, uint8_t smooth) {
  // Smoothed lines need blending even at alpha 255, because GL expresses the partly covered edge
  // pixels through alpha.
  UntexturedDraw d(alpha != 255 || smooth);
  glLineWidth(static_cast<GLfloat>(width));
  if (smooth) {
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  }
  glBegin(GL_LINES);
  SetGLColor(color1, alpha);
  glVertex2f(static_cast<float>(x1) + kPixelCentre, static_cast<float>(y1) + kPixelCentre);
  SetGLColor(color2, alpha);
  glVertex2f(static_cast<float>(x2) + kPixelCentre, static_cast<float>(y2) + kPixelCentre);
  glEnd();
  if (smooth) glDisable(GL_LINE_SMOOTH);
  // Line width is global state, and the rectangle outline draws without setting its own.
  glLineWidth(1);
}

void DrawLine2D(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TEngineColor color, uint8_t alpha, double width,
                uint8_t smooth) {
  DrawColorLine2D(x1, y1, x2, y2, color, color, alpha, width, smooth);
}

void DrawRectangle2D(int32_t x, int32_t y, int32_t w, int32_t h, TEngineColor color, uint8_t alpha, uint8_t fill) {
  UntexturedDraw d(alpha != 255);
  SetGLColor(color, alpha);
  const float fx = static_cast<float>(x), fy = static_cast<float>(y), fw = static_cast<float>(w),
              fh = static_cast<float>(h);
  if (fill) {
    glBegin(GL_QUADS);
    // No half-pixel shift here: the corners lie on pixel boundaries, so w = 5 from x = 10 fills
    // columns 10 to 14.
    glVertex2f(fx, fy);
    glVertex2f(fx + fw, fy);
    glVertex2f(fx + fw, fy + fh);
    glVertex2f(fx, fy + fh);
    glEnd();
    return;
  }
  // The outline reaches column x + w and row y + h, one further than the fill: x = 10 and w = 5
  // put the sides on columns 10 and 15. GL leaves out a line's last pixel, so the edges run round
  // the rectangle with a corner at the start of each.
  const float c = kPixelCentre;
  glBegin(GL_LINES);
  glVertex2f(fx + c, fy + c);
  glVertex2f(fx + fw + 1 + c, fy + c);
  glVertex2f(fx + fw + c, fy + c);
  glVertex2f(fx + fw + c, fy + fh + c);
  glVertex2f(fx + fw + c, fy + fh + c);
  glVertex2f(fx + c, fy + fh + c);
  glVertex2f(fx + c, fy + fh + c);
  glVertex2f(fx + c, fy + c);
  glEnd();
}

void DrawRectangle2D_Fill_VertexColor(int32_t x, int32_t y, int32_t w, int32_t h, TEngineColor c1, TEngineColor c2,
                                      TEngineColor c3, TEngineColor c4, uint8_t a1, uint8_t a2, uint8_t a3,
                                      uint8_t a4) {
  // One translucent corner is enough to need blending, since alpha is interpolated across the
  // whole quad. The corners run clockwise from the top left.
  UntexturedDraw d(!(a1 == 255 && a2 == 255 && a3 == 255 && a4 == 255));
  const float fx = static_cast<float>(x), fy = static_cast<float>(y), fw = static_cast<float>(w),
              fh = static_cast<float>(h);
  glBegin(GL_QUADS);
  SetGLColor(c1, a1);
  glVertex2f(fx, fy);
  SetGLColor(c2, a2);
  glVertex2f(fx + fw, fy);
  SetGLColor(c3, a3);
  glVertex2f(fx + fw, fy + fh);
  SetGLColor(c4, a4);
  glVertex2f(fx, fy + fh);
  glEnd();
}

// highIndex is the index of the last point, not the count: a triangle passes 2. GL_POLYGON is
// defined for convex outlines, so the points must go round one.
void DrawPolygon2D(const TScreenPoint* points, int32_t highIndex, TEngineColor color, uint8_t alpha) {
  if (!points || highIndex < 0) return;
  UntexturedDraw d(true);
  SetGLColor(color, alpha);
  glBegin(GL_POLYGON);
  for (int32_t i = 0; i <= highIndex; ++i) glVertex2f(static_cast<float>(points[i].X), static_cast<float>(points[i].Y));
  glEnd();
}

void DrawPolygon2D_VertexColor(const TPolygon2DVertex* points, int32_t highIndex) {
  if (!points || highIndex < 0) return;
  UntexturedDraw d(true);
  glBegin(GL_POLYGON);
  for (int32_t i = 0; i <= highIndex; ++i) {
    SetGLColor(points[i].Color, points[i].Alpha);
    glVertex2f(static_cast<float>(points[i].X), static_cast<float>(points[i].Y));
  }
  glEnd();
}

void DrawCircle2D(int32_t x, int32_t y, int32_t radius, TEngineColor color, uint8_t alpha) {
  // The outline is plotted as separate pixels, not joined segments.
  auto pts = CirclePoints(x, y, radius, Settings.ResX, Settings.ResY);
  UntexturedDraw d(alpha != 255);
  SetGLColor(color, alpha);
  glBegin(GL_POINTS);
  for (const auto& p : pts) glVertex2f(static_cast<float>(p.X) + kPixelCentre, static_cast<float>(p.Y) + kPixelCentre);
  glEnd();
}

// A disc of 24 slices with radii rx across and ry down (the circle squeezed by ry / rx, without
// dividing by rx).
static void FilledEllipse(int32_t x, int32_t y, int32_t rx, int32_t ry, TEngineColor color, uint8_t alpha) {
  UntexturedDraw d(alpha != 255);
  SetGLColor(color, alpha);
  glBegin(GL_TRIANGLE_FAN);
  glVertex2f(static_cast<float>(x), static_cast<float>(y));
  // Runs to 24 inclusive: the 25th rim point repeats the first and closes the fan. Steps are 15
  // degrees, so i = 6 lies at (x, y + ry), the bottom, as y points down.
  for (int i = 0; i <= 24; ++i) {
    const double a = i * 2 * kPi / 24;
    glVertex2f(static_cast<float>(x + rx * std::cos(a)), static_cast<float>(y + ry * std::sin(a)));
  }
  glEnd();
}

void DrawCircle2D_Fill(int32_t x, int32_t y, int32_t radius, TEngineColor color, uint8_t alpha) {
  FilledEllipse(x, y, radius, radius, color, alpha);
}

void DrawEllipse2D_Fill(int32_t x, int32_t y, int32_t rx, int32_t ry, TEngineColor color, uint8_t alpha) {
  FilledEllipse(x, y, rx, ry, color, alpha);
}

void DrawEllipse2D(int32_t x, int32_t y, int32_t rx, int32_t ry, int32_t segments, TEngineColor color, uint8_t alpha) {
  if (segments <= 0) return;  // no segments, nothing to join (and no division by zero)
  UntexturedDraw d(true);
  SetGLColor(color, alpha);
  glLineWidth(1);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glBegin(GL_LINE_LOOP);
  // Stops before segments because GL_LINE_LOOP joins the last point to the first by itself.
  for (int32_t i = 0; i < segments; ++i) {
    const double a = 2 * kPi * i / segments;
    // Offsets are rounded to whole pixels before the half-pixel shift. With rx = 10 and 8
    // segments, i = 1 gives 7.07, then 7, so the vertex lands at x + 7.5.
    glVertex2f(static_cast<float>(x + std::nearbyint(rx * std::cos(a))) + kPixelCentre,
               static_cast<float>(y + std::nearbyint(ry * std::sin(a))) + kPixelCentre);
  }
  glEnd();
  glDisable(GL_LINE_SMOOTH);
}

void DrawCircleArc2D(int32_t x, int32_t y, int32_t radius, int32_t startAngle, int32_t endAngle, TEngineColor color,
                     uint8_t alpha) {
  for (const auto& [a, b] : ArcSegments(x, y, radius, startAngle, endAngle, Settings.ResX, Settings.ResY)) {
    // A zero-radius arc collapses to one pixel, and a line of no length would draw nothing, so it
    // is plotted as a point.
    if (a.X == b.X && a.Y == b.Y && radius == 0) {
      if (OnScreen(a.X, a.Y)) PutPoint2D(a.X, a.Y, color, alpha);
      continue;
    }
    DrawLine2D(a.X, a.Y, b.X, b.Y, color, alpha, 1, 0);
  }
}

}  // extern "C"
