// Window, loop, start-up and shutdown of the engine library, and the frame exports.
#include "engine/EngineCore.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <sched.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "common/cp1251.h"
#include "common/msgbox.h"
#include "common/numtext.h"
#include "common/paths.h"
#include "engine/EngineCore_tick.h"
#include "engine/EngineHooks.h"
#include "engine/EngineUtils.h"
#include "engine/IniFile.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"
#include "engine/platform/sdl_events.h"

#ifndef GL_MAX_TEXTURE_UNITS
// Starts the engine, drives its frames and takes it down again, either in a window of its own or
// inside a host's panel. StartEngine runs start-up and then blocks in a loop that feeds translated
// SDL events, a one-second timer and fixed process ticks to the window procedure and the client,
// drawing when nothing else is waiting. In panel mode start-up returns at once, and the host's
// calls to the draw and message exports pump the timers instead. Settings, Caps, Engine and Timers
// are shared state; GL work needs Engine.ContextReady, which start-up sets once a context is
// current.
#define GL_MAX_TEXTURE_UNITS 0x84E2
#endif
#ifndef GL_MAX_TEXTURE_IMAGE_UNITS
#define GL_MAX_TEXTURE_IMAGE_UNITS 0x8872
#endif

namespace vx {

namespace {

bool g_running = false;          // between a successful start-up and the end of shutdown
uint32_t g_lastSecondTimer = 0;  // window timer 1 (once a second)
uint32_t g_lastPanelTick = 0;    // window timer 2 (panel mode process tick)

constexpr const char* kScreenMode = "Screen Mode";

// Start-up step 3: the engine ini. A key that is missing or not an integer keeps the current setting (the
// client's), where taking its "-1" would ask for a window of size -1.
void ReadOrWriteEngineIni() {
  const std::string name = Settings.IniFileName;
  auto path = orv::ResolvePath(name);
  if (path && std::filesystem::is_regular_file(*path)) {
    Log("Read Ini File (\"" + name + "\").");
    TiniFile ini;
    ini.OpenIniFile(name);
    auto readInt = [&](const char* key, int32_t& field, int32_t minimum) {
      auto v = orv::ParseInt(ini.ReadString(kScreenMode, key));
      // The range is checked before the cast, so a value too large for 32 bits is refused, not
      // truncated. With a minimum of 1, "ResX" set to 0 keeps the current width.
      if (!ini.KeyExists(kScreenMode, key) || !v || *v < minimum || *v > INT32_MAX) {
        Log(std::string("Ini key \"") + key + "\" is missing or not a valid integer; keeping " +
            std::to_string(field) + ".");
        return;
      }
      field = static_cast<int32_t>(*v);
    };
    readInt("ResX", Settings.ResX, 1);
    readInt("ResY", Settings.ResY, 1);
    readInt("PixelDepth", Settings.PixelDepth, 0);
    readInt("DisplayFrequency", Settings.DisplayFrequency, 0);
    // The two flags have no keep-current rule: a value other than exactly "1" turns the setting
    // off.
    Settings.Fullscreen = ini.ReadString(kScreenMode, "Fullscreen") == "1";
    Settings.VSync = ini.ReadString(kScreenMode, "VSync") == "1";
  } else {
    // With no regular file at the path, the settings in force become the file's first content and
    // this run uses them unchanged.
    Log("Write Ini File (\"" + name + "\").");
    TiniFile ini;
    ini.OpenIniFile(name);
    ini.AddSection(kScreenMode);
    ini.WriteString(kScreenMode, "ResX", std::to_string(Settings.ResX));
    ini.WriteString(kScreenMode, "ResY", std::to_string(Settings.ResY));
    ini.WriteString(kScreenMode, "PixelDepth", std::to_string(Settings.PixelDepth));
    ini.WriteString(kScreenMode, "DisplayFrequency", std::to_string(Settings.DisplayFrequency));
    ini.WriteString(kScreenMode, "Fullscreen", Settings.Fullscreen ? "1" : "0");
    ini.WriteString(kScreenMode, "VSync", Settings.VSync ? "1" : "0");
    if (!ini.SaveIniFile()) Log("File \"" + name + "\" could not be written!");
  }
}

void SetAffinityToAllProcessors() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 on failure, and an empty mask must not reach the scheduler call. With 4
  // processors online the mask holds 0 to 3.
  if (n <= 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (long i = 0; i < n && i < CPU_SETSIZE; ++i) CPU_SET(i, &set);
  sched_setaffinity(0, sizeof set, &set);  // a refusal (restricted cpuset) changes nothing
}

// SDL reads these attributes when it creates a window or context, so this must run before either.
// Start-up calls it again without the accumulation buffer when a first attempt fails.
void SetGLAttributes(bool withAccum) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // A depth of 16 asks for 5-6-5 bits, a depth of 32 for 8-8-8.
  const int channel = Settings.PixelDepth <= 16 ? 5 : 8;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, Settings.PixelDepth <= 16 ? 6 : 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, Settings.ZBufferDepth);
  // Sizes are minimums to SDL, so 1 means any stencil buffer will do, and likewise for the
  // accumulation channels.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, Settings.StencilEnabled ? 1 : 0);
  const int accum = Settings.StencilEnabled && withAccum ? 1 : 0;
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, accum);
}

// Gives the X11 window id, or 0 for a null window or a video driver other than X11.
TWindowHandle NativeHandle(SDL_Window* w) {
  SDL_SysWMinfo info;
  // SDL compares this version with its own before filling the structure, so it must be set before
  // the query.
  SDL_VERSION(&info.version);
  if (w && SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11)
    return static_cast<TWindowHandle>(info.info.x11.window);
  return 0;
}

// Fills Caps by asking the driver, which works only with a context current on this thread.
void FindCapabilities() {
  auto has = [](const char* ext) { return SDL_GL_ExtensionSupported(ext) == SDL_TRUE; };
  Caps.Multitexture = has("GL_ARB_multitexture");
  Caps.TextureCompression = has("GL_ARB_texture_compression");
  Caps.NonPowerOfTwo = has("GL_ARB_texture_non_power_of_two");
  Caps.VertexProgram = has("GL_ARB_vertex_program");
  Caps.FragmentProgram = has("GL_ARB_fragment_program");
  Caps.EnvCombine = has("GL_ARB_texture_env_combine");
  Caps.EnvDot3 = has("GL_ARB_texture_env_dot3");
  Caps.CubeMap = has("GL_ARB_texture_cube_map");
  Caps.DepthTexture = has("GL_ARB_depth_texture");
  Caps.Shadow = has("GL_ARB_shadow");
  Caps.ShadowAmbient = has("GL_ARB_shadow_ambient");
  Caps.VBO = has("GL_ARB_vertex_buffer_object");
  Caps.FBO = has("GL_EXT_framebuffer_object");
  // Swap control: present when the driver accepts its current swap interval back.
  const int current = SDL_GL_GetSwapInterval();
  Caps.SwapControl = SDL_GL_SetSwapInterval(current) == 0;
  GLint v = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
  Caps.MaxTextureSize = v;
  // Without multitexturing there is one texture unit, so 1 stands when the query is skipped.
  v = 1;
  if (Caps.Multitexture) glGetIntegerv(GL_MAX_TEXTURE_UNITS, &v);
  Caps.TextureUnits = v;
  v = 0;
  if (Caps.FragmentProgram || Caps.Multitexture) glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &v);
  Caps.ShaderTextureUnits = v;
  // A driver that does not know one of the limits above leaves the variable alone and raises an
  // error. Draining the queue keeps such errors from turning up in a later, unrelated check.
  while (glGetError() != GL_NO_ERROR) {
  }
}

std::string GLText(GLenum name) {
  const GLubyte* s = glGetString(name);
  // glGetString gives null on failure, and a std::string must not be built from null.
  return s ? reinterpret_cast<const char*>(s) : "";
}

// Reads Caps and the GL strings, so it must follow FindCapabilities with the context still
// current.
void LogSystemInformation() {
  Log("--System Information--");
  Log("Windows version: " + OsVersionText());
  Log("CPU            : " + CpuBrandText());
  Log("RAM Available  : " + std::to_string(RamMegabytes(AvailableRamBytes())) + "Mb");
  Log("RAM Total      : " + std::to_string(RamMegabytes(TotalRamBytes())) + "Mb");
  Log("Video device   : " + GLText(GL_RENDERER));
  Log("OpenGL         : " + GLText(GL_VERSION) + " (" + GLText(GL_VENDOR) + ")");
  Log("Maximum texture resolution:" + std::to_string(Caps.MaxTextureSize) + "x" +
      std::to_string(Caps.MaxTextureSize));
  if (Caps.Multitexture) {
    Log("Maximum multytexturing layers (in pipeline):" + std::to_string(Caps.TextureUnits));
    Log("Maximum multytexturing layers (in shader):" + std::to_string(Caps.ShaderTextureUnits));
  } else {
    Log("WARNING: Your card does not support multitexturing!");
  }
  const struct {
    bool present;
    const char* text;
  } warnings[] = {
      {Caps.SwapControl, "WARNING: Your card does not support VSync!"},
      {Caps.TextureCompression, "WARNING: Your card does not support Texture compression!"},
      {Caps.NonPowerOfTwo, "WARNING: Your card doesnot support non power of two textures!"},
      {Caps.VertexProgram, "WARNING: Your card does not support Vertex shaders!"},
      {Caps.FragmentProgram, "WARNING: Your card does not support Pixel shaders!"},
      {Caps.EnvCombine, "WARNING: Your card does not support Texture enviroment combine extention!"},
      {Caps.DepthTexture && Caps.Shadow, "WARNING: Your card does not support Shadow maps!"},
      {Caps.DepthTexture, "WARNING: Your card does not support Depth textures!"},
      {Caps.EnvDot3, "WARNING: Your card does not support DOT3 Bump Mapping!"},
      {Caps.CubeMap, "WARNING: Your card does not support Cube Maps!"},
      {Caps.VBO, "WARNING: Your card does not support Vertex Buffer Objects!"},
      {Caps.FBO, "WARNING: Your card does not support Frame Buffer Objects!"},
  };
  // Table order is log order. Shadow maps need two extensions, so a card without depth textures
  // gets both the shadow and the depth texture line.
  for (const auto& w : warnings)
    if (!w.present) Log(w.text);
  Log("----------------------");
  Log("Engine created.");
}

void SetGLDefaults() {
  glClearColor(0, 0, 0, 0);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a second pass over the same geometry draw at the depth the first one left.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_ALPHA_TEST);
  glClearDepth(1.0);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_TEXTURE_2D);
  // Normals are brought back to unit length after the modelview transform, so scaled models stay
  // correctly lit.
  glEnable(GL_NORMALIZE);
  // With lighting on, the current colour then sets the material.
  glEnable(GL_COLOR_MATERIAL);
}

// Declared ahead because FailAfterWindow has to tear down a half-finished start.
void EngineShutDown(bool restoreMode);

// A failure from the window creation on: log, shutdown (which calls the client's free procedure), box.
bool FailAfterWindow(const std::string& text) {
  Log(text);
  // Read before the shutdown, whose own SDL calls may replace the error text.
  if (const char* e = SDL_GetError(); e && *e) Log(std::string("  (") + e + ")");
  EngineShutDown(Settings.Fullscreen);
  orv::ShowMessageBox("Error", text, orv::MessageKind::Error);
  return false;
}

// The order matters: settings before the window, attributes before window and context, a current
// context before the capabilities, and all of it before the client's init procedure. Gives false
// on failure, and from window creation on the failing step has already shut the engine down. The
// panel handle is used in panel mode alone.
bool EngineStartUp(TWindowHandle panel) {
  const bool panelMode = Engine.PanelMode;
  LogStartBanner();
  SetAffinityToAllProcessors();
  if (Settings.UseIni && !panelMode) ReadOrWriteEngineIni();

  // The video subsystem stands for the window class: without it no window can be made.
  if (panelMode) SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // Copied at once, since a later SDL call may replace the text.
    std::string reason = SDL_GetError();
    ErrorBoxAndLog("Failed to register the window class! May be one Vextrel instance is already opened.");
    Log("  (" + reason + ")");
    // Returns without EngineShutDown, so the client's free procedure is not called for this
    // failure.
    return false;
  }

  // A fallback to a window clears this local flag and not the setting. Shutdown still asks for
  // windowed mode then, which changes nothing on a window that is already windowed.
  bool fullscreen = Settings.Fullscreen && !panelMode;
  SDL_DisplayMode mode{};
  if (fullscreen) {
    SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, Settings.ResX, Settings.ResY, Settings.DisplayFrequency,
                         nullptr};
    // SDL may answer with a larger mode than asked. If 1000 x 700 comes back as 1024 x 768, that
    // counts as a failure and the engine goes on in a window.
    if (!SDL_GetClosestDisplayMode(0, &want, &mode) || mode.w != Settings.ResX || mode.h != Settings.ResY) {
      ErrorBoxAndLog("Unable to switch to fullscreen!");
      fullscreen = false;
    }
  }

  if (!panelMode) SDL_ShowCursor(SDL_DISABLE);
  SetGLAttributes(true);
  if (panelMode) {
    Engine.Window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(panel));
    if (!Engine.Window) return FailAfterWindow("Unable to get a device context!");
  } else {
    // Position 0, 0 stands for centred, and both coordinates must be 0 for that: 0, 50 places the
    // window at exactly that point.
    const int x = fullscreen ? 0 : (Settings.WindowX == 0 && Settings.WindowY == 0 ? SDL_WINDOWPOS_CENTERED
                                                                                    : Settings.WindowX);
    const int y = fullscreen ? 0 : (Settings.WindowX == 0 && Settings.WindowY == 0 ? SDL_WINDOWPOS_CENTERED
                                                                                    : Settings.WindowY);
    const std::string title = orv::Cp1251ToUtf8(Settings.Caption);
    // Created hidden and shown further down, once a context exists, so a failed start shows no
    // empty window.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    Engine.Window = SDL_CreateWindow(title.c_str(), x, y, Settings.ResX, Settings.ResY, flags);
    if (!Engine.Window && Settings.StencilEnabled) {
      // Mesa often offers no accumulation buffer: go on with the stencil bit alone.
      Log("Accumulation buffer is not available; continuing without it.");
      SetGLAttributes(false);
      Engine.Window = SDL_CreateWindow(title.c_str(), x, y, Settings.ResX, Settings.ResY, flags);
    }
    if (!Engine.Window) return FailAfterWindow("Unable to create window!");
    // Only stores the mode; it takes effect when the window goes fullscreen below.
    if (fullscreen) SDL_SetWindowDisplayMode(Engine.Window, &mode);
  }
  Engine.WindowHandle = panelMode ? panel : NativeHandle(Engine.Window);

  SDL_GLContext ctx = SDL_GL_CreateContext(Engine.Window);
  // The missing buffer may show up here and not at window creation, hence a second fallback. It
  // keeps the window that already exists.
  if (!ctx && Settings.StencilEnabled && !panelMode) {
    Log("Accumulation buffer is not available; continuing without it.");
    SetGLAttributes(false);
    ctx = SDL_GL_CreateContext(Engine.Window);
  }
  if (!ctx) return FailAfterWindow("Unable to create an OpenGL rendering context!");
  // Stored before it is made current, so that a failure on the next line still lets shutdown
  // delete it.
  Engine.GLContext = ctx;
  if (SDL_GL_MakeCurrent(Engine.Window, ctx) != 0) return FailAfterWindow("Unable to activate OpenGL rendering context!");

  FindCapabilities();
  // From here on ResizeViewport and EngineMainDraw issue GL calls, and shutdown frees the GL
  // resources.
  Engine.ContextReady = true;

  if (!panelMode && Caps.SwapControl) {
    const int want = Settings.VSync ? 1 : 0;
    if (SDL_GL_GetSwapInterval() != want) SDL_GL_SetSwapInterval(want);
  }

  // Both timers count from now, so neither is due on the first pass.
  g_lastSecondTimer = EngineClockMs();
  g_lastPanelTick = g_lastSecondTimer;
  if (!panelMode) {
    SDL_ShowWindow(Engine.Window);
    SDL_RaiseWindow(Engine.Window);
    SDL_SetWindowInputFocus(Engine.Window);
    if (fullscreen && SDL_SetWindowFullscreen(Engine.Window, SDL_WINDOW_FULLSCREEN) != 0) {
      ErrorBoxAndLog("Unable to switch to fullscreen!");
      fullscreen = false;
      // The window was created at 0, 0 for fullscreen, so as a plain window it has to be moved.
      SDL_SetWindowPosition(Engine.Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_StartTextInput();
  }

  // Must come after ContextReady is set; earlier it would store the size and skip the projection.
  ResizeViewport(Settings.ResX, Settings.ResY);
  LogSystemInformation();
  // Passes the local flag, so the log names the mode obtained and not the one asked for.
  Log(ModeLine(panelMode, fullscreen, Settings.ResX, Settings.ResY, Settings.PixelDepth,
               Settings.DisplayFrequency, Settings.VSync));
  SetGLDefaults();
  StartDrawingState();
  LoadLogo();
  // Set before the client's init procedure, so a start call made from inside it is refused as
  // already running.
  g_running = true;
  if (Engine.Procs[pkInit]) Engine.Procs[pkInit]();
  return true;
}

// Works on a half-finished start too: window, context and resources are each tested before they
// are released. The client and the plugins go first, while the context and the engine's resources
// still exist, and the context goes before its window.
void EngineShutDown(bool restoreMode) {
  // Cleared first, so a QuitEngine call from the client's free procedure in panel mode does not
  // start a second shutdown.
  g_running = false;
  if (Engine.Procs[pkFree]) Engine.Procs[pkFree]();
  PluginsFreeAll();
  // Resources live in the GL context: without one there is nothing to free.
  if (Engine.ContextReady) FreeAllResources();
  ConsoleClearAll();
  Timers.clear();
  SoundClose();
  if (!Engine.PanelMode && Engine.Window) {
    if (restoreMode) SDL_SetWindowFullscreen(Engine.Window, 0);
    SDL_ShowCursor(SDL_ENABLE);
  }
  if (Engine.GLContext) {
    // The context is detached from the thread before it is deleted.
    if (SDL_GL_MakeCurrent(Engine.Window, nullptr) != 0) ErrorBoxAndLog("Release of DC and RC failed!");
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(Engine.GLContext));
    Engine.GLContext = nullptr;
  }
  Engine.ContextReady = false;
  if (Engine.Window) {
    SDL_DestroyWindow(Engine.Window);  // a panel's window is only released, never destroyed
    Engine.Window = nullptr;
  }
  Engine.WindowHandle = 0;
  // The video subsystem stays up: closing the display connection unloads the GL driver, whose own leftovers
  // would then be reported against no library at all; the process ends soon after anyway.
  ClearKeyTable();
  // One sample is added per second: 60, 58 and 62 frames give 180 / 3 = 60. A run shorter than a
  // second has no samples, so the divisor becomes 1.
  Log("Avarage FPS:" + std::to_string(Engine.FpsSum / (Engine.FpsSeconds == 0 ? 1 : Engine.FpsSeconds)));
  LogTimed("Engine Closed.", false);
}

// Window timers 1 and 2 of panel mode, which has no loop of its own: checked whenever the host calls in.
// Like system timers they fire once when due and never catch up.
void PumpPanelTimers() {
  const uint32_t now = EngineClockMs();
  // Unsigned subtraction stays right when the clock wraps: from 4294966796 to 200 is 700 ms, not
  // yet due.
  if (now - g_lastSecondTimer >= 1000) {
    g_lastSecondTimer = now;
    EngineWindowProc({Engine.WindowHandle, VX_MSG_TIMER, 1, 0});
  }
  if (Engine.PanelMode && now - g_lastPanelTick >= EffectiveInterval(Settings.ProcessInterval)) {
    // Stamped before the call, so a draw made from inside the tick does not find the timer due
    // again. A host that stalls for several intervals gets one tick.
    g_lastPanelTick = now;
    EngineWindowProc({Engine.WindowHandle, VX_MSG_TIMER, 2, 0});
  }
}

// Each pass does one thing: an event, the second timer, or the due ticks with a frame. Waiting
// events come first, so a frame is drawn only once the queue is empty.
int32_t RunLoop() {
  // Starts one interval back, so a whole interval has already passed at the first step.
  Engine.LastTick = EngineClockMs() - EffectiveInterval(Settings.ProcessInterval);
  std::vector<TEngineMessage> messages;
  while (!Engine.QuitFlag) {
    SDL_Event e;
    if (SDL_PollEvent(&e)) {
      messages.clear();
      bool quit = false;
      TranslateSdlEvent(e, Engine.WindowHandle, messages, quit);
      if (quit) {
        // Messages translated from the same event are dropped, and the loop condition then ends
        // the run.
        Engine.QuitFlag = true;
        continue;
      }
      for (const auto& m : messages) EngineWindowProc(m);
      continue;
    }
    const uint32_t now = EngineClockMs();
    if (now - g_lastSecondTimer >= 1000) {
      g_lastSecondTimer = now;
      EngineWindowProc({Engine.WindowHandle, VX_MSG_TIMER, 1, 0});
      continue;
    }
    const TickStep step = ComputeTickStep(now, Engine.LastTick, Settings.ProcessInterval);
    // Paused is tested before each tick, so a pause set during one tick stops the rest of the
    // batch.
    for (uint32_t i = 0; i < step.ticks; ++i)
      if (!Engine.Paused.load()) ProcessTick();
    // Moves on while paused too, so the paused time is not made up by a burst of ticks afterwards.
    Engine.LastTick = step.lastTick;
    EngineMainDraw();
  }
  EngineShutDown(Settings.Fullscreen);
  return 0;  // the quit message carries no parameter
}

}  // namespace

void LogStartBanner() {
  LogTimed(std::string(kEngineName) + " Started...", true, true);
  Log(std::string("Build: ") + kEngineBuild);
  Log("Web site: https://orvantis.org/vextrel");
}

// Panel mode wins over fullscreen. For 1024, 768, 32 and 60 Hz the text begins "Fullscreen
// Mode:1024X768X32 60Hz.", followed by a carriage return and the VSync sentence.
std::string ModeLine(bool panelMode, bool fullscreen, int32_t resX, int32_t resY, int32_t pixelDepth,
                     int32_t displayFrequency, bool vsync) {
  if (panelMode) return "Draw_To_Panel Mode.";
  if (!fullscreen) return "Windowed Mode.";
  std::string s = "Fullscreen Mode:" + std::to_string(resX) + "X" + std::to_string(resY) + "X" +
                  std::to_string(pixelDepth);
  s += displayFrequency == 0 ? std::string(" Windows define monitor friquency.")
                             : " " + std::to_string(displayFrequency) + "Hz.";
  s += '\r';
  s += std::string("VSync is ") + OnOff(vsync) + ".";
  return s;
}

void ResizeViewport(int32_t width, int32_t height) {
  // The height divides the width below, and a minimised window can report 0.
  if (height == 0) height = 1;
  Engine.ViewportWidth = width;
  Engine.ViewportHeight = height;
  // The size is kept even without a context; only the GL part is skipped.
  if (!Engine.ContextReady) return;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(Settings.ViewAngle, static_cast<double>(width) / height, Settings.NearPlane, Settings.FarPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// SDL takes UTF-8, hence the conversion. In panel mode the title belongs to the host and is left
// alone.
void SetWindowCaption(const std::string& cp1251) {
  if (Engine.Window && !Engine.PanelMode) SDL_SetWindowTitle(Engine.Window, orv::Cp1251ToUtf8(cp1251).c_str());
}

void ProcessTick() {
  // Counted in ticks and not frames, so the logo's time does not depend on the frame rate.
  if (Settings.LogoEnabled && Engine.LogoCountdown > 0) --Engine.LogoCountdown;
  if (Engine.Procs[pkProcess]) Engine.Procs[pkProcess]();
  PluginsProcess();
  // Timers advance by the nominal interval, not by measured time, so several ticks in one pass
  // each count in full.
  AdvanceTimers(Timers, Settings.ProcessInterval, [](TEngineProc p) {
    if (p) p();
  });
  // After the client, the plugins and the timers: each of them, and the simulation thread meanwhile, has seen a
  // tap of this tick; the catch-up ticks after a stall see it no more.
  EndTickKeyLatches();
}

}  // namespace vx

using namespace vx;

// The logo is drawn with the 2D exports; until that module is linked in, these stay null and no logo shows.
#pragma weak Begin2D
#pragma weak DrawTexture2D
#pragma weak End2D

extern "C" {

// Blocks until the engine quits. The result is 0 whether the run was refused, failed to start or
// ended normally.
int32_t StartEngine() {
  if (g_running) {
    Log("StartEngine: the engine is already running.");
    return 0;
  }
  // Both flags are set before start-up: a QuitFlag left by an earlier run would end the loop at
  // once, and PanelMode decides start-up's path.
  Engine.QuitFlag = false;
  Engine.PanelMode = false;
  if (!EngineStartUp(0)) return 0;
  return RunLoop();
}

// Returns 1 once the engine is ready. There is no loop, so the host must keep calling
// EngineMainDraw or EngineProcessMessages for timers and ticks to run.
uint8_t StartEngine_DrawToPanel(TWindowHandle panel) {
  if (g_running) {
    Log("StartEngine_DrawToPanel: the engine is already running.");
    return 0;
  }
  Engine.QuitFlag = false;
  Engine.PanelMode = true;
  // The display mode and its timing stay the host's, and these settings keep the new values after
  // the run.
  Settings.Fullscreen = false;
  Settings.VSync = false;
  Settings.DisplayFrequency = 0;
  return EngineStartUp(panel) ? 1 : 0;
}

void EngineMainDraw() {
  // Makes a call before start-up or after shutdown do nothing.
  if (!Engine.ContextReady) return;
  if (Engine.PanelMode) PumpPanelTimers();
  ++Engine.FrameCounter;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Clears the modelview matrix, which ResizeViewport leaves selected; a client that selects
  // another one must switch back before the frame ends.
  glLoadIdentity();
  ResetFrameState();
  PluginsDrawPre();
  if (Engine.Procs[pkDraw]) Engine.Procs[pkDraw]();
  PluginsDrawPost();
  if (Settings.LogoEnabled && Engine.LogoCountdown > 0 && Engine.LogoTexture != 0 && Begin2D && DrawTexture2D &&
      End2D) {
    Begin2D();
    // Bottom right corner: at 1024 x 768 the picture's top left is 896, 640.
    DrawTexture2D(Engine.LogoTexture, Settings.ResX - 128, Settings.ResY - 128, 128, 128, 0,
                  static_cast<uint8_t>(LogoAlpha(Engine.LogoCountdown)), 0xFFFFFF, 0, 0, 0);
    End2D();
  }
  glFlush();
  // Waits for the driver to finish the frame before the swap.
  glFinish();
  // Yields about a millisecond per frame, so a paused engine does not spin at full speed.
  if (Engine.Paused.load()) SDL_Delay(1);
  if (Engine.Window) SDL_GL_SwapWindow(Engine.Window);
}

// Timers are pumped even for a null message, so a host may call this just to keep ticks running.
void EngineProcessMessages(const TEngineMessage* msg) {
  if (Engine.PanelMode && Engine.ContextReady) PumpPanelTimers();
  if (!msg) return;
  // Keyboard messages are taken for any window, because in a host the focus may be on another
  // control than the panel.
  if (msg->Window == Engine.WindowHandle || msg->Message == VX_MSG_KEYDOWN || msg->Message == VX_MSG_KEYUP ||
      msg->Message == VX_MSG_CHAR)
    EngineWindowProc(*msg);
}

void UpdateRenderRect(int32_t width, int32_t height) { ResizeViewport(width, height); }

// With its own window the engine only raises the flag, and the loop shuts down when the current
// pass ends. Panel mode shuts down right here, and g_running makes a repeated call harmless.
void QuitEngine() {
  Engine.QuitFlag = true;
  if (Engine.PanelMode && g_running) EngineShutDown(false);
}

void RegProcedure(TEngineProcKind kind, TEngineProc proc) {
  // Kinds past the four slots are ignored. A null procedure unregisters, as the callers test for
  // null.
  if (kind < 4) Engine.Procs[kind] = proc;
}

TWindowHandle GetWindowHandle() { return Engine.WindowHandle; }

void ApplicationName(const char* name) {
  // Our own copy: the client's text may not outlive the call.
  Settings.Caption = name ? name : "";
  SetWindowCaption(Settings.Caption);
}

// Writes a length byte, the text and a zero, so the buffer needs the text length plus 2 bytes: 7
// for a text of 5 characters.
void EngineVersion(uint8_t* version) {
  if (!version) return;
  const size_t n = std::strlen(kEngineBuild);
  version[0] = static_cast<uint8_t>(n);
  std::memcpy(version + 1, kEngineBuild, n);
  version[1 + n] = 0;  // also readable as a zero-terminated text from version + 1
}

uint8_t DLL_ver() { return kInterfaceVersion; }

}  // extern "C"
