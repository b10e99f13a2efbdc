// Truevision TGA decoding: uncompressed (type 2) and run-length encoded (type 10) true colour
// at 24 or 32 bits. Rows stay in file order; pixels come out as RGB(A).
#include <cstring>

#include "engine/Textures_decode.h"

namespace vx {

std::string PictureTooLargeText(std::string_view name) {
  return "Couldn't load \"" + std::string(name) + "\". " + std::string(kPictureTooLargeWhy);
}

namespace {
constexpr std::size_t kTgaHeader = 18;
}

TgaStatus DecodeTga(std::string_view file, TgaImage& out) {
  out = {};
  if (file.size() < kTgaHeader) return TgaStatus::ShortRead;
  auto b = reinterpret_cast<const unsigned char*>(file.data());
  const int colourMap = b[1];
  const int type = b[2];
  const int width = b[12] | b[13] << 8;
  const int height = b[14] | b[15] << 8;
  const int bits = b[16];
  if (type != 2 && type != 10) return TgaStatus::NotTrueColour;
  if (colourMap != 0) return TgaStatus::ColourMapped;
  if (bits < 24) return TgaStatus::DepthBelow24;
  if (bits != 24 && bits != 32) return TgaStatus::DepthNot24Or32;
  if (PictureTooLarge(width, height)) return TgaStatus::TooLarge;
  if (!PictureSizeSane(width, height)) return TgaStatus::ShortRead;  // no pixels at all

  const std::size_t px = std::size_t(bits / 8);
  const std::size_t count = std::size_t(width) * std::size_t(height);
  const unsigned char* src = b + kTgaHeader;
  const std::size_t avail = file.size() - kTgaHeader;
  if (type == 2) {
    if (avail < count * px) return TgaStatus::ShortRead;
  } else {
    // Every packet carries at least one pixel and covers at most 128: a file smaller than
    // that cannot hold the picture, so nothing is allocated for it.
    const std::size_t packets = (count + 127) / 128;
    if (avail < packets * (1 + px)) return TgaStatus::ShortRead;
  }

  std::vector<std::uint8_t> pixels(count * px);
  auto put = [&](std::size_t at, const unsigned char* p) {
    std::uint8_t* d = pixels.data() + at * px;
    d[0] = p[2];
    d[1] = p[1];
    d[2] = p[0];
    if (px == 4) d[3] = p[3];
  };
  if (type == 2) {
    for (std::size_t i = 0; i < count; ++i) put(i, src + i * px);
  } else {
    std::size_t pos = 0, done = 0;
    while (done < count) {
      if (pos >= avail) return TgaStatus::ShortRead;
      const unsigned head = src[pos++];
      const std::size_t n = (head & 0x80) ? head - 127 : head + 1;
      // A packet may not run past the picture nor past the end of the file.
      if (n > count - done) return TgaStatus::ShortRead;
      if (head & 0x80) {
        if (avail - pos < px) return TgaStatus::ShortRead;
        for (std::size_t k = 0; k < n; ++k) put(done + k, src + pos);
        pos += px;
      } else {
        if ((avail - pos) / px < n) return TgaStatus::ShortRead;
        for (std::size_t k = 0; k < n; ++k) put(done + k, src + pos + k * px);
        pos += n * px;
      }
      done += n;
    }
  }
  out.width = width;
  out.height = height;
  out.channels = int(px);
  out.pixels = std::move(pixels);
  return TgaStatus::Ok;
}

std::string TgaStatusText(TgaStatus status, std::string_view name, bool fromStream) {
  const std::string n(name);
  switch (status) {
    case TgaStatus::Ok:
      return {};
    case TgaStatus::NotTrueColour:
    case TgaStatus::DepthNot24Or32:
      return "Couldn't load \"" + n + "\". Only 24 and 32bit TGA supported.";
    case TgaStatus::ColourMapped:
      return "Couldn't load \"" + n + "\". Colormapped TGA files not supported.";
    case TgaStatus::DepthBelow24:
      return "Couldn't load \"" + n + "\". Only 24 bit TGA files supported.";
    case TgaStatus::TooLarge:
      return PictureTooLargeText(name);
    case TgaStatus::ShortRead:
      return fromStream ? "Couldn't read stream \"" + n + "\"!" : "Couldn't read file \"" + n + "\"!";
  }
  return {};
}

}  // namespace vx
