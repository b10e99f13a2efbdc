#pragma once
// Our own reader of AVI (RIFF) files for video textures: the first video stream, uncompressed
// 24- or 32-bit frames or Motion-JPEG frames. No GL here.
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

struct AviVideo {
  int32_t Width = 0, Height = 0;
  uint32_t Compression = 0;  // 0 / "DIB " / "RGB " (uncompressed) or "MJPG"
  uint16_t BitCount = 0;
  bool TopDown = false;           // uncompressed rows stored from the top (a negative height)
  uint32_t Scale = 1, Rate = 25;  // frames per second = Rate / Scale
  struct Chunk {
    size_t Offset = 0, Size = 0;
  };
  std::vector<Chunk> Frames;  // in stream order; an empty chunk repeats the frame before it
  std::string Bytes;          // the whole file

  int32_t DurationMs() const;
  // The frame shown elapsedMs after the start (the last one past the end).
  int32_t FrameAt(uint32_t elapsedMs) const;
};

// Reads the file's first video stream; false with a reason for anything else (no video stream,
// a codec other than the two, a damaged file).
bool ReadAvi(std::string bytes, AviVideo& out, std::string& why);

// Decodes frame index into rgb (Width x Height x 3 bytes, R, G, B, rows from the bottom of the
// picture first, as a texture takes them). A frame with no data of its own keeps the nearest
// earlier one. False when the frame's data cannot be decoded.
bool DecodeAviFrame(const AviVideo& video, int32_t index, std::vector<uint8_t>& rgb);

// Four-character codes as the file stores them.
constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

}  // namespace vx
