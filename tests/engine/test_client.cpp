// A small engine client used by the gl tests. It loads the engine library with dlopen and binds every export
// by name, exactly as the simulator does, registers its four procedures, counts process ticks, frames and
// timer calls, and reports on standard output when its free procedure runs.
//
//   vx_test_client [--lib PATH] [--interval MS] [--run-ms MS] [--timer-ms MS] [--res WxH] [--zbuffer BITS]
//                  [--stencil] [--no-autopause] [--focus-test] [--quit-in-process N] [--panel]
//                  [--close-at-ms MS] [--type-test] [--use-ini] [--fullscreen]
//                  [--scene DIST]  (draws 2D over a 3D scene from DIST's demo world)
//                  [--console FONT] (a console with the commands fov and bye, under turning 3D text;
//                  its state in console.state after every tick)
//                  [--stall FRAME:MS] (that frame's draw sleeps MS) [--frames-over-ticks N] (ends the run once
//                  frames outnumber ticks by N) [--focus-wait-ms MS]
//                  [--tap-test] (every frame takes 250 ms; tap.state counts the ticks that read T pressed)
// Once the loop has drawn ten frames the client writes "loop.ready" (holding its window's id) into
// its working folder: tests start their input from there.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/include/vextrel_exports.h"

namespace {

struct Api {
#define VX_SLOT(ret, name, params) ret(*name) params = nullptr;
  VEXTREL_EXPORT_LIST(VX_SLOT)
#undef VX_SLOT
};
Api vx;

struct Options {
  std::string lib = "./libVextrel.so";
  int interval = 20;
  int runMs = 1500;  // 0: until the window is closed or the process is told to end
  int timerMs = 0;
  int resX = 320, resY = 240;
  int zbuffer = -1;
  bool stencil = false;
  bool autopause = true;
  bool focusTest = false;
  int quitInProcess = 0;
  bool panel = false;
  int closeAtMs = 0;      // asks the window to close, as a window manager's close button does
  bool typeTest = false;  // collects typed text and reports it with the key table
  bool useIni = false;
  bool fullscreen = false;
  std::string scene;        // the demo world's folder for the showcase scene
  std::string consoleFont;  // the console's bitmap font file (may be missing)
  bool console = false;
  int stallAtFrame = 0;  // the draw of this frame sleeps stallMs (a stalled machine)
  int stallMs = 0;
  int framesOverTicks = 0;  // ends the run once frames outnumber ticks by this many
  int focusWaitMs = 20000;  // how long the focus test waits for each caption change
  bool tapTest = false;     // slow frames, so that a key's press and release come in one drain
} opt;

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int inits = 0, frees = 0, timerFires = 0;
long ticks = 0, frames = 0;
long ticksAtLastDraw = 0, maxTicksPerPass = 0;
double initAt = 0, quitAt = 0;
bool quitRequested = false;

// Focus test state (driven from the draw procedure, which keeps running while the engine is paused).
Display* dpy = nullptr;
int phase = 0;
double phaseAt = 0;
long ticksAtPause = 0, ticksAtPauseEnd = 0, ticksAtRefocus = 0, ticksAfterRefocus = 0;
double refocusSeenAt = 0, msAfterRefocus = 0;
std::string pausedCaption, resumedCaption;
bool focusFailed = false;

std::string Caption() {
  if (!dpy) return {};
  Window w = static_cast<Window>(vx.GetWindowHandle());
  Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False), utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  std::string s;
  if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success && data) {
    s.assign(reinterpret_cast<char*>(data), n);
    XFree(data);
  }
  return s;
}

void Quit() {
  if (quitRequested) return;
  quitRequested = true;
  quitAt = NowMs();
  vx.QuitEngine();
}

void FocusStep() {
  const double t = NowMs();
  Window w = static_cast<Window>(vx.GetWindowHandle());
  switch (phase) {
    case 0:  // make sure we hold the focus first
      XSetInputFocus(dpy, w, RevertToNone, CurrentTime);
      XFlush(dpy);
      phase = 1;
      phaseAt = t;
      break;
    case 1:
      if (t - phaseAt > 400) {
        XSetInputFocus(dpy, None, RevertToNone, CurrentTime);
        XFlush(dpy);
        phase = 2;
        phaseAt = t;
      }
      break;
    case 2:
      if (Caption().find(" [Paused]") != std::string::npos) {
        pausedCaption = Caption();
        ticksAtPause = ticks;
        phase = 3;
        phaseAt = t;
      } else if (t - phaseAt > opt.focusWaitMs) {
        focusFailed = true;
        Quit();
      }
      break;
    case 3:
      if (t - phaseAt > 600) {
        ticksAtPauseEnd = ticks;
        XSetInputFocus(dpy, w, RevertToNone, CurrentTime);
        XFlush(dpy);
        phase = 4;
        phaseAt = t;
      }
      break;
    case 4:
      if (Caption().find(" [Paused]") == std::string::npos) {
        resumedCaption = Caption();
        ticksAtRefocus = ticks;
        refocusSeenAt = t;
        phase = 5;
      } else if (t - phaseAt > opt.focusWaitMs) {
        focusFailed = true;
        Quit();
      }
      break;
    case 5:
      if (t - refocusSeenAt > 300) {
        ticksAfterRefocus = ticks;
        msAfterRefocus = t - refocusSeenAt;
        phase = 6;
        Quit();
      }
      break;
    default:
      break;
  }
}

// The showcase: the demo world's model, lit and textured, turning under 2D text, shapes and sprites.
TFontHandle sceneFont = -1;
TModelHandle sceneModel = 0;
TTextureHandle sceneTexture = 0;

void SceneInit() {
  sceneFont = vx.LoadFontFromFile((opt.scene + "/data/font.dft").c_str());
  sceneModel = vx.LoadModel((opt.scene + "/data/models/demo_box.dmd").c_str(), 1, 0);
  const TModelMaterial mat = vx.ModelMaterial(sceneModel);
  sceneTexture = vx.LoadTextureFromFile(
      (opt.scene + "/data/models/" + std::string(mat.Texture1.Chars, mat.Texture1.Length)).c_str(), 0, 0);
}

void SceneDraw() {
  vx.SetCamera(2.2f, 1.8f, 2.6f, 0, 0, 0);
  vx.SetLight(0, 3, 4, 5, 0xFFFFFF, 100, 0, 0);
  vx.BeginObj3D();
  vx.RotateY(static_cast<float>(frames % 360));
  vx.Position3D(-0.5f, -0.5f, -0.5f);
  vx.Color3D(0xFFFFFF, 255, 0, 10);
  vx.SetTexture(sceneTexture);
  vx.DrawModel(sceneModel, 0, 1);
  vx.EndObj3D();
  vx.DeactiveLight(0);

  vx.Begin2D();
  vx.DrawRectangle2D_Fill_VertexColor(0, 0, opt.resX, 34, 0x402010, 0x402010, 0x100804, 0x100804, 200, 200, 200, 200);
  vx.DrawText2D(sceneFont, 8, 4, "Vextrel \xD2\xE5\xF1\xF2 2D", 0xFFFFFF, 255, 0.75);
  vx.DrawRectangle2D(4, 40, opt.resX - 9, opt.resY - 45, 0x00FF00, 255, 0);
  vx.DrawCircle2D_Fill(opt.resX - 30, 70, 16, 0x0000FF, 180);
  vx.DrawCircle2D(opt.resX - 30, 70, 20, 0xFFFFFF, 255);
  vx.DrawLine2D(10, opt.resY - 60, 80, opt.resY - 60, 0x00FFFF, 255, 3, 0);
  vx.DrawSprite2D_Simple(sceneTexture, 10, opt.resY - 54, 48, 48, 2, 2, 2, 0, 0);
  vx.DrawTexture2D(sceneTexture, opt.resX - 60, opt.resY - 54, 48, 48, 20, 220, 0xFFFFFF, 0, 0, 0);
  vx.End2D();
  if (frames == 30) {
    std::printf("scene_shown=1\n"), std::fflush(stdout);
    if (std::FILE* f = std::fopen("scene.shown", "w")) std::fclose(f);
  }
}

// The console run: a value command fov (30..90) and a procedure bye that reports and ends the run;
// 3D text turns in the background.
int consoleFov = 60;
TFont3DHandle consoleFont3D = -1;

void ConsoleBye() {
  std::printf("console_fov=%d console_param=%s\n", consoleFov, vx.GetLastComParam());
  std::fflush(stdout);
  if (std::FILE* f = std::fopen("bye.done", "w")) std::fclose(f);
  Quit();
}

// What a console test waits for before its next key, written whole after every tick: the ticks so
// far, the fov value, the ticks that read Enter pressed after the console's step, and the text
// typed so far (the console's line takes the same characters while it is open).
long consoleEnterTicks = 0;
void WriteConsoleState() {
  if (vx.IsKeyPressed(13)) ++consoleEnterTicks;
  if (std::FILE* f = std::fopen("console.state.part", "w")) {
    std::fprintf(f, "ticks=%ld\nfov=%d\nenter_ticks=%ld\ntyped=%s\n", ticks, consoleFov, consoleEnterTicks,
                 vx.GetKeyboardText());
    std::fclose(f);
    std::rename("console.state.part", "console.state");
  }
}

void ConsoleInit() {
  vx.CreateConsole(vx.LoadFontFromFile(opt.consoleFont.c_str()), 1.0, 0);
  vx.RegisterCommandValue("fov", &consoleFov, 90, 30);
  vx.RegisterCommandProcedure("bye", ConsoleBye);
  vx.StartKeyboardTextInput();
  consoleFont3D = vx.CreateFont3D("Arial");
  std::printf("font3d=%d\n", consoleFont3D);
  std::fflush(stdout);
}

void ConsoleDraw() {
  vx.SetCamera(0, 0, 6, 0, 0, 0);
  vx.BeginObj3D();
  vx.Color3D(0x40C0FF, 255, 0, 0);
  vx.RotateY(static_cast<float>(frames % 360) * 0.5f);
  vx.Position3D(-2.4f, -0.3f, 0);
  vx.Write3D(consoleFont3D, "Vextrel 3D");
  vx.EndObj3D();
  vx.Begin2D();
  vx.DrawConsole();
  vx.End2D();
}

void OnInit() {
  if (!opt.scene.empty()) SceneInit();
  if (opt.console) ConsoleInit();
  ++inits;
  initAt = NowMs();
  if (opt.timerMs > 0) vx.AddTimer([] { ++timerFires; }, opt.timerMs);
  if (opt.focusTest || opt.closeAtMs > 0) dpy = XOpenDisplay(nullptr);
  if (opt.typeTest) vx.StartKeyboardTextInput();
  std::printf("window=%lu res=%dx%d\n", static_cast<unsigned long>(vx.GetWindowHandle()), vx.GetScreenResX(),
              vx.GetScreenResY());
  std::fflush(stdout);
}

bool closeSent = false;

void SendClose() {
  Window w = static_cast<Window>(vx.GetWindowHandle());
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, w, False, NoEventMask, &e);
  XFlush(dpy);
  closeSent = true;
}

// The tap test: the ticks that read T pressed, written whole after each tick that did.
long tapTicks = 0;
void CountTapTicks() {
  if (!vx.IsKeyPressed('T')) return;
  ++tapTicks;
  if (std::FILE* f = std::fopen("tap.state.part", "w")) {
    std::fprintf(f, "tap_ticks=%ld\n", tapTicks);
    std::fclose(f);
    std::rename("tap.state.part", "tap.state");
  }
}

void OnProcess() {
  ++ticks;
  if (opt.tapTest) CountTapTicks();
  if (opt.console) {
    vx.ProcessConsole();
    WriteConsoleState();
  }
  if (opt.quitInProcess > 0 && ticks == opt.quitInProcess) Quit();
}

// Tells a test that input may begin once the loop runs and draws (a busy machine can take long to
// get there), naming the window to give the focus to. Written whole: a test never reads half of it.
void MarkLoopReady() {
  if (std::FILE* f = std::fopen("loop.ready.part", "w")) {
    std::fprintf(f, "%lu\n", static_cast<unsigned long>(vx.GetWindowHandle()));
    std::fclose(f);
    std::rename("loop.ready.part", "loop.ready");
  }
}

void OnDraw() {
  ++frames;
  // Ticks run before each frame: as many as whole intervals have passed since the last pass.
  maxTicksPerPass = std::max(maxTicksPerPass, ticks - ticksAtLastDraw);
  ticksAtLastDraw = ticks;
  if (frames == 10) MarkLoopReady();
  if (opt.tapTest) std::this_thread::sleep_for(std::chrono::milliseconds(250));
  if (opt.stallAtFrame > 0 && frames == opt.stallAtFrame)
    std::this_thread::sleep_for(std::chrono::milliseconds(opt.stallMs));
  if (opt.framesOverTicks > 0 && frames >= ticks + opt.framesOverTicks) Quit();
  if (!opt.scene.empty()) {
    SceneDraw();
    if (opt.runMs > 0 && NowMs() - initAt >= opt.runMs) Quit();
    return;
  }
  if (opt.focusTest) {
    FocusStep();
    return;
  }
  if (opt.console) ConsoleDraw();
  if (opt.closeAtMs > 0 && !closeSent && NowMs() - initAt >= opt.closeAtMs) SendClose();
  if (opt.typeTest) {
    static bool seenW = false;
    if (!seenW && vx.IsKeyPressed('W')) {
      seenW = true;
      if (std::FILE* f = std::fopen("w.seen", "w")) std::fclose(f);  // the test may let go of W
    }
    if (seenW && std::string(vx.GetKeyboardText()).find("end") != std::string::npos) {
      std::printf("typed=%s\n", vx.GetKeyboardText());
      Quit();
    }
  }
  if (opt.runMs > 0 && NowMs() - initAt >= opt.runMs) Quit();
}

void OnFree() {
  ++frees;
  std::printf("inits=%d frees=%d\n", inits, frees);
  std::printf("ticks=%ld frames=%ld timer=%d max_ticks_per_pass=%ld\n", ticks, frames, timerFires, maxTicksPerPass);
  std::printf("elapsed_ms=%.0f\n", (quitRequested ? quitAt : NowMs()) - initAt);
  std::printf("close_sent=%d quit_requested=%d\n", closeSent ? 1 : 0, quitRequested ? 1 : 0);
  if (opt.focusTest) {
    std::printf("focus_failed=%d\n", focusFailed ? 1 : 0);
    std::printf("paused_caption=%s\n", pausedCaption.c_str());
    std::printf("resumed_caption=%s\n", resumedCaption.c_str());
    std::printf("ticks_at_pause=%ld ticks_at_pause_end=%ld ticks_at_refocus=%ld ticks_after_refocus=%ld\n",
                ticksAtPause, ticksAtPauseEnd, ticksAtRefocus, ticksAfterRefocus);
    std::printf("ms_after_refocus=%.0f\n", msAfterRefocus);
  }
  std::fflush(stdout);
  if (dpy) {
    XCloseDisplay(dpy);
    dpy = nullptr;
  }
}

bool ParseArgs(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--lib")
      opt.lib = next();
    else if (a == "--interval")
      opt.interval = std::atoi(next());
    else if (a == "--run-ms")
      opt.runMs = std::atoi(next());
    else if (a == "--timer-ms")
      opt.timerMs = std::atoi(next());
    else if (a == "--res")
      std::sscanf(next(), "%dx%d", &opt.resX, &opt.resY);
    else if (a == "--zbuffer")
      opt.zbuffer = std::atoi(next());
    else if (a == "--stencil")
      opt.stencil = true;
    else if (a == "--no-autopause")
      opt.autopause = false;
    else if (a == "--focus-test")
      opt.focusTest = true;
    else if (a == "--quit-in-process")
      opt.quitInProcess = std::atoi(next());
    else if (a == "--panel")
      opt.panel = true;
    else if (a == "--close-at-ms")
      opt.closeAtMs = std::atoi(next());
    else if (a == "--type-test")
      opt.typeTest = true;
    else if (a == "--use-ini")
      opt.useIni = true;
    else if (a == "--fullscreen")
      opt.fullscreen = true;
    else if (a == "--scene")
      opt.scene = next();
    else if (a == "--console")
      opt.console = true, opt.consoleFont = next();
    else if (a == "--stall")
      std::sscanf(next(), "%d:%d", &opt.stallAtFrame, &opt.stallMs);
    else if (a == "--frames-over-ticks")
      opt.framesOverTicks = std::atoi(next());
    else if (a == "--focus-wait-ms")
      opt.focusWaitMs = std::atoi(next());
    else if (a == "--tap-test")
      opt.tapTest = true;
    else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      return false;
    }
  }
  return true;
}

// Panel mode: the host owns an X11 window, hands it to the engine and drives frames and messages itself.
int RunPanel() {
  Display* host = XOpenDisplay(nullptr);
  if (!host) return 3;
  Window win = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, opt.resX, opt.resY, 0, 0, 0);
  XMapWindow(host, win);
  XSync(host, False);
  uint8_t ok = vx.StartEngine_DrawToPanel(static_cast<TWindowHandle>(win));
  std::printf("panel_started=%d\n", ok);
  long frameCount = 0;
  if (ok) {
    TEngineMessage key{0, VX_MSG_KEYDOWN, 'Q', 0};
    vx.EngineProcessMessages(&key);
    std::printf("key_after_down=%d\n", vx.IsKeyPressed('Q'));
    // At least the run's time, and on a busy machine until a frame and a tick have come (within a minute).
    const double start = NowMs();
    while ((NowMs() - start < opt.runMs || frameCount == 0 || ticks == 0) && NowMs() - start < 60000) {
      vx.EngineMainDraw();
      ++frameCount;
      TEngineMessage none{static_cast<TWindowHandle>(win), 0, 0, 0};
      vx.EngineProcessMessages(&none);
    }
    vx.QuitEngine();
  }
  std::printf("panel_frames=%ld panel_draws=%ld\n", frameCount, frames);
  std::fflush(stdout);
  XDestroyWindow(host, win);
  XCloseDisplay(host);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseArgs(argc, argv)) return 2;
  void* lib = dlopen(opt.lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "cannot load %s: %s\n", opt.lib.c_str(), dlerror());
    return 2;
  }
  int bound = 0;
#define VX_BIND(ret, name, params)                              \
  vx.name = reinterpret_cast<ret(*) params>(dlsym(lib, #name)); \
  if (vx.name) ++bound;
  VEXTREL_EXPORT_LIST(VX_BIND)
#undef VX_BIND
  std::printf("bound=%d\n", bound);
  if (!vx.StartEngine || !vx.RegProcedure || !vx.SetEngineInitParametrs || !vx.QuitEngine) return 2;

  vx.SetEngineInitParametrs(opt.resX, opt.resY, 32, 60, opt.fullscreen ? 1 : 0, 0, opt.useIni ? 1 : 0, 1);
  vx.SetGameProcessInterval(static_cast<uint8_t>(opt.interval));
  vx.AutoPause(opt.autopause ? 1 : 0);
  if (opt.zbuffer >= 0) vx.SetZBufferDepth(static_cast<uint8_t>(opt.zbuffer));
  if (opt.stencil) vx.EnableStencilBuffer();
  vx.RegProcedure(pkInit, OnInit);
  vx.RegProcedure(pkProcess, OnProcess);
  vx.RegProcedure(pkDraw, OnDraw);
  vx.RegProcedure(pkFree, OnFree);

  int rc;
  if (opt.panel) {
    rc = RunPanel();
  } else {
    const int32_t result = vx.StartEngine();
    std::printf("start_result=%d\n", result);
    rc = 0;
  }
  std::fflush(stdout);
  // Like the simulator, the process ends without unloading the library.
  return rc;
}
