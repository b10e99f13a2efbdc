// Sample pictures in every format the engine's texture loaders read, loose and packed, so each
// loader has a file to show in the built tree: data/samples/.
#include <string>

#include "tools/demoworld/demoworld.h"
#include "tools/dpcpack/dpcpack.h"
#include "tools/o3tcwrite/o3tcwrite.h"

namespace {

// Low byte first, as TGA and BMP headers need: 64 becomes 40 00 in hex. Bits above the low 16 are
// dropped.
std::string Le16(unsigned v) {
  return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}
std::string Le32(unsigned v) {
  return Le16(v & 0xFFFF) + Le16(v >> 16);
}

// A 64 x 64 checker of two colours (0xRRGGBB), 8-pixel squares.
bool Light(int x, int y) {
  // Square indices are summed: (8, 0) gives 1, the second colour; (8, 8) gives 2, the first.
  return ((x / 8) + (y / 8)) % 2 == 0;
}

std::string CheckerTga(unsigned a, unsigned b) {
  std::string f(18, '\0');
  // Type 2 is uncompressed true colour, so raw pixels follow the 18-byte header directly.
  f[2] = 2;
  f.replace(12, 2, Le16(64));
  f.replace(14, 2, Le16(64));
  f[16] = 32;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const unsigned c = Light(x, y) ? a : b;
      // Stored blue, green, red, then opaque alpha, matching the 32 bits declared above.
      f += {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF), char(0xFF)};
    }
  return f;
}

std::string CheckerBmp(unsigned a, unsigned b) {
  std::string pixels;
  // A positive BMP height means the bottom row is stored first.
  for (int y = 63; y >= 0; --y)
    for (int x = 0; x < 64; ++x) {
      const unsigned c = Light(x, y) ? a : b;
      // Rows must fill multiples of 4 bytes; 64 × 3 = 192 already does, but another width could
      // need padding.
      pixels += {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF)};
    }
  const std::string info = Le32(40) + Le32(64) + Le32(64) + Le16(1) + Le16(24) + Le32(0) +
                           Le32(unsigned(pixels.size())) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0);
  // Pixels start at 54: 14 bytes of file header plus 40 of info.
  return "BM" + Le32(54 + unsigned(pixels.size())) + Le32(0) + Le32(54) + info + pixels;
}

}  // namespace

DEMOWORLD_STEP(60, TextureSamples) {
  const std::string tga = CheckerTga(0xD0D0D0, 0x404040);
  const std::string bmp = CheckerBmp(0xC08040, 0x402010);
  const std::string o3tc = orvtools::BuildSolidO3tc(64, 64, 1, 0, 0xFF808080);
  out.Bytes("data/samples/checker.tga", tga);
  out.Bytes("data/samples/checker.bmp", bmp);
  out.Bytes("data/samples/grey.o3tc", o3tc);
  out.Bytes("data/samples/samples.dpc",
            orvtools::BuildDpc({{"checker.tga", tga}, {"checker.bmp", bmp}, {"grey.o3tc", o3tc}}));
}
