#pragma once
// The scene's time of day and weather: fog, the sun, the headlight and the route lamps as the
// lights of every drawn section, and the full-screen layers of rain or snow, night darkness,
// fire on the machine-room page, the night lamp on the equipment pages and smoke in the cab.
// Window thread, inside the frame.
#include <cstdint>

#include "engine/include/vextrel_exports.h"

// FogColour, FogDistance and FogTarget are in sim/core/sim_state.h; Lighting, SceneLightsOff and
// CullFaceMode in sim/world/world_drawing.h.
// Dimming of the equipment pages' lamp at night, 0..3 (set by the locomotive's equipment step).
inline std::uint8_t ScreenDimLevel = 0;

// Shared texture slots of the screen layers.
inline constexpr int SmokeTextureSlot = 7;
inline constexpr int DarkTextureSlot = 8;
inline constexpr int FireTextureSlot = 18;  // 18..20: three frames
inline constexpr int WeatherTextureSlot = 21;

// Step 1 of the frame: linear fog from the eye to FogDistance.
void ApplyFog();

// The lights of one drawn section: three sun lights, the headlight, and the route lamps at
// night; nothing while Lighting is 0 or SceneLightsOff is 1.
void SetSectionLights();

// Step 18: each layer in its own 2D pass, between the world and the cab.
void DrawWeatherLayer();
void DrawNightDarkness();

// Step 22.6 pieces: the fire over overheated equipment on page 1, and the lit spot around the
// mouse on the equipment pages at night.
void DrawEquipmentFire();
void DrawNightLamp();

// Step 22.7: smoke rising over the screen while equipment overheats.
void DrawCabSmoke();

// Frame of the three-picture fire animation (0..2) at a tick counter.
int FireFrame(std::int32_t tickCounter);
