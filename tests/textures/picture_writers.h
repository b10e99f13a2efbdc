#pragma once
// Small writers of test pictures, byte by byte, so every fixture says what it holds.
#include <cstdint>
#include <string>
#include <vector>

namespace texfix {

std::string Le16(unsigned v);
std::string Le32(std::uint32_t v);

// An 18-byte TGA header followed by `payload` as given.
std::string Tga(int type, int bits, int width, int height, const std::string& payload, int colourMapType = 0);

struct BmpSpec {
  int bits = 24;
  std::int32_t width = 0, height = 0;  // negative height: rows stored top first
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint32_t> masks;    // three masks after a 40-byte header (bit fields)
  std::string pixels;                  // exactly as stored
};
std::string Bmp(const BmpSpec& spec);

// A baseline JPEG of an RGB picture (rows top first) written through libjpeg.
std::string Jpeg(int width, int height, const std::vector<std::uint8_t>& rgb, int quality = 100);
// A JPEG whose frame header claims width x height over the scan data of an 8 x 8 picture.
std::string JpegClaiming(int width, int height);
// The same for 4-channel CMYK pixels (written with the Adobe marker, as Adobe writes them).
std::string JpegCmyk(int width, int height, const std::vector<std::uint8_t>& cmyk);

}  // namespace texfix
