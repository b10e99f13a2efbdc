/*
 * Converts between Windows-1251 and UTF-8 one code point at a time. ASCII and the letters А to я
 * are computed, while bytes 0x80 to 0xBF go through a table that is searched in the other
 * direction. Case changes are made on code points too, then stored in two 256-byte tables, so that
 * folding a text costs one lookup per byte.
 */
#include "common/cp1251.h"

#include <array>

namespace orv {
namespace {

// Indexed by byte minus 0x80. Bytes from 0xC0 up are computed instead, so both lookups stay below
// index 64.
constexpr char16_t kHigh[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

char32_t LowerCodePoint(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  if (cp >= 0x0410 && cp <= 0x042F) return cp + 0x20;
  // This block lies 0x50 below its small letters, not 0x20: Ё, 0x0401, becomes 0x0451.
  if (cp >= 0x0400 && cp <= 0x040F) return cp + 0x50;
  if (cp == 0x0490) return 0x0491;
  return cp;
}

char32_t UpperCodePoint(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 0x20;
  if (cp >= 0x0430 && cp <= 0x044F) return cp - 0x20;
  if (cp >= 0x0450 && cp <= 0x045F) return cp - 0x50;
  if (cp == 0x0491) return 0x0490;
  return cp;
}

struct CaseTables {
  std::array<unsigned char, 256> lower{}, upper{};
  CaseTables() {
    for (int b = 0; b < 256; ++b) {
      // Each byte goes to its code point, changes case there and comes back: 0xA8 (Ё) is U+0401,
      // lowers to U+0451 and returns as 0xB8. A negative result leaves the byte as it is.
      int lo = CodePointToCp1251(LowerCodePoint(Cp1251ToCodePoint(static_cast<unsigned char>(b))));
      int up = CodePointToCp1251(UpperCodePoint(Cp1251ToCodePoint(static_cast<unsigned char>(b))));
      lower[b] = static_cast<unsigned char>(lo < 0 ? b : lo);
      upper[b] = static_cast<unsigned char>(up < 0 ? b : up);
    }
  }
};

// Built on the first call, so code that runs during static initialisation also gets filled tables.
const CaseTables& Cases() {
  static const CaseTables t;
  return t;
}

// The lead byte's high bits give the length and each following byte carries six bits: U+0416
// becomes D0 96.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t Cp1251ToCodePoint(unsigned char b) {
  if (b < 0x80) return b;
  // The 64 letters А to я are contiguous in both encodings, so 0xE0 gives U+0430.
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return kHigh[b - 0x80];
}

int CodePointToCp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
  // The index found is the byte's offset from 0x80: U+20AC is entry 8 and gives 0x88.
  for (int i = 0; i < 64; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  // Two bytes per character are enough for Cyrillic letters; signs such as № take three, and the
  // string then grows by itself.
  out.reserve(text.size() * 2);
  for (char c : text) AppendUtf8(out, Cp1251ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      // A continuation byte without a lead, or a byte from 0xF8 up, costs one '?' and one byte.
      out += '?';
      ++i;
      continue;
    }
    // When the announced length runs past the end, one '?' stands for all that remains.
    if (i + len > n) {
      out += '?';
      break;
    }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out += '?';
      // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
      // possible start: D0 41 gives '?' and then 'A'.
      ++i;
      continue;
    }
    i += len;
    int b = CodePointToCp1251(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

unsigned char Cp1251Lower(unsigned char b) { return Cases().lower[b]; }
unsigned char Cp1251Upper(unsigned char b) { return Cases().upper[b]; }

std::string Cp1251ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Cp1251Lower(static_cast<unsigned char>(c)));
  return out;
}

bool Cp1251EqualNoCase(std::string_view a, std::string_view b) {
  // One character is one byte here and folding keeps the length, so texts of different sizes
  // cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Cp1251Lower(static_cast<unsigned char>(a[i])) != Cp1251Lower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace orv
