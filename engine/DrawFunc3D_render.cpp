// Rendering into textures: through a frame-buffer object where the card has one and it is
// enabled, else by drawing into the back buffer and copying its lower-left corner. Both
// give the same picture the same way up (texel row 0 is the bottom row drawn). Also the
// texture-to-texture copies and the FBO compose.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <vector>

#include "engine/DrawFunc3D.h"
#include "engine/DrawFunc3D_fbo.h"
#include "engine/EngineUtils.h"
#include "engine/Textures.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {
namespace {

// Needs three things at once: the card's support, the loaded entry points and the user's setting.
// StartRenderToTexture and EndRenderToTexture both ask it, so the setting must not change between
// the two calls, or the end would take the other path.
bool FboUsable() {
  return Caps.FBO && Fbo.Loaded && Settings.FBOEnabled;
}

// Any depth other than 16, 24 or 32, such as 0, is logged and treated as 24, so the caller always
// gets a format it can allocate.
GLenum DepthFormat(uint8_t bits) {
  switch (bits) {
    case 16:
      return GL_DEPTH_COMPONENT16;
    case 24:
      return GL_DEPTH_COMPONENT24;
    case 32:
      return GL_DEPTH_COMPONENT32;
    default:
      Log("ZBuffer depth is incirrect");
      return GL_DEPTH_COMPONENT24;
  }
}

// The render-to-texture frame buffer and its depth buffer, made again when the size or the
// depth setting changed.
void EnsureRttBuffers(int32_t width, int32_t height) {
  const int32_t bits = Settings.ZBufferDepth;
  // Keeps the buffers while size and depth setting match, so repeated passes into equally sized
  // textures allocate nothing. The depth buffer has to be as large as the texture it is attached
  // beside.
  if (Draw3D.RttFbo && Draw3D.RttWidth == width && Draw3D.RttHeight == height && Draw3D.RttDepthBits == bits) return;
  if (Draw3D.RttFbo) Fbo.DeleteFramebuffers(1, &Draw3D.RttFbo);
  if (Draw3D.RttDepth) Fbo.DeleteRenderbuffers(1, &Draw3D.RttDepth);
  Fbo.GenFramebuffers(1, &Draw3D.RttFbo);
  Fbo.GenRenderbuffers(1, &Draw3D.RttDepth);
  Fbo.BindRenderbuffer(GL_RENDERBUFFER_EXT, Draw3D.RttDepth);
  Fbo.RenderbufferStorage(GL_RENDERBUFFER_EXT, DepthFormat(uint8_t(bits)), width, height);
  // The depth buffer is only allocated here; StartRenderToTexture attaches it, and does so for
  // colour targets only.
  Fbo.BindRenderbuffer(GL_RENDERBUFFER_EXT, 0);
  Draw3D.RttWidth = width;
  Draw3D.RttHeight = height;
  Draw3D.RttDepthBits = bits;
}

// Rebuilds the window's projection from the settings after a shadow pass has replaced it. A window
// of height 0 gets an aspect of 1.0 instead of a division by zero. Leaves the modelview matrix
// current, which the callers' glPopMatrix relies on.
void WindowPerspective() {
  int32_t w, h;
  WindowViewportSize(w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(Settings.ViewAngle, h > 0 ? double(w) / double(h) : 1.0, Settings.NearPlane, Settings.FarPlane);
  glMatrixMode(GL_MODELVIEW);
}

// Level 0 of a texture as 8-bit pixels of `channels` (3 RGB, 4 RGBA) at its real size, which
// may differ from the registered size when the upload scaled it.
bool ReadTexture(TTextureHandle tex, int channels, int32_t& w, int32_t& h, std::vector<uint8_t>& px) {
  // The texture stays bound on return, whether or not the read succeeded, so the caller must
  // unbind it.
  glBindTexture(GL_TEXTURE_2D, tex);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  if (w <= 0 || h <= 0) return false;
  px.assign(std::size_t(w) * std::size_t(h) * std::size_t(channels), 0);
  GLint pack = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
  // Rows must be packed without padding to fit px. An RGB row 3 pixels wide is 9 bytes; with an
  // alignment of 4, GL would write 12 per row and run past the end of the vector. The old
  // alignment is put back afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, channels == 3 ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glPixelStorei(GL_PACK_ALIGNMENT, pack);
  return true;
}

// Copies src's registered-size picture into dst at (x, y), pixel i of the source going to
// (x + i mod w, y + i div w); with a key, pixels of exactly that colour are skipped. Reads
// and writes stay inside both textures' real sizes, and only the rectangle written is
// uploaded again, so the rest of dst (its alpha included) is left as it was.
void CopyTextureInto(TTextureHandle src, TTextureHandle dst, int32_t x, int32_t y, bool keyed, TEngineColor key) {
  // Works on copies in main memory: both textures are read in full, merged there, and the changed
  // rectangle is sent back. Because both reads come before the write, src and dst may be the same
  // texture. Unregistered handles do nothing.
  const TTextureInfo* si = FindTextureInfo(src);
  if (!si || !FindTextureInfo(dst)) return;
  GLint compressed = 0;
  glBindTexture(GL_TEXTURE_2D, dst);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
  int32_t sw, sh, dw, dh;
  std::vector<uint8_t> s, d;
  // A compressed texture cannot be written pixel by pixel.
  if (compressed || !ReadTexture(src, 3, sw, sh, s) || !ReadTexture(dst, 4, dw, dh, d)) {
    glBindTexture(GL_TEXTURE_2D, 0);
    return;
  }
  // The smaller of registered and real size, so neither a scaled-down upload nor a scaled-up one
  // makes the loop read outside s.
  const int32_t w = std::min(si->Width, sw), h = std::min(si->Height, sh);
  // Clips the rectangle to dst. With x = -3, a source 8 wide and dst 16 wide, x0 is 0 and x1 is 5,
  // so source columns 3 to 7 land in columns 0 to 4. The sums are 64-bit because x + w could
  // overflow for a large x.
  const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int32_t x1 = int32_t(std::min<int64_t>(int64_t(x) + w, dw)),
                y1 = int32_t(std::min<int64_t>(int64_t(y) + h, dh));
  if (x0 >= x1 || y0 >= y1) {
    glBindTexture(GL_TEXTURE_2D, 0);
    return;
  }
  // The key holds red in its lowest byte, then green, then blue: 0x0000FF is pure red. Its top
  // byte is ignored.
  const uint8_t kr = key & 0xFF, kg = (key >> 8) & 0xFF, kb = (key >> 16) & 0xFF;
  std::vector<uint8_t> rect;
  rect.reserve(std::size_t(x1 - x0) * std::size_t(y1 - y0) * 4);
  for (int32_t ty = y0; ty < y1; ++ty) {
    for (int32_t tx = x0; tx < x1; ++tx) {
      // Each buffer is indexed with its own real width as the row length, 4 bytes a pixel for dst
      // and 3 for src.
      uint8_t* q = d.data() + (std::size_t(ty) * std::size_t(dw) + std::size_t(tx)) * 4;
      const uint8_t* p = s.data() + (std::size_t(ty - y) * std::size_t(sw) + std::size_t(tx - x)) * 3;
      // A skipped pixel keeps the colour and alpha read from dst and still goes into rect, since
      // the upload needs a full rectangle. A copied pixel becomes opaque.
      if (!(keyed && p[0] == kr && p[1] == kg && p[2] == kb)) q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255;
      rect.insert(rect.end(), q, q + 4);
    }
  }
  glBindTexture(GL_TEXTURE_2D, dst);
  // With this flag on, writing level 0 would make GL rebuild the smaller levels as well.
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
  GLint unpack = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
  // rect has no padding between rows. Under an alignment of 8, a row of 3 RGBA pixels, 12 bytes,
  // would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rect.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Maps texel row 0 to y0, so with y growing upwards the picture keeps the way up it has in the
// texture. Colour, blending and bound texture are the caller's.
void TexturedQuad(float x0, float y0, float x1, float y1) {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(x0, y0);
  glTexCoord2f(1, 0);
  glVertex2f(x1, y0);
  glTexCoord2f(1, 1);
  glVertex2f(x1, y1);
  glTexCoord2f(0, 1);
  glVertex2f(x0, y1);
  glEnd();
}

}  // namespace
}  // namespace vx

using namespace vx;

extern "C" {

// Returns 0 for a size below 1 or above the card's limit; a limit of 0 counts as unknown and is
// not checked.
TTextureHandle CreateTextureToRenderIn(int32_t width, int32_t height) {
  if (width < 1 || height < 1 ||
      (Caps.MaxTextureSize > 0 && (width > Caps.MaxTextureSize || height > Caps.MaxTextureSize))) {
    Log("Couldn't create a render target of " + std::to_string(width) + "x" + std::to_string(height) + ".");
    return 0;
  }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // The null pointer reserves storage without filling it, so the contents are undefined until
  // something is rendered in. The format depends on the card's FBO support, not on the setting.
  glTexImage2D(GL_TEXTURE_2D, 0, Caps.FBO ? GL_RGBA8 : GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBindTexture(GL_TEXTURE_2D, 0);
  // StartRenderToTexture takes its size from this registration and ignores unregistered textures.
  RegisterTexture(tex, width, height, 0, 4);
  return tex;
}

// Opens a pass that EndRenderToTexture must close: it pushes a matrix and changes the viewport,
// and for depth textures much more state. Draw3D remembers a single target, so passes cannot be
// nested. The modelview matrix must be current on entry.
void StartRenderToTexture(TTextureHandle tex) {
  // Only a registered texture has a size to render at.
  const TTextureInfo* info = FindTextureInfo(tex);
  if (!info || info->Width < 1 || info->Height < 1) return;
  Draw3D.Target = tex;
  Draw3D.TargetWidth = info->Width;
  Draw3D.TargetHeight = info->Height;
  Draw3D.TargetKind = info->Kind;
  Draw3D.FboFailed = false;
  // Kind 5 marks a depth texture, which gets a shadow pass: depth is written, colour is not.
  const bool depth = info->Kind == 5;
  glPushMatrix();
  glViewport(0, 0, info->Width, info->Height);
  if (depth) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    GLint culled = GL_BACK;
    glGetIntegerv(GL_CULL_FACE_MODE, &culled);
    // Pushes the stored depths away from the viewer so that surfaces do not shadow themselves.
    // When front faces are culled, the back faces are what is stored, and a small offset is
    // enough.
    if (glIsEnabled(GL_CULL_FACE) && culled == GL_FRONT)
      glPolygonOffset(0.5f, 0.25f);
    else
      glPolygonOffset(5.0f, 4.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect is fixed at 1.0 and the angle is the shadow's own. A colour pass keeps the
    // caller's projection instead.
    gluPerspective(Draw3D.ShadowRenderAngle, 1.0, Settings.NearPlane, Settings.FarPlane);
    glMatrixMode(GL_MODELVIEW);
  }
  if (FboUsable()) {
    EnsureRttBuffers(info->Width, info->Height);
    Fbo.BindFramebuffer(GL_FRAMEBUFFER_EXT, Draw3D.RttFbo);
    if (depth) {
      Fbo.FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, tex, 0);
      // There is no colour attachment in a depth pass, and the frame buffer would count as
      // incomplete if a colour buffer were still selected for drawing or reading.
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
    } else {
      Fbo.FramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, Draw3D.RttDepth);
      Fbo.FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, tex, 0);
    }
    // On failure the pass goes on in the back buffer, and FboFailed tells EndRenderToTexture to
    // copy the picture from there.
    if (Fbo.CheckFramebufferStatus(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
      Draw3D.FboFailed = true;
      Fbo.BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
      if (depth) {
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
      }
    }
  }
  glLoadIdentity();
  // The conditional binds more loosely than the bitwise or, so a colour pass clears both colour
  // and depth.
  glClear(depth ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void EndRenderToTexture(void) {
  // No pass is open, either because none was started or because StartRenderToTexture refused the
  // texture; popping the matrix here would unbalance the stack.
  if (!Draw3D.Target) return;
  const bool depth = Draw3D.TargetKind == 5;
  if (FboUsable() && !Draw3D.FboFailed) {
    if (depth) {
      // Detached so the texture can be sampled without still being a render target, and so the
      // next pass, perhaps of the other kind, finds no leftover attachment.
      Fbo.FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, 0, 0);
    } else {
      Fbo.FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 0, 0);
    }
    Fbo.BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    if (depth) {
      glDrawBuffer(GL_BACK);
      glReadBuffer(GL_BACK);
    }
  } else {
    glBindTexture(GL_TEXTURE_2D, Draw3D.Target);
    // Takes the lower-left corner, where the viewport set at the start placed the picture. It has
    // to happen before the glClear below wipes the back buffer.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, depth ? GL_DEPTH_COMPONENT : GL_RGB, 0, 0, Draw3D.TargetWidth,
                     Draw3D.TargetHeight, 0);
  }
  int32_t w, h;
  WindowViewportSize(w, h);
  glViewport(0, 0, w, h);
  if (depth) {
    // The start switched lighting off without saving it, so it comes back only if some light slot
    // is in use.
    bool anyLight = false;
    for (bool slot : Draw3D.LightSlots) anyLight = anyLight || slot;
    if (anyLight) glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    WindowPerspective();
  }
  glPopMatrix();
  glBindTexture(GL_TEXTURE_2D, 0);
  // Clears the window's buffers, removing what the copying path drew there. Anything drawn for the
  // window before the pass is lost too, so textures have to be rendered first in a frame.
  glClear(depth ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Draw3D.Target = 0;
}

void DrawTextureToTexture(TTextureHandle src, TTextureHandle dst, int32_t x, int32_t y) {
  CopyTextureInto(src, dst, x, y, false, 0);
}

// Compares the key with the source's colour exactly, without tolerance; near matches are copied.
void DrawTextureToTextureTransparentColor(TTextureHandle src, TTextureHandle dst, int32_t x, int32_t y,
                                          TEngineColor key) {
  CopyTextureInto(src, dst, x, y, true, key);
}

// Draws base over the whole target, then overlay on top at (x, y), counted from the lower-left
// corner. Does nothing without a usable FBO or when target and base differ in registered size.
void RenderTexToTexFBO(TTextureHandle target, TTextureHandle overlay, TTextureHandle base, int32_t x, int32_t y) {
  if (!FboUsable() || !Draw3D.EngineFbo) return;
  const TTextureInfo* ti = FindTextureInfo(target);
  const TTextureInfo* bi = FindTextureInfo(base);
  if (!ti || !bi || ti->Width != bi->Width || ti->Height != bi->Height) return;
  const int32_t w = ti->Width, h = ti->Height;
  glPushMatrix();
  glViewport(0, 0, w, h);
  Fbo.BindFramebuffer(GL_FRAMEBUFFER_EXT, Draw3D.EngineFbo);
  Fbo.FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, target, 0);
  const bool complete = Fbo.CheckFramebufferStatus(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
  int32_t ww, wh;
  WindowViewportSize(ww, wh);
  if (!complete) {
    Fbo.FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 0, 0);
    Fbo.BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    glViewport(0, 0, ww, wh);
    glPopMatrix();
    // The same result by pixel copies. The overlay has to go into base first, because the second
    // copy carries both to target.
    if (overlay) DrawTextureToTexture(overlay, base, x, y);
    DrawTextureToTexture(base, target, 0, 0);
    Log("Faild to \"RenderTexToTexFBO\". Error in FBO initialization.");
    return;
  }
  // The compose must not depend on the caller's lighting, depth or blending.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);
  glEnable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one pixel and y = 0 is the bottom, so texel row 0 of base lands in row 0 of
  // target.
  glOrtho(0, w, 0, h, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_ALPHA_TEST);
  // Pixels with an alpha of 0.1 or less are dropped, so base shows through the overlay's
  // transparent parts.
  glAlphaFunc(GL_GREATER, 0.1f);
  glBindTexture(GL_TEXTURE_2D, base);
  TexturedQuad(0, 0, float(w), float(h));
  // An overlay of 0 or an unregistered one is skipped, leaving a plain copy of base.
  if (const TTextureInfo* oi = overlay ? FindTextureInfo(overlay) : nullptr) {
    glBindTexture(GL_TEXTURE_2D, overlay);
    TexturedQuad(float(x), float(y), float(x + oi->Width), float(y + oi->Height));
  }
  glDisable(GL_ALPHA_TEST);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  // The modelview stack must be current again before the glPopMatrix further down, which matches
  // the push made at the start.
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  Fbo.FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 0, 0);
  Fbo.BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
  glViewport(0, 0, ww, wh);
  glPopMatrix();
  glBindTexture(GL_TEXTURE_2D, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // extern "C"
