#pragma once
// A small RGBA canvas for the demo world's pictures, with the few drawing operations they need
// (rectangles, frames, discs, lines, a 5 x 7 pixel font) and writers for the three file kinds
// the engine reads: 24-bit BMP, 32-bit TGA and baseline JPEG.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace demoworld {

// 0xRRGGBB plus a separate alpha.
class Picture {
 public:
  Picture(int width, int height, std::uint32_t rgb = 0, std::uint8_t alpha = 255);
  int Width() const { return w_; }
  int Height() const { return h_; }

  // (x, y) from the top-left corner; pixels outside the picture are ignored.
  void Set(int x, int y, std::uint32_t rgb, std::uint8_t alpha = 255);
  std::uint32_t At(int x, int y) const;  // 0xRRGGBB
  std::uint8_t AlphaAt(int x, int y) const;
  void Fill(int x, int y, int w, int h, std::uint32_t rgb, std::uint8_t alpha = 255);
  void Frame(int x, int y, int w, int h, std::uint32_t rgb, int thickness = 1);
  // A raised key or panel: a face with a light top-left and a dark bottom-right edge.
  void Bevel(int x, int y, int w, int h, std::uint32_t face);
  void Disc(int cx, int cy, int r, std::uint32_t rgb, std::uint8_t alpha = 255);
  void Ring(int cx, int cy, int r, int thickness, std::uint32_t rgb);
  void Line(int x0, int y0, int x1, int y1, std::uint32_t rgb, int thickness = 1);
  // Upper-case Latin letters, digits and a few signs; scale multiplies the 5 x 7 cells.
  void Text(int x, int y, std::string_view text, std::uint32_t rgb, int scale = 1);
  static int TextWidth(std::string_view text, int scale = 1) {
    return static_cast<int>(text.size()) * 6 * scale - scale;
  }

  std::string Bmp() const;  // 24-bit, bottom-up
  std::string Tga() const;  // 32-bit uncompressed, bottom-up, with alpha
  // The same with the top row first (and the header saying so). The engine uploads TGA rows in
  // file order and BMP rows top first: in this order a TGA maps onto a model as a BMP does.
  std::string TgaTopFirst() const;
  std::string Jpeg() const;  // baseline, quality 90

 private:
  std::string TgaRows(bool topFirst) const;
  int w_, h_;
  std::vector<std::uint8_t> px_;  // RGBA, top row first
};

// A round glow of `size` pixels: `inner` at the centre fading to `outer` and to transparent at
// the rim; softness > 1 narrows the bright core.
Picture Sprite(int size, std::uint32_t inner, std::uint32_t outer, double softness);

}  // namespace demoworld
