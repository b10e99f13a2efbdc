#pragma once
// The few engine calls the registration tables and resource lists make, in one place: names
// are passed as NUL-terminated Windows-1251 text and results come back as plain handles.
#include <cstdint>
#include <string_view>

#include "sim/core/resources.h"

std::uint32_t EngineLoadTextureFromFile(std::string_view fileName, std::uint8_t detail, std::int32_t transparentColor);
// False when the TGA loader fails; texture is then 0.
bool EngineLoadTgaTexture(std::string_view fileName, std::uint32_t& texture);
// Scale mode 0, normals not inverted.
std::uint32_t EngineLoadModel(std::string_view fileName);
void EngineFreeTexture(std::uint32_t texture);
void EngineFreeModel(std::uint32_t model);
TextureSize EngineTextureSize(std::uint32_t texture);
