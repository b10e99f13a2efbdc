/*
 * Wraps the engine's function pointers in Vx so that a missing function or a failed load comes
 * back as handle 0 or an empty size. Each wrapper tests its pointer before calling.
 */
#include "sim/core/resources_engine.h"

#include <string>

#include "sim/core/engine_binding.h"

// The engine takes zero-terminated names; string_views from callers need not be.

std::uint32_t EngineLoadTextureFromFile(std::string_view fileName, std::uint8_t detail, std::int32_t transparentColor) {
  if (!Vx.LoadTextureFromFile) return 0;
  // The temporary string lives until the full expression ends, so its pointer stays valid
  // throughout the engine call.
  return Vx.LoadTextureFromFile(std::string(fileName).c_str(), detail, transparentColor);
}

bool EngineLoadTgaTexture(std::string_view fileName, std::uint32_t& texture) {
  texture = 0;
  if (!Vx.LoadTGATexture) return false;
  TTextureHandle tex = 0;
  const bool ok = Vx.LoadTGATexture(std::string(fileName).c_str(), &tex, nullptr) != 0;
  // A handle written by a loader that then reports failure is discarded.
  texture = ok ? tex : 0;
  return ok;
}

std::uint32_t EngineLoadModel(std::string_view fileName) {
  if (!Vx.LoadModel) return 0;
  const TModelHandle model = Vx.LoadModel(std::string(fileName).c_str(), 0, 0);
  return model > 0 ? static_cast<std::uint32_t>(model) : 0;
}

void EngineFreeTexture(std::uint32_t texture) {
  if (Vx.FreeTexture) Vx.FreeTexture(texture);
}

void EngineFreeModel(std::uint32_t model) {
  if (Vx.FreeModel) Vx.FreeModel(static_cast<TModelHandle>(model));
}

TextureSize EngineTextureSize(std::uint32_t texture) {
  if (!Vx.GetTextureInfo) return {};
  const TTextureInfo info = Vx.GetTextureInfo(texture);
  // Sizes are clamped, not truncated: 70000 becomes 65535 and -5 becomes 0.
  auto clamp16 = [](std::int32_t v) -> std::uint16_t {
    return v <= 0 ? 0 : v >= UINT16_MAX ? UINT16_MAX : static_cast<std::uint16_t>(v);
  };
  return {clamp16(info.Width), clamp16(info.Height)};
}
