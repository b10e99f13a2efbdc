// The draw callback: every frame in one fixed order. First what is rendered into textures (the
// cab displays, the mirrors: ending a render to texture clears the screen), then the 3D scene
// (fog, camera, sky, world, other trains, the own train's exterior, the cab), then the 2D layer.
// The 3D object blocks nest as A around B around one block per section, then A around the cab
// block; every block closes in the same frame and each close switches blending off.
// The process callback is in process_tick.cpp.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "sim/core/Train_Phisic_sway.h"
#include "sim/core/cab_tables.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/stop_request.h"
#include "sim/main/callbacks.h"
#include "sim/main/camera.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/diag_lines.h"
#include "sim/main/hud.h"
#include "sim/main/input.h"
#include "sim/main/lighting.h"
#include "sim/main/loco_dispatch.h"
#include "sim/main/onscreen.h"
#include "sim/main/panels_2d.h"
#include "sim/main/screen_panels.h"
#include "sim/main/train_placement.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/train_drawing.h"
#include "sim/world/world_drawing.h"

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// Cab displays are rendered in the frames of every third tick, once the circuits have settled.
bool CabDisplayDue() {
  return TickCounter % 3 == 0 && SchemeSettled.load(std::memory_order_acquire) == 1 && !WeakComputer;
}

// With KESTRUN_FRAME_LOG naming a file, every frame appends "<steady clock ms> <loading percent>" to it, so
// that stalls and the loading time can be measured from outside (bench/frames). Off unless asked for; one
// short line per frame, flushed so that a run ended by a signal keeps every frame.
void RecordFrame() {
  static std::FILE* const file = [] {
    const char* path = std::getenv("KESTRUN_FRAME_LOG");
    return path != nullptr && *path != '\0' ? std::fopen(path, "a") : nullptr;
  }();
  if (file == nullptr) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::fprintf(file, "%.3f %d\n", std::chrono::duration<double, std::milli>(now).count(),
               static_cast<int>(WorldLoadPercent));
  std::fflush(file);
}

void AlphaTestOff() {
  orv::Gl.AlphaTest(false);
}

// Step 15.3: every registered section in its own block and local frame, lit anew each time.
void DrawSections() {
  const int count = LocoSectionCount < MaxLocoSections ? LocoSectionCount : MaxLocoSections;
  for (int s = 1; s <= count; ++s) {
    const TLocoSection& section = LocoSections[static_cast<std::size_t>(s)];
    Vx.BeginObj3D();
    SetSectionLights();
    Vx.Position3D(static_cast<float>(section.DrawX), static_cast<float>(section.DrawY), static_cast<float>(section.Z));
    const double heading = s == 1 ? ViewHeading : section.Heading;
    Vx.RotateZ(static_cast<float>(90.0 - heading));
    Vx.RotateX(static_cast<float>(-section.Pitch * kRadToDeg));
    LocoDrawSection(s, &AlphaTestOff);
    Vx.DeactiveLight(-1);
    Vx.EndObj3D();
  }
}

// Step 15: the own train from outside, unless the eye sits in the cab of the cab view.
void DrawOwnTrainExterior() {
  if (CameraMode == 0 && EyeInCab()) {
    AlphaTestOff();
    return;
  }
  DrawTrainCars();
  LocoDrawCars();
  DrawSections();
}

// Step 20: hidden only while the eye is near its rest place in the cab view.
void DrawCabInterior() {
  if (CabShown == 0 && CameraMode == 0 && CabViewX > -1.3 && CabViewX < 2.5) return;
  Vx.BeginObj3D();
  LocoDrawCab();
  Vx.EndObj3D();
}

// Step 22: the 2D layer; the pointer lies above everything but the network lines.
void Draw2DLayer() {
  Vx.Begin2D();
  if (HudCompact == 0) DrawHud();
  DrawParameterBox();
  DrawInfoPanel();
  DrawPanelPage();
  LocoDrawOverlay();
  if (CurrentPage > 0) {
    DrawEquipmentFire();
    DrawThermalTemperatures();
    DrawNightLamp();
  }
  DrawCabSmoke();
  DrawSchemeViewer();
  if (HudCompact != 0) DrawDiagnosticLines();
  Vx.DrawConsole();
  DrawScreenMessage();
  DrawScore();
  if (MenuState.load(std::memory_order_relaxed) == 1) DrawPauseMenuWithOptions();
  if (CurrentPage == 0) DrawScreenPanels();
  DrawLoadingProgress();
  DrawMousePointer();
  DrawNetworkLines();
  Vx.End2D();
}

}  // namespace

void EngineDrawProc() {
  RecordFrame();
  // SIGTERM or SIGINT: the engine's ordinary quit. Looked at here since frames are drawn also
  // while the engine is paused, when no process tick runs.
  if (StopRequested() && Vx.QuitEngine != nullptr) Vx.QuitEngine();
  ApplyFog();
  UpdateDrawingPosition();
  LocoRenderDisplays(&CabDisplayDue);
  RefreshMirrors();
  if (TickCounter == 1) std::atomic_ref<std::uint8_t>(NearRouteFeature).store(0, std::memory_order_relaxed);

  Vx.BeginObj3D();  // block A
  if (ImpactShock == 0.0f) ApplyViewPitch();
  ApplyCamera();
  DrawSky(CameraLook.EyeX, CameraLook.EyeY, CameraLook.EyeZ);

  Vx.BeginObj3D();  // block B
  orv::Gl.AlphaFuncGreater(0.5f);
  orv::Gl.AlphaTest(true);
  orv::Gl.Blend(true);
  if (CullFaceEnabled) Vx.CullFace(CullFaceMode);
  // The hidden cab's sway goes to the world instead.
  if (CabShown == 0) ApplyCabSway(LocomotiveType, 1, PathCoordinate, TrainSpeedAbs);
  DrawWorld(ViewDistance);
  if (CullFaceEnabled) Vx.CullFace(0);
  DrawTrafficTrains();
  DrawOwnTrainExterior();
  if (ActiveCab == 1) DrawTrainCars();
  Vx.EndObj3D();  // block B

  // Between the world and the cab, so the cab is neither rained on nor darkened.
  DrawWeatherLayer();
  DrawNightDarkness();
  AlphaTestOff();
  DrawCabInterior();
  Vx.EndObj3D();  // block A

  Draw2DLayer();
}
