// The texture loaders: TGA, BMP and JPEG through the bitmap loader, O3TC, from loose files or
// from package entries. Decoding is in the pure decoders; this file reads, uploads, registers
// and reports.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>

#include "common/paths.h"
#include "engine/DPC_Packages.h"
#include "engine/EngineUtils.h"
#include "engine/Textures.h"
#include "engine/Textures_decode.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {
namespace {

constexpr const char* kTgaUnit = "TGA Unit";
constexpr const char* kBmpUnit = "BMP Unit";
constexpr const char* kJpgUnit = "JPG Unit";
constexpr const char* kO3tcUnit = "O3TC Unit";

std::string Quote(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// TGA from bytes already read; `name` only names it in messages.
bool TgaFromBytes(std::string_view bytes, std::string_view name, bool fromStream, TTextureHandle* tex) {
  TgaImage img;
  const TgaStatus st = DecodeTga(bytes, img);
  if (st != TgaStatus::Ok) {
    const std::string text = TgaStatusText(st, name, fromStream);
    // Refusals of the file's kind get a box; a short or damaged file is logged.
    if (st == TgaStatus::ShortRead)
      Log(text);
    else
      TextureBoxAndLog(kTgaUnit, text);
    return false;
  }
  const TTextureHandle h =
      UploadTexture(img.width, img.height, img.channels == 3 ? GL_RGB : GL_RGBA, img.pixels.data());
  if (!h) return false;
  *tex = h;
  RegisterTexture(h, img.width, img.height, 0, 1);
  return true;
}

TTextureHandle FromBitmapTexture(const Picture* main, uint8_t detail, int32_t key, uint8_t tolerance,
                                 const Picture* alpha) {
  BitmapTexture t;
  if (!BuildBitmapTexture(main, detail, key, tolerance, alpha, t)) return 0;
  const uint32_t format = t.channels == 1 ? GL_ALPHA : t.channels == 3 ? GL_RGB : GL_RGBA;
  const TTextureHandle h = UploadTexture(t.width, t.height, format, t.pixels.data());
  if (h) RegisterTexture(h, t.regWidth, t.regHeight, detail, t.kind);
  return h;
}

// BMP or JPEG: `bytes` empty when they could not be read.
TTextureHandle PictureTexture(bool jpeg, const std::optional<std::string>& bytes, std::string_view name,
                              bool fromPackage, uint8_t detail, int32_t key) {
  Picture p;
  std::string why;
  const bool ok = bytes && (jpeg ? DecodeJpeg(*bytes, p, &why) : DecodeBmp(*bytes, p, &why));
  if (!ok) {
    if (why == kPictureTooLargeWhy) {
      Log(PictureTooLargeText(name));
    } else if (fromPackage) {
      TextureBoxAndLog(jpeg ? kJpgUnit : kBmpUnit,
                       jpeg ? "Couldn't load JPG from stream!" : "Couldn't load BMP from stream!");
    } else {
      Log((jpeg ? "Couldn't load JPG " : "Couldn't load BMP ") + Quote(name) + "!");
    }
    return 0;
  }
  return FromBitmapTexture(&p, detail, key, jpeg ? DefaultJpgColorKeyTolerance() : 0, nullptr);
}

TTextureHandle O3tcTexture(const std::optional<std::string>& bytes, std::string_view name, bool fromPackage) {
  if (!bytes) {
    if (fromPackage)
      TextureBoxAndLog(kO3tcUnit, "Couldn't load O3TC from stream!");
    else
      Log("Couldn't load O3TC " + Quote(name) + "!");
    return 0;
  }
  O3tcImage img;
  const O3tcStatus st = ParseO3tc(*bytes, img);
  if (st != O3tcStatus::Ok) {
    TextureBoxAndLog(kO3tcUnit, O3tcStatusText(st, name));
    return 0;
  }
  const GLenum format = img.format == 1 ? GL_COMPRESSED_RGB_S3TC_DXT1_EXT : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  GLint uploaded = 0;
  for (const auto& lv : img.levels) {
    // Halving by integer division reaches a side of 0, which is no level at all.
    if (lv.width == 0 || lv.height == 0) break;
    glCompressedTexImage2D(GL_TEXTURE_2D, uploaded, format, GLsizei(lv.width), GLsizei(lv.height), 0, GLsizei(lv.size),
                           bytes->data() + lv.offset);
    ++uploaded;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, uploaded - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (glGetError() != GL_NO_ERROR) {  // the driver refused the compressed data
    glDeleteTextures(1, &tex);
    Log("Couldn't load O3TC " + Quote(name) + "!");
    return 0;
  }
  RegisterTexture(tex, GLint(img.width), GLint(img.height), 0, 7);
  return tex;
}

// Loads by the name's ending from a file, or from a package entry when `package` is given.
TTextureHandle LoadByName(std::string_view name, const std::string* package, uint8_t detail, int32_t key) {
  const bool fromPackage = package != nullptr;
  const TextureFileKind kind = TextureKindOfName(name);
  auto read = [&]() -> std::optional<std::string> {
    return fromPackage ? LoadPackageEntry(*package, name) : orv::ReadWholeFile(name);
  };
  switch (kind) {
    case TextureFileKind::Bmp:
    case TextureFileKind::Jpg:
      return PictureTexture(kind == TextureFileKind::Jpg, read(), name, fromPackage, detail, key);
    case TextureFileKind::O3tc:
      // Without compressed textures there is nothing to upload to: no read, no message.
      if (!Caps.TextureCompression) return 0;
      return O3tcTexture(read(), name, fromPackage);
    case TextureFileKind::Tga: {
      TTextureHandle tex = 0;
      if (!fromPackage) return LoadTGATexture(std::string(name).c_str(), &tex, nullptr) ? tex : 0;
      // A package entry that cannot be read is a failed load, never a loose file of that name.
      auto bytes = read();
      if (!bytes) return 0;
      return TgaFromBytes(*bytes, name, true, &tex) ? tex : 0;
    }
    case TextureFileKind::Unknown:
      break;
  }
  return 0;
}

// The client's picture as ours; false for a missing or empty one.
bool CopyPicture(const TEnginePicture* p, Picture& out) {
  if (!p || !p->Pixels || !PictureSizeSane(p->Width, p->Height)) return false;
  out.width = p->Width;
  out.height = p->Height;
  out.rgb.assign(p->Pixels, p->Pixels + std::size_t(p->Width) * std::size_t(p->Height) * 3);
  return true;
}

}  // namespace
}  // namespace vx

using namespace vx;

extern "C" {

TTextureHandle LoadTextureFromFile(const char* fileName, uint8_t detail, int32_t transparentColor) {
  const std::string name = fileName ? fileName : "";
  const TTextureHandle tex = LoadByName(name, nullptr, detail, transparentColor);
  Log("Texture \"" + name + (tex ? "\" loaded successfully." : "\" loaded with errors!"));
  return tex;
}

TTextureHandle LoadTextureFromPackage(const char* package, const char* entry, uint8_t detail,
                                      int32_t transparentColor) {
  const std::string pkg = package ? package : "", name = entry ? entry : "";
  const TTextureHandle tex = LoadByName(name, &pkg, detail, transparentColor);
  Log("Texture \"" + name + (tex ? "\" loaded successfully from package \"" : "\" loaded with errors from package \"") +
      pkg + (tex ? "\"." : "\"!"));
  return tex;
}

uint8_t LoadTGATexture(const char* fileName, TTextureHandle* tex, TEngineStream* stream) {
  const std::string name = fileName ? fileName : "";
  if (!tex) return 0;
  if (stream) {
    if (!stream->Data || stream->Position > stream->Size) {
      Log("Couldn't read stream \"" + name + "\"!");
      return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(stream->Data) + stream->Position,
                                 stream->Size - stream->Position);
    return TgaFromBytes(bytes, name, true, tex) ? 1 : 0;
  }
  if (!orv::ResolvePath(name)) {
    TextureBoxAndLog("TGA Unit", "File \"" + name + "\" not found!");
    return 0;
  }
  auto bytes = orv::ReadWholeFile(name);
  if (!bytes) {
    Log("Couldn't read file \"" + name + "\"!");
    return 0;
  }
  return TgaFromBytes(*bytes, name, false, tex) ? 1 : 0;
}

TTextureHandle LoadTexture(const TEnginePicture* bitmap, uint8_t detail, int32_t transparentColor, uint8_t tolerance,
                           const TEnginePicture* alphaMap) {
  Picture main, alpha;
  const bool hasMain = CopyPicture(bitmap, main);
  const bool hasAlpha = CopyPicture(alphaMap, alpha);
  return FromBitmapTexture(hasMain ? &main : nullptr, detail, transparentColor, tolerance, hasAlpha ? &alpha : nullptr);
}

}  // extern "C"
