// 3D outline fonts: glyph outlines from FreeType, front and back faces tessellated by GLU, sides
// extruded, each glyph compiled into a display list that ends by moving on by its advance.
#include "engine/Advanced3D_fonts.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <deque>

#include "common/cp1251.h"
#include "engine/DrawFunc3D.h"
#include "engine/EngineUtils.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {

// Turns an installed font into 256 consecutive display lists and draws Windows-1251 strings with
// them. CreateFont3D has fontconfig pick a file, opens it with FreeType and runs BuildGlyph for
// the 256 byte codes; there the callbacks flatten the outline into an OutlineWalk, which
// TessellateFace and ExtrudeSides turn into geometry. The finished font is appended to Fonts3D and
// its index is the handle Write3D takes, so FreeAllFonts3D makes earlier handles useless. Creating
// and drawing need a current OpenGL context, and the tessellator's callbacks must be set before
// the first glyph is built.
std::vector<Font3D> Fonts3D;

namespace {

using Point = std::array<double, 2>;
using Contour = std::vector<Point>;

constexpr int kCurveSteps = 8;  // straight pieces per curve segment

// State carried between the FreeType outline callbacks. FreeType passes only the new points of a
// segment, so last has to hold where the previous one ended.
struct OutlineWalk {
  std::vector<Contour> contours;
  Point last{0, 0};
  double scale = 1;  // font units to em units
};

Point P(const FT_Vector* v, double s) {
  return {v->x * s, v->y * s};
}

// Starts a new contour. This and the other outline callbacks return 0 because any other value
// makes FreeType stop the decomposition.
int MoveTo(const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWalk*>(user);
  w->contours.emplace_back();
  w->last = P(to, w->scale);
  w->contours.back().push_back(w->last);
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWalk*>(user);
  if (w->contours.empty()) w->contours.emplace_back();
  w->last = P(to, w->scale);
  w->contours.back().push_back(w->last);
  return 0;
}
// Flattens a quadratic curve. The loop starts at 1 because the start point is already in the
// contour; at i = 4, t is 0.5 and the point is 0.25a + 0.5c + 0.25b. At the last step u is 0, so
// the curve ends exactly on b.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWalk*>(user);
  if (w->contours.empty()) w->contours.emplace_back();
  const Point a = w->last, c = P(control, w->scale), b = P(to, w->scale);
  for (int i = 1; i <= kCurveSteps; ++i) {
    const double t = double(i) / kCurveSteps, u = 1 - t;
    w->contours.back().push_back(
        {u * u * a[0] + 2 * u * t * c[0] + t * t * b[0], u * u * a[1] + 2 * u * t * c[1] + t * t * b[1]});
  }
  w->last = b;
  return 0;
}
// Same scheme for a cubic curve: at i = 4 the weights of a, p, q and b are 1/8, 3/8, 3/8 and 1/8.
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWalk*>(user);
  if (w->contours.empty()) w->contours.emplace_back();
  const Point a = w->last, p = P(c1, w->scale), q = P(c2, w->scale), b = P(to, w->scale);
  for (int i = 1; i <= kCurveSteps; ++i) {
    const double t = double(i) / kCurveSteps, u = 1 - t;
    const double k0 = u * u * u, k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
    w->contours.back().push_back(
        {k0 * a[0] + k1 * p[0] + k2 * q[0] + k3 * b[0], k0 * a[1] + k1 * p[1] + k2 * q[1] + k3 * b[1]});
  }
  w->last = b;
  return 0;
}

// Vertices the tessellator makes where outlines cross live until the glyph is done.
struct TessData {
  // A deque, because push_back leaves earlier elements where they are and GLU keeps pointers to
  // them; a growing vector would move them.
  std::deque<std::array<GLdouble, 3>> extra;
};

void TessBegin(GLenum mode) {
  glBegin(mode);
}
void TessEnd() {
  glEnd();
}
void TessVertex(void* v) {
  glVertex3dv(static_cast<const GLdouble*>(v));
}
// Called where edges cross or points coincide. The new vertex needs only a position, so the
// neighbours and their weights are ignored; the pointer handed back later arrives in TessVertex.
void TessCombine(GLdouble coords[3], void* /*data*/[4], GLfloat /*weight*/[4], void** out, void* user) {
  auto* d = static_cast<TessData*>(user);
  d->extra.push_back({coords[0], coords[1], coords[2]});
  *out = d->extra.back().data();
}
void TessError(GLenum) {}

// One face of the glyph at height z, facing +z (front) or −z (back).
void TessellateFace(GLUtesselator* tess, const std::vector<Contour>& contours, double z, bool front) {
  // GLU keeps the vertex pointers until gluTessEndPolygon, so these points must neither move nor
  // die before then.
  std::deque<std::array<GLdouble, 3>> points;
  TessData data;
  glNormal3d(0, 0, front ? 1 : -1);
  // Giving GLU the normal saves it from working one out and sets the winding of its triangles:
  // they run counter-clockwise as seen from the side this face looks to, so the back face needs no
  // reversed contour.
  gluTessNormal(tess, 0, 0, front ? 1 : -1);
  gluTessBeginPolygon(tess, &data);
  for (const auto& c : contours) {
    if (c.size() < 3) continue;
    gluTessBeginContour(tess);
    for (const auto& p : c) {
      points.push_back({p[0], p[1], z});
      // The first pointer is the position GLU works with, the second is what it passes on to
      // TessVertex; here they are the same three doubles.
      gluTessVertex(tess, points.back().data(), points.back().data());
    }
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
}

// The sides between the two faces; clockwise (TrueType) outer contours have the outside on their left.
void ExtrudeSides(const std::vector<Contour>& contours, double depth, bool clockwiseOuter) {
  glBegin(GL_QUADS);
  for (const auto& c : contours) {
    const size_t n = c.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      const Point& a = c[i];
      // The modulo joins the last point to the first, so the contour must not repeat its first
      // point at the end.
      const Point& b = c[(i + 1) % n];
      // The edge turned 90 degrees to the left: an edge running along (1, 0) gets the normal (0,
      // 1). Holes run the opposite way to outer contours, so the same rule makes their normals
      // point into the hole.
      double nx = -(b[1] - a[1]), ny = b[0] - a[0];
      if (!clockwiseOuter) nx = -nx, ny = -ny;
      const double len = std::sqrt(nx * nx + ny * ny);
      // Two equal neighbouring points make no side and would divide by zero below.
      if (len == 0) continue;
      glNormal3d(nx / len, ny / len, 0);
      // Both orders wind the quad counter-clockwise as seen from the side its normal points to.
      // For a = (0, 0), b = (1, 0) and a clockwise outline, the first order faces +y, like the
      // normal.
      if (clockwiseOuter) {
        glVertex3d(a[0], a[1], 0);
        glVertex3d(b[0], b[1], 0);
        glVertex3d(b[0], b[1], -depth);
        glVertex3d(a[0], a[1], -depth);
      } else {
        glVertex3d(b[0], b[1], 0);
        glVertex3d(a[0], a[1], 0);
        glVertex3d(a[0], a[1], -depth);
        glVertex3d(b[0], b[1], -depth);
      }
    }
  }
  glEnd();
}

// Compiles one glyph into its list and fills its metrics. If no outline can be loaded, the metrics
// keep their zeros and the list moves the pen by nothing, but it still exists, so the run of 256
// has no gap.
void BuildGlyph(FT_Face face, GLUtesselator* tess, uint8_t code, GLuint list, GlyphMetrics3D& m) {
  glNewList(list, GL_COMPILE);
  // FT_LOAD_NO_SCALE gives coordinates in font units; in a face of 2048 units per em, 1024 becomes
  // 0.5.
  const double scale = face->units_per_EM > 0 ? 1.0 / face->units_per_EM : 1.0;
  const uint32_t cp = Cp1251CodePoint(code);
  // Index 0 is the font's glyph for missing characters, used for codes without a code point and
  // for characters the face lacks.
  const FT_UInt glyph = cp ? FT_Get_Char_Index(face, cp) : 0;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    OutlineWalk walk;
    walk.scale = scale;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk);
    // Outlines often end on their starting point. Dropping the repeat avoids a zero-length edge,
    // as ExtrudeSides closes the contour itself; the exact comparison works because both points
    // come from the same integers.
    for (auto& c : walk.contours)
      if (c.size() > 1 && c.front() == c.back()) c.pop_back();
    const bool clockwise = FT_Outline_Get_Orientation(&face->glyph->outline) != FT_ORIENTATION_POSTSCRIPT;
    if (!walk.contours.empty()) {
      TessellateFace(tess, walk.contours, 0, true);
      TessellateFace(tess, walk.contours, -kFont3DDepth, false);
      ExtrudeSides(walk.contours, kFont3DDepth, clockwise);
    }
    const FT_Glyph_Metrics& gm = face->glyph->metrics;
    m.BlackBoxX = float(gm.width * scale);
    m.BlackBoxY = float(gm.height * scale);
    m.OriginX = float(gm.horiBearingX * scale);
    m.OriginY = float(gm.horiBearingY * scale);
    m.CellIncX = float(face->glyph->advance.x * scale);
    m.CellIncY = 0;
  }
  // Compiled into the list, so that glCallLists leaves the pen ready for the next glyph. It stands
  // outside the outline branch because a space has no contours but does have an advance.
  glTranslatef(m.CellIncX, m.CellIncY, 0);
  glEndList();
}

}  // namespace

// Decodes the one UTF-8 character the converter returns. Code 0xC0 becomes D0 90, which gives 0x10
// << 6 | 0x10 = 0x410; three-byte results such as the euro sign take the second form, and other
// lengths give 0.
uint32_t Cp1251CodePoint(uint8_t code) {
  if (code < 0x80) return code;
  const std::string utf8 = orv::Cp1251ToUtf8(std::string(1, static_cast<char>(code)));
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  if (utf8.size() == 2) return uint32_t(s[0] & 0x1F) << 6 | (s[1] & 0x3F);
  if (utf8.size() == 3) return uint32_t(s[0] & 0x0F) << 12 | uint32_t(s[1] & 0x3F) << 6 | (s[2] & 0x3F);
  return 0;
}

std::string FindFontFile(const std::string& family, int& faceIndex) {
  faceIndex = 0;
  if (!FcInit()) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  // Both substitutions have to run before FcFontMatch. The match is the nearest font, so a
  // returned file doesn't prove that the requested family is installed.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match) {
    // The path belongs to match and is copied into file before the pattern is destroyed.
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) faceIndex = index;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

// Returns how many fonts were dropped. The lists are deleted only while the context is ready,
// since GL calls need one; the table is emptied either way.
int32_t FreeAllFonts3D() {
  const int32_t n = static_cast<int32_t>(Fonts3D.size());
  if (Engine.ContextReady)
    for (const auto& f : Fonts3D)
      if (f.ListBase) glDeleteLists(f.ListBase, 256);
  Fonts3D.clear();
  return n;
}

}  // namespace vx

using namespace vx;

extern "C" {

// Returns the new font's index in Fonts3D, or -1 after logging. Each failure path releases what
// had been acquired up to that point.
TFont3DHandle CreateFont3D(const char* fontName) {
  // The face name arrives in Windows-1251; fontconfig wants UTF-8.
  const std::string family = orv::Cp1251ToUtf8(fontName ? fontName : "");
  int faceIndex = 0;
  const std::string file = FindFontFile(family, faceIndex);
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  // The order matters: each test relies on the one before it, and || stops at the first failure.
  if (file.empty() || FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, file.c_str(), faceIndex, &face) != 0 ||
      !FT_IS_SCALABLE(face)) {
    Log("Can't create 3D font \"" + std::string(fontName ? fontName : "") + "\"!");
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
    return -1;
  }
  Font3D font;
  font.ListBase = glGenLists(256);
  GLUtesselator* tess = gluNewTess();
  if (!font.ListBase || !tess) {
    if (tess) gluDeleteTess(tess);
    if (font.ListBase) glDeleteLists(font.ListBase, 256);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    Log("Can't create 3D font \"" + std::string(fontName ? fontName : "") + "\"!");
    return -1;
  }
  // With the nonzero rule overlapping contours of a glyph stay filled, while a hole, wound the
  // other way, cancels to zero and stays open.
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(TessBegin));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(TessEnd));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(TessVertex));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(TessCombine));
  gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(TessError));
  for (int code = 0; code < 256; ++code)
    BuildGlyph(face, tess, static_cast<uint8_t>(code), font.ListBase + code, font.Metrics[code]);
  gluDeleteTess(tess);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  Fonts3D.push_back(font);
  return static_cast<TFont3DHandle>(Fonts3D.size() - 1);
}

void Write3D(TFont3DHandle font, const char* text) {
  // A handle that names no font would call lists of another owner or none at all.
  if (font < 0 || font >= static_cast<TFont3DHandle>(Fonts3D.size()) || !text) return;
  const std::string s = text;
  // The glyph lists move the modelview matrix as they run; the push and pop bring it back to where
  // the text began.
  glPushMatrix();
  // The lists hold no texture coordinates, so GL derives them from the vertices. Object
  // coordinates are taken before the matrix applies, so the texture starts anew at each glyph's
  // origin.
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glListBase(Fonts3D[static_cast<size_t>(font)].ListBase);
  // Bytes are read as unsigned and added to the list base, so 0xC0 calls ListBase + 192.
  glCallLists(static_cast<GLsizei>(s.size()), GL_UNSIGNED_BYTE, s.data());
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glPopMatrix();
}

}  // extern "C"
