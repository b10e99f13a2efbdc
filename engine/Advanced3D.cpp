// ARB programs, texture projection and shadow maps, picking, user clip planes and display lists.
#include "engine/Advanced3D.h"

// Has to stand before the GL headers, which declare the extension prototypes only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <SDL2/SDL.h>

#include <cmath>
#include <string>

#include "engine/DrawFunc3D.h"
#include "engine/EngineUtils.h"
#include "engine/Textures.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {

// The order carries no meaning: FreeShader fills a gap with the last entry, so look entries up by
// Id and not by position.
std::vector<ShaderEntry> Shaders;

namespace {

// Raised before use, so ids start at 1 and 0 stays free as LoadShader's failure result.
int32_t ShaderCounter = 0;

// Loaded turns true only when all the pointers below were found, so callers test ProgramsReady()
// and not each pointer.
struct ProgramFunctions {
  bool Tried = false, Loaded = false;
  PFNGLGENPROGRAMSARBPROC Gen = nullptr;
  PFNGLBINDPROGRAMARBPROC Bind = nullptr;
  PFNGLPROGRAMSTRINGARBPROC String = nullptr;
  PFNGLDELETEPROGRAMSARBPROC Delete = nullptr;
  PFNGLPROGRAMLOCALPARAMETER4FARBPROC Local = nullptr;
};
ProgramFunctions Arb;

// Looks the entry points up on the first call made with a context. Earlier calls return false
// without setting Tried, so a later one can still succeed; after the lookup the result stays as it
// is.
bool ProgramsReady() {
  if (!Arb.Tried && Engine.ContextReady) {
    Arb.Tried = true;
    auto get = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    Arb.Gen = reinterpret_cast<PFNGLGENPROGRAMSARBPROC>(get("glGenProgramsARB"));
    Arb.Bind = reinterpret_cast<PFNGLBINDPROGRAMARBPROC>(get("glBindProgramARB"));
    Arb.String = reinterpret_cast<PFNGLPROGRAMSTRINGARBPROC>(get("glProgramStringARB"));
    Arb.Delete = reinterpret_cast<PFNGLDELETEPROGRAMSARBPROC>(get("glDeleteProgramsARB"));
    Arb.Local = reinterpret_cast<PFNGLPROGRAMLOCALPARAMETER4FARBPROC>(get("glProgramLocalParameter4fARB"));
    Arb.Loaded = Arb.Gen && Arb.Bind && Arb.String && Arb.Delete && Arb.Local;
  }
  return Arb.Loaded;
}

// The pointer leads into Shaders and holds only until an entry is added or removed.
ShaderEntry* FindShader(int32_t id) {
  for (auto& s : Shaders)
    if (s.Id == id) return &s;
  return nullptr;
}

bool TargetSupported(int32_t target) {
  if (target == GL_VERTEX_PROGRAM_ARB) return Caps.VertexProgram;
  if (target == GL_FRAGMENT_PROGRAM_ARB) return Caps.FragmentProgram;
  return false;
}

const GLfloat kPlaneS[4] = {1, 0, 0, 0}, kPlaneT[4] = {0, 1, 0, 0}, kPlaneR[4] = {0, 0, 1, 0},
              kPlaneQ[4] = {0, 0, 0, 1};

// GL multiplies an eye plane by the inverse of the modelview matrix current at this moment. With
// just the camera in that matrix, these identity planes generate world positions, whatever object
// transforms follow.
void SetEyePlanes() {
  glTexGenfv(GL_S, GL_EYE_PLANE, kPlaneS);
  glTexGenfv(GL_T, GL_EYE_PLANE, kPlaneT);
  glTexGenfv(GL_R, GL_EYE_PLANE, kPlaneR);
  glTexGenfv(GL_Q, GL_EYE_PLANE, kPlaneQ);
}

void TexGen(bool on) {
  for (GLenum g : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
    on ? glEnable(g) : glDisable(g);
}

void EyeLinearModes() {
  for (GLenum c : {GL_S, GL_T, GL_R, GL_Q}) glTexGeni(c, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
}

// A pop that cannot underflow the stack: the projector calls pair pushes made in other calls.
void SafePop(GLenum depthQuery) {
  GLint depth = 1;
  glGetIntegerv(depthQuery, &depth);
  if (depth > 1) glPopMatrix();
}

// Keeps the side of the plane through p on which t lies. For p = (0, 0, 5) and t = (0, 0, 0) the
// normal is (0, 0, -1) and the last term 5, so points with z <= 5 stay. GL transforms the equation
// by the modelview matrix current at the call, so that matrix must be the one p and t are meant
// for.
void ClipPlaneThrough(GLenum plane, float px, float py, float pz, float tx, float ty, float tz) {
  double n[3] = {double(tx) - px, double(ty) - py, double(tz) - pz};
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Coinciding points leave a zero normal; the equation is then all zeros and cuts nothing.
  if (len > 0)
    for (double& v : n) v /= len;
  const GLdouble eq[4] = {n[0], n[1], n[2], -(n[0] * px + n[1] * py + n[2] * pz)};
  glClipPlane(plane, eq);
  glEnable(plane);
}

bool CurrentTextureIsDepth() {
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  const TTextureInfo* info = FindTextureInfo(static_cast<TTextureHandle>(bound));
  // 5 is the kind CreateShadowMap registers its textures with.
  return info && info->Kind == 5;
}

void TextureAspect(TTextureHandle tex, float& aspect, bool& depth) {
  const TTextureInfo* info = FindTextureInfo(tex);
  aspect = info && info->Height > 0 ? float(info->Width) / float(info->Height) : 1.0f;
  depth = info && info->Kind == 5;
}

void ViewportNow(GLint vp[4]) {
  glGetIntegerv(GL_VIEWPORT, vp);
}

// Reads the depth under the point and takes it back through the current matrices, so the drawn
// scene's depth buffer and the camera's modelview must still be in place.
TVector3f UnprojectAt(int32_t x, int32_t y) {
  GLint vp[4];
  GLdouble mv[16], pr[16];
  ViewportNow(vp);
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  // y counts from the top but GL rows from the bottom: in a viewport 600 high, y = 0 becomes row
  // 599.
  const GLint row = vp[3] - y - 1;
  // Stays 1, the far plane, when the point is outside the viewport and no pixel is read.
  GLfloat depth = 1.0f;
  if (x >= vp[0] && x < vp[0] + vp[2] && row >= vp[1] && row < vp[1] + vp[3])
    glReadPixels(x, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  GLdouble ox = 0, oy = 0, oz = 0;
  gluUnProject(x, row, depth, mv, pr, vp, &ox, &oy, &oz);
  return TVector3f{float(ox), float(oy), float(oz)};
}

}  // namespace

Mat4 MatIdentity() {
  return Mat4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

// Element (row, col) is m[col * 4 + row], which puts a translation in m[12] to m[14]. In the
// product, b acts on a point first and a second.
Mat4 MatMul(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[col * 4 + k];
      r.m[col * 4 + row] = s;
    }
  return r;
}

// Dividing by 360 halves the angle and turns it to radians at once: 90 degrees gives a cotangent
// of 1. With n = 1 and f = 3, m[10] is -2 and m[14] is -3, so after the division by w = -z, z = -1
// lands at -1 and z = -3 at 3 / 3 = 1.
Mat4 MatPerspective(float fovy, float aspect, float n, float f) {
  Mat4 r{};
  const double rad = fovy * M_PI / 360.0;
  const double cot = std::cos(rad) / std::sin(rad);
  // These inputs would put a division by zero into the matrix, so the identity is returned.
  if (std::sin(rad) == 0 || aspect == 0 || f == n) return MatIdentity();
  r.m[0] = float(cot / aspect);
  r.m[5] = float(cot);
  r.m[10] = -(f + n) / (f - n);
  r.m[11] = -1;
  r.m[14] = -2 * f * n / (f - n);
  return r;
}

Mat4 MatLookAt(float ex, float ey, float ez, float cx, float cy, float cz) {
  auto norm = [](double v[3]) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero and does not turn into NaN.
    if (l > 0)
      for (int i = 0; i < 3; ++i) v[i] /= l;
  };
  double f[3] = {double(cx) - ex, double(cy) - ey, double(cz) - ez};
  norm(f);
  const double up[3] = {0, 1, 0};
  double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
  norm(s);
  const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  Mat4 r = MatIdentity();
  // The rows become side, up and reversed forward, because the camera looks down -z. From (0, 0,
  // 5) towards the origin, s is (1, 0, 0), u is (0, 1, 0) and -f is (0, 0, 1): no rotation, and
  // the translation by -eye puts the origin at z = -5.
  for (int i = 0; i < 3; ++i) {
    r.m[i * 4 + 0] = float(s[i]);
    r.m[i * 4 + 1] = float(u[i]);
    r.m[i * 4 + 2] = float(-f[i]);
  }
  Mat4 t = MatIdentity();
  t.m[12] = -ex;
  t.m[13] = -ey;
  t.m[14] = -ez;
  return MatMul(r, t);
}

Mat4 ProjectionTextureMatrix(float fovy, float aspect, float n, float f, float ex, float ey, float ez, float cx,
                             float cy, float cz) {
  Mat4 bias = MatIdentity();
  // Takes the range -1 to 1 left by the projection to texture coordinates 0 to 1: -1 * 0.5 + 0.5 =
  // 0 and 1 * 0.5 + 0.5 = 1.
  bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
  bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
  return MatMul(MatMul(bias, MatPerspective(fovy, aspect, n, f)), MatLookAt(ex, ey, ez, cx, cy, cz));
}

void WindowToClient(double wx, double wy, int32_t viewportHeight, int32_t& x, int32_t& y) {
  // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  x = static_cast<int32_t>(std::nearbyint(wx));
  y = viewportHeight - static_cast<int32_t>(std::nearbyint(wy)) - 1;
}

int32_t FreeAllShaders() {
  const int32_t n = static_cast<int32_t>(Shaders.size());
  // Without a context no GL call is made, but the list is still emptied and its former size
  // returned.
  if (Engine.ContextReady && ProgramsReady())
    for (auto& s : Shaders) Arb.Delete(1, &s.Program);
  Shaders.clear();
  return n;
}

}  // namespace vx

using namespace vx;

extern "C" {

// ---- ARB programs ----

int32_t LoadShader(int32_t target, const char* source) {
  if (!TargetSupported(target) || !ProgramsReady()) return 0;
  const std::string text = source ? source : "";
  ShaderEntry e;
  e.Target = static_cast<uint32_t>(target);
  Arb.Gen(1, &e.Program);
  Arb.Bind(e.Target, e.Program);
  Arb.String(e.Target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(text.size()), text.data());
  // GL leaves this string empty when the program loaded without an error. An error is shown and
  // logged with its position; the entry is stored and its id returned in both cases.
  const GLubyte* err = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
  if (err && *err) {
    GLint pos = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &pos);
    TextureBoxAndLog("Shader Unit", "Shader program contains errors:\n\n" +
                                        std::string(reinterpret_cast<const char*>(err)) + "\n\n (pos " +
                                        std::to_string(pos) + ")");
  }
  e.Id = ++ShaderCounter;
  Shaders.push_back(e);
  return e.Id;
}

// Negative ids switch off: -1 the fragment target, -2 the vertex target, -3 both. Other ids touch
// only their own target, so one vertex and one fragment program can be active together; an unknown
// id changes nothing.
void SetShader(int32_t id) {
  if (id == -3 || id == -2) glDisable(GL_VERTEX_PROGRAM_ARB);
  if (id == -3 || id == -1) glDisable(GL_FRAGMENT_PROGRAM_ARB);
  if (id < 0) return;
  ShaderEntry* s = FindShader(id);
  if (!s || !ProgramsReady()) return;
  glEnable(s->Target);
  Arb.Bind(s->Target, s->Program);
}

// The id only selects the target. GL stores the value in the program bound there at that moment,
// so SetShader(id) has to come first.
void GiveShaderParams(int32_t id, int32_t index, float x, float y, float z, float w) {
  ShaderEntry* s = FindShader(id);
  if (!s || !ProgramsReady() || index < 0) return;
  Arb.Local(s->Target, static_cast<GLuint>(index), x, y, z, w);
}

void FreeShader(int32_t id) {
  for (size_t i = 0; i < Shaders.size(); ++i)
    if (Shaders[i].Id == id) {
      if (ProgramsReady()) Arb.Delete(1, &Shaders[i].Program);
      // Moving the last entry into the gap avoids shifting the rest, and ids stay good because
      // FindShader searches for them.
      Shaders[i] = Shaders.back();
      Shaders.pop_back();
      return;
    }
}

// ---- Projected textures and shadow maps ----

void SetupProjector() {
  // Leaves a base matrix of bias times projection, with no view in it; RenderProjectedTexture adds
  // the view on a pushed copy. GL applies the last matrix call first: projection, then scale, then
  // shift.
  glEnable(GL_BLEND);
  EyeLinearModes();
  TexGen(true);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glTranslatef(0.5f, 0.5f, 0.0f);
  glScalef(0.5f, 0.5f, 1.0f);
  gluPerspective(Settings.ViewAngle, 1.0, Settings.NearPlane, Settings.FarPlane);
  glMatrixMode(GL_MODELVIEW);
}

// Prepares the plain pass. Call it while the modelview holds just the camera, as SetEyePlanes
// needs. GL_ONE, GL_ZERO lets this pass overwrite the picture although SetupProjector turned
// blending on, and the pushed identity keeps the projector matrix away from ordinary texture
// coordinates.
void PrepareSceneForProjecting() {
  SetEyePlanes();
  glBlendFunc(GL_ONE, GL_ZERO);
  TexGen(false);
  glEnable(GL_LIGHTING);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
}

void EndDrawingProjectedScene() {
  glMatrixMode(GL_TEXTURE);
  SafePop(GL_TEXTURE_STACK_DEPTH);
  glMatrixMode(GL_MODELVIEW);
}

void RenderProjectedTexture(TTextureHandle tex, float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                            float centerZ, uint8_t darken) {
  glDisable(GL_LIGHTING);
  TexGen(true);
  // Darkening multiplies the picture by the texture, so white texels change nothing; otherwise the
  // texture is added by its alpha, so black ones change nothing.
  if (darken)
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glBindTexture(GL_TEXTURE_2D, tex);
  Draw3D.CurrentTexture = tex;
  Draw3D.ProjectedTexture = true;
  glMatrixMode(GL_TEXTURE);
  // Drops the view pushed by a previous projection, so that views do not multiply onto each other;
  // the push then keeps the base matrix for the next one.
  SafePop(GL_TEXTURE_STACK_DEPTH);
  glPushMatrix();
  gluLookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, 0, 1, 0);
  glMatrixMode(GL_MODELVIEW);
  // Cuts off what lies behind the projector, where dividing by a negative q would show the picture
  // again, mirrored.
  ClipPlaneThrough(GL_CLIP_PLANE0, eyeX, eyeY, eyeZ, centerX, centerY, centerZ);
}

// Draws the scene twice, plain and then with the projected texture blended in. The draw callback
// must leave the modelview matrix as it found it, because the clip plane and the second pass start
// from it.
void RenderProjection(TTextureHandle tex, TEngineProc draw, float eyeX, float eyeY, float eyeZ, float centerX,
                      float centerY, float centerZ, uint8_t darken) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  PrepareSceneForProjecting();
  if (draw) draw();
  EndDrawingProjectedScene();
  glDisable(GL_LIGHTING);
  RenderProjectedTexture(tex, eyeX, eyeY, eyeZ, centerX, centerY, centerZ, darken);
  if (draw) draw();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void DisableProjector() {
  glMatrixMode(GL_MODELVIEW);
  // Takes back the push that CastShadowMap leaves open.
  SafePop(GL_MODELVIEW_STACK_DEPTH);
  TexGen(false);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  glDisable(GL_CLIP_PLANE0);
  // Has to be asked before the unbinding below, since it examines the bound texture.
  if (CurrentTextureIsDepth()) glDisable(GL_ALPHA_TEST);
  glBindTexture(GL_TEXTURE_2D, 0);
  Draw3D.CurrentTexture = 0;
  Draw3D.ProjectedTexture = false;
}

TTextureHandle CreateShadowMap(int32_t size) {
  // CastShadowMap tests the same two capabilities and does nothing without them, so this
  // substitute is not used as a depth map.
  if (!(Caps.DepthTexture && Caps.Shadow)) return CreateTextureToRenderIn(2, 2);
  if (size < 1 || (Caps.MaxTextureSize > 0 && size > Caps.MaxTextureSize)) {
    Log("Shadow map size " + std::to_string(size) + " is out of range.");
    return 0;
  }
  // Any depth setting other than 16 or 32 gets 24 bits.
  GLenum internal = GL_DEPTH_COMPONENT24_ARB;
  if (Settings.ZBufferDepth == 16) internal = GL_DEPTH_COMPONENT16_ARB;
  if (Settings.ZBufferDepth == 32) internal = GL_DEPTH_COMPONENT32_ARB;
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling now yields the result of comparing r with the stored depth, not the depth itself: r
  // <= stored passes, meaning nothing nearer to the light covers the point.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_ARB, GL_COMPARE_R_TO_TEXTURE_ARB);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_ARB, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE_ARB, GL_LUMINANCE);
  if (Caps.ShadowAmbient) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FAIL_VALUE_ARB, 0.2f);
  for (GLenum c : {GL_S, GL_T, GL_R}) glTexGeni(c, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
  glBindTexture(GL_TEXTURE_2D, Draw3D.CurrentTexture);
  RegisterTexture(tex, size, size, 0, 5);
  return tex;
}

void SetShadowRenderAngle(float angle) {
  Draw3D.ShadowRenderAngle = angle;
}

// Must be called with the camera's modelview current, for SetEyePlanes. The matrix pushed here
// stays on the stack until DisableProjector, so the two calls belong together.
void CastShadowMap(TTextureHandle tex, float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                   float centerZ) {
  const TTextureInfo* info = FindTextureInfo(tex);
  if (!(Caps.DepthTexture && Caps.Shadow) || !info || info->Kind != 5) return;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glBindTexture(GL_TEXTURE_2D, tex);
  Draw3D.CurrentTexture = tex;
  EyeLinearModes();
  SetEyePlanes();
  TexGen(true);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  // Unlike in SetupProjector, r is shifted and scaled too, because it is compared with stored
  // depths from 0 to 1.
  glTranslatef(0.5f, 0.5f, 0.5f);
  glScalef(0.5f, 0.5f, 0.5f);
  const double aspect = info->Height > 0 ? double(info->Width) / info->Height : 1.0;
  gluPerspective(Draw3D.ShadowRenderAngle, aspect, Settings.NearPlane, Settings.FarPlane);
  gluLookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, 0, 1, 0);
  glMatrixMode(GL_MODELVIEW);
}

void GiveVShaderTexProjectMatrix(int32_t /*shader*/, int32_t index, TTextureHandle tex, float eyeX, float eyeY,
                                 float eyeZ, float centerX, float centerY, float centerZ) {
  if (!Caps.VertexProgram || !ProgramsReady() || index < 0) return;
  float aspect = 1;
  bool depth = false;
  TextureAspect(tex, aspect, depth);
  // A shadow map needs the angle CastShadowMap projects with, other textures the one
  // SetupProjector uses.
  const float fov = depth ? Draw3D.ShadowRenderAngle : Settings.ViewAngle;
  const Mat4 m = ProjectionTextureMatrix(fov, aspect, Settings.NearPlane, Settings.FarPlane, eyeX, eyeY, eyeZ, centerX,
                                         centerY, centerZ);
  // Sends one matrix row per parameter, filling index to index + 3: row 0 is m[0], m[4], m[8],
  // m[12]. A vertex program then gets each coordinate from one dot product. The values go to the
  // vertex program bound now.
  for (int row = 0; row < 4; ++row)
    Arb.Local(GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(index + row), m.m[row], m.m[4 + row], m.m[8 + row],
              m.m[12 + row]);
}

// ---- Picking and clip planes ----

TVector3f Get3DPos() {
  return UnprojectAt(static_cast<int32_t>(Input.MouseX.load()), static_cast<int32_t>(Input.MouseY.load()));
}

TVector3f Get3DPosFree(int32_t x, int32_t y) {
  return UnprojectAt(x, y);
}

// Works with the matrices current at the call, so the camera's modelview must be loaded.
TScreenPoint Get2DPos(float x, float y, float z) {
  GLint vp[4];
  GLdouble mv[16], pr[16];
  ViewportNow(vp);
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  GLdouble wx = 0, wy = 0, wz = 0;
  gluProject(x, y, z, mv, pr, vp, &wx, &wy, &wz);
  TScreenPoint p{};
  WindowToClient(wx, wy, vp[3], p.X, p.Y);
  return p;
}

// Plane 0 is shared with the projector: RenderProjectedTexture overwrites it and DisableProjector
// turns it off.
void SetClipPlane(int32_t plane, float px, float py, float pz, float tx, float ty, float tz) {
  GLint planes = 6;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  if (plane < 0 || plane >= planes) return;
  ClipPlaneThrough(GL_CLIP_PLANE0 + plane, px, py, pz, tx, ty, tz);
}

// ---- Client display lists ----

int32_t StartWriteToVideoMemory() {
  // A result of 0 means GL had no list to give and none was opened. Otherwise drawing calls are
  // recorded without being shown until EndWriteToVideoMemory closes the list.
  const GLuint list = glGenLists(1);
  if (list) glNewList(list, GL_COMPILE);
  return static_cast<int32_t>(list);
}

void EndWriteToVideoMemory() {
  glEndList();
}

void DrawFromVM(int32_t list) {
  if (list > 0) glCallList(static_cast<GLuint>(list));
}

void FreeFromVideoMemory(int32_t list) {
  if (list > 0) glDeleteLists(static_cast<GLuint>(list), 1);
}

}  // extern "C"
