#pragma once
// Frames read back from the screen in the drawing tests: a 24-bit BMP of them to look at, and
// how much of a frame was drawn at all.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvtest {

// A 24-bit BMP of width x height pixels of `channels` bytes each (3 RGB or 4 RGBA), stored
// top row first or, as OpenGL reads them, bottom row first.
std::string Bmp24(int width, int height, const std::uint8_t* pixels, int channels, bool topRowFirst);

// Of an RGBA frame: the share of pixels not left black (the clear colour) and the number of
// distinct colours.
struct FrameCoverage {
  double covered = 0;
  int colours = 0;
};
FrameCoverage CoverageOf(const std::vector<std::uint8_t>& rgba);

// A 24-bit uncompressed BMP read back (the generated sheet pictures), pixels by (x, y) from the
// top-left corner.
struct BmpPicture {
  struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
  };
  int w = 0, h = 0;
  std::string data;
  // False when the file cannot be read or is no 24-bit BMP of its stated size.
  bool Load(const std::filesystem::path& file);
  // The pixel; black outside the picture.
  Rgb At(int x, int y) const;
};

}  // namespace orvtest
