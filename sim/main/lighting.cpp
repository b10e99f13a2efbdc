/*
 * Lights the outdoor scene and lays full-screen textures over it. The lights go straight to
 * numbered engine slots, where a later write replaces an earlier one, so the order inside
 * SetSectionLights matters. The layers share DrawLayer and take their opacity from Alpha or a
 * fixed value. Weather and darkness open and close their own 2D pass, while fire, lamp and smoke
 * draw into one the caller has already opened.
 */
#include "sim/main/lighting.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "sim/core/shared_value.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr TEngineColor kWhite = 0xffffff;
constexpr TEngineColor kLampColour = 0xcceeff;

using orv::Shared;

float F(double v) {
  return static_cast<float>(v);
}

// Clamps before narrowing because a plain cast would wrap: 256 would become 0 and a full layer
// would vanish.
std::uint8_t Alpha(long value) {
  return static_cast<std::uint8_t>(std::clamp<long>(value, 0, 255));
}

void DrawLayer(int slot, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint8_t alpha,
               TEngineColor colour) {
  Vx.DrawTexture2D(SharedTexture(slot), x, y, w, h, 0, alpha, colour, 0, 0, 0);
}

// The sun light k at 700 m horizontally in direction d (degrees) and 200 m above the point.
void SetSunLight(int k, const TLocoSection& s, double d, TEngineColor colour, double radius, float pointSize) {
  const double r = d * kPi / 180.0;
  Vx.SetLight(k, F(s.X + 700.0 * std::cos(r)), F(s.Y + 700.0 * std::sin(r)), F(s.Z + 200.0), colour, F(radius), 0,
              pointSize);
}

}  // namespace

void ApplyFog() {
  Vx.SetFog(FogColour, 0.0f, F(FogDistance));
}

void SetSectionLights() {
  if (Lighting != 1 || Shared(SceneLightsOff) != 0) return;
  const TLocoSection& s = LocoSections[1];
  const double t = DayFactor(SimClock);
  // The sun turns 15 degrees an hour: clock 0 gives 90 degrees, 21600 seconds gives 0 and 43200
  // gives -90.
  const double a = 90.0 - SimClock * 15.0 / 3600.0;
  const TEngineColor colour = SunColour(t);
  SetSunLight(5, s, a, colour, 9000.0 * t / 25200.0, 20.0f);
  SetSunLight(6, s, a - 90.0, colour, 8000.0 * t / 25200.0, 0.1f);
  SetSunLight(7, s, a + 90.0, colour, 8000.0 * t / 25200.0, 0.1f);
  if (HeadlightBrightness > 0) {
    const double h = (s.Heading + 180.0 * ActiveCab) * kPi / 180.0;
    Vx.SetLight(1, F(s.DrawX + 55.0 * std::cos(h)), F(s.DrawY + 55.0 * std::sin(h)), F(s.Z + 10.0), kLampColour,
                F(100.0 * HeadlightBrightness), 0, 0.1f);
  }
  if (Shared(IsNight) == 1) {
    // Lamps 4 and 5 take the places of the sun lights 5 and 6, dark at night anyway.
    for (int i = 1; i <= 5; ++i) {
      const TLampLight& l = LampLights[static_cast<std::size_t>(i)];
      Vx.SetLight(i + 1, l.X, l.Y, l.Z, kLampColour, 100.0f, 0, 0.1f);
    }
  }
}

void DrawWeatherLayer() {
  if (RainIntensity <= 1) return;
  const std::int32_t h = ScreenHeight;
  // Snow drifts down one screen height every four seconds, rain runs down one a second.
  const double v =
      Winter == 1 ? std::nearbyint(h * BlinkPhase / TicksPerSecond) : std::nearbyint(TickCounter * h / TicksPerSecond);
  const auto y = static_cast<std::int32_t>(v);
  const std::uint8_t alpha = Alpha(RainIntensity / (Shared(IsNight) + 1));
  Vx.Begin2D();
  // Two copies one height apart keep the screen covered while y runs from 0 to h: with h 1000 and
  // y 300 they span 300 to 1300 and -700 to 300.
  DrawLayer(WeatherTextureSlot, 0, y, ScreenWidth, h, alpha, kWhite);
  DrawLayer(WeatherTextureSlot, 0, y - h, ScreenWidth, h, alpha, kWhite);
  Vx.End2D();
}

void DrawNightDarkness() {
  if (Shared(IsNight) != 1) return;
  Vx.Begin2D();
  DrawLayer(DarkTextureSlot, 0, 0, ScreenWidth, 2 * ScreenHeight, 48, 0);
  Vx.End2D();
}

int FireFrame(std::int32_t tickCounter) {
  // Tick 10 rounds to 1, tick 20 to 3 and so frame 0, tick 30 to 4 and so frame 1. Results of 6
  // and more are held at frame 2 by the clamp.
  int f = static_cast<int>(std::nearbyint(tickCounter / 7.5));
  if (f > 2) f -= 3;
  return std::clamp(f, 0, 2);
}

void DrawEquipmentFire() {
  const std::int32_t level = Shared(OverheatLevel);
  if (CurrentPage != 1 || level <= 10) return;
  const int slot = FireTextureSlot + FireFrame(TickCounter);
  const int count = std::min<int>(ThermalElementCount, static_cast<int>(ThermalElements.size()) - 1);
  for (int i = 1; i <= count; ++i) {
    TThermalElement& e = ThermalElements[static_cast<std::size_t>(i)];
    if (Shared(e.State) != 1) continue;
    const std::int32_t side = static_cast<std::int32_t>(e.X2) - e.X1;
    // The flame is a square as wide as the element, standing on its lower edge Y2. Opacity is 72
    // at level 11 and reaches the 255 cap from level 103.
    DrawLayer(slot, e.X1, e.Y2 - side, side, side, Alpha(2L * level + 50), kWhite);
  }
}

void DrawNightLamp() {
  if (Shared(IsNight) != 1 || CurrentPage < 1 || static_cast<std::size_t>(CurrentPage) >= CabPages.size()) return;
  // A pop-up page (-1) has no plan above it.
  if (static_cast<std::int8_t>(CabPages[static_cast<std::size_t>(CurrentPage)].PlanPage) <= 0) return;
  const TScreenPoint m = Vx.GetMousePos();
  const std::int32_t w = ScreenWidth;
  // Two screen widths a side and centred on the mouse, the square keeps its edges off a landscape
  // screen wherever the pointer is. Dim level 0 gives opacity 255, level 3 gives 15.
  DrawLayer(DarkTextureSlot, m.X - w, m.Y - w, 2 * w, 2 * w, Alpha(255L - 80L * Shared(ScreenDimLevel)), kWhite);
}

void DrawCabSmoke() {
  const std::int32_t level = Shared(OverheatLevel);
  if (level <= 10) return;
  const std::int32_t h = ScreenHeight;
  const auto w = static_cast<std::int32_t>(std::nearbyint(TickCounter * h / TicksPerSecond));
  // The same two-copy scheme as the weather, but moving upwards.
  DrawLayer(SmokeTextureSlot, 0, -w, ScreenWidth, h, Alpha(level), kWhite);
  DrawLayer(SmokeTextureSlot, 0, h - w, ScreenWidth, h, Alpha(level), kWhite);
}
