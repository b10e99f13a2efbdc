/*
 * Draws simple shapes and block letters into an RGBA pixel buffer and encodes the result as BMP,
 * TGA or JPEG bytes in a string. The drawing operations end in Set, which clips to the picture and
 * overwrites the pixel instead of blending. The encoders read the pixels back through At and
 * AlphaAt and leave the picture unchanged. Sprite builds a new picture whose colour and alpha fall
 * off from the centre.
 */
#include "tools/demoworld/picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

// After <cstdio>: the header uses FILE and size_t without including them.
#include <jpeglib.h>

namespace demoworld {
namespace {

std::string Le16(unsigned v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string Le32(unsigned v) {
  return Le16(v & 0xFFFF) + Le16(v >> 16);
}

// 5 x 7 cells, rows top to bottom, "#" set.
const char* Glyph(char c) {
  // The pixel at a row and column is character row * 5 + column. Text reads all 35 without
  // checking the length, so a new glyph needs its trailing spaces too.
  switch (c) {
    case 'A':
      return " ### #   ##   #######   ##   ##   #";
    case 'B':
      return "#### #   ##   ##### #   ##   ##### ";
    case 'C':
      return " ### #   ##    #    #    #   # ### ";
    case 'D':
      return "#### #   ##   ##   ##   ##   ##### ";
    case 'E':
      return "######    #    #### #    #    #####";
    case 'F':
      return "######    #    #### #    #    #    ";
    case 'G':
      return " ### #   ##    # ####   ##   # ### ";
    case 'H':
      return "#   ##   ##   #######   ##   ##   #";
    case 'I':
      return " ###   #    #    #    #    #   ### ";
    case 'J':
      return "  ###   #    #    #    ##   # ### ";
    case 'K':
      return "#   ##  # # #  ##   # #  #  # #   #";
    case 'L':
      return "#    #    #    #    #    #    #####";
    case 'M':
      return "#   ### ### # ##   ##   ##   ##   #";
    case 'N':
      return "#   ###  ## # ##  ###   ##   ##   #";
    case 'O':
      return " ### #   ##   ##   ##   ##   # ### ";
    case 'P':
      return "#### #   ##   ##### #    #    #    ";
    case 'R':
      return "#### #   ##   ##### # #  #  # #   #";
    case 'S':
      return " #####    #     ###     #    ##### ";
    case 'T':
      return "#####  #    #    #    #    #    #  ";
    case 'U':
      return "#   ##   ##   ##   ##   ##   # ### ";
    case 'V':
      return "#   ##   ##   ##   ##   # # #   #  ";
    case 'W':
      return "#   ##   ##   ## # ## # ### ##   #";
    case 'X':
      return "#   ##   # # #   #   # # #   ##   #";
    case 'Y':
      return "#   ##   # # #   #    #    #    #  ";
    case 'Z':
      return "#####    #   #   #   #   #    #####";
    case '0':
      return " ### #   ##  ### # ###  ##   # ### ";
    case '1':
      return "  #   ##    #    #    #    #   ### ";
    case '2':
      return " ### #   #    #  ##  #    #    #####";
    case '3':
      return " ### #   #    #  ##     ##   # ### ";
    case '4':
      return "   #   ##  # # #  # #####   #    # ";
    case '5':
      return "######    ####     #    ##   # ### ";
    case '6':
      return " ### #    #    #### #   ##   # ### ";
    case '7':
      return "#####    #   #   #   #    #    #   ";
    case '8':
      return " ### #   ##   # ### #   ##   # ### ";
    case '9':
      return " ### #   ##   # ####    #    # ### ";
    case '-':
      return "               #####               ";
    case '+':
      return "       #    #  #####  #    #       ";
    case '.':
      return "                              ##   ";
    case '<':
      return "   #   #   #   #     #     #     # ";
    case '>':
      return " #     #     #     #   #   #   #   ";
    // A character without a glyph, such as Q or a comma, becomes a blank cell, so the text after
    // it keeps its place.
    default:
      return "                                   ";
  }
}

}  // namespace

Picture::Picture(int width, int height, std::uint32_t rgb, std::uint8_t alpha)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height * 4) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("picture size");
  Fill(0, 0, width, height, rgb, alpha);
}

void Picture::Set(int x, int y, std::uint32_t rgb, std::uint8_t alpha) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
  p[0] = (rgb >> 16) & 0xFF;
  p[1] = (rgb >> 8) & 0xFF;
  p[2] = rgb & 0xFF;
  p[3] = alpha;
}

// No bounds check here or in AlphaAt, unlike Set: the caller keeps x and y inside the picture.
std::uint32_t Picture::At(int x, int y) const {
  const std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
  return (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
}

std::uint8_t Picture::AlphaAt(int x, int y) const {
  return px_[(static_cast<std::size_t>(y) * w_ + x) * 4 + 3];
}

void Picture::Fill(int x, int y, int w, int h, std::uint32_t rgb, std::uint8_t alpha) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, rgb, alpha);
}

void Picture::Frame(int x, int y, int w, int h, std::uint32_t rgb, int t) {
  Fill(x, y, w, t, rgb);
  Fill(x, y + h - t, w, t, rgb);
  Fill(x, y, t, h, rgb);
  Fill(x + w - t, y, t, h, rgb);
}

void Picture::Bevel(int x, int y, int w, int h, std::uint32_t face) {
  auto shade = [](std::uint32_t c, int pct) {
    // Scales one channel by a percentage. The clamp keeps a bright one from spilling into its
    // neighbour: 192 at 150 percent would be 288 and becomes 255.
    auto ch = [&](int s) { return static_cast<std::uint32_t>(std::clamp<int>(((c >> s) & 0xFF) * pct / 100, 0, 255)); };
    return (ch(16) << 16) | (ch(8) << 8) | ch(0);
  };
  Fill(x, y, w, h, face);
  Fill(x, y, w, 2, shade(face, 150));
  Fill(x, y, 2, h, shade(face, 150));
  // Drawn after the light edges, so the dark ones take the two corners they share with them,
  // bottom-left and top-right.
  Fill(x, y + h - 2, w, 2, shade(face, 50));
  Fill(x + w - 2, y, 2, h, shade(face, 50));
}

void Picture::Disc(int cx, int cy, int r, std::uint32_t rgb, std::uint8_t alpha) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r) Set(cx + x, cy + y, rgb, alpha);
}

void Picture::Ring(int cx, int cy, int r, int t, std::uint32_t rgb) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      const int d = x * x + y * y;
      // Compares squares, which needs no roots. The outer limit is included and the inner one is
      // not: r = 10, t = 2 keeps squared distances 65 to 100.
      if (d <= r * r && d > (r - t) * (r - t)) Set(cx + x, cy + y, rgb);
    }
}

void Picture::Line(int x0, int y0, int x1, int y1, std::uint32_t rgb, int t) {
  // One step per pixel along the longer axis leaves no gaps. The 1 keeps a line of zero length
  // from dividing by zero, and its point is still drawn.
  const int n = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
  for (int i = 0; i <= n; ++i) {
    const int x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * i / n;
    // The square brush is centred for odd t; for even t it reaches one pixel further left and up:
    // t = 2 covers x - 1 and x.
    Fill(x - t / 2, y - t / 2, t, t, rgb);
  }
}

void Picture::Text(int x, int y, std::string_view text, std::uint32_t rgb, int scale) {
  for (char c : text) {
    // toupper needs a value that fits unsigned char, hence the inner cast. The text is read byte
    // by byte, so a multi-byte UTF-8 letter leaves one blank cell per byte.
    const char* g = Glyph(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (g[row * 5 + col] == '#') Fill(x + col * scale, y + row * scale, scale, scale, rgb);
    // Five columns and a blank one: at scale 2 the next letter starts 12 pixels on. TextWidth in
    // the header counts on this step.
    x += 6 * scale;
  }
}

std::string Picture::Bmp() const {
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, so the stride is 16.
  const int stride = (w_ * 3 + 3) / 4 * 4;
  std::string pixels;
  pixels.reserve(static_cast<std::size_t>(stride) * h_);
  for (int y = h_ - 1; y >= 0; --y) {
    for (int x = 0; x < w_; ++x) {
      const std::uint32_t c = At(x, y);
      pixels += {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF), static_cast<char>((c >> 16) & 0xFF)};
    }
    pixels.append(static_cast<std::size_t>(stride - w_ * 3), '\0');
  }
  const auto size = static_cast<unsigned>(pixels.size());
  const std::string info = Le32(40) + Le32(static_cast<unsigned>(w_)) + Le32(static_cast<unsigned>(h_)) + Le16(1) +
                           Le16(24) + Le32(0) + Le32(size) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0);
  // 54 is the 14-byte file header plus the 40-byte info block, and so also the offset of the first
  // pixel. A change to either block must change both uses.
  return "BM" + Le32(54 + size) + Le32(0) + Le32(54) + info + pixels;
}

std::string Picture::Tga() const {
  return TgaRows(false);
}

std::string Picture::TgaTopFirst() const {
  return TgaRows(true);
}

std::string Picture::TgaRows(bool topFirst) const {
  std::string f(18, '\0');
  f[2] = 2;  // uncompressed true colour
  f.replace(12, 2, Le16(static_cast<unsigned>(w_)));
  f.replace(14, 2, Le16(static_cast<unsigned>(h_)));
  f[16] = 32;
  f[17] = topFirst ? 0x28 : 8;  // eight alpha bits; rows from the top or from the bottom
  for (int row = 0; row < h_; ++row) {
    const int y = topFirst ? row : h_ - 1 - row;
    for (int x = 0; x < w_; ++x) {
      const std::uint32_t c = At(x, y);
      f += {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF), static_cast<char>((c >> 16) & 0xFF),
            static_cast<char>(AlphaAt(x, y))};
    }
  }
  return f;
}

std::string Picture::Jpeg() const {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer and may replace it as the data grows, so buffer and size are
  // final only after jpeg_finish_compress. Freeing it falls to this method.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(w_);
  cinfo.image_height = static_cast<JDIMENSION>(h_);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Picks its settings from in_color_space, so the input fields come first; the quality comes
  // after, or the defaults would overwrite it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w_) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < w_; ++x) {
      const std::uint32_t c = At(x, y);
      row[static_cast<std::size_t>(x) * 3] = (c >> 16) & 0xFF;
      row[static_cast<std::size_t>(x) * 3 + 1] = (c >> 8) & 0xFF;
      row[static_cast<std::size_t>(x) * 3 + 2] = c & 0xFF;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

Picture Sprite(int size, std::uint32_t inner, std::uint32_t outer, double softness) {
  Picture p(size, size, outer, 0);
  // The middle between the outermost pixels: size 5 gives 2, size 4 gives 1.5, where no pixel lies
  // exactly on the centre.
  const double c = (size - 1) / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x - c, y - c) / c;
      if (d >= 1) continue;
      // With size 5 and softness 2, one pixel off the centre has d = 0.5 and k = 0.25: a quarter
      // of the inner colour, and alpha 63.
      const double k = std::pow(1 - d, softness);
      auto mix = [&](int s) {
        return static_cast<std::uint32_t>(((inner >> s) & 0xFF) * k + ((outer >> s) & 0xFF) * (1 - k));
      };
      p.Set(x, y, (mix(16) << 16) | (mix(8) << 8) | mix(0), static_cast<std::uint8_t>(255 * k));
    }
  return p;
}

}  // namespace demoworld
