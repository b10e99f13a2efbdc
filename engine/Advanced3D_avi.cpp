// Video textures: the frames of an AVI file replace a texture's pixels as time goes on.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "common/paths.h"
#include "engine/Advanced3D_avi.h"
#include "engine/Advanced3D_avi_play.h"
#include "engine/DrawFunc3D.h"
#include "engine/EngineUtils.h"
#include "engine/Textures_decode.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {

std::vector<AviTexture> AviTextures;

// Unsigned subtraction stays right when the clock wraps: start 4294967290 and now 10 give 16. On a
// restart the overshoot is dropped, so 1016 ms into a 1000 ms video gives 0, not 16.
uint32_t AviElapsed(uint32_t& startTick, uint32_t now, int32_t durationMs) {
  uint32_t elapsed = now - startTick;
  if (durationMs <= 0 || elapsed >= static_cast<uint32_t>(durationMs)) {
    startTick = now;
    elapsed = 0;
  }
  return elapsed;
}

// The pointer holds only until CreateAVITexture adds an entry, which may move the list.
AviTexture* FindAviTexture(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(AviTextures.size())) return nullptr;
  AviTexture& a = AviTextures[static_cast<size_t>(index)];
  return a.Active ? &a : nullptr;
}

// Counts just the entries still active. Clearing the list makes indices start at 0 again.
int32_t FreeAllAviTextures() {
  int32_t n = 0;
  for (auto& a : AviTextures)
    if (a.Active) {
      if (Engine.ContextReady && a.Texture) glDeleteTextures(1, &a.Texture);
      ++n;
    }
  AviTextures.clear();
  return n;
}

}  // namespace vx

using namespace vx;

extern "C" {

int32_t CreateAVITexture(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  const auto bytes = orv::ReadWholeFile(name);
  if (!bytes) {
    Log("File \"" + name + "\" not found!");
    return -1;
  }
  AviTexture a;
  std::string why;
  bool ok = ReadAvi(*bytes, a.Video, why);
  // A limit of 0 or less turns this check off.
  if (ok && Caps.MaxTextureSize > 0 && (a.Video.Width > Caps.MaxTextureSize || a.Video.Height > Caps.MaxTextureSize)) {
    ok = false;
    why = "frame larger than the largest texture";
  }
  if (!ok) {
    ErrorBoxAndLog("Failed To Open The AVI Stream!");
    Log(why == kPictureTooLargeWhy ? PictureTooLargeText(name) : "\"" + name + "\": " + why);
    return -1;
  }
  a.DurationMs = a.Video.DurationMs();
  a.Frame.assign(size_t(a.Video.Width) * size_t(a.Video.Height) * 3, 0);
  glGenTextures(1, &a.Texture);
  glBindTexture(GL_TEXTURE_2D, a.Texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Rows are packed at Width * 3 bytes, for example 15 for a width of 5, while GL's default
  // expects multiples of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Reserves the storage, black for now, that SetAviTexture later overwrites with glTexSubImage2D.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, a.Video.Width, a.Video.Height, 0, GL_RGB, GL_UNSIGNED_BYTE, a.Frame.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, Draw3D.CurrentTexture);
  // No frame has this number, so the first SetAviTexture uploads one.
  a.LastFrame = -1;
  a.StartTick = EngineClockMs();
  a.Active = true;
  AviTextures.push_back(std::move(a));
  return static_cast<int32_t>(AviTextures.size() - 1);
}

// Binds the texture in any case but returns its name only when a new frame was uploaded. At 25
// frames per second, 90 ms gives frame 2, and further calls before 120 ms return 0.
TTextureHandle SetAviTexture(int32_t index) {
  AviTexture* a = FindAviTexture(index);
  if (!a) return 0;
  glBindTexture(GL_TEXTURE_2D, a->Texture);
  Draw3D.CurrentTexture = a->Texture;
  const uint32_t elapsed = AviElapsed(a->StartTick, EngineClockMs(), a->DurationMs);
  const int32_t frame = a->Video.FrameAt(elapsed);
  if (frame == a->LastFrame) return 0;
  // Noted before decoding, so a frame that fails is not tried again on each call; the previous
  // picture stays.
  a->LastFrame = frame;
  if (!DecodeAviFrame(a->Video, frame, a->Frame)) return 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, a->Video.Width, a->Video.Height, GL_RGB, GL_UNSIGNED_BYTE, a->Frame.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return a->Texture;
}

void FreeAVITexture(int32_t index) {
  AviTexture* a = FindAviTexture(index);
  if (!a) return;
  if (a->Texture) glDeleteTextures(1, &a->Texture);
  // Has to run before Texture is zeroed below, or the comparison would miss the deleted name.
  if (Draw3D.CurrentTexture == a->Texture) Draw3D.CurrentTexture = 0;
  a->Texture = 0;
  a->Video = AviVideo{};
  a->Frame = {};
  a->Active = false;
}

}  // extern "C"
