// Engine settings, queries and client timers.
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

using namespace vx;

namespace {
// Timer exports ignore indexes outside the list rather than writing past it.
EngineTimer* TimerAt(int32_t index) {
  // The negative test comes first because the cast to size_t would turn -1 into a huge value. The
  // result points into Timers, whose storage can move when AddTimer appends, so callers use it at
  // once and do not keep it.
  if (index < 0 || static_cast<size_t>(index) >= Timers.size()) return nullptr;
  return &Timers[static_cast<size_t>(index)];
}
}  // namespace

extern "C" {

void SetEngineInitParametrs(int32_t resX, int32_t resY, int32_t pixelDepth, int32_t displayFrequency,
                            uint8_t fullscreen, uint8_t vsync, uint8_t useIni, uint8_t log) {
  Settings.ResX = resX;
  Settings.ResY = resY;
  Settings.PixelDepth = pixelDepth;
  Settings.DisplayFrequency = displayFrequency;
  Settings.Fullscreen = fullscreen != 0;
  Settings.VSync = vsync != 0;
  Settings.UseIni = useIni != 0;
  Settings.Log = log != 0;
}

void SetEngineInifileName(const char* name) { Settings.IniFileName = name ? name : ""; }
// The value is stored as given. A 0 is accepted because EffectiveInterval counts it as 1 ms when
// the ticks are computed.
void SetGameProcessInterval(uint8_t ms) { Settings.ProcessInterval = ms; }
uint8_t EngineProcessInterval() { return Settings.ProcessInterval; }

void SetWindowPosition(int32_t x, int32_t y) {
  Settings.WindowX = x;
  Settings.WindowY = y;
}

void PleaseNoLogo() { Settings.LogoEnabled = false; }
void AutoPause(uint8_t on) { Settings.AutoPauseEnabled = on != 0; }
void EnableStencilBuffer() { Settings.StencilEnabled = true; }
void SetZBufferDepth(uint8_t bits) { Settings.ZBufferDepth = bits; }

void SetCutingPlanes(float zNear, float zFar) {
  Settings.NearPlane = zNear;
  Settings.FarPlane = zFar;
}

void SetViewAngle(float angle) { Settings.ViewAngle = angle; }
void TextureFiltering(uint8_t on) { Settings.FilteringEnabled = on != 0; }
void TextureMipMapping(uint8_t on) { Settings.MipMappingEnabled = on != 0; }
void TextureCompression(uint8_t on) { Settings.CompressionEnabled = on != 0; }
void UseVBO(uint8_t on) { Settings.VBOEnabled = on != 0; }
void UseFBO(uint8_t on) { Settings.FBOEnabled = on != 0; }
// The stored flag is the inverse of the argument: on = 1 stores false, on = 0 stores true.
void SceneUseMaterial(uint8_t on) { Settings.SceneMaterialsOff = on == 0; }

int32_t GetScreenResX() { return Settings.ResX; }
int32_t GetScreenResY() { return Settings.ResY; }
int32_t GetFPS() { return Engine.Fps; }

uint8_t MaxMultiTexturingLayers() {
  if (!Caps.Multitexture) return 1;
  // The cap comes before the narrowing to a byte; without it 300 units would wrap to 44.
  return static_cast<uint8_t>(Caps.TextureUnits > 255 ? 255 : Caps.TextureUnits);
}

uint8_t IsShadowMapsSupported() { return Caps.DepthTexture && Caps.Shadow ? 1 : 0; }
uint8_t IsVShadersSupported() { return Caps.VertexProgram ? 1 : 0; }
uint8_t IsPShadersSupported() { return Caps.FragmentProgram ? 1 : 0; }
uint8_t IsFBOSupported() { return Caps.FBO ? 1 : 0; }
uint8_t IsVBOSupported() { return Caps.VBO ? 1 : 0; }
uint8_t IsTexCompressionSupported() { return Caps.TextureCompression ? 1 : 0; }
uint8_t IsDOT3Supported() { return Caps.EnvDot3 ? 1 : 0; }

// The index returned is the handle the other timer exports take. AdvanceTimers sets Elapsed back
// to 0 on firing and carries no remainder: with a process interval of 20 and an Interval of 50,
// the timer fires on every third tick, at 60. An Interval of 0 or less fires on each tick.
int32_t AddTimer(TEngineProc proc, int32_t interval) {
  EngineTimer t;
  t.Enabled = true;
  t.Interval = interval;
  t.Elapsed = 0;
  t.Proc = proc;
  Timers.push_back(t);
  return static_cast<int32_t>(Timers.size() - 1);
}

// Elapsed is left alone, so a timer that is enabled again continues its count instead of starting
// over.
void DisableTimer(int32_t index) {
  if (EngineTimer* t = TimerAt(index)) t->Enabled = false;
}

void EnableTimer(int32_t index) {
  if (EngineTimer* t = TimerAt(index)) t->Enabled = true;
}

// Elapsed is not reset: if it already exceeds the new interval, an enabled timer fires on the next
// process tick.
void SetTimerInterval(int32_t index, int32_t interval) {
  if (EngineTimer* t = TimerAt(index)) t->Interval = interval;
}

}  // extern "C"
