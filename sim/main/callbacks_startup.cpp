// The init and free callbacks. The init callback builds the run step by step: shared cab
// resources, the event table, the traffic REF files, the track, the world, the signals, the
// sounds, the locomotive unit, the traffic trains, the scenario or the station list, the desk,
// the simulation thread and the multiplayer connection. A loader that fails stops the start-up
// with its message and asks the engine to quit: a run is either complete or not started.
// The free callback stops and joins the simulation thread before anything is released, writes
// "errors.log" and releases only what the init callback actually made (the engine also calls it
// after a start-up that never happened or stopped half way).
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp1251.h"
#include "common/msgbox.h"
#include "common/paths.h"
#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/net_client.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/core/stop_request.h"
#include "sim/main/Kestrun.h"
#include "sim/main/callbacks.h"
#include "sim/main/loco_dispatch.h"
#include "sim/main/saved_run.h"
#include "sim/main/sim_thread.h"
#include "sim/main/startup_loco.h"
#include "sim/main/startup_run.h"
#include "sim/main/tape_file.h"
#include "sim/main/train_placement.h"
#include "sim/world/event_table.h"
#include "sim/world/ref_files.h"
#include "sim/world/scenario.h"
#include "sim/world/shared_resources.h"
#include "sim/world/signals.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_map.h"

namespace {

// What the init callback has made, so that the free callback releases exactly that.
struct TMadeParts {
  bool sharedResources = false;
  bool sounds = false;
  bool locoUnit = false;
  bool netConnected = false;
};
TMadeParts Made;

// Shows why the run cannot start and lets the engine end its loop; the free callback follows.
void StopStartUp(std::string_view error) {
  StartUpStopped = true;
  orv::ShowMessageBox("Kestrun", "The run cannot start: " + std::string(error), orv::MessageKind::Error);
  if (Vx.QuitEngine != nullptr) Vx.QuitEngine();
}

// SIGTERM or SIGINT during the start-up: no run is started and nothing is asked of the user; the
// engine ends its loop before the first frame and the free callback follows (it removes a tape
// begun before the signal).
void EndStartUpOnSignal() {
  StartUpStopped = true;
  std::fprintf(stderr, "Kestrun: %s during the start-up; the run was not started.\n",
               StopSignal() == SIGINT ? "SIGINT" : "SIGTERM");
  if (Vx.QuitEngine != nullptr) Vx.QuitEngine();
}

bool EndsWithRefCaseless(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".ref";
}

// Every "*.ref" file of data\traffic (any case, in listing order). A folder that does not exist
// holds no traffic references.
bool LoadTrafficRefFiles(std::string& error) {
  const auto folder = orv::ResolvePath("data\\traffic");
  if (!folder) return true;
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) continue;
    // Names on disk are UTF-8; the loader takes data names, which are Windows-1251.
    const std::string onDisk = entry.path().filename().string();
    const std::string name = orv::Utf8ToCp1251(onDisk);
    if (!EndsWithRefCaseless(name)) continue;
    if (orv::Cp1251ToUtf8(name) != onDisk) {
      AddMissingFile("Cannot name the REF file data\\traffic\\" + name);
      continue;
    }
    names.push_back(name);
  }
  for (const std::string& name : names) {
    if (!LoadRefFile("data\\traffic", name, error)) return false;
  }
  return true;
}

std::string RouteFolder() {
  return "routes\\" + RoutePath;
}

// The steps of the start-up; false (with error set) stops it.
bool BuildRun(std::string& error) {
  SetStartValues();
  AddPauseMenuItems();
  SetTrainMass();
  SetTrainConstants();
  SetLocoConstants();
  LoadSharedCabResources();
  Made.sharedResources = true;
  FillEventTable();
  // A signal to end is looked at between the steps; the long loaders look inside too.
  if (StopRequested() || !LoadTrafficRefFiles(error)) return false;
  if (StopRequested() || !LoadTrack(RouteFolder(), error)) return false;
  if (TrackSegmentCount <= 0) {
    error = "No track segments in " + RouteFolder();
    return false;
  }
  if (CurrentSegment > TrackSegmentCount) CurrentSegment = TrackSegmentCount - 1;
  if (StopRequested() || !LoadWorldMap(RouteFolder(), error)) return false;
  SetAlsnFrequency(StartMeter);
  CreateSimConsole();
  AssignTrainCarModels();
  CouplerSlackMax = static_cast<float>((WagonsAmount + 1) * 0.05);
  CouplerSlack = 0;
  CurrentSegment = 1;
  if (StopRequested() || !LoadSignals(RouteFolder(), error)) return false;
  InitSounds();
  Made.sounds = true;
  LoadSoundSlot("data\\sound\\coupling.wav", 0, false);
  LoadSoundSlot("data\\sound\\svistok.wav", 17, true);
  FogTarget = 4500.0;
  FogDistance = 4500.0;
  if (WagonsAmount != 0) MakeWagonGroups();
  // Once, before the unit's Load: the run keeps this unit whatever names a type later.
  SelectLocoUnit(LocomotiveType);
  // Two elements every circuit may refer to, registered before the unit's own.
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  // No unit's Load sets an eye point then: the run looks out of a ChS4's cab.
  if (CurrentLocoUnit().Load == nullptr) SetFixedEyePoint();
  if (StopRequested()) return false;
  LoadLocoUnit();
  Made.locoUnit = true;
  CheckCircuitElementIds();
  // Start position; the other sections and the cars follow the lead section.
  RouteDirection = Route == 2 ? -1 : 1;
  PlaceLeadSection(StartMeter);
  PlaceTrainOnTrack(false);
  if (!MultiPlayer) SetupTrafficTrains();
  for (int s = 1; s <= std::min<int>(LocoSectionCount, MaxLocoSections); ++s) {
    LocoSections[s].Charge = 0.99f * LocoSections[s].ChargeCapacity;
  }
  JumperCount = 0;
  TimeSeparator = '.';
  if (IsWriteStrip == 1) {
    // A run without its tape is still a run: say why there is none and go on.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string tapeError;
    if (!OpenTapeFile(local, tapeError)) {
      orv::ShowMessageBox("Kestrun", tapeError + "; the run goes on without a tape", orv::MessageKind::Warning);
    }
  }
  CabViewX = 0;
  CabViewTurn = 0;
  CabViewPitch = 0;
  if (GetSetting("Mirrors").IntValue != 0 && Vx.CreateTextureToRenderIn) {
    MirrorTexture = Vx.CreateTextureToRenderIn(196, 196);
    if (MirrorTexture != 0) RenderMirrorView();
  }
  if (StopRequested()) return false;
  const bool savedRun = NamesSavedRun(SceneryName);
  if (scenery > 3 && !MultiPlayer && !savedRun) {
    if (!LoadScenario(SceneryName, error)) return false;
  } else if (savedRun) {
    LoadSavedScenario();
  } else {
    LoadStationList(RouteFolder() + "\\start_kilometers.dat");
  }
  if (scenery > 3 && !MultiPlayer) BriefingMode = 1;
  PlaceTrainOnTrack(true);
  // Shunting start: the locomotive stands apart from its train, ahead of it, driven from cab 2.
  const std::int32_t shunting = GetSetting("Shunting").IntValue;
  if (shunting > 0 && ((Route == 1 && shunting > StartMeter) || (Route == 2 && shunting < StartMeter))) {
    TrainCoupled = 0;
    ActiveCab = 1;
    PlaceLeadSection(shunting);
  }
  if (!WeakComputer) PlaceRainDrops();
  if (!Professional) {
    MakeLocoReady();
    // Ready to drive includes the brake pipe connected to the train.
    if (WagonsAmount > 0 && TrainCoupled == 1 && EndCockId > 0) {
      const std::int32_t cock = AirCockIndexOf(EndCockId);
      if (cock > 0) AirCocks[cock].Open = 1;
    }
  }
  AttachPanelDeskFromSettings();
  if (StopRequested()) return false;
  StartSimulationThread();
  if (MultiPlayer) {
    NetConnect();
    Made.netConnected = true;
  }
  return true;
}

void WriteErrorsLog() {
  if (const std::string walk = TakeWalkStopReport(); !walk.empty()) AddMissingFile(walk);
  std::string text;
  const int count = std::clamp<int>(MissingFileCount, 0, MaxMissingFiles);
  for (int i = 1; i <= count; ++i) {
    text += MissingFiles[i];
    text += "\r\n";
  }
  const auto path = orv::ResolveForWrite("errors.log");
  if (!path || !orv::WriteFileAtomically(*path, text)) {
    orv::ShowMessageBox("Kestrun", "Cannot write errors.log", orv::MessageKind::Error);
  }
}

}  // namespace

void EngineInitProc() {
  // Start-up tells a real engine start from a failed one by this flag: keep it first.
  EngineInitRan = true;
  StartUpStopped = false;
  Made = {};
  // Before anything sizes the train by it: the car table holds 100.
  LimitWagonsAmount();
  std::string error;
  bool built = false;
  try {
    built = !StopRequested() && BuildRun(error);
  } catch (const std::exception& e) {
    // Nothing may unwind into the engine: a step that throws (file system, memory) stops the
    // start-up like a loader that fails.
    error = e.what();
  } catch (...) {
    error = "unexpected error";
  }
  if (built) return;
  if (StopRequested()) {
    EndStartUpOnSignal();
  } else {
    StopStartUp(error);
  }
}

void EngineFreeProc() {
  // First: no step may run while anything is released.
  StopSimulationThread();
  DecimalSeparator = '.';
  if (StartUpStopped) {
    // The run never started: a tape begun before the step that failed records nothing.
    DiscardTapeFile();
  } else if (!CloseTapeFile()) {
    orv::ShowMessageBox("Kestrun", "Cannot write the end of the speed-recorder tape", orv::MessageKind::Error);
  }
  WriteErrorsLog();
  if (Made.netConnected) NetDisconnect();
  if (Made.sounds) FreeSounds();
  if (PanelScanEnabled == 1) FreePanel();
  if (Made.locoUnit) FreeLocoUnit();
  if (Made.sharedResources) FreeCommonTextures();
  Made = {};
}
