#pragma once
// Pieces of the cab drawings that the units draw alike (first written for the direct diesels):
// the cab's placement on the lead section, the headlight glow in front of the cab and the
// tremble of the main-reservoir needle. Window thread, inside the unit's cab block.
#include <cstdint>

// Moves to section 1's drawn position, turns by the view heading and pitch and applies the cab
// sway of the locomotive type.
void PlaceCabOnLeadSection();
// The same, then the eye's nod (HeadTilt / 30 along y, within 5 cm) and the cab's lift.
void PlaceCabWithHeadTilt(float lift);

// The alpha of the headlight glow: the brightness 300 x HeadlightBrightness (at most 120), more
// in a closer fog, doubled in the outside views, at most 240.
std::uint8_t HeadlightGlowAlpha(double headlightBrightness, double fogDistance, bool outsideView);
// The glow model in the colour 0xCCEEFF at that alpha with the common light texture, in its own
// block with the frame's face culling; alpha testing goes off before and culling after it.
void DrawHeadlightGlow(std::uint32_t model);

// A unit model and texture by the number its Load gave them (0 for a number nothing loaded), a
// gauge's displayed needle value (0 for an unregistered gauge) and a drawn value as an alpha
// (rounded, limited to 0 .. 255: a lamp whose element carries Flow 2 aims at 510, which would
// wrap to a dark or flickering lamp).
std::uint32_t UnitModel(int number);
std::uint32_t UnitTexture(int number);
double GaugeNeedle(int number);
std::uint8_t AlphaOf(double value);
// A unit model with a unit texture where it stands (nothing for a model nothing loaded), smooth or
// flat.
void DrawUnitModel(int model, int texture, std::uint8_t smoothing = 1);

// A section's running gear in the outside views: the low-shoe wheelsets first .. first + 5 at
// x 0, the given y and z; the body model (none for 0) with its texture, drawn with alpha testing,
// smooth or flat; then the exhaust of the smoke emitter at (0, smokeY, smokeZ).
void DrawLowShoeRunningGear(int firstWheelset, const float (&wheelsetY)[6], float z, std::uint32_t bodyModel,
                            std::uint32_t bodyTexture, bool smooth, std::int8_t emitter, float smokeY, float smokeZ);

// The eye has walked out of the cab, or an orbiting camera shows the train from outside.
bool OutsideView();
// The levers cast shadows: daytime, a clear view (fog target beyond 500 m) and the menu option on.
bool CabShadowsShown();
// The cab lamp as the scene's light, at its place and with its intensity as last written;
// `showPoint` draws the lamp's point too.
void SetCabSceneLights(std::uint8_t showPoint = 0);

// Degrees the main-reservoir needle trembles by: cos(5 x BlinkPhase) while the compressor
// charges with the diesel running, or while the whistle, the horn or the sanding is on.
double ReservoirNeedleShake(bool compressorCharging);
