#pragma once
// Rendering a system face into the engine's bitmap font format.
#include <string>

#include "engine/Textures_fonts.h"

namespace demoworld {

// The file of DejaVu Sans, else Liberation Sans; throws when neither is installed.
std::string FindDemoFace();

// Glyphs of the Windows-1251 codes 32..255 of the face file at the given pixel height.
vx::FontFile RenderBitmapFont(const std::string& faceFile, int pixelHeight);

}  // namespace demoworld
