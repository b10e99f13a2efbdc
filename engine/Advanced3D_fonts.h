#pragma once
// 3D outline fonts: 256 display lists per font, one per Windows-1251 code, built from the outlines of
// an installed face (FreeType, found through fontconfig).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

// A glyph's measures in em units (the em height is 1), like the Windows outline-font call keeps them.
struct GlyphMetrics3D {
  float BlackBoxX = 0, BlackBoxY = 0;
  float OriginX = 0, OriginY = 0;
  float CellIncX = 0, CellIncY = 0;
};

struct Font3D {
  uint32_t ListBase = 0;
  std::array<GlyphMetrics3D, 256> Metrics{};
};
extern std::vector<Font3D> Fonts3D;

inline constexpr float kFont3DDepth = 0.2f;

// The font file fontconfig picks for a family name (with its face index); empty when none.
std::string FindFontFile(const std::string& family, int& faceIndex);

// The Unicode code point of a Windows-1251 byte (0 for the one unassigned code, 0x98).
uint32_t Cp1251CodePoint(uint8_t code);

}  // namespace vx
