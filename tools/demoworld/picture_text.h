#pragma once
// Text on the demo world's pictures in a free system face (FreeType), Cyrillic included: the
// labels of dials, desk plates, plans and panel pages.
#include <cstdint>
#include <string_view>

#include "tools/demoworld/picture.h"

namespace demoworld {

// Writes UTF-8 text with its top-left corner at (x, y), `pixels` high, blended over the picture.
void DrawText(Picture& p, int x, int y, std::string_view utf8, int pixels, std::uint32_t rgb);
// Width and height in pixels of the text as DrawText sets it.
int TextWidth(std::string_view utf8, int pixels);

}  // namespace demoworld
