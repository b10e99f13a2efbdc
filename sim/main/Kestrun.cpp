// The simulator program's start-up.
#include "sim/main/Kestrun.h"

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/msgbox.h"
#include "sim/core/engine_binding.h"
#include "sim/core/random.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/stop_request.h"
#include "sim/main/callbacks.h"

double ViewAngleTarget = 60.0;
double ViewAngle = 60.0;
std::string EngineLibraryFile;
bool EngineInitRan = false;
bool StartUpStopped = false;

namespace {

constexpr int kExitStartFailed = 1;

// A start-up ended by SIGTERM or SIGINT exits as shells report a program ended by that signal.
int ExitCodeForStopSignal() {
  return 128 + StopSignal();
}

// The exports start-up itself calls: a library without them cannot be started at all. A
// start-up that fails ends the loop with QuitEngine; without it a half-built run would go on.
bool StartUpExportsBound() {
  return Vx.PleaseNoLogo && Vx.SetViewAngle && Vx.SetCutingPlanes && Vx.SetGameProcessInterval && Vx.RegProcedure &&
         Vx.SetEngineInitParametrs && Vx.StartEngine && Vx.QuitEngine;
}

// A debug build insists on a complete engine: the missing names are listed, and the program
// stops unless built with ORV_REQUIRE_ALL_ENGINE_EXPORTS off.
void CheckEngineExportsComplete() {
#ifndef NDEBUG
  const auto missing = MissingEngineExports();
  if (missing.empty()) return;
  std::fprintf(stderr, "Kestrun: the engine library lacks %zu of its exports:", missing.size());
  for (std::string_view name : missing) std::fprintf(stderr, " %.*s", static_cast<int>(name.size()), name.data());
  std::fprintf(stderr, "\n");
#ifdef ORV_REQUIRE_ALL_ENGINE_EXPORTS
  std::fflush(stderr);
  std::abort();
#endif
#endif
}

}  // namespace

int RunStartUp(EngineLibraryLoader loadEngine) {
  // First: from here on SIGTERM and SIGINT are only noted, and the start-up's steps and the
  // draw callback end the program on the note (a long start-up could not be ended otherwise).
  InstallStopSignalHandlers();
  // Floating-point faults never trap: a division by zero gives inf or NaN, as the
  // simulation expects.
  fedisableexcept(FE_ALL_EXCEPT);
  DecimalSeparator = '.';
  TimeSeparator = '.';
  TicksPerSecond = 40.0;
  ViewAngleTarget = 60.0;
  ViewAngle = ViewAngleTarget;

  try {
    LoadSettings();
  } catch (const SettingsFileError& e) {
    orv::ShowMessageBox("Kestrun", e.what(), orv::MessageKind::Error);
    return kExitStartFailed;
  }
  Randomize();
  if (GetSetting("IsWriteStrip").IntValue == 1) IsWriteStrip = 1;

  EngineLibraryFile = WeakComputer ? "libVextrel_comp.so" : "libVextrel.so";
  if (!loadEngine(EngineLibraryFile)) return kExitStartFailed;
  if (!StartUpExportsBound()) {
    orv::ShowMessageBox("Vextrel header", "Corrupted Vextrel DLL!", orv::MessageKind::Error);
    return kExitStartFailed;
  }
  CheckEngineExportsComplete();

  Vx.PleaseNoLogo();
  Vx.SetViewAngle(60.0f);
  Vx.SetCutingPlanes(0.1f, 1500.0f);
  Vx.SetGameProcessInterval(25);
  Vx.RegProcedure(pkDraw, &EngineDrawProc);
  Vx.RegProcedure(pkProcess, &EngineProcessProc);
  Vx.RegProcedure(pkInit, &EngineInitProc);
  Vx.RegProcedure(pkFree, &EngineFreeProc);
  Vx.SetEngineInitParametrs(ScreenWidth, ScreenHeight, ScreenDepth, ScreenFrequency, FullScreen == 1 ? 1 : 0,
                            GetSetting("Vsync").IntValue != 0 ? 1 : 0, /*useIni=*/0, /*log=*/1);
  EngineInitRan = false;
  StartUpStopped = false;
  if (StopRequested()) return ExitCodeForStopSignal();
  Vx.StartEngine();
  // An engine that returns without having called the init procedure never started; a start-up
  // that stopped half way built no run.
  if (!EngineInitRan) {
    orv::ShowMessageBox("Kestrun", "The engine ended before the run was started.", orv::MessageKind::Error);
    return kExitStartFailed;
  }
  if (!StartUpStopped) return 0;
  return StopRequested() ? ExitCodeForStopSignal() : kExitStartFailed;
}

void RunSimulator() {
  const int exitCode = RunStartUp(&LoadEngineLibrary);
  // The engine library stays loaded and nothing is cleaned up: the simulation thread may
  // still be running when the loop ends.
  FreeEngineLibrary(true, exitCode);
  std::_Exit(exitCode);  // not reached
}
