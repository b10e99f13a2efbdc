// RIFF/AVI reading and frame decoding for video textures.
#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "engine/Advanced3D_avi.h"
#include "engine/Textures_decode.h"

namespace vx {

namespace {

struct Parser {
  const std::string& b;
  AviVideo& out;
  int videoStream = -1;  // index of the first video stream among the stream lists
  int streamCount = 0;
  bool pendingVideo = false;  // the last strh read was the first video stream
  uint32_t frameChunkA = 0, frameChunkB = 0;
  int depth = 0;

  // Walks the chunks in [begin, end); false on a damaged layout.
  bool Walk(size_t begin, size_t end, bool inMovi) {
    if (++depth > 8) return false;
    size_t at = begin;
    while (at + 8 <= end) {
      const uint32_t id = orv::LoadLe32(b, at);
      size_t size = orv::LoadLe32(b, at + 4);
      const size_t data = at + 8;
      if (size > end - data) {
        // A cut-off file keeps the whole frames it has: a truncated last frame is dropped and the
        // frame list ends with the file. A cut anywhere else means a damaged file.
        if (inMovi) break;
        if (id == FourCC('L', 'I', 'S', 'T') && end - data >= 4 && orv::LoadLe32(b, data) == FourCC('m', 'o', 'v', 'i'))
          size = end - data;
        else
          return false;
      }
      if (id == FourCC('L', 'I', 'S', 'T') || id == FourCC('R', 'I', 'F', 'F')) {
        if (size < 4) return false;
        const uint32_t kind = orv::LoadLe32(b, data);
        const bool movi = kind == FourCC('m', 'o', 'v', 'i');
        if (kind == FourCC('s', 't', 'r', 'l')) pendingVideo = false;
        if (!Walk(data + 4, data + size, inMovi || movi)) return false;
        if (kind == FourCC('s', 't', 'r', 'l')) ++streamCount;
      } else if (inMovi) {
        if (videoStream >= 0 && (id == frameChunkA || id == frameChunkB)) out.Frames.push_back({data, size});
      } else if (id == FourCC('s', 't', 'r', 'h')) {
        if (size >= 36 && orv::LoadLe32(b, data) == FourCC('v', 'i', 'd', 's') && videoStream < 0) {
          videoStream = streamCount;
          pendingVideo = true;
          out.Scale = orv::LoadLe32(b, data + 20);
          out.Rate = orv::LoadLe32(b, data + 24);
          const char tens = char('0' + videoStream / 10), ones = char('0' + videoStream % 10);
          frameChunkA = FourCC(tens, ones, 'd', 'c');
          frameChunkB = FourCC(tens, ones, 'd', 'b');
        }
      } else if (id == FourCC('s', 't', 'r', 'f') && pendingVideo) {
        if (size < 40) return false;
        const int32_t w = int32_t(orv::LoadLe32(b, data + 4));
        const int32_t h = int32_t(orv::LoadLe32(b, data + 8));
        out.Width = w;
        out.Height = h < 0 ? (h == INT32_MIN ? 0 : -h) : h;
        out.TopDown = h < 0;
        out.BitCount = orv::LoadLe16(b, data + 14);
        out.Compression = orv::LoadLe32(b, data + 16);
        pendingVideo = false;
      }
      at = data + size + (size & 1);  // chunks are padded to even sizes
    }
    --depth;
    return true;
  }
};

bool Uncompressed(uint32_t c) {
  return c == 0 || c == FourCC('D', 'I', 'B', ' ') || c == FourCC('R', 'G', 'B', ' ');
}

}  // namespace

int32_t AviVideo::DurationMs() const {
  if (Rate == 0) return 0;
  return int32_t(std::min<int64_t>(int64_t(Frames.size()) * Scale * 1000 / Rate, INT32_MAX));
}

int32_t AviVideo::FrameAt(uint32_t elapsedMs) const {
  if (Frames.empty()) return 0;
  if (Scale == 0) return 0;
  const int64_t frame = int64_t(elapsedMs) * Rate / (int64_t(Scale) * 1000);
  return int32_t(std::min<int64_t>(frame, int64_t(Frames.size()) - 1));
}

bool ReadAvi(std::string bytes, AviVideo& out, std::string& why) {
  out = AviVideo{};
  out.Bytes = std::move(bytes);
  const std::string& b = out.Bytes;
  if (b.size() < 12 || orv::LoadLe32(b, 0) != FourCC('R', 'I', 'F', 'F') ||
      orv::LoadLe32(b, 8) != FourCC('A', 'V', 'I', ' ')) {
    why = "not an AVI file";
    return false;
  }
  // The RIFF size may run past the end of a cut-off file: read what is there.
  const size_t end = std::min<size_t>(b.size(), size_t(8) + orv::LoadLe32(b, 4));
  Parser p{b, out};
  if (!p.Walk(12, end, false)) {
    why = "damaged AVI file";
    return false;
  }
  if (p.videoStream < 0 || out.Width <= 0 || out.Height <= 0) {
    why = "no video stream";
    return false;
  }
  if (!PictureSizeSane(out.Width, out.Height)) {
    why = PictureTooLarge(out.Width, out.Height) ? kPictureTooLargeWhy : "frame size out of range";
    return false;
  }
  if (Uncompressed(out.Compression)) {
    if (out.BitCount != 24 && out.BitCount != 32) {
      why = "only 24- and 32-bit uncompressed frames are read";
      return false;
    }
  } else if (out.Compression != FourCC('M', 'J', 'P', 'G')) {
    why = "unsupported video codec";
    return false;
  }
  if (out.Frames.empty()) {
    why = "no video frames";
    return false;
  }
  if (out.Rate == 0 || out.Scale == 0) {
    why = "no frame rate";
    return false;
  }
  return true;
}

bool DecodeAviFrame(const AviVideo& v, int32_t index, std::vector<uint8_t>& rgb) {
  if (index < 0 || index >= int32_t(v.Frames.size())) return false;
  while (index > 0 && v.Frames[index].Size == 0) --index;
  const auto& f = v.Frames[index];
  const size_t w = size_t(v.Width), h = size_t(v.Height);
  if (f.Size == 0) {  // nothing drawn yet: black
    rgb.assign(w * h * 3, 0);
    return true;
  }
  if (Uncompressed(v.Compression)) {
    const size_t px = v.BitCount / 8;
    const size_t stride = (w * px + 3) & ~size_t(3);
    // Checked before anything is allocated: a damaged header may claim a huge picture.
    if (f.Size < stride * h) return false;
    rgb.assign(w * h * 3, 0);
    const uint8_t* src = reinterpret_cast<const uint8_t*>(v.Bytes.data() + f.Offset);
    // Stored as blue, green, red; bottom-up unless the height was negative.
    for (size_t row = 0; row < h; ++row) {
      const uint8_t* s = src + (v.TopDown ? h - 1 - row : row) * stride;
      uint8_t* d = rgb.data() + row * w * 3;
      for (size_t x = 0; x < w; ++x) {
        d[x * 3 + 0] = s[x * px + 2];
        d[x * 3 + 1] = s[x * px + 1];
        d[x * 3 + 2] = s[x * px + 0];
      }
    }
    return true;
  }
  Picture pic;
  if (!DecodeJpeg(std::string_view(v.Bytes).substr(f.Offset, f.Size), pic)) return false;
  if (pic.width != v.Width || pic.height != v.Height) return false;
  rgb.assign(w * h * 3, 0);
  // JPEG rows come from the top; the texture takes them from the bottom.
  for (size_t row = 0; row < h; ++row)
    std::memcpy(rgb.data() + row * w * 3, pic.rgb.data() + (h - 1 - row) * w * 3, w * 3);
  return true;
}

}  // namespace vx
