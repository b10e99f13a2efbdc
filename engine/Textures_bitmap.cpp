// The bitmap loader's pixel work (detail reduction, colour key with tolerance, alpha maps),
// the upload sizing rules and the choice of loader by file name. No GL here.
#include <cmath>
#include <cstdlib>

#include "common/bytes.h"
#include "common/cp1251.h"
#include "engine/Textures_decode.h"

namespace vx {

// Turns decoded pictures into upload-ready pixels and reads the layout of O3TC files.
// BuildBitmapTexture drops unusable pictures, shrinks the rest through Reduce and ResamplePicture,
// then writes alpha, RGB or RGBA pixels. ResamplePicture takes source column x * src.width /
// width, rounded down, so 5 columns cut to 2 read columns 0 and 2 and never pass the source edge.
// ParseO3tc records offsets only, so its caller still needs the file bytes for the pixels.
Picture ResamplePicture(const Picture& src, int width, int height) {
  Picture out;
  if (src.Empty() || width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.rgb.resize(std::size_t(width) * std::size_t(height) * 3);
  for (int y = 0; y < height; ++y) {
    const std::size_t sy = std::size_t(std::int64_t(y) * src.height / height);
    for (int x = 0; x < width; ++x) {
      const std::size_t sx = std::size_t(std::int64_t(x) * src.width / width);
      const std::uint8_t* s = src.rgb.data() + (sy * std::size_t(src.width) + sx) * 3;
      std::uint8_t* d = out.rgb.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
    }
  }
  return out;
}

namespace {

// Halves round to the even neighbour, as everywhere in the engine.
int RoundEven(double v) {
  return static_cast<int>(std::nearbyint(v));
}

// The exact compare works because 1.0, 0.5 and 0.25 have exact binary forms. Without the floor of
// 1, a side of 1 at 0.25 would round to 0 and ResamplePicture would return an empty picture.
Picture Reduce(const Picture& p, double factor) {
  if (factor == 1.0) return p;
  return ResamplePicture(p, std::max(1, RoundEven(p.width * factor)), std::max(1, RoundEven(p.height * factor)));
}

// ResamplePicture goes by the sides alone, so a buffer that doesn't match them has to be stopped
// here before it is read past its end.
bool Consistent(const Picture* p) {
  return p && !p->Empty() && p->rgb.size() == std::size_t(p->width) * std::size_t(p->height) * 3;
}

}  // namespace

bool BuildBitmapTexture(const Picture* main, std::uint8_t detail, std::int32_t transparentColor, std::uint8_t tolerance,
                        const Picture* alphaMap, BitmapTexture& out) {
  out = {};
  // An unusable picture counts as missing, so a good alpha map alone still gives a texture.
  if (!Consistent(main)) main = nullptr;
  if (!Consistent(alphaMap)) alphaMap = nullptr;
  if (!main && !alphaMap) return false;
  const double factor = detail == 1 ? 0.5 : detail == 2 ? 0.25 : 1.0;
  const Picture& base = main ? *main : *alphaMap;
  out.regWidth = base.width;
  out.regHeight = base.height;

  if (!main) {
    Picture a = Reduce(*alphaMap, factor);
    out.width = a.width, out.height = a.height, out.channels = 1, out.kind = 6;
    out.pixels.resize(std::size_t(a.width) * std::size_t(a.height));
    // The first byte of each triple becomes the alpha; the other two are dropped.
    for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = a.rgb[3 * i];
    return true;
  }

  Picture m = Reduce(*main, factor);
  out.width = m.width, out.height = m.height;
  const std::size_t n = std::size_t(m.width) * std::size_t(m.height);
  if (transparentColor == -1 && !alphaMap) {
    out.channels = 3, out.kind = 3;
    out.pixels = std::move(m.rgb);
    return true;
  }

  out.channels = 4, out.kind = 2;
  out.pixels.resize(n * 4);
  // An alpha map wins over the colour key, which is then ignored together with its tolerance.
  if (alphaMap) {
    // The alpha map is reduced like the picture. Where it is smaller than the picture, the
    // pixels beyond it stay opaque rather than reading past its end.
    Picture a = Reduce(*alphaMap, factor);
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        const std::size_t i = std::size_t(y) * std::size_t(m.width) + std::size_t(x);
        std::uint8_t alpha = 255;
        if (x < a.width && y < a.height) alpha = a.rgb[(std::size_t(y) * std::size_t(a.width) + std::size_t(x)) * 3];
        out.pixels[4 * i] = m.rgb[3 * i], out.pixels[4 * i + 1] = m.rgb[3 * i + 1];
        out.pixels[4 * i + 2] = m.rgb[3 * i + 2], out.pixels[4 * i + 3] = alpha;
      }
    return true;
  }
  // Percent becomes byte steps: 20 gives 51, 100 gives 255, and more is held at 255.
  const int t = std::min(255, RoundEven(tolerance * 2.55));
  // Red is in the low byte, so 0x0000FF is pure red.
  const int kr = transparentColor & 0xFF, kg = (transparentColor >> 8) & 0xFF, kb = (transparentColor >> 16) & 0xFF;
  for (std::size_t i = 0; i < n; ++i) {
    const int r = m.rgb[3 * i], g = m.rgb[3 * i + 1], b = m.rgb[3 * i + 2];
    // All three channels must be near the key. With t = 51 and key (255, 0, 255), pixel (210, 40,
    // 230) is keyed, while (190, 0, 255) is 65 off in red and stays opaque.
    const bool keyed = std::abs(r - kr) <= t && std::abs(g - kg) <= t && std::abs(b - kb) <= t;
    out.pixels[4 * i] = std::uint8_t(r), out.pixels[4 * i + 1] = std::uint8_t(g),
                   out.pixels[4 * i + 2] = std::uint8_t(b);
    out.pixels[4 * i + 3] = keyed ? 0 : 255;
  }
  return true;
}

// Zero and negative n give 2, and 5000 gives 4096, so the result can be smaller than n.
int PowerOfTwoSide(int n) {
  int side = 2;
  while (side < n && side < 4096) side *= 2;
  return side;
}

bool IsPowerOfTwoSide(int n) {
  return n >= 2 && n <= 4096 && (n & (n - 1)) == 0;
}

TextureFileKind TextureKindOfName(std::string_view name) {
  if (name.size() < 4) return TextureFileKind::Unknown;
  // Four characters cover a dot and three letters but only the letters of O3TC, hence no dot
  // there. A name ending in ".jpeg" leaves "JPEG" and is Unknown.
  std::string tail(name.substr(name.size() - 4));
  for (auto& c : tail) c = char(orv::Cp1251Upper(static_cast<unsigned char>(c)));
  if (tail == ".BMP") return TextureFileKind::Bmp;
  if (tail == ".JPG") return TextureFileKind::Jpg;
  if (tail == "O3TC") return TextureFileKind::O3tc;
  if (tail == ".TGA") return TextureFileKind::Tga;
  return TextureFileKind::Unknown;
}

// ---- O3TC ----

std::size_t O3tcLevelSize(std::uint32_t width, std::uint32_t height, std::uint32_t format) {
  const std::size_t block = format == 4 ? 16 : 8;
  // Sides round up to whole 4x4 blocks: 10x6 takes 3 * 2 blocks, 48 bytes in format 1 and 96 in
  // format 4.
  return std::size_t((width + 3) / 4) * std::size_t((height + 3) / 4) * block;
}

O3tcStatus ParseO3tc(std::string_view file, O3tcImage& out) {
  out = {};
  if (file.size() < 8 || file.substr(4, 4) != "O3TC") return O3tcStatus::BadHeader;
  if (file.size() < kO3tcLevelsOffset) return O3tcStatus::Truncated;
  const std::uint32_t format = orv::LoadLe32(file, 32);
  if (format == 16) return O3tcStatus::Ati2n;
  if (format != 1 && format != 4) return O3tcStatus::UnknownFormat;
  const std::uint32_t w = orv::LoadLe32(file, 36), h = orv::LoadLe32(file, 40), levels = orv::LoadLe32(file, 48);
  // Tested before the sane check, which would otherwise report a large picture as BadSize.
  if (PictureTooLarge(w, h)) return O3tcStatus::TooLarge;
  if (!PictureSizeSane(w, h) || levels == 0 || levels > 32) return O3tcStatus::BadSize;
  out.format = format;
  out.width = w;
  out.height = h;
  std::size_t at = kO3tcLevelsOffset;
  std::uint32_t lw = w, lh = h;
  for (std::uint32_t i = 0; i < levels; ++i) {
    const std::size_t size = O3tcLevelSize(lw, lh, format);
    // `at` never passes the file end, so the subtraction can't wrap. The comma clears the levels
    // gathered so far before the status is returned.
    if (size > file.size() - at) return out = {}, O3tcStatus::Truncated;
    out.levels.push_back({lw, lh, at, size});
    at += size;
    lw /= 2;
    lh /= 2;
  }
  return O3tcStatus::Ok;
}

std::string O3tcStatusText(O3tcStatus status, std::string_view name) {
  const std::string head = "Couldn't load O3TC \"" + std::string(name) + "\"!";
  switch (status) {
    case O3tcStatus::Ok:
      return {};
    case O3tcStatus::BadHeader:
      return head + " Wrong O3TC header.";
    case O3tcStatus::Ati2n:
      return head + " \"O3_TC_ATI3DC_ATI2N\" format is not supported by engine.";
    case O3tcStatus::UnknownFormat:
      return head + " Unknown O3TC format.";
    case O3tcStatus::BadSize:
      return head + " Wrong O3TC header.";
    case O3tcStatus::TooLarge:
      return PictureTooLargeText(name);
    case O3tcStatus::Truncated:
      return head + " Unexpected end of file.";
  }
  return head;
}

}  // namespace vx
