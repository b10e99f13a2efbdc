// Windows bitmap decoding into 24-bit pictures, rows from the top: 1, 4 and 8 bits through a
// palette (8 and 4 also run-length encoded), 16 and 32 bits plain or with bit-field masks,
// 24 bits. Core (OS/2) headers and the longer info headers are read alike.
#include <array>
#include <bit>
#include <cstring>

#include "common/bytes.h"
#include "engine/Textures_decode.h"

namespace vx {
namespace {

// Decodes a bitmap by settling its layout first and its pixels last. DecodeBmp reads either header
// form into common variables, works out channel masks and palette, then takes the run-length path,
// which gathers palette indices first, or the plain path, which reads fixed-size rows. Both place
// rows through rowOf; palette colours come from colourOf, and Field scales masked channels to 8
// bits. The order matters: sides are checked before buffers are sized, and the pixel offset before
// it is subtracted from the file size.
constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

// One channel of a bit-field pixel scaled to 8 bits.
struct Field {
  std::uint32_t mask = 0;
  int shift = 0, bits = 0;
  explicit Field(std::uint32_t m = 0) : mask(m) {
    if (m) {
      shift = std::countr_zero(m);
      bits = std::popcount(m >> shift);
      if (bits > 8) {  // keep the top 8 bits of a wide field
        // A 10-bit mask 0x3FF00000 starts at shift 20; dropping its 2 low bits gives shift 22 and
        // mask 0x3FC00000.
        shift += bits - 8;
        bits = 8;
        mask = ((1u << 8) - 1) << shift;
      }
    }
  }
  std::uint8_t Get(std::uint32_t v) const {
    // A zero mask has no bits, which would make max below 0 and a divisor.
    if (!bits) return 0;
    std::uint32_t x = (v & mask) >> shift;
    std::uint32_t max = (1u << bits) - 1;
    // Adding max / 2 rounds to the nearest: the 5-bit value 16 gives (4080 + 15) / 31 = 132, and
    // 31 gives 255.
    return std::uint8_t((x * 255 + max / 2) / max);
  }
};

bool Fail(std::string* why, std::string_view text) {
  if (why) *why = text;
  return false;
}

}  // namespace

bool DecodeBmp(std::string_view file, Picture& out, std::string* why) {
  out = {};
  const auto* f = reinterpret_cast<const unsigned char*>(file.data());
  const std::size_t size = file.size();
  if (size < 14 + 12 || f[0] != 'B' || f[1] != 'M') return Fail(why, "not a bitmap");
  const std::uint32_t bitsOffset = orv::LoadLe32(f + 10);
  const std::uint32_t hdr = orv::LoadLe32(f + 14);
  // Summed in 64 bits, as a header size near 2^32 would otherwise wrap and pass.
  if (hdr < 12 || 14 + std::uint64_t(hdr) > size) return Fail(why, "bad header");

  std::int64_t width, height;
  int bpp;
  std::uint32_t compression = kBiRgb, colorsUsed = 0;
  std::size_t paletteEntry = 4;
  const unsigned char* h = f + 14;
  // Core headers hold unsigned 16-bit sides, so they can't be top-down, and use 3-byte palette
  // entries.
  if (hdr == 12) {  // core header
    width = orv::LoadLe16(h + 4);
    height = orv::LoadLe16(h + 6);
    bpp = orv::LoadLe16(h + 10);
    paletteEntry = 3;
  } else {
    if (hdr < 40) return Fail(why, "bad header");
    width = std::int32_t(orv::LoadLe32(h + 4));
    // The 32-bit cast keeps the sign, and the 64-bit variable lets even the lowest negative height
    // be negated below.
    height = std::int32_t(orv::LoadLe32(h + 8));
    bpp = orv::LoadLe16(h + 14);
    compression = orv::LoadLe32(h + 16);
    colorsUsed = orv::LoadLe32(h + 32);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (PictureTooLarge(width, height)) return Fail(why, kPictureTooLargeWhy);
  if (!PictureSizeSane(width, height)) return Fail(why, "bad picture size");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return Fail(why, "unsupported depth");

  // Pixel masks for 16 and 32 bits.
  std::uint32_t masks[3] = {0, 0, 0};
  if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
    if (bpp != 16 && bpp != 32) return Fail(why, "bit fields need 16 or 32 bits");
    // From 52 bytes on, the header itself contains the masks at offset 40; a shorter one is
    // followed by them.
    if (hdr >= 52) {
      for (int i = 0; i < 3; ++i) masks[i] = orv::LoadLe32(h + 40 + 4 * i);
    } else {
      if (14 + std::uint64_t(hdr) + 12 > size) return Fail(why, "bad header");
      for (int i = 0; i < 3; ++i) masks[i] = orv::LoadLe32(h + hdr + 4 * i);
    }
  } else if (compression == kBiRgb) {
    if (bpp == 16) {
      masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (bpp == 32) {
      masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }
  } else if (!(compression == kBiRle8 && bpp == 8) && !(compression == kBiRle4 && bpp == 4)) {
    return Fail(why, "unsupported compression");
  }
  const Field fr(masks[0]), fg(masks[1]), fb(masks[2]);

  // Palette: it follows the header (and the masks of a bare info header).
  std::vector<Rgb> palette;
  if (bpp <= 8) {
    // Zero colours used means a full palette: 16 entries at 4 bits.
    std::uint64_t n = colorsUsed ? colorsUsed : (1u << bpp);
    if (n > 256) n = 256;
    std::uint64_t at = 14 + std::uint64_t(hdr);
    if (compression == kBiBitfields && hdr == 40) at += 12;
    // A palette cut short by the pixel data or the file end keeps what is there.
    std::uint64_t end = std::min<std::uint64_t>(size, bitsOffset > at ? bitsOffset : size);
    // With 4-byte entries from byte 54 and pixels at 118, (118 - 54) / 4 leaves room for 16
    // entries, even if the header claims 256.
    if (at < end)
      n = std::min<std::uint64_t>(n, (end - at) / paletteEntry);
    else
      n = 0;
    palette.resize(std::size_t(n));
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const unsigned char* p = f + at + i * paletteEntry;
      palette[i] = {p[2], p[1], p[0]};
    }
  }
  // An index past a short palette shows as black.
  auto colourOf = [&](unsigned index) { return index < palette.size() ? palette[index] : Rgb{}; };

  if (bitsOffset >= size) return Fail(why, "no pixel data");
  const unsigned char* bits = f + bitsOffset;
  const std::size_t avail = size - bitsOffset;
  const std::size_t w = std::size_t(width), hgt = std::size_t(height);

  out.width = int(width);
  out.height = int(height);
  // Rows are decoded in file order; `rowOf` maps a file row to a picture row.
  auto rowOf = [&](std::size_t fileRow) { return topDown ? fileRow : hgt - 1 - fileRow; };

  if (compression == kBiRle8 || compression == kBiRle4) {
    if (topDown) return Fail(why, "run-length bitmaps are stored bottom-up");
    // Pixels a run skips keep palette colour 0, as in a freshly made palette picture.
    std::vector<std::uint8_t> idx(w * hgt, 0);
    std::size_t pos = 0, x = 0, y = 0;
    const bool four = compression == kBiRle4;
    auto set = [&](unsigned v) {
      // Pixels outside the picture are dropped, but x still moves on, so a long run never spills
      // into the next row.
      if (x < w && y < hgt) idx[y * w + x] = std::uint8_t(v);
      ++x;
    };
    while (true) {
      if (pos + 2 > avail) break;  // a stream without its end code ends here
      const unsigned n = bits[pos], c = bits[pos + 1];
      pos += 2;
      if (n > 0) {
        // In 4-bit runs the two halves of the byte alternate: n = 5 with 0x3A sets 3, 10, 3, 10,
        // 3.
        for (unsigned k = 0; k < n; ++k) set(four ? ((k & 1) ? (c & 15) : (c >> 4)) : c);
      } else if (c == 0) {
        x = 0;
        ++y;
      } else if (c == 1) {
        break;
      } else if (c == 2) {
        if (pos + 2 > avail) break;
        x += bits[pos];
        y += bits[pos + 1];
        pos += 2;
      } else {
        // Codes from 3 up copy c literal pixels. Five 4-bit pixels fill 3 bytes, and the padding
        // to an even count moves pos by 4.
        const std::size_t bytes = four ? (c + 1) / 2 : c;
        if (bytes > avail - pos) return Fail(why, "run past the end of the file");
        for (unsigned k = 0; k < c; ++k) {
          unsigned v = four ? ((k & 1) ? (bits[pos + k / 2] & 15) : (bits[pos + k / 2] >> 4)) : bits[pos + k];
          set(v);
        }
        pos += bytes + (bytes & 1);
      }
      if (y >= hgt) break;
    }
    out.rgb.resize(w * hgt * 3);
    for (std::size_t r = 0; r < hgt; ++r) {
      std::uint8_t* d = out.rgb.data() + rowOf(r) * w * 3;
      for (std::size_t i = 0; i < w; ++i) {
        Rgb c = colourOf(idx[r * w + i]);
        d[3 * i] = c.r, d[3 * i + 1] = c.g, d[3 * i + 2] = c.b;
      }
    }
    return true;
  }

  // Rows are padded to 4 bytes: 5 pixels of 24 bits need 15 bytes and take 16.
  const std::size_t stride = ((w * std::size_t(bpp) + 31) / 32) * 4;
  // The last row need not carry its padding.
  const std::size_t lastRow = (w * std::size_t(bpp) + 7) / 8;
  // A 5x3 picture of 24 bits needs 16 * 2 + 15 = 47 bytes. This one test lets the loop below read
  // without further checks.
  if (avail < stride * (hgt - 1) + lastRow) return Fail(why, "file shorter than its pixels");
  out.rgb.resize(w * hgt * 3);
  for (std::size_t r = 0; r < hgt; ++r) {
    const unsigned char* s = bits + r * stride;
    std::uint8_t* d = out.rgb.data() + rowOf(r) * w * 3;
    for (std::size_t i = 0; i < w; ++i) {
      Rgb c;
      switch (bpp) {
        case 1:
          // The leftmost pixel is the top bit: pixel 10 is bit 5 of byte 1.
          c = colourOf((s[i / 8] >> (7 - i % 8)) & 1);
          break;
        case 4:
          c = colourOf((i & 1) ? (s[i / 2] & 15) : (s[i / 2] >> 4));
          break;
        case 8:
          c = colourOf(s[i]);
          break;
        case 16: {
          std::uint32_t v = orv::LoadLe16(s + 2 * i);
          c = {fr.Get(v), fg.Get(v), fb.Get(v)};
          break;
        }
        case 24:
          c = {s[3 * i + 2], s[3 * i + 1], s[3 * i]};
          break;
        default: {
          std::uint32_t v = orv::LoadLe32(s + 4 * i);
          // Only three masks are kept, so an alpha channel in the file is dropped.
          c = {fr.Get(v), fg.Get(v), fb.Get(v)};
          break;
        }
      }
      d[3 * i] = c.r, d[3 * i + 1] = c.g, d[3 * i + 2] = c.b;
    }
  }
  return true;
}

}  // namespace vx
