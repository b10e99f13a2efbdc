// The texture registry, the upload routine and the registry exports.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <vector>

#include "common/msgbox.h"
#include "engine/EngineUtils.h"
#include "engine/Textures.h"
#include "engine/Textures_decode.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {
namespace {

// Creates OpenGL textures from raw texels and keeps a separate list describing them. UploadTexture
// checks the size and format, rescales to what the card accepts, uploads and sets the filters, but
// does not add to the list; WriteTextureInfo does that. FreeTexture and FreeAllRegisteredTextures
// delete only textures found in this list, so an unregistered one stays with its creator. The
// upload reads the global Caps and Settings, so changing them affects later textures only.
std::vector<TTextureInfo> Registry;

// Gives the bytes per texel, used to size the scaling buffer; 0 marks a format UploadTexture
// refuses.
int ChannelsOf(uint32_t format) {
  switch (format) {
    case GL_ALPHA:
      return 1;
    case GL_RGB:
      return 3;
    case GL_RGBA:
      return 4;
    default:
      return 0;
  }
}

GLint CompressedFormatOf(uint32_t format) {
  switch (format) {
    case GL_ALPHA:
      return GL_COMPRESSED_ALPHA;
    case GL_RGB:
      return GL_COMPRESSED_RGB;
    default:
      return GL_COMPRESSED_RGBA;
  }
}

// Texel rows are tightly packed; GLU's scaler and GL's upload both read the pixel-store state.
class TightRows {
 public:
  // Saves the caller's alignment and sets it to 1. An RGB row 3 texels wide is 9 bytes, but with
  // an alignment of 4 OpenGL would step 12 bytes and skew the image. GLU reads its input by the
  // unpack value and writes its output by the pack value, so both are set.
  TightRows() {
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack_);
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
  }
  ~TightRows() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack_);
    glPixelStorei(GL_PACK_ALIGNMENT, pack_);
  }

 private:
  GLint unpack_ = 4, pack_ = 4;
};

}  // namespace

// The pointer refers into the registry vector, so registering or freeing a texture can invalidate
// it; GetTextureInfo hands out a copy instead.
const TTextureInfo* FindTextureInfo(TTextureHandle tex) {
  if (tex == 0) return nullptr;
  for (const auto& e : Registry)
    if (e.Index == tex) return &e;
  return nullptr;
}

void RegisterTexture(TTextureHandle tex, int32_t width, int32_t height, uint8_t detail, uint8_t kind) {
  Registry.push_back(TTextureInfo{tex, width, height, detail, kind});
}

const std::vector<TTextureInfo>& TextureRegistry() {
  return Registry;
}

int32_t FreeAllRegisteredTextures() {
  const int32_t n = static_cast<int32_t>(Registry.size());
  for (const auto& e : Registry) {
    GLuint name = e.Index;
    glDeleteTextures(1, &name);
  }
  Registry.clear();
  return n;
}

void TextureBoxAndLog(std::string_view title, std::string_view text) {
  orv::ShowMessageBox(title, text);
  Log(text);
}

TTextureHandle UploadTexture(int32_t width, int32_t height, uint32_t format, const void* data) {
  const int channels = ChannelsOf(format);
  if (width < 1 || height < 1 || channels == 0) {
    Log("Couldn't create texture: wrong size or format.");
    return 0;
  }
  // Lives until the function returns, so the scaling and the upload both see tight rows and the
  // caller's state is restored afterwards.
  TightRows rows;
  std::vector<uint8_t> scaled;
  const void* pixels = data;
  int w = width, h = height;
  // Scales from the current pixels into a new buffer, which replaces the old one only afterwards,
  // since a second pass reads from the first pass's result. Without pixels only the size changes,
  // and the texture gets storage with no content.
  auto rescale = [&](int nw, int nh) {
    if (pixels) {
      std::vector<uint8_t> out(std::size_t(nw) * std::size_t(nh) * std::size_t(channels));
      gluScaleImage(format, w, h, GL_UNSIGNED_BYTE, pixels, nw, nh, GL_UNSIGNED_BYTE, out.data());
      scaled.swap(out);
      pixels = scaled.data();
    }
    w = nw;
    h = nh;
  };
  if (!Caps.NonPowerOfTwo && (!IsPowerOfTwoSide(w) || !IsPowerOfTwoSide(h))) {
    Log("Texture is being scaled to nearest suitable size.");
    rescale(PowerOfTwoSide(w), PowerOfTwoSide(h));
  }
  if (Caps.MaxTextureSize > 0 && (w > Caps.MaxTextureSize || h > Caps.MaxTextureSize)) {
    Log("Your card does not support such big textures!");
    Log("Texture is being rescaled.");
    // Each side is limited on its own, so proportions can change: 4096 x 1024 with a limit of 2048
    // becomes 2048 x 1024.
    rescale(std::min(w, Caps.MaxTextureSize), std::min(h, Caps.MaxTextureSize));
  }

  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Without compression the pixel format doubles as the internal format, which OpenGL allows for
  // these three.
  const GLint internal =
      (Caps.TextureCompression && Settings.CompressionEnabled) ? CompressedFormatOf(format) : GLint(format);
  if (Settings.MipMappingEnabled && pixels) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, internal, w, h, format, GL_UNSIGNED_BYTE, pixels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  }
  const bool filter = Settings.FilteringEnabled, mip = Settings.MipMappingEnabled;
  const GLint minFilter = filter && mip ? GL_LINEAR_MIPMAP_LINEAR
                          : filter      ? GL_LINEAR
                          : mip         ? GL_NEAREST_MIPMAP_NEAREST
                                        : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter ? GL_LINEAR : GL_NEAREST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Leaves no texture bound, so whatever the caller had bound must be bound again.
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

namespace {
uint8_t DefaultJpgTolerance = 15;
}

uint8_t DefaultJpgColorKeyTolerance() {
  return DefaultJpgTolerance;
}

}  // namespace vx

using namespace vx;

extern "C" {

TTextureHandle CreateTexture(int32_t width, int32_t height, uint32_t format, const void* data) {
  return UploadTexture(width, height, format, data);
}

void WriteTextureInfo(TTextureHandle tex, int32_t width, int32_t height, uint8_t detail, uint8_t kind) {
  RegisterTexture(tex, width, height, detail, kind);
}

// An unknown handle gives a default TTextureInfo rather than an error.
TTextureInfo GetTextureInfo(TTextureHandle tex) {
  const TTextureInfo* e = FindTextureInfo(tex);
  return e ? *e : TTextureInfo{};
}

// Handle 0 and handles not in the registry are ignored, without deleting anything in OpenGL. The
// last entry fills the gap, which avoids shifting the list but changes its order.
void FreeTexture(TTextureHandle tex) {
  auto& reg = Registry;
  auto it = std::find_if(reg.begin(), reg.end(), [&](const TTextureInfo& e) { return e.Index == tex; });
  if (tex == 0 || it == reg.end()) return;
  GLuint name = tex;
  glDeleteTextures(1, &name);
  *it = reg.back();
  reg.pop_back();
}

// Wrap 0 repeats the texture and 1 clamps it to its edge; other values return before any state is
// touched. The texture stays bound afterwards, unlike in UploadTexture.
void TextureParametrs(TTextureHandle tex, uint8_t wrap) {
  if (wrap > 1) return;
  const GLint mode = wrap == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

void SetDefaultJPGTransparentColorTolerance(uint8_t tolerance) {
  DefaultJpgTolerance = tolerance;
}

}  // extern "C"
