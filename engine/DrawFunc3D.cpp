// Object blocks, transforms, colour, texture binding, culling, depth, fog, sphere mapping,
// multitexture layers and lights; the drawing state's start-up and the shutdown release.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/DrawFunc3D.h"
#include "engine/DrawFunc3D_fbo.h"
#include "engine/EngineUtils.h"
#include "engine/TFrustumClass.h"
#include "engine/Textures.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {

// Keeps the engine's view of the fixed-function GL state in Draw3D and turns the exported calls
// into GL calls that respect it. StartDrawingState must run first, with a current GL context and
// Caps filled in; it builds the sphere list, the quadric and the frame buffer name that
// FreeAllResources later releases. Object blocks save texture, colour and matrix on stacks, and
// flags such as ProjectedTexture, InObjectBlock and Matrix2DMode decide which later calls take
// effect. Texture coordinates pass through SendTexCoord, which spreads them over the layers.
DrawState3D Draw3D;
FboFunctions Fbo;

// Collects the addresses in a local table and publishes it as a whole. SDL_GL_GetProcAddress needs
// a current GL context, so this cannot run before the window has one.
bool LoadFboFunctions() {
  FboFunctions f;
  auto get = [](const char* name) { return SDL_GL_GetProcAddress(name); };
  f.GenFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSEXTPROC>(get("glGenFramebuffersEXT"));
  f.DeleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSEXTPROC>(get("glDeleteFramebuffersEXT"));
  f.BindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(get("glBindFramebufferEXT"));
  f.FramebufferTexture2D = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DEXTPROC>(get("glFramebufferTexture2DEXT"));
  f.FramebufferRenderbuffer =
      reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC>(get("glFramebufferRenderbufferEXT"));
  f.CheckFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>(get("glCheckFramebufferStatusEXT"));
  f.GenRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSEXTPROC>(get("glGenRenderbuffersEXT"));
  f.DeleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSEXTPROC>(get("glDeleteRenderbuffersEXT"));
  f.BindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFEREXTPROC>(get("glBindRenderbufferEXT"));
  f.RenderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEEXTPROC>(get("glRenderbufferStorageEXT"));
  f.Loaded = f.GenFramebuffers && f.DeleteFramebuffers && f.BindFramebuffer && f.FramebufferTexture2D &&
             f.FramebufferRenderbuffer && f.CheckFramebufferStatus && f.GenRenderbuffers && f.DeleteRenderbuffers &&
             f.BindRenderbuffer && f.RenderbufferStorage;
  // One missing entry clears the table, so a caller that tests Fbo.Loaded does not meet a
  // half-filled one.
  Fbo = f.Loaded ? f : FboFunctions{};
  return Fbo.Loaded;
}

namespace {

constexpr float kPi = 3.14159265358979f;

// Units 1..n usable as layers: at most five, and no more than the card has.
int LayerUnits() {
  if (!Caps.Multitexture) return 0;
  // Unit 0 is the base texture, hence the minus one: a card with 4 units gives layers 1 to 3, one
  // with 8 gives 5.
  return std::min(kTextureLayers, Caps.TextureUnits - 1);
}

// The lowest byte is red: 0x000000FF gives 1, 0, 0. Writes three floats, so a caller's four-float
// array keeps its own alpha.
void ColourOf(TEngineColor c, float out[3]) {
  out[0] = float(c & 0xFF) / 255.0f;
  out[1] = float((c >> 8) & 0xFF) / 255.0f;
  out[2] = float((c >> 16) & 0xFF) / 255.0f;
}

// Unit sphere: 24 quad strips from pole to pole, 49 vertex pairs each, outward normals.
void BuildSphereList() {
  Draw3D.SphereList = glGenLists(1);
  glNewList(Draw3D.SphereList, GL_COMPILE);
  constexpr int kSlices = 48, kStrips = 24;
  for (int i = 0; i < kStrips; ++i) {
    const float t1 = float(i) * kPi / kStrips, t2 = float(i + 1) * kPi / kStrips;
    glBegin(GL_QUAD_STRIP);
    // Runs to kSlices inclusive: the 49th pair repeats the first position with s = 0 instead of 1,
    // so the texture meets at the seam without running backwards.
    for (int j = 0; j <= kSlices; ++j) {
      const float phi = float(j) * 2.0f * kPi / kSlices;
      const float s = 1.0f - float(j) / kSlices;
      // Lower edge first, so every quad winds counter-clockwise seen from outside.
      for (auto [theta, tt] : {std::pair{t2, float(2 * i + 2) / 48.0f}, std::pair{t1, float(2 * i) / 48.0f}}) {
        const float x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
        glNormal3f(x, y, z);
        glTexCoord2f(s, tt);
        glVertex3f(x, y, z);
      }
    }
    glEnd();
  }
  glEndList();
}

void LogCount(int32_t n, const char* text) {
  if (n > 0) Log(std::to_string(n) + text);
}

}  // namespace

void WindowViewportSize(int32_t& width, int32_t& height) {
  width = Engine.ViewportWidth > 0 ? Engine.ViewportWidth : Settings.ResX;
  height = Engine.ViewportHeight > 0 ? Engine.ViewportHeight : Settings.ResY;
}

// Needs Caps already set, since the layer reset and the frame buffer lookup depend on it. RttFbo
// and RttDepth start at 0, which FreeAllResources reads as nothing to delete.
void StartDrawingState() {
  if (Caps.Multitexture) {
    for (int l = 1; l <= kTextureLayers; ++l) Draw3D.Layers[l] = TextureLayer{};
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
  }
  for (bool& slot : Draw3D.LightSlots) slot = false;
  GLint lights = 8;
  glGetIntegerv(GL_MAX_LIGHTS, &lights);
  Draw3D.GLLights = lights;
  BuildSphereList();
  Draw3D.Quadric = gluNewQuadric();
  if (Draw3D.Quadric) gluQuadricNormals(Draw3D.Quadric, GLU_SMOOTH);
  Draw3D.RttFbo = Draw3D.RttDepth = 0;
  Draw3D.RttWidth = Draw3D.RttHeight = Draw3D.RttDepthBits = 0;
  if (Caps.FBO && LoadFboFunctions()) Fbo.GenFramebuffers(1, &Draw3D.EngineFbo);
  Draw3D.Initialised = true;
}

void ResetFrameState() {
  // Records left by unclosed object blocks are dropped, so a late EndObj3D finds an empty stack
  // and skips the matrix pop.
  Draw3D.ObjectStack.clear();
  Draw3D.MultitexturingActive = false;
  Frustum.Computed = false;
}

// Must run while the GL context still exists. Names and pointers are zeroed after deletion, so a
// second call does not delete them again.
void FreeAllResources() {
  if (Draw3D.Quadric) gluDeleteQuadric(Draw3D.Quadric);
  Draw3D.Quadric = nullptr;
  if (Draw3D.SphereList) glDeleteLists(Draw3D.SphereList, 1);
  Draw3D.SphereList = 0;
  if (Fbo.Loaded) {
    if (Draw3D.EngineFbo) Fbo.DeleteFramebuffers(1, &Draw3D.EngineFbo);
    if (Draw3D.RttFbo) Fbo.DeleteFramebuffers(1, &Draw3D.RttFbo);
    if (Draw3D.RttDepth) Fbo.DeleteRenderbuffers(1, &Draw3D.RttDepth);
  }
  Draw3D.EngineFbo = Draw3D.RttFbo = Draw3D.RttDepth = 0;
  Draw3D.RttWidth = Draw3D.RttHeight = 0;
  Draw3D.ObjectStack.clear();
  // The name without parentheses tests the address of a weak function, which is null when no
  // module defines it; calling it then would crash.
  LogCount(FreeAllAviTextures ? FreeAllAviTextures() : 0, " AVI textures has been freed.");
  LogCount(FreeAllFonts3D ? FreeAllFonts3D() : 0, " 3D Fonts has been freed.");
  LogCount(FreeAllScenes ? FreeAllScenes() : 0, " Scenes has been freed.");
  LogCount(FreeAllShaders ? FreeAllShaders() : 0, " Shaders has been freed.");
  LogCount(FreeAllModels ? FreeAllModels() : 0, " Models has been freed.");
  if (Settings.LogoEnabled && Engine.LogoTexture) {
    FreeTexture(Engine.LogoTexture);
    Engine.LogoTexture = 0;
  }
  LogCount(FreeAllRegisteredTextures(), " Textures has been freed.");
  LogCount(FreeAllBitmapFonts ? FreeAllBitmapFonts() : 0, " Fonts has been freed.");
  Draw3D.Initialised = false;
}

// Callers use this between glBegin and glEnd in place of glTexCoord2f. While multitexturing is
// inactive, the layer number is ignored and the pair goes to unit 0.
void SendTexCoord(float s, float t, int32_t layer) {
  if (!Draw3D.MultitexturingActive) {
    glTexCoord2f(s, t);
    return;
  }
  const int units = LayerUnits();
  // A named layer gets the pair as given, without its offset or multiplier; a number outside 0 to
  // units is dropped.
  if (layer != -1) {
    if (layer >= 0 && layer <= units) glMultiTexCoord2f(GLenum(GL_TEXTURE0 + layer), s, t);
    return;
  }
  glMultiTexCoord2f(GL_TEXTURE0, s, t);
  for (int l = 1; l <= units; ++l) {
    const TextureLayer& L = Draw3D.Layers[l];
    // The offset is added before multiplying: s = 0.5 with offset 0.25 and multiplier 2 sends 1.5.
    glMultiTexCoord2f(GLenum(GL_TEXTURE0 + l), (s + L.OffsetS) * L.MultS, (t + L.OffsetT) * L.MultT);
  }
}

}  // namespace vx

using namespace vx;

extern "C" {

// ---- Object blocks and transforms ----

void BeginObj3D(void) {
  // From here SetTexture stops updating CurrentTexture, so EndObj3D can bind the texture set
  // outside the block again.
  Draw3D.InObjectBlock = true;
  ObjectState st;
  st.Texture = Draw3D.CurrentTexture;
  st.ProjectedTexture = Draw3D.ProjectedTexture;
  glGetFloatv(GL_CURRENT_COLOR, st.Colour);
  Draw3D.ObjectStack.push_back(st);
  if (Draw3D.ProjectedTexture) glEnable(GL_BLEND);
  glPushMatrix();
}

void EndObj3D(void) {
  // A block ended twice (or left open across a frame) has no record to restore.
  if (!Draw3D.ObjectStack.empty()) {
    glPopMatrix();
    const ObjectState st = Draw3D.ObjectStack.back();
    Draw3D.ObjectStack.pop_back();
    glColor4fv(st.Colour);
    glBindTexture(GL_TEXTURE_2D, st.Texture);
    Draw3D.ProjectedTexture = st.ProjectedTexture;
  }
  // Texture generation outlives the block only while a projected texture is still in force;
  // otherwise sphere mapping left on inside it ends here.
  if (!Draw3D.ProjectedTexture) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  }
  glDisable(GL_BLEND);
  Draw3D.InObjectBlock = false;
}

void Position3D(float x, float y, float z) {
  if (!Draw3D.Matrix2DMode) glTranslatef(x, y, z);
}

void Scale3D(float s) {
  glScalef(s, s, s);
}

// The engine turns about the negative axes.
void RotateX(float angle) {
  glRotatef(angle, -1, 0, 0);
}
void RotateY(float angle) {
  glRotatef(angle, 0, -1, 0);
}
void RotateZ(float angle) {
  glRotatef(angle, 0, 0, -1);
}

void ResetMatrix(void) {
  glLoadIdentity();
}

void SetCamera(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ) {
  gluLookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, 0, 1, 0);
}

// Saves the matrix and moves the origin to the top left corner of the 2D area, 4 units in front of
// the eye. ReturnStandartMatrix3D must follow to pop it, or the matrix stack grows.
void AdductingMatrix3Dto2D(void) {
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(-2.21f, 1.657f, -4.0f);
  Draw3D.Matrix2DMode = true;
}

void ReturnStandartMatrix3D(void) {
  glPopMatrix();
  Draw3D.Matrix2DMode = false;
}

void Position2D(int32_t x, int32_t y) {
  if (!Draw3D.Matrix2DMode) return;
  const float rx = Settings.ResX > 0 ? float(Settings.ResX) : 1.0f;
  const float ry = Settings.ResY > 0 ? float(Settings.ResY) : 1.0f;
  // The area is 4.42 by 3.314 units, twice the corner offset: with ResX 800, x = 400 moves 2.21
  // right, back to the centre. Y is negated because pixels count downwards. Moves add up, as
  // glTranslatef multiplies the current matrix.
  glTranslatef(4.42f / rx * float(x), -3.314f / ry * float(y), 0);
}

// ---- Colour, texture, culling, depth, fog ----

void Color3D(TEngineColor color, uint8_t alpha, uint8_t additive, float shininess) {
  // GL rejects a shininess outside 0 to 128, so it is clamped rather than lost.
  glMaterialf(GL_FRONT, GL_SHININESS, std::clamp(shininess, 0.0f, 128.0f));
  // Alpha 255 leaves blending as it was instead of switching it off. With a projected texture the
  // blend function already in force is kept.
  if (alpha != 255) {
    glEnable(GL_BLEND);
    if (!Draw3D.ProjectedTexture) glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  }
  // 254 asks for blending at full opacity.
  const uint8_t sent = alpha == 254 ? 255 : alpha;
  glColor4ub(GLubyte(color & 0xFF), GLubyte((color >> 8) & 0xFF), GLubyte((color >> 16) & 0xFF), sent);
}

void SetTexture(TTextureHandle tex) {
  if (Draw3D.ProjectedTexture) return;
  if (!Draw3D.InObjectBlock) Draw3D.CurrentTexture = tex;
  glBindTexture(GL_TEXTURE_2D, tex);
}

// Mode 1 hides front faces, 2 hides back faces and 0 shows both; other values change nothing.
void CullFace(int32_t mode) {
  switch (mode) {
    case 0:
      glDisable(GL_CULL_FACE);
      break;
    case 1:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
      break;
    case 2:
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      break;
    default:
      break;
  }
}

void ZBuffer(uint8_t on) {
  if (on)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
}

void ClearZBuffer(void) {
  glClear(GL_DEPTH_BUFFER_BIT);
}

void SetFog(TEngineColor color, float fogStart, float fogEnd) {
  float c[4] = {0, 0, 0, 1};
  ColourOf(color, c);
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
  // Linear fog: with start 10 and end 50, a point at depth 30 is half fog colour, and beyond 50 it
  // is fog colour alone.
  glFogf(GL_FOG_START, fogStart);
  glFogf(GL_FOG_END, fogEnd);
  glFogfv(GL_FOG_COLOR, c);
}

void DeactiveFog(void) {
  glDisable(GL_FOG);
}

// Coordinates now come from the normal and the view direction instead of the ones sent. The
// setting belongs to the active texture unit, so DisableSphereMapping must run with the same unit
// active.
void EnableSphereMapping(void) {
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
}

void DisableSphereMapping(void) {
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
}

// ---- Multitexturing ----

void ActivateMultitexturingLayer(int32_t layer) {
  // Layer 0 is accepted and selects the base unit again. The unit stays active on return, so a
  // following SetTexture binds to this layer.
  if (!Caps.Multitexture || layer < 0 || layer > LayerUnits()) return;
  glActiveTexture(GLenum(GL_TEXTURE0 + layer));
  glEnable(GL_TEXTURE_2D);
  Draw3D.MultitexturingActive = true;
}

void DeactiveMultytexturing(void) {
  const int units = LayerUnits();
  if (units == 0) return;
  for (int u = 0; u <= units; ++u) {
    glActiveTexture(GLenum(GL_TEXTURE0 + u));
    if (u > 0) glDisable(GL_TEXTURE_2D);
    // Going through SetTexture means that outside an object block CurrentTexture becomes 0 too,
    // and that a projected texture stays bound.
    SetTexture(0);
  }
  // Without this, later binds would land on the last layer's unit.
  glActiveTexture(GL_TEXTURE0);
}

void SetMultytexturingLayerOffset(int32_t layer, float offsetS, float offsetT) {
  // Bounded by the array, not by the card: values for layers the card lacks are kept but not sent.
  if (layer < 1 || layer > kTextureLayers) return;
  Draw3D.Layers[layer].OffsetS = offsetS;
  Draw3D.Layers[layer].OffsetT = offsetT;
}

void SetMultytexturingLayerTexCoordMulti(int32_t layer, float multS, float multT) {
  if (layer < 1 || layer > kTextureLayers) return;
  Draw3D.Layers[layer].MultS = multS;
  Draw3D.Layers[layer].MultT = multT;
}

void _glTexCoord2f(float s, float t, int32_t layer) {
  SendTexCoord(s, t, layer);
}

// ---- Lights ----

void SetLight(int32_t light, float x, float y, float z, TEngineColor color, float radius, uint8_t visualize,
              float pointSize) {
  // Slots run from 0 to 20; those the driver lacks are recorded in LightSlots but give no light.
  if (light < 0 || light >= kLightSlots) return;
  float c[4] = {0, 0, 0, 1};
  ColourOf(color, c);
  if (light < Draw3D.GLLights) {
    const GLenum L = GLenum(GL_LIGHT0 + light);
    const float pos[4] = {x, y, z, 1};
    const float ambient[4] = {0, 0, 0, 1};
    const float noSpecular[4] = {0, 0, 0, 1};
    // GL transforms the position by the modelview matrix of this moment, so the camera must be set
    // before this call.
    glLightfv(L, GL_POSITION, pos);
    glLightfv(L, GL_AMBIENT, ambient);
    glLightfv(L, GL_DIFFUSE, c);
    glLightfv(L, GL_SPECULAR, c);
    glMaterialfv(GL_FRONT, GL_SPECULAR, noSpecular);
    if (radius >= 0) {
      // With no constant term the strength is radius / (10 * distance): radius 50 gives 1 at
      // distance 5 and a half at 10.
      glLightf(L, GL_CONSTANT_ATTENUATION, 0);
      // A radius of 0 would divide by zero: the light then falls off at once.
      glLightf(L, GL_LINEAR_ATTENUATION, radius > 0 ? 10.0f / radius : 1e30f);
    } else {
      glLightf(L, GL_CONSTANT_ATTENUATION, 1);
      glLightf(L, GL_LINEAR_ATTENUATION, 0);
    }
  }
  if (visualize) {
    float current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    // The marker shows the light's plain colour, so texturing and lighting go off around it.
    const GLboolean textured = glIsEnabled(GL_TEXTURE_2D), lit = glIsEnabled(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glPointSize(pointSize > 0 ? pointSize : 1);
    glColor4f(c[0], c[1], c[2], 1);
    glBegin(GL_POINTS);
    glVertex3f(x, y, z);
    glEnd();
    glPointSize(1);
    glColor4fv(current);
    if (textured) glEnable(GL_TEXTURE_2D);
    if (lit) glEnable(GL_LIGHTING);
  }
  glEnable(GL_LIGHTING);
  if (light < Draw3D.GLLights) glEnable(GLenum(GL_LIGHT0 + light));
  Draw3D.LightSlots[light] = true;
}

// -1 clears the slots and turns lighting off as a whole. A single light leaves GL_LIGHTING on,
// even when no other remains lit.
void DeactiveLight(int32_t light) {
  if (light == -1) {
    for (int i = 0; i < kLightSlots; ++i) {
      Draw3D.LightSlots[i] = false;
      if (i < Draw3D.GLLights) glDisable(GLenum(GL_LIGHT0 + i));
    }
    glDisable(GL_LIGHTING);
    return;
  }
  if (light < 0 || light >= kLightSlots) return;
  Draw3D.LightSlots[light] = false;
  if (light < Draw3D.GLLights) glDisable(GLenum(GL_LIGHT0 + light));
}

}  // extern "C"
