#pragma once
// The fixed-function 3D drawing state shared by the engine modules: object blocks, texture
// layers, light slots, render targets, and the start-up and shutdown of drawing resources.
#include <cstdint>
#include <vector>

#include "engine/EngineHooks.h"
#include "engine/include/vextrel_exports.h"

typedef struct GLUquadric GLUquadric;

namespace vx {

inline constexpr int kLightSlots = 21;
inline constexpr int kTextureLayers = 5;  // units 1..5 beside unit 0

struct ObjectState {
  TTextureHandle Texture = 0;
  bool ProjectedTexture = false;
  float Colour[4] = {1, 1, 1, 1};
};

struct TextureLayer {
  float OffsetS = 0, OffsetT = 0, MultS = 1, MultT = 1;
};

struct DrawState3D {
  TTextureHandle CurrentTexture = 0;
  bool InObjectBlock = false;
  bool ProjectedTexture = false;  // set and cleared by the projector (advanced 3D)
  std::vector<ObjectState> ObjectStack;
  bool MultitexturingActive = false;
  TextureLayer Layers[kTextureLayers + 1];  // [1..5]; [0] unused
  bool LightSlots[kLightSlots] = {};
  int32_t GLLights = 8;  // lights the driver has; slots beyond them are kept but not sent
  bool Matrix2DMode = false;
  float ShadowRenderAngle = 0;  // field of view for depth-texture targets (advanced 3D sets it)

  uint32_t SphereList = 0;
  GLUquadric* Quadric = nullptr;
  uint32_t EngineFbo = 0;  // RenderTexToTexFBO's frame buffer
  uint32_t RttFbo = 0, RttDepth = 0;
  int32_t RttWidth = 0, RttHeight = 0, RttDepthBits = 0;
  TTextureHandle Target = 0;
  int32_t TargetWidth = 0, TargetHeight = 0;
  uint8_t TargetKind = 0;
  bool FboFailed = false;
  bool Initialised = false;
};
extern DrawState3D Draw3D;

// StartDrawingState, ResetFrameState and FreeAllResources (EngineHooks.h) are defined here.

// A texture coordinate through the layer rules of _glTexCoord2f (layer -1: all units).
void SendTexCoord(float s, float t, int32_t layer);

// The window's viewport size (what render targets restore).
void WindowViewportSize(int32_t& width, int32_t& height);

// Shutdown release of resources other modules own. Each returns how many it freed. These are
// weak: a module that is not part of the build leaves its procedure undefined and nothing
// is freed for it.
int32_t FreeAllAviTextures() __attribute__((weak));
int32_t FreeAllFonts3D() __attribute__((weak));
int32_t FreeAllScenes() __attribute__((weak));
int32_t FreeAllShaders() __attribute__((weak));
int32_t FreeAllModels() __attribute__((weak));
int32_t FreeAllBitmapFonts() __attribute__((weak));

}  // namespace vx
