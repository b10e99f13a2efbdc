/*
 * Advances the exhaust smoke, the wiper and the rain drops one step per call, all on shared global
 * state. The smoke step picks a rise target, colour and starting opacity from the engine mode,
 * eases the rise toward that target with ApproachValue, then moves and recycles the puffs by it.
 * The wiper step turns the blade first, then clears, fades and renews drops by its direction.
 */
#include "sim/core/smoke_wiper.h"

#include <cmath>

#include "sim/core/random.h"
#include "sim/core/sim_state.h"

void ApproachValue(float& value, float target, float rate) {
  const float d = target - value;
  if (std::fabs(d) > 0) value += static_cast<float>(d * rate / TicksPerSecond);
  // A step that ends farther away than it began is replaced by the target, so a large rate cannot
  // make the value run away.
  if (std::fabs(target - value) > std::fabs(d)) value = target;
}

void UpdateExhaustSmoke(std::uint8_t Emitter, float Mode, float Load) {
  const std::size_t e = Emitter;
  if (Mode == 1.0f) {
    SmokeRiseTarget[e] = static_cast<float>(Load / 300.0 + 0.03 + SpeedKmh / 2500.0);
    // Each unit of load takes 16 from all three colour channels: load 15 gives 0x0F0F0F, and 16
    // goes below zero and is clamped to black.
    const std::int64_t darker = static_cast<std::int64_t>(std::nearbyint(Load)) * 0x101010;
    const std::int64_t color = 0xFFFFFF - darker;
    SmokeColors[e] = static_cast<TEngineColor>(color < 0 ? 0 : color > 0xFFFFFF ? 0xFFFFFF : color);
    SmokeStartAlpha[e] = 250;
  } else if (Mode > 0) {
    SmokeColors[e] = static_cast<TEngineColor>(std::nearbyint(16777215.0 * Mode));
    SmokeStartAlpha[e] = 250;
    SmokeRiseTarget[e] = (1 - Mode) / 2;
  } else if (Mode == 0) {
    SmokeRiseTarget[e] = 0.025f;
    SmokeStartAlpha[e] = 0;
  }
  ApproachValue(SmokeRise[e], SmokeRiseTarget[e], 1.0f);

  const float rise = SmokeRise[e];
  auto& puffs = SmokeParticles[e];
  for (int k = 1; k <= SmokePuffCount; ++k) {
    TSmokePuff& p = puffs[static_cast<std::size_t>(k)];
    p.Z += rise;
    p.Size += 0.05f * rise;
    p.Y -= static_cast<float>(0.32 * TickDistance);
    if (p.Alpha > 1.0f) p.Alpha -= 25 * rise;
    if (p.Alpha < 0) p.Alpha = 0;
    if (p.Z > 10.0f) {
      // With Mode 0 the start opacity is 0, so puffs already in the air finish their rise and come
      // back invisible.
      p.Alpha = SmokeStartAlpha[e];
      p.Size = 1.0f;
      p.Z = -0.5f;
      p.Y = 0;
    }
    // Puffs that bunch up are spread again from the exhaust.
    if (k > 1 && std::fabs(p.Z - puffs[static_cast<std::size_t>(k - 1)].Z) < 1.0f) p.Z = 0;
  }
}

void UpdateWiperAndRain() {
  if (WiperRate != 0) {
    WiperAngle += WiperRate;
    // Testing the direction too keeps a blade still outside its limit from reversing again on the
    // next step.
    if ((WiperAngle > 180 - WiperLimit && WiperRate > 0) || (WiperAngle < WiperLimit && WiperRate < 0))
      WiperRate = -WiperRate;
  }
  if (RainIntensity < 1) return;

  for (TRainDrop& d : RainDrops) {
    const bool swept = (WiperRate > 0 && d.Angle > WiperDrawAngle - 10 && d.Angle < WiperDrawAngle) ||
                       (WiperRate < 0 && d.Angle > WiperDrawAngle && d.Angle < WiperDrawAngle + 10);
    if (swept && d.Radius * WiperRadiusScale < WiperLength && d.Angle > WiperLimit && d.Angle < 180 - WiperLimit)
      d.Alpha = 0;
    // While RainTarget is not 0, drops at 200 stay; one set to 195 below starts to fade.
    if (d.Alpha > 0 && !(RainTarget != 0 && d.Alpha >= 200)) --d.Alpha;
  }

  // RainTarget 120 gives three draws; 0 still gives one.
  const long newDrops = std::lround(std::nearbyint(RainTarget / 60.0)) + 1;
  for (long n = 0; n < newDrops; ++n) {
    TRainDrop& d = RainDrops[static_cast<std::size_t>(Random(RainDropCount))];
    if (d.Alpha == 0) {
      d.Alpha = 200;
      d.Size = static_cast<float>(1 + Random(4));
    } else if (d.Size < 5.0f) {
      d.Size = 5.0f;
    } else {
      d.Alpha = 195;
    }
  }
}

void ResetSmokeAndWiper() {
  SmokeParticles = {};
  SmokeColors = {};
  SmokeRise = {};
  SmokeRiseTarget = {};
  SmokeStartAlpha = {};
  WiperRate = 0;
  WiperAngle = 0;
  WiperLimit = 30;
  WiperDrawAngle = 0;
  WiperRadiusScale = 0;
  WiperLength = 0;
  RainDrops = {};
}
