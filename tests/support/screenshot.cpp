/*
 * Packs pixels into 24-bit BMP bytes, measures how much of an RGBA frame was drawn, and reads a
 * BMP back for lookups by pixel. Writer and reader share one layout: a 54-byte header, rows padded
 * to four bytes and stored bottom first, and blue, green, red within a pixel. Load() must succeed
 * before At() is used, since At() checks only against w and h.
 */
#include "tests/support/screenshot.h"

#include <cstddef>
#include <fstream>
#include <iterator>
#include <unordered_set>

namespace orvtest {

std::string Bmp24(int width, int height, const std::uint8_t* pixels, int channels, bool topRowFirst) {
  // Rounds a row up to a multiple of four bytes: width 5 needs 15 bytes of colour and gets a
  // stride of 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  const std::size_t size = 54 + stride * static_cast<std::size_t>(height);
  std::string b(size, '\0');
  const auto le32 = [&b](std::size_t at, std::uint32_t v) {
    for (std::size_t k = 0; k < 4; ++k) b[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  le32(2, static_cast<std::uint32_t>(size));
  le32(10, 54);
  le32(14, 40);
  le32(18, static_cast<std::uint32_t>(width));
  le32(22, static_cast<std::uint32_t>(height));
  b[26] = 1;
  b[28] = 24;
  le32(34, static_cast<std::uint32_t>(size - 54));
  le32(38, 2835);
  le32(42, 2835);
  for (int row = 0; row < height; ++row) {  // BMP rows go bottom first
    // With four rows given top first, file row 0 takes source row 3; bottom-first input already
    // has the file's order.
    const int y = topRowFirst ? height - 1 - row : row;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * width + x) * static_cast<std::size_t>(channels);
      const std::size_t d = 54 + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(x) * 3;
      b[d] = static_cast<char>(p[2]);
      b[d + 1] = static_cast<char>(p[1]);
      b[d + 2] = static_cast<char>(p[0]);
    }
  }
  return b;
}

FrameCoverage CoverageOf(const std::vector<std::uint8_t>& rgba) {
  std::unordered_set<std::uint32_t> colours;
  std::size_t covered = 0;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    colours.insert(rgba[i] | (rgba[i + 1] << 8) | (rgba[i + 2] << 16));
    // Alpha counts neither here nor in the colour key, so an opaque black pixel stays uncovered.
    if (rgba[i] | rgba[i + 1] | rgba[i + 2]) ++covered;
  }
  const std::size_t pixels = rgba.size() / 4;
  return {pixels ? static_cast<double>(covered) / static_cast<double>(pixels) : 0.0, static_cast<int>(colours.size())};
}

bool BmpPicture::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  data.assign(std::istreambuf_iterator<char>(in), {});
  if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
  auto u32 = [&](int at) {
    return static_cast<int>(static_cast<std::uint8_t>(data[at]) | static_cast<std::uint8_t>(data[at + 1]) << 8 |
                            static_cast<std::uint8_t>(data[at + 2]) << 16 |
                            static_cast<std::uint8_t>(data[at + 3]) << 24);
  };
  const int bits = static_cast<std::uint8_t>(data[28]) | static_cast<std::uint8_t>(data[29]) << 8;
  w = u32(18);
  h = u32(22);
  // A negative height, the mark of a top-down BMP, is refused; extra bytes after the pixels are
  // accepted.
  return bits == 24 && w > 0 && h > 0 &&
         data.size() >= static_cast<std::size_t>(54) + static_cast<std::size_t>((w * 3 + 3) / 4 * 4) * h;
}

BmpPicture::Rgb BmpPicture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= w || y >= h) return {};
  // In a 5 x 4 picture, pixel (2, 0) starts at 54 + 3 * 16 + 6 = 108.
  const std::size_t at = 54 + static_cast<std::size_t>((h - 1 - y) * ((w * 3 + 3) / 4 * 4) + x * 3);
  return {static_cast<std::uint8_t>(data[at + 2]), static_cast<std::uint8_t>(data[at + 1]),
          static_cast<std::uint8_t>(data[at])};
}

}  // namespace orvtest
