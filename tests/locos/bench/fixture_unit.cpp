/*
 * Supplies the small locomotive unit that the bench's own tests drive, as a row of three
 * procedures, plus the pictures its loading needs. Load has to run first, since MakeReady and
 * StepEquipment look up the cab controls and the air volume it registers. MakeReady sets both
 * controls to position 1, and StepEquipment then reads one of them on every call to decide whether
 * the safety device is on. Options is read inside Load, so a test has to set its flags before the
 * unit is loaded.
 */
#include "tests/locos/bench/fixture_unit.h"

#include <string>
#include <utility>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"

namespace orvbench::fixture {
namespace {

constexpr std::uint32_t kControl = 20;
constexpr std::int32_t kMainReservoir = 1;

// The header of a BMP picture of the given size (the bench reads no more of it).
std::string BmpHeader(int width, int height) {
  // The 54 bytes are the 14-byte file header and the 40-byte info header of a BMP, with no pixels
  // after them; fields not written below stay 0.
  std::string b(54, '\0');
  auto put = [&](std::size_t at, std::uint32_t v) {
    // Lowest byte first, as BMP stores its numbers: a width of 800 is 0x320, so its bytes become
    // 20 03 00 00.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, 54);
  put(10, 54);
  put(14, 40);
  put(18, static_cast<std::uint32_t>(width));
  put(22, static_cast<std::uint32_t>(height));
  b[26] = 1;
  b[28] = 24;
  return b;
}

void Element(std::uint32_t id, std::int32_t parent, std::uint8_t load = 0, std::uint8_t contact = 1,
             std::uint32_t timer = 0, std::uint32_t control = 0) {
  RegisterCircuitElement(id, parent, load, contact, timer, 0, 0, control);
}

void Load() {
  RegisterCabPage(0, 0, 0, 10, 10, "bench\\page.bmp", "Panel");
  RegisterCabControl(kControl, 0, 'C', 1, 1, 100, 100, 1.0f);
  TCabControl& lever = CabControls[static_cast<std::size_t>(ControlIndexOf(kControl))];
  lever.PositionTextures[2] = LoadTableTexture("bench\\lever0.bmp", NoColorKey);
  lever.PositionTextures[3] = LoadTableTexture("bench\\lever1.bmp", NoColorKey);
  RegisterCabControl(SafetySwitchControlId, 0, 0, 1, 1, 600, 100, 1.0f);

  Element(809, 809);
  Element(10, 809, 0, 0, 0, kControl);
  *ElementById(10).PositionFlag(1) = 1;
  Element(16, 10);
  Element(11, 16);
  Element(12, 11, 1);
  Element(13, 11, 0, 0, 12);
  Element(14, 13, 1);
  Element(15, 11, 0, 0);
  Element(18, 809, 0, 0);
  AddCircuitLink(12, 999, 0);
  AddCircuitLink(14, 999, 0);
  AddCircuitLink(15, 999, 0);
  // Timer 12 is the one contact 13 was given above, so this limit sets that contact's delay.
  ElementTimers[12].Limit = -5;
  // The parent of each element is id - 1, except for 41, which hangs from 809; 42 is thus declared
  // before its parent 41.
  if (Options.SlowChain) {
    // Each hop of 809 -> 41 -> ... -> 46 runs against the sweep that reaches it.
    for (std::uint32_t id : {42u, 44u, 46u, 41u, 43u, 45u})
      Element(id, id == 41 ? 809 : static_cast<std::int32_t>(id - 1));
  }

  if (Options.FeedsRecord0) {
    Element(17, 888888);
    AddCircuitLink(13, 17, 0);
    RegisterBreaker(31, 600, 200, 1, 1, 1, 1.0f);
  }
  RegisterBreaker(11, 300, 200, 1, 1, 1, 1.0f);
  RegisterDoor(1, 1, 400, 300, 520, 500, 16, 0);
  RegisterPanelSwitch(18, 1, 1, 0, 0, 200, 400, 1.0f);
  // Panel switches are numbered from 1, so the count is also the index of the one just registered.
  TPanelSwitch& sw = PanelSwitches[static_cast<std::size_t>(PanelSwitchCount)];
  for (std::uint16_t& t : sw.Textures) t = LoadTableTexture("bench\\switch.bmp", NoColorKey);
  AddTerminalPin(700, 500, 13, 1, 5);
  AddTerminalPin(740, 500, 999, 1, 5);

  AddLocoSection(1, 809, 0, 100000, 0, 0);
  RegisterAirVolume(kMainReservoir, 250.0f, 9.0f);
}

void MakeReady() {
  ++MakeReadyCalls;
  CabControls[static_cast<std::size_t>(ControlIndexOf(kControl))].Position = 1;
  CabControls[static_cast<std::size_t>(ControlIndexOf(SafetySwitchControlId))].Position = 1;
}

void StepEquipment() {
  const std::uint8_t on =
      CabControls[static_cast<std::size_t>(ControlIndexOf(SafetySwitchControlId))].Position == 1 ? 1 : 0;
  TAirVolume& supply = AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(kMainReservoir))];
  UpdateAlsnDevice(on, 1, static_cast<std::int8_t>(CabSignalCode), static_cast<float>(SpeedKmh), 0,
                   static_cast<std::uint8_t>(VigilanceButton1), static_cast<std::uint8_t>(VigilanceButton2),
                   VigilanceAlarm, CabSignalLamp, LocoSections[1].Brake.BrakePipe, supply, 1, 1);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Files() {
  return {{"bench/page.bmp", BmpHeader(800, 600)},
          {"bench/lever0.bmp", BmpHeader(40, 60)},
          {"bench/lever1.bmp", BmpHeader(40, 60)},
          {"bench/switch.bmp", BmpHeader(30, 30)}};
}

const TLocoUnit& Unit() {
  // Built once and kept for the whole process, so the returned reference stays valid after the
  // call.
  static const TLocoUnit unit{.TypeCode = 523, .Load = &Load, .MakeReady = &MakeReady, .StepEquipment = &StepEquipment};
  return unit;
}

}  // namespace orvbench::fixture
