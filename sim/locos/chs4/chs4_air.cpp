// The ChS4's air system and breakers as the load declares them.
#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs4/chs4.h"
#include "sim/locos/chs4/chs4_panels.h"
#include "sim/locos/shared/panel_load.h"

namespace {

struct VolumeRow {
  std::int32_t Id;
  float Volume;
  float Pressure;
  float SwitchPressure;  // 0: no pressure switch
  std::uint32_t SwitchElement;
};
constexpr VolumeRow kVolumes[] = {
    {377, 5, 0, 3.8f, 37712},  // brake-pipe pressure relay
    {902, 1000, 9.0f, 0, 0},   // main reservoir
    {915, 5, 0, 0, 0},        {9352, 30, 0, 0, 0},     {9322, 30, 0, 0, 0},
    {9041, 120, 8.0f, 0, 0},  {9042, 120, 8.0f, 0, 0}, {9381, 10, 0, 0, 0},
    {9111, 30, 3.0f, 0, 0},   {9116, 30, 3.0f, 0, 0},  {937, 5, 0, 0, 0},
    {910, 5, 0, 0, 0},        {903, 120, 5.0f, 0, 0},  {906, 120, 8.0f, 6.9f, 63},  // main-switch air
    {808, 5, 0, 0, 0},        {9171, 50, 8.0f, 0, 0},  {9091, 20, 5.0f, 0, 0},
    {6, 3, 0, 2.0f, 6},  // the main switch's air chamber closes the switch
};

// What a cock's start rule gives to the registration, which turns 0 into closed and any other
// draw of Random(20) into open, and of -Random(20) only -1.
std::uint8_t CockStart(Chs4CockStart start) {
  switch (start) {
    case Chs4CockStart::Closed:
      return 0;
    case Chs4CockStart::Open:
      return 1;
    case Chs4CockStart::MostlyOpen:
      return static_cast<std::uint8_t>(Random(20));
    case Chs4CockStart::MostlyClosed:
      return static_cast<std::uint8_t>(-Random(20));
  }
  return 0;
}

float* PressureOf(std::int32_t volumeId) {
  return &AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(volumeId))].Pressure;
}

}  // namespace

void Chs4BuildPneumatics() {
  Randomize();
  for (const Chs4CockRow& c : Chs4Cocks) {
    RegisterAirCock(c.Id, c.X, c.Y, CockStart(c.Start), c.IconTurned, c.Page, c.Scale, 1);
    if (c.Id == 9712) EndCockId = 9712;
    if (c.Id == 9713) BrakePipeVentCockId = 9713;
    if (c.Id == 9721) KeyCockId = 9721;
  }

  for (const VolumeRow& v : kVolumes) {
    RegisterAirVolume(v.Id, v.Volume, v.Pressure);
    if (v.SwitchElement == 0) continue;
    TAirVolume& row = AirVolumes[static_cast<std::size_t>(AirVolumeCount)];
    row.SwitchPressure = v.SwitchPressure;
    row.SwitchElementId = v.SwitchElement;
  }
  if (NoAir != 0)
    for (std::int32_t i = 1; i <= AirVolumeCount; ++i) AirVolumes[static_cast<std::size_t>(i)].Pressure = 0;

  for (const Chs4ValveRow& v : Chs4Valves) {
    RegisterSolenoidValve(v.Id, v.Source, v.Cock, v.Page, v.X, v.Y, v.Angle, v.Scale);
    // The pantographs' cylinders are larger than a valve's own volume.
    if (v.Id == 3980 || v.Id == 3990) AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(v.Id))].Volume = 5.0f;
  }

  // The cab drawing reads the needles by these numbers (1..10).
  for (std::int32_t id : {902, 9111, 9091, 377}) RegisterGauge(PressureOf(id), 2, 0, 0, 0, 0.5f, 15.0f);
  for (const Chs4PageGauge& g : Chs4PageGauges)
    RegisterGauge(PressureOf(g.Volume), 2, Chs4HighVoltagePage, g.X, g.Y, g.Scale, 15.0f);
  RegisterGauge(&Bogies[1].Setpoint, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(&Wheelsets[1].MotorCurrent, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(&Wheelsets[6].MotorCurrent, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(&Chs4LineVoltmeter, 1, 0, 0, 0, 0, 3.0f);
}

void Chs4RegisterBreakers() {
  RegisterPanelBreakers(Chs4Breakers);
}
