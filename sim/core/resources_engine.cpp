#include "sim/core/resources_engine.h"


std::uint32_t EngineLoadTextureFromFile(std::string_view, std::uint8_t, std::int32_t) { return 0; }

bool EngineLoadTgaTexture(std::string_view, std::uint32_t& texture) {
  texture = 0;
  return false;
}

std::uint32_t EngineLoadModel(std::string_view) { return 0; }

void EngineFreeTexture(std::uint32_t) {}

TextureSize EngineTextureSize(std::uint32_t) { return {}; }

