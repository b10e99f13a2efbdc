/*
 * Prepares the parts of a run that do not depend on the route, writing to global state and to the
 * engine through the function table Vx. The train functions build on each other: SetTrainMass
 * needs the final WagonsAmount, and MakeWagonGroups needs Freight and the WagonMass derived from
 * that mass. MakeWagonGroups turns the car count into a few groups, each of which stands for its
 * cars as one set of air volumes.
 */
#include "sim/main/startup_run.h"

#include <cmath>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/main/process_tick.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"

namespace {

std::string Lang(int entry) {
  // An entry outside the table gives an empty text, so a menu item is still added and the later
  // ones keep their positions.
  return (entry >= 0 && entry <= LangTextMax) ? LangText[entry] : std::string();
}

// Halves go to the even neighbour, as everywhere the train is sized.
int RoundHalfEven(double v) {
  return static_cast<int>(std::nearbyint(v));
}

// The count is rounded, so the last group may be smaller or larger than the others: 23 cars by 5
// give 5, 5, 5, 5, 3, but 22 give 5, 5, 5, 7. At least one group is made, because back() needs an
// element.
std::vector<int> SplitIntoGroups(std::int32_t wagons, int groupSize) {
  const int count = std::max(1, RoundHalfEven(static_cast<double>(wagons) / groupSize));
  std::vector<int> sizes(static_cast<std::size_t>(count), groupSize);
  sizes.back() = wagons - (count - 1) * groupSize;
  return sizes;
}

void SetVolume(TAirVolume& v, float size, float pressure) {
  v.Volume = size;
  v.Pressure = pressure;
}

}  // namespace

void SetStartValues() {
  const std::string lang = GetSetting("Lang").Value;
  VersionText = "52.005  ";
  // front() needs a non-empty string, hence the test.
  if (!lang.empty()) VersionText += lang.front();
  if (GetSetting("TextureCompr").IntValue == 1 && Vx.TextureCompression) Vx.TextureCompression(1);
  ViewDistance = 800;
  Lighting = 1;
  FrameScale = 100.0f;
}

void SetTrainMass() {
  Freight = static_cast<std::uint8_t>(GetSetting("Freight").IntValue);
  TrainMass = Freight == 1 ? GetSetting("FreightWeight").IntValue : WagonsAmount * 60;
}

void AddPauseMenuItems() {
  AddMenuItem(Lang(121), 0);
  AddMenuItem(Lang(123), 0);
  AddMenuItem(Lang(124), 0);
  AddMenuItem(Lang(125), 1);
  AddMenuItem("CULL FACE", 1);
  AddMenuItem(Lang(126), 1);
  AddMenuItem(Lang(47), 1);
  AddMenuItem(Lang(128), 2);
}

void CreateSimConsole() {
  // Without all three engine functions no console is made, and the run goes on without it.
  if (!Vx.CreateConsole || !Vx.RegisterCommandProcedure || !Vx.RegisterCommandValue) return;
  Vx.CreateConsole(Font2D, 0.6, 0);
  if (Vx.QuitEngine) Vx.RegisterCommandProcedure("quit", Vx.QuitEngine);
  struct TValue {
    // The engine receives the address of each variable, so these must be globals that outlive this
    // call; the table itself may be local.
    const char* name;
    std::int32_t* variable;
    std::int32_t min, max;
  };
  const TValue values[] = {
      {"elem", &InspectElementId, 0, 9'900'000},
      {"speed", &ConsoleSpeed, -2000, 2000},
      {"hour", &ConsoleHour, 1, 24},
      {"goto", &GotoSegment, 0, 10000},
      {"d", &CollisionsOff, 0, 1},
      {"lighting", &Lighting, 0, 1},
      {"reduktor", &PendingChargingPressure, 0, 100},
      {"x", &ConX, -100000, 100000},
      {"y", &ConY, -100000, 100000},
      {"z", &ConZ, -100000, 100000},
      {"a", &ConA, -100000, 100000},
      {"b", &ConB, -100000, 100000},
      {"c", &ConC, -100000, 100000},
      {"track", &ShowTrackDebug, 0, 1},
      {"weight", &TrainMass, 0, 20000},
      {"bstrack", &BranchStartSegment, 0, 20000},
      {"betrack", &BranchEndSegment, 0, 20000},
      {"bshift", &BranchShift, -2000, 2000},
  };
  // The call takes the maximum before the minimum, the reverse of the table's order.
  for (const TValue& v : values) Vx.RegisterCommandValue(v.name, v.variable, v.max, v.min);
}

std::vector<int> WagonGroupSizes(std::int32_t wagons, bool freight) {
  if (wagons <= 0) return {};
  if (wagons <= (freight ? 14 : 7)) return {wagons};
  // 67 cars by 15 give 15, 15, 15, 22, the largest group this split can make.
  if (freight && wagons > 60) return SplitIntoGroups(wagons, 15);
  return SplitIntoGroups(wagons, freight ? 10 : 5);
}

void MakeWagonGroups() {
  const bool freight = Freight == 1;
  const std::vector<int> sizes = WagonGroupSizes(WagonsAmount, freight);
  Wagons.Resize(1);
  // One entry more than there are groups, because the groups are numbered from 1.
  Wagons.Resize(sizes.size() + 1);
  WagonCount = static_cast<std::int8_t>(sizes.size());
  const float pressure = static_cast<float>(GetSetting("TMPressure").FloatValue);
  // A train of several groups starts with its chambers a little below the pipe.
  const float chambers = sizes.size() > 1 ? pressure * 0.97f : pressure;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const float n = static_cast<float>(sizes[i]);
    TWagon& w = Wagons[i + 1];
    // Fits the 8-bit field, as no group exceeds 22 cars.
    w.CarCount = static_cast<std::uint8_t>(sizes[i]);
    w.CarCountRoot = std::sqrt(n);
    // Volumes grow with the number of cars: a freight group of 10 gets a pipe of 50. Reservoirs
    // start charged and the brake cylinder empty, so the train begins with its brakes released.
    SetVolume(w.BrakePipe, (freight ? 5.0f : 10.0f) * n, pressure);
    SetVolume(w.AuxReservoir, 78.0f * n, pressure);
    SetVolume(w.DischargeChamber, n, 0);
    SetVolume(w.AccelerationChamber, 0.5f * n, pressure);
    SetVolume(w.EptChamber, 1.5f * n, 0);
    SetVolume(w.BrakeCylinder, 23.0f * n, 0);
    // With a set pressure of 5.0 these two start at 4.85 in a train of several groups and at 5.0
    // in a single one.
    SetVolume(w.WorkingChamber, 6.0f * n, chambers);
    SetVolume(w.ReferenceChamber, 6.0f * n, chambers);
    w.DistributorState = freight ? 0 : 2;
    // With BrakePressureOn100 at 33, WagonMass 60 and 10 cars this is 198. WagonMass must be set
    // before this runs.
    w.BrakeForce = static_cast<float>(BrakePressureOn100 / 100.0 * WagonMass * n);
  }
}

void SetFixedEyePoint() {
  DriverEyeX = 0.6f;
  DriverEyeY = 7.8f;
  DriverEyeZ = 3.6f;
}
