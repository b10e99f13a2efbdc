#pragma once
// The texture registry and the one upload routine, for the engine modules that make or draw
// textures (2D drawing, fonts, models, scenes, render targets). Clients use the exports.
//
// Every texture the engine hands out is a GL texture object; its name is the TTextureHandle.
// The registry keeps one TTextureInfo per registration, in creation order; removal moves the
// last entry into the freed place.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/include/vextrel_exports.h"

namespace vx {

// The first registry entry of tex, or nullptr (tex 0 is never registered).
const TTextureInfo* FindTextureInfo(TTextureHandle tex);

// Appends a registry entry (what WriteTextureInfo does).
void RegisterTexture(TTextureHandle tex, int32_t width, int32_t height, uint8_t detail, uint8_t kind);

// Uploads tightly packed 8-bit texels (format GL_ALPHA, GL_RGB or GL_RGBA, rows in the order
// given) with the engine's texture settings: power-of-two scaling where the card needs it,
// the maximum size, compression, mipmaps and filtering. The texture is NOT registered.
// Returns 0 for a size below 1 x 1 or an unknown format. This is CreateTexture.
TTextureHandle UploadTexture(int32_t width, int32_t height, uint32_t format, const void* data);

// The registry as it stands, in its order.
const std::vector<TTextureInfo>& TextureRegistry();

// Shutdown: deletes every registered texture and empties the registry; returns how many.
int32_t FreeAllRegisteredTextures();

// Colour-key tolerance of the JPEG path, in percent (SetDefaultJPGTransparentColorTolerance).
uint8_t DefaultJpgColorKeyTolerance();

// Message box with the given title plus the same line in the engine log.
void TextureBoxAndLog(std::string_view title, std::string_view text);

}  // namespace vx
