// Exhaust smoke: unlit sprites in the smoke colour, textured with the shared smoke picture (an
// untextured quad where the locomotive type has none).
#include "sim/world/smoke_drawing.h"

#include <algorithm>
#include <cmath>

#include "sim/core/engine_binding.h"
#include "sim/core/smoke_wiper.h"
#include "sim/world/shared_resources.h"

namespace {
constexpr int kTextureSmoke = 57;
}  // namespace

void DrawExhaustSmoke(std::int8_t emitter, float x, float y, float z) {
  if (emitter < 1 || emitter > MaxSmokeEmitters) return;
  const auto e = static_cast<std::size_t>(emitter);
  for (int k = 1; k <= SmokePuffCount; ++k) {
    const TSmokePuff& p = SmokeParticles[e][static_cast<std::size_t>(k)];
    Vx.BeginObj3D();
    Vx.Position3D(x + p.X, y + p.Y, z + p.Z);
    Vx.DeactiveLight(-1);
    const double alpha = std::isfinite(p.Alpha) ? std::clamp<double>(std::nearbyint(p.Alpha), 0, 255) : 0;
    Vx.Color3D(SmokeColors[e], static_cast<std::uint8_t>(alpha), 0, 0);
    Vx.SetTexture(SharedTexture(kTextureSmoke));
    // The first and the last puff are narrower.
    const float width = k == 1 ? p.Size / 1.5f : k == SmokePuffCount ? p.Size / 2.5f : p.Size;
    Vx.DrawSprite_BillBoard(width, p.Size, 1, 1, 1);
    Vx.EndObj3D();
  }
}
