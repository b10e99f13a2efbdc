// Solid-colour O3TC writer shared by the tool, the tests and the demo world.
#include "tools/o3tcwrite/o3tcwrite.h"

#include <stdexcept>

namespace orvtools {
namespace {

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}

void Put16(std::string& s, std::uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}

}  // namespace

std::string BuildSolidO3tc(std::uint32_t width, std::uint32_t height, std::uint32_t format, std::uint32_t levels,
                           std::uint32_t colour) {
  if (format != 1 && format != 4) throw std::invalid_argument("O3TC format must be 1 (DXT1) or 4 (DXT5)");
  if (width == 0 || height == 0) throw std::invalid_argument("O3TC picture must not be empty");
  if (levels == 0) {
    levels = 1;
    for (std::uint32_t w = width, h = height; w > 1 && h > 1; w /= 2, h /= 2) ++levels;
  }
  const unsigned r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF, a = colour >> 24;
  const std::uint16_t c565 = std::uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
  // Both end colours equal and every index 0: the block is the colour throughout.
  std::string block;
  if (format == 4) {
    block += char(a);
    block += char(a);
    block.append(6, '\0');
  }
  Put16(block, c565);
  Put16(block, c565);
  block.append(4, '\0');

  std::string file(184, '\0');
  file.replace(4, 4, "O3TC");
  Put32(file, 16, 168);  // size of the header block
  Put32(file, 32, format);
  Put32(file, 36, width);
  Put32(file, 40, height);
  Put32(file, 48, levels);
  std::uint32_t w = width, h = height;
  for (std::uint32_t i = 0; i < levels; ++i) {
    const std::size_t blocks = std::size_t((w + 3) / 4) * ((h + 3) / 4);
    for (std::size_t k = 0; k < blocks; ++k) file += block;
    w /= 2;
    h /= 2;
  }
  return file;
}

}  // namespace orvtools
