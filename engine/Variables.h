#pragma once
// The engine's shared state: the settings record the client fills through exports, the graphics card's
// capabilities found at start-up, the run state of the frame and the input state the window procedure writes.
// Every engine module may read these; only the module named beside a field writes it.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/include/vextrel_exports.h"

struct SDL_Window;

namespace vx {

inline constexpr const char* kEngineName = "Vextrel Version 1.1 RC2";
inline constexpr const char* kEngineBuild = "v1.1 RC2,30.04.2008,21:12";
inline constexpr uint8_t kInterfaceVersion = 2;

// Written by the setter exports (EngineCore) and by the engine ini at start-up.
struct EngineSettings {
  int32_t ResX = 800, ResY = 600;
  int32_t PixelDepth = 32;
  int32_t DisplayFrequency = 60;
  bool Fullscreen = true;
  bool VSync = false;
  bool UseIni = true;
  bool Log = true;
  std::string IniFileName = "Settings.ini";
  std::string Caption = kEngineName;  // our own copy of the client's text
  uint8_t ProcessInterval = 20;       // 0 is taken as 1 wherever it divides
  int32_t WindowX = 0, WindowY = 0;
  bool LogoEnabled = true;
  bool AutoPauseEnabled = true;
  bool StencilEnabled = false;
  uint8_t ZBufferDepth = 24;
  float NearPlane = 0.5f, FarPlane = 200.0f;
  float ViewAngle = 45.0f;
  bool FilteringEnabled = true;
  bool MipMappingEnabled = false;
  bool CompressionEnabled = false;
  bool VBOEnabled = true;
  bool FBOEnabled = true;
  bool SceneMaterialsOff = false;
};
extern EngineSettings Settings;

// Extension flags and limits found once the context is current (EngineCore, start-up).
struct GLCapabilities {
  bool Multitexture = false;
  bool TextureCompression = false;
  bool NonPowerOfTwo = false;
  bool VertexProgram = false;
  bool FragmentProgram = false;
  bool EnvCombine = false;
  bool EnvDot3 = false;
  bool CubeMap = false;
  bool DepthTexture = false;
  bool Shadow = false;
  bool ShadowAmbient = false;
  bool VBO = false;
  bool FBO = false;
  bool SwapControl = false;
  int32_t TextureUnits = 1;        // fixed-function texture units
  int32_t ShaderTextureUnits = 0;  // texture image units of fragment programs
  int32_t MaxTextureSize = 0;
};
extern GLCapabilities Caps;

// The frame's run state (EngineCore).
struct RunState {
  bool QuitFlag = true;
  bool PanelMode = false;
  std::atomic<bool> Paused{false};
  bool ContextReady = false;
  SDL_Window* Window = nullptr;
  void* GLContext = nullptr;  // SDL_GLContext
  TWindowHandle WindowHandle = 0;
  TEngineProc Procs[4] = {nullptr, nullptr, nullptr, nullptr};  // indexed by TEngineProcKind
  uint32_t LastTick = 0;
  int32_t FrameCounter = 0;
  int32_t Fps = 0;
  int32_t FpsSum = 0;
  int32_t FpsSeconds = 0;
  int32_t LogoCountdown = 360;
  TTextureHandle LogoTexture = 0;
  int32_t ViewportWidth = 0, ViewportHeight = 0;
};
extern RunState Engine;

// The key table's states. Deliberately more than "down sets, up clears": a key that went down and came up again
// before any process tick ran (a tap shorter than a frame on a slow machine, where one drain of the messages
// takes both) is kept as tapped: it reads as pressed until the end of the next process tick, then as released.
// Otherwise such a tap would never be seen by any tick, since the client polls held keys once a tick, and a key
// press would do nothing on slow frames. A held key is unchanged: pressed from its
// key-down to its key-up. The latch lasts one tick, not one per catch-up tick after a stall, so steps that
// need a key held for several ticks still need a hold.
inline constexpr uint8_t kKeyUp = 0;
inline constexpr uint8_t kKeyHeld = 1;
inline constexpr uint8_t kKeyTapped = 2;

// Input state. Written only on the window thread (the window procedure, and the end of each process tick for
// the key table); the queries may be read from any thread, so every field they read is atomic (a reader sees
// the old or the new value, never a torn one).
struct InputState {
  // Per key: kKeyUp, kKeyHeld, or kKeyTapped. One atomic per key, so a reader on another thread sees one whole
  // state.
  std::atomic<uint8_t> KeyTable[256] = {};
  // Window thread only: the key went down after the last process tick ended, so no tick has seen it yet.
  bool KeyDownSinceTick[256] = {};
  std::atomic<float> MouseX{0}, MouseY{0};
  std::atomic<bool> MouseMoved{false};
  std::atomic<bool> LeftDown{false}, RightDown{false};
  std::atomic<uint8_t> LastButton{0};
  std::atomic<int32_t> ClickX{0}, ClickY{0};
  std::atomic<int32_t> WheelDelta{0};
  bool TextInputOn = false;
  std::string TypedText;  // Windows-1251
};
extern InputState Input;

// One client timer, advanced by the process tick.
struct EngineTimer {
  bool Enabled = true;
  int32_t Interval = 0;
  int32_t Elapsed = 0;
  TEngineProc Proc = nullptr;
};
extern std::vector<EngineTimer> Timers;

}  // namespace vx
