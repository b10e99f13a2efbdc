#pragma once
// The sky dome drawn around the camera with its time-of-day layers cross-fading by the hour, and
// the rear-view mirrors: the view backwards along the train rendered into a small texture that
// the cab drawing shows on a mirror model.
#include <cstdint>
#include <vector>

#include "engine/include/vextrel_exports.h"
#include "sim/core/sim_state.h"  // MirrorTexture, the render target made at start-up

inline constexpr int MirrorTextureSize = 196;

// The sky dome centred at (x, y, z), normally the camera; turns 15 degrees an hour.
void DrawSky(float x, float y, float z);
// Renders the rear view into MirrorTexture (nothing while it is 0). Ends with the engine's end of
// render to texture, which clears the screen: call it before the frame's own scene.
void RenderMirrorView();
// One outside mirror in the cab at (x, y, z) turned by angleZ; nothing while MirrorTexture is 0.
void DrawRearMirror(float x, float y, float z, float angleZ);

// ---- The arithmetic, for the drawing and its tests ----

struct TSkyLayer {
  int TextureSlot;     // CommonTextures slot: 1 night, 32 sunrise, 33 day, 34 sunset
  std::uint8_t Alpha;  // 240 full, rising or falling by 4 a minute in a transition hour
};
// The layers drawn at hour:minute with the day's sunrise and sunset hours, in drawing order.
std::vector<TSkyLayer> SkyLayers(std::int32_t hour, std::int32_t minute, int sunriseHour, int sunsetHour);

struct TMirrorCamera {
  double EyeX, EyeY, EyeZ;
  double TargetX, TargetY, TargetZ;
};
// The mirror's eye (the driver's eye in the cab) looking level backwards, 30 degrees to the side.
TMirrorCamera MirrorCamera();
