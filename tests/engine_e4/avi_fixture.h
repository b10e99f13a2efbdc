/*
 * Builds a whole RIFF file in memory, from the inside out: a payload is finished before it is
 * wrapped, so its size is known when its header is written. The integer writers feed the chunk
 * wrapper, and lists are chunks whose data starts with a kind. WriteAvi assembles the headers and
 * then the frames from an AviSpec, passing pictures through EncodeJpeg when Motion-JPEG is asked
 * for. Nothing is shared between calls, and the caller stores the returned bytes.
 */
#pragma once
// Writes small AVI files for the tests: one video stream of solid-colour frames, uncompressed
// (24-bit, bottom-up) or Motion-JPEG.
#include <jpeglib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace e4test {

using Rgb = std::array<uint8_t, 3>;

// Shifts emit the lowest byte first whatever the host's byte order, so 40 becomes 28 00 00 00 in
// hex.
inline void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
// The size field leaves out the pad byte that keeps the next chunk on an even offset: 3 bytes of
// data store size 3 but occupy 12 bytes with the header. `id` must supply four characters.
inline std::string Chunk(const char* id, const std::string& data) {
  std::string s(id, 4);
  Put32(s, static_cast<uint32_t>(data.size()));
  s += data;
  if (data.size() & 1) s.push_back(0);
  return s;
}
inline std::string List(const char* kind, const std::string& data) {
  return Chunk("LIST", std::string(kind, 4) + data);
}

// A frame whose top half is `top` and bottom half `bottom`, as a top-down RGB picture.
inline std::vector<uint8_t> TwoTone(int w, int h, Rgb top, Rgb bottom) {
  std::vector<uint8_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // With an odd height the middle row belongs to the bottom half, as h / 2 rounds down.
      const Rgb& c = y < h / 2 ? top : bottom;
      px.insert(px.end(), c.begin(), c.end());
    }
  return px;
}

inline std::string EncodeJpeg(int w, int h, const std::vector<uint8_t>& rgb) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer behind `out`, so it must be released with free, after the bytes
  // are copied into the string.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that has to be set first; the quality then adjusts
  // those defaults.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + size_t(c.next_scanline) * size_t(w) * 3;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::string s(reinterpret_cast<char*>(out), size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return s;
}

// Frames per second are rate / scale, so rate must not be zero. A non-empty frame needs width *
// height * 3 bytes.
struct AviSpec {
  int width = 8, height = 4;
  uint32_t scale = 1, rate = 2;  // two frames a second
  bool mjpeg = false;
  const char* codec = nullptr;               // overrides the compression code
  std::vector<std::vector<uint8_t>> frames;  // top-down RGB
  bool audioFirst = false;                   // an audio stream before the video stream
};

inline std::string WriteAvi(const AviSpec& a) {
  const int w = a.width, h = a.height;
  std::string avih;
  // Microseconds per frame: scale 1 and rate 2 give 500000.
  Put32(avih, 1000000u * a.scale / a.rate);
  for (int i = 0; i < 3; ++i) Put32(avih, 0);
  Put32(avih, static_cast<uint32_t>(a.frames.size()));
  Put32(avih, 0);
  Put32(avih, a.audioFirst ? 2 : 1);
  Put32(avih, 0);
  Put32(avih, static_cast<uint32_t>(w));
  Put32(avih, static_cast<uint32_t>(h));
  for (int i = 0; i < 4; ++i) Put32(avih, 0);

  auto strh = [&](const char* type, const char* handler) {
    std::string s(type, 4);
    s += std::string(handler, 4);
    for (int i = 0; i < 3; ++i) Put32(s, 0);  // flags, priority+language, initial frames
    Put32(s, a.scale);
    Put32(s, a.rate);
    Put32(s, 0);
    Put32(s, static_cast<uint32_t>(a.frames.size()));
    for (int i = 0; i < 3; ++i) Put32(s, 0);
    for (int i = 0; i < 4; ++i) Put16(s, 0);
    return s;
  };
  std::string bih;
  Put32(bih, 40);
  Put32(bih, static_cast<uint32_t>(w));
  // A positive height declares the rows bottom-up, matching the order in which they are written
  // below.
  Put32(bih, static_cast<uint32_t>(h));
  Put16(bih, 1);
  Put16(bih, 24);
  // Only this field follows the override; the stream header's handler and the frame data still
  // follow `mjpeg`.
  const std::string codec = a.codec ? a.codec : (a.mjpeg ? "MJPG" : std::string(4, '\0'));
  bih += codec.substr(0, 4);
  for (int i = 0; i < 5; ++i) Put32(bih, 0);

  std::string hdrl = Chunk("avih", avih);
  if (a.audioFirst) {
    std::string wfx;
    Put16(wfx, 1);
    Put16(wfx, 1);
    Put32(wfx, 8000);
    Put32(wfx, 8000);
    Put16(wfx, 1);
    Put16(wfx, 8);
    hdrl += List("strl", Chunk("strh", strh("auds", "\0\0\0\0")) + Chunk("strf", wfx));
  }
  hdrl += List("strl", Chunk("strh", strh("vids", a.mjpeg ? "MJPG" : "DIB ")) + Chunk("strf", bih) +
                           Chunk("JUNK", std::string(3, '\0')));
  // The digits are the stream number, which moves to 1 when audio takes stream 0.
  const char* id = a.audioFirst ? "01dc" : "00dc";
  std::string movi;
  if (a.audioFirst) movi += Chunk("00wb", std::string(5, '\x80'));
  for (const auto& f : a.frames) {
    std::string data;
    if (a.mjpeg) {
      data = EncodeJpeg(w, h, f);
    } else if (!f.empty()) {
      // Rows are padded to a multiple of four bytes: width 5 needs 15 and takes 16, width 8 takes
      // exactly 24.
      const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
      for (int y = h - 1; y >= 0; --y) {  // bottom-up, blue-green-red
        std::string row;
        for (int x = 0; x < w; ++x) {
          const uint8_t* p = &f[(size_t(y) * w + x) * 3];
          row.push_back(static_cast<char>(p[2]));
          row.push_back(static_cast<char>(p[1]));
          row.push_back(static_cast<char>(p[0]));
        }
        row.resize(stride, '\0');
        data += row;
      }
    }
    movi += Chunk(id, data);
  }
  std::string body = std::string("AVI ") + List("hdrl", hdrl) + List("movi", movi) + Chunk("idx1", "");
  std::string file = "RIFF";
  // The RIFF size excludes its own eight header bytes.
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

}  // namespace e4test
