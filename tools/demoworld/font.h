#pragma once
// Rendering a system face into the engine's bitmap font format.
#include <string>

#include "engine/Textures_fonts.h"

namespace demoworld {

// The simulator's 2D layouts are fixed in pixels and made for a font of this measure. Every
// glyph cell is 28 rows high: a text box is one cell high, the pause menu's rows are one cell
// apart, and texts drawn at a smaller scale shrink about the cell's middle row (the text box
// places them for exactly that height). The ink of every glyph, accents and descenders
// included, fits 18 rows, so that lines stepped 15 pixels apart at three quarters of the size
// (the head-up display's readings) stay apart.
inline constexpr int kDemoFontCellHeight = 28;
inline constexpr int kDemoFontInkHeight = 18;
// Glyphs are rendered at this share of the face's own width (percent), so that texts at fixed
// places along the top of the screen stand apart: the frame-rate and energy line from x 2 at
// 0.6 of the size ends before a unit's status line from x 150.
inline constexpr int kDemoFontWidthPercent = 80;

// The file of Liberation Mono, else DejaVu Sans Mono; throws when neither is installed.
std::string FindDemoFace();

// The largest pixel size at which the ink of every glyph of the Windows-1251 codes 32..255 of
// the face, rendered at widthPercent of its width, fits inkHeight rows; throws when no readable
// size does.
int FittingPixelSize(const std::string& faceFile, int inkHeight, int widthPercent);

// Glyphs of the Windows-1251 codes 32..255 of the face at the pixel size (its width narrowed to
// widthPercent), in cells cellHeight rows high with one baseline for all, the capital letters
// centred on the cell's middle row. A cell is as wide as the glyph's advance, or as its ink where
// that is wider, so no ink is cut.
vx::FontFile RenderBitmapFont(const std::string& faceFile, int pixelSize, int cellHeight, int widthPercent);

// The horizontal pixel size FreeType renders a face at for a pixel size and width share.
int NarrowedPixelWidth(int pixelSize, int widthPercent);

}  // namespace demoworld
