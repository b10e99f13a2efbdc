/*
 * Builds TGA, BMP and JPEG files in memory for the decoder tests. TGA and BMP headers are put
 * together by hand from little-endian fields, so a test can claim sizes or depths that its payload
 * does not back up. JPEGs go through libjpeg in one shared routine, and a claimed size is patched
 * into the finished bytes afterwards.
 */
#include "tests/textures/picture_writers.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>

namespace texfix {

std::string Le16(unsigned v) {
  return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}
std::string Le32(std::uint32_t v) {
  return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
}

std::string Tga(int type, int bits, int width, int height, const std::string& payload, int colourMapType) {
  std::string h(18, '\0');
  h[1] = char(colourMapType);
  h[2] = char(type);
  h.replace(12, 2, Le16(unsigned(width)));
  h.replace(14, 2, Le16(unsigned(height)));
  h[16] = char(bits);
  return h + payload;
}

std::string Bmp(const BmpSpec& s) {
  // Signed sizes pass through uint32, so a height of -9000 is stored in two's complement, which
  // marks rows as top first.
  std::string info = Le32(40) + Le32(std::uint32_t(s.width)) + Le32(std::uint32_t(s.height)) + Le16(1) +
                     Le16(unsigned(s.bits)) + Le32(s.compression) + Le32(std::uint32_t(s.pixels.size())) + Le32(2835) +
                     Le32(2835) + Le32(std::uint32_t(s.palette.size())) + Le32(0);
  for (auto m : s.masks) info += Le32(m);
  for (auto c : s.palette) info += Le32(c);
  // Pixels start after the 14-byte file header, the info header, the masks and the palette: with
  // four palette entries, 14 + 40 + 16 = 70.
  const std::uint32_t offset = 14 + std::uint32_t(info.size());
  return "BM" + Le32(offset + std::uint32_t(s.pixels.size())) + Le32(0) + Le32(offset) + info + s.pixels;
}

namespace {
std::string WriteJpeg(int width, int height, const std::vector<std::uint8_t>& px, int comps, J_COLOR_SPACE space,
                      int quality) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // A null buffer makes libjpeg allocate one and grow it as needed; it belongs to the caller,
  // hence the free below.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.input_components = comps;
  c.in_color_space = space;
  // The defaults are derived from in_color_space, so that has to be set first.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row =
        const_cast<JSAMPROW>(px.data() + std::size_t(c.next_scanline) * std::size_t(width) * std::size_t(comps));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // mem and size are final only after jpeg_finish_compress.
  std::string out(reinterpret_cast<char*>(mem), size);
  std::free(mem);
  return out;
}

}  // namespace

std::string Jpeg(int width, int height, const std::vector<std::uint8_t>& rgb, int quality) {
  return WriteJpeg(width, height, rgb, 3, JCS_RGB, quality);
}

std::string JpegCmyk(int width, int height, const std::vector<std::uint8_t>& cmyk) {
  return WriteJpeg(width, height, cmyk, 4, JCS_CMYK, 100);
}

std::string JpegClaiming(int width, int height) {
  std::string j = Jpeg(8, 8, std::vector<std::uint8_t>(8 * 8 * 3, 90));
  const std::size_t sof = j.find("\xFF\xC0");
  if (sof == std::string::npos || sof + 9 > j.size()) return j;
  // After the two marker bytes come two of length and one of precision, then height and width,
  // high byte first. A width of 9000 (0x2328) is stored as 0x23, 0x28.
  j[sof + 5] = char(height >> 8), j[sof + 6] = char(height & 0xFF);
  j[sof + 7] = char(width >> 8), j[sof + 8] = char(width & 0xFF);
  return j;
}

}  // namespace texfix
