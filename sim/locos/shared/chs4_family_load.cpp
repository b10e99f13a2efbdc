// The ChS4 family's load pieces: the ChS4's page rows from a member's folder, its air system.
#include "sim/locos/shared/chs4_family_load.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/shared/chs4_family_panels.h"
#include "sim/locos/shared/panel_load.h"

namespace {

// Map cuts exactly this prefix off and puts the member's folder in its place, so both need their
// trailing separator.
constexpr std::string_view kChs4Folder = "data\\chs4\\";
// Pictures every member takes from the ChS4's folder.
constexpr std::array<std::string_view, 3> kCommonFiles = {"data\\chs4\\fuse-1.bmp", "data\\chs4\\fuse0.bmp",
                                                          "data\\chs4\\fuse2.bmp"};

// The index is used unchecked, so the control must already be registered.
TCabControl& ControlById(std::uint32_t id) {
  return CabControls[static_cast<std::size_t>(ControlIndexOf(id))];
}

struct VolumeRow {
  std::int32_t Id;
  float Volume;
  float Pressure;
  float SwitchPressure;  // 0: no pressure switch
  // This field decides whether a switch is set up: at 0 the build loop skips the row's
  // SwitchPressure as well.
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

// Gives the address of the live pressure, not a copy, so a gauge follows the volume. The volume
// must be registered first, as the index is not checked.
float* PressureOf(std::int32_t volumeId) {
  return &AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(volumeId))].Pressure;
}

}  // namespace

// Names outside the ChS4's folder, the common pictures and the ChS4's own names come back as the
// caller's view. Any other name is built anew, so "data\\chs4\\a.bmp" becomes folder_ + "a.bmp",
// and the result points into names_. It is valid only while this object lives and its stored
// strings stay where they are.
std::string_view Chs4FamilyFiles::Map(std::string_view file) {
  if (!file.starts_with(kChs4Folder) || folder_ == kChs4Folder) return file;
  for (std::string_view common : kCommonFiles)
    if (file == common) return file;
  names_.push_back(folder_ + std::string(file.substr(kChs4Folder.size())));
  return names_.back();
}

// Works on a copy, so the shared ChS4 row keeps its own names and can serve the next member.
PanelControlRow Chs4FamilyFiles::Map(const PanelControlRow& row) {
  PanelControlRow r = row;
  for (PanelControlPicture& p : r.Pictures) p.File = Map(p.File);
  return r;
}

PanelSwitchRow Chs4FamilyFiles::Map(const PanelSwitchRow& row) {
  PanelSwitchRow r = row;
  for (PanelSlotPicture& p : r.Pictures) p.File = Map(p.File);
  return r;
}

PanelDoorRow Chs4FamilyFiles::Map(const PanelDoorRow& row) {
  PanelDoorRow r = row;
  r.Picture = Map(r.Picture);
  return r;
}

PanelPageRow Chs4FamilyFiles::Map(const PanelPageRow& row) {
  PanelPageRow r = row;
  r.File = Map(r.File);
  return r;
}

// Settles a start position, registers the row, then overwrites the position of a few controls. The
// later writes go straight to Position, past the registration's clamping, so they must stay within
// the control's range themselves.
void Chs4FamilyRegisterControl(const PanelControlRow& row) {
  std::int8_t initial = row.Initial;
  if (row.Initial == PanelRandomStart) {
    // The switches of the high-voltage chamber take the draw itself, clamped by the registration;
    // the pantograph isolators start on and are drawn after; the others are drawn after at 0.
    if (row.Id == 201 || row.Id == 35 || row.Id == 36)
      initial = static_cast<std::int8_t>(Random(20));
    else if (row.Id == 31 || row.Id == 32)
      initial = 1;
    else
      initial = 0;
  }
  RegisterPanelControl(row, initial);
  // The table counts from 1, so the entry at CabControlCount is the one just registered.
  TCabControl& c = CabControls[static_cast<std::size_t>(CabControlCount)];
  // These draws depend on the id alone: they replace the start position even when the row gives a
  // fixed one.
  if (row.Id == 8193) c.Position = static_cast<std::int8_t>(Random(2));
  if (row.Id == 1503) c.Position = Random(20) > 0 ? 1 : 0;
  if (row.Id == 31 || row.Id == 32) {
    const std::int32_t draw = Random(20);
    // A draw of 0 leaves the isolator off; 1 and anything above it give 1.
    c.Position = static_cast<std::int8_t>(draw > 1 ? 1 : draw);
  }
}

// Position 0 is the usual result. Only a first draw of 0 leads to a second draw, which may then
// pick another position. Control 330 must be registered before this call.
void Chs4FamilyDrawEmergencyNotchingSwitch() {
  TCabControl& c = ControlById(330);
  c.Position = Random(20) > 0 ? std::int8_t{0} : static_cast<std::int8_t>(Random(2));
}

void Chs4FamilyRegisterLamps(Chs4FamilyFiles& files) {
  // The auxiliary compressor's lamp is recognised by being the last row. A row added after it
  // would take over the current reading, and the compressor's lamp would change to voltage.
  for (std::size_t i = 0; i < Chs4Lamps.size(); ++i) {
    const Chs4LampRow& l = Chs4Lamps[i];
    TCircuitElement& e = ElementById(l.Element);
    // The auxiliary compressor's lamp shows the current through its element, the others its
    // voltage.
    std::uint8_t* state = i + 1 == Chs4Lamps.size() ? &e.Flow : ElementStateByte(e.Potential);
    RegisterIndicatorLamp(state, static_cast<std::uint16_t>(l.X), static_cast<std::uint16_t>(l.Y), l.Page,
                          files.Map(l.Pictures), l.Scale, 255);
  }
}

void Chs4FamilyAddSection() {
  AddLocoSection(2, 809, 80312, 5'760'000, 1, 2);
  TLocoSection& s = LocoSections[static_cast<std::size_t>(LocoSectionCount)];
  // These are the ids of the two solenoid valves whose volumes Chs4FamilyBuildPneumatics enlarges;
  // both places must use the same numbers.
  s.PantographVolumeId = 3980;
  s.PantographVolumeId2 = 3990;
  for (std::size_t k = 0; k < 2; ++k) {
    s.PantographSymbols[k].X = Chs4PantographIcons[k].X;
    s.PantographSymbols[k].Y = Chs4PantographIcons[k].Y;
    s.PantographSymbols[k].Scale = 2.0f;
  }
  // The hand crank counts on from here in quarters: one forward turn from this start gives 0.5.
  s.ControllerPosition = 0.25f;
  s.Brake.AuxReservoir.Volume = 57.0f;
  s.Brake.BrakeCylinder.Volume = 15.0f;
}

void Chs4FamilyRegisterRunningGear(Chs4FamilyFiles& files) {
  RegisterBogie(static_cast<std::uint16_t>(Chs4Bogies[0].X), static_cast<std::uint16_t>(Chs4Bogies[0].Y), 3, 1,
                files.Map(Chs4BogieFile), 1.0f);
  RegisterBogie(static_cast<std::uint16_t>(Chs4Bogies[1].X), static_cast<std::uint16_t>(Chs4Bogies[1].Y), 3, 1, "",
                1.0f);
  struct Wheelset {
    std::uint16_t overloadCurrent;
    std::uint32_t overloadRelay;
  };
  // In registration order. The relay ids of the second bogie mirror the first's, 27, 26, 25 after
  // 25, 26, 27, while the overload current falls by 20 from one wheelset to the next.
  static constexpr Wheelset kWheelsets[6] = {{1860, 250112}, {1840, 260112}, {1820, 270112},
                                             {1800, 270212}, {1780, 260212}, {1760, 250212}};
  for (std::size_t k = 0; k < 6; ++k) {
    // The first three wheelsets work with air volume 9111, the last three with 9116. For k = 3 the
    // row gets number 53, relay 270212 and volume 9116. Only the first wheelset names a picture
    // file.
    const bool first = k < 3;
    RegisterWheelset(static_cast<std::uint16_t>(Chs4WheelsetX[k]), static_cast<std::uint16_t>(Chs4WheelsetY), 202,
                     kWheelsets[k].overloadCurrent, static_cast<std::uint32_t>(50 + k),
                     static_cast<std::int32_t>(kWheelsets[k].overloadRelay), first ? 9111 : 9116, first ? 1 : 2,
                     k == 0 ? files.Map(Chs4WheelFile) : "", Chs4WheelScale);
  }
}

void Chs4FamilyRegisterHandbrakes(Chs4FamilyFiles& files) {
  for (const Chs4HandbrakePlace& h : Chs4Handbrakes) {
    // The draw is negated, so a handbrake starts at 0 or below.
    RegisterHandbrake(static_cast<std::int8_t>(-Random(3)), h.Id, static_cast<std::uint16_t>(h.X),
                      static_cast<std::uint16_t>(h.Y), 1.0f, Chs4PlanPage);
    // The two pictures are loaded once, right after the first handbrake is registered, and kept in
    // entry 1. This relies on the count being 0 when the loop starts.
    if (HandbrakeCount != 1) continue;
    Handbrakes[1].TextureOff =
        static_cast<std::uint16_t>(LoadTextureByExt(files.Map("data\\chs4\\handbrake0.bmp"), 0, NoColorKey));
    Handbrakes[1].TextureOn =
        static_cast<std::uint16_t>(LoadTextureByExt(files.Map("data\\chs4\\handbrake1.bmp"), 0, NoColorKey));
  }
}

void Chs4FamilyRegisterThermalElements() {
  for (const Chs4ThermalRow& t : Chs4Thermals) {
    // A row without a fan passes a null pointer; otherwise the element's voltage byte is passed by
    // address, so the fan's state can be followed as it changes. The element must exist by then.
    std::uint8_t* fan = t.Fan != 0 ? ElementStateByte(ElementById(t.Fan).Potential) : nullptr;
    RegisterThermalElement(Chs4PlanPage, static_cast<std::uint16_t>(t.X1), static_cast<std::uint16_t>(t.Y1),
                           static_cast<std::uint16_t>(t.X2), static_cast<std::uint16_t>(t.Y2), t.HeatRate, t.CoolRate,
                           t.Element, fan);
  }
}

// The order counts: volumes come before the gauges that point at their pressures, and the valves
// before the pantograph volumes are looked up. The caller's voltmeter variable must outlast the
// gauge that reads it.
void Chs4FamilyBuildPneumatics(float* voltmeter) {
  Randomize();
  for (const Chs4CockRow& c : Chs4Cocks) {
    RegisterAirCock(c.Id, c.X, c.Y, PanelCockStartState(c.Start), c.IconTurned, c.Page, c.Scale, 1);
    if (c.Id == 9712) EndCockId = 9712;
    if (c.Id == 9713) BrakePipeVentCockId = 9713;
    if (c.Id == 9721) KeyCockId = 9721;
  }

  for (const VolumeRow& v : kVolumes) {
    RegisterAirVolume(v.Id, v.Volume, v.Pressure);
    if (v.SwitchElement == 0) continue;
    // As with the controls, the count is the index of the newest row.
    TAirVolume& row = AirVolumes[static_cast<std::size_t>(AirVolumeCount)];
    row.SwitchPressure = v.SwitchPressure;
    row.SwitchElementId = v.SwitchElement;
  }
  // Empties the volumes registered so far; those that come with the valves below are added later
  // and are not touched here.
  if (NoAir != 0)
    for (std::int32_t i = 1; i <= AirVolumeCount; ++i) AirVolumes[static_cast<std::size_t>(i)].Pressure = 0;

  // Ids 3980 and 3990 are not in kVolumes, so finding their volumes depends on the valve's
  // registration having added them.
  for (const Chs4ValveRow& v : Chs4Valves) {
    RegisterSolenoidValve(v.Id, v.Source, v.Cock, v.Page, v.X, v.Y, v.Angle, v.Scale);
    // The pantographs' cylinders are larger than a valve's own volume.
    if (v.Id == 3980 || v.Id == 3990) AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(v.Id))].Volume = 5.0f;
  }

  // The cab drawing reads the needles by these numbers (1..10).
  for (std::int32_t id : {902, 9111, 9091, 377}) RegisterGauge(PressureOf(id), 2, 0, 0, 0, 0.5f, 15.0f);
  // These gauges are numbered straight after the four above, so adding or removing a row shifts
  // the numbers of the four below, which the cab drawing relies on.
  for (const Chs4PageGauge& g : Chs4PageGauges)
    RegisterGauge(PressureOf(g.Volume), 2, Chs4HighVoltagePage, g.X, g.Y, g.Scale, 15.0f);
  RegisterGauge(&Bogies[1].Setpoint, 1, 0, 0, 0, 0, 3.0f);
  // The first and the last wheelset, one from each bogie.
  RegisterGauge(&Wheelsets[1].MotorCurrent, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(&Wheelsets[6].MotorCurrent, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(voltmeter, 1, 0, 0, 0, 0, 3.0f);
}
