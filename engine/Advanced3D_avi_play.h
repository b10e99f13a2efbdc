#pragma once
// The video-texture list: one entry per CreateAVITexture, kept in place when freed.
#include <cstdint>
#include <vector>

#include "engine/Advanced3D_avi.h"

namespace vx {

struct AviTexture {
  bool Active = false;
  uint32_t Texture = 0;
  AviVideo Video;
  int32_t DurationMs = 0;
  uint32_t StartTick = 0;
  int32_t LastFrame = -1;
  std::vector<uint8_t> Frame;  // the decoded frame, R, G, B
};
extern std::vector<AviTexture> AviTextures;

// Milliseconds into the video at now; at or past its end it starts again (startTick := now).
uint32_t AviElapsed(uint32_t& startTick, uint32_t now, int32_t durationMs);

// The entry of index, or nullptr when there is none or it was freed.
AviTexture* FindAviTexture(int32_t index);

}  // namespace vx
