// The ChS8's own cab input: the switch click, the spring returns of controls 4141 and 4151, the
// reverser and the driver's controller (from the keys or the driver's desk), the manoeuvre
// buttons under Ctrl, the three-position control 3241 on "," and ".", the two drums' hand cranks
// on the high-voltage-chamber pages, and the desk's switches. The other controls move by the
// program's generic panel keys. Window thread, every process tick while the menu is closed.
#include <cstddef>
#include <cstdint>

#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/chs8/chs8.h"
#include "sim/locos/shared/driver_controller.h"
#include "sim/locos/shared/unit_keys.h"

namespace {

namespace vk {
constexpr int Ctrl = 17, Key5 = 0x35, A = 65, D = 68, F = 70, Comma = 0xBC, Period = 0xBE;
}  // namespace vk

constexpr std::uint32_t kReverser = 34031, kController = 340211;
constexpr std::uint8_t kStepRepeatTicks = 8;
constexpr std::int32_t kCrankRepeatTicks = 10;
constexpr int kClickSlot = 22;

int Bit(bool closed) {
  return closed ? 1 : 0;
}

void SpringReturns() {
  TCabControl& c4141 = UnitControl(4141);
  if (!UnitKeyHeld(vk::Key5) && PositionOf(c4141) == 0) SetPositionOf(c4141, 1);
  TCabControl& c4151 = UnitControl(4151);
  if (!UnitKeyHeld(vk::F) && PositionOf(c4151) == 0) SetPositionOf(c4151, 1);
}

void Control3241() {
  TCabControl& c = UnitControl(3241);
  const bool period = UnitKeyHeld(vk::Period);
  if (UnitKeyHeld(vk::Comma) && c.RepeatTimer == 0 && PositionOf(c) > 0) {
    SetPositionOf(c, PositionOf(c) - 1);
    c.RepeatTimer = kStepRepeatTicks;
  } else if (period && c.RepeatTimer == 0 && PositionOf(c) < 2) {
    SetPositionOf(c, PositionOf(c) + 1);
    c.RepeatTimer = kStepRepeatTicks;
  }
  if (!period && PositionOf(c) == 2) SetPositionOf(c, 1);  // 2 springs back
}

// One turn of a drum's hand crank: the drum one step, its section's set point a quarter; 45 and
// 10 are neighbours.
void TurnCrank(std::int32_t& drum, int section, int direction) {
  HoldKeyRepeat(kCrankRepeatTicks);
  float& setpoint = LocoSections[static_cast<std::size_t>(section)].ControllerPosition;
  orv::SetShared(setpoint, orv::Shared(setpoint) + 0.25f * static_cast<float>(direction));
  std::int32_t position = orv::Shared(drum) + 5 * direction;
  if (position < 10) position = 45;
  if (position > 45) position = 10;
  orv::SetShared(drum, position);
}

void Cranks() {
  if (!LeftButtonHeld()) return;
  const std::int32_t page = orv::Shared(CurrentPage);
  if (page != 15 && page != 16) return;
  const TScreenPoint m = Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{};
  if (!(m.Y > 544 && m.Y < 624)) return;
  std::int32_t& drum = page == 15 ? Chs8DrumPhase1 : Chs8DrumPhase2;
  const int section = page == 15 ? 1 : 2;
  if (m.X > 101 && m.X < 144 && KeyRepeatLeft() == 0) TurnCrank(drum, section, -1);
  if (m.X > 144 && m.X < 187 && KeyRepeatLeft() == 0) TurnCrank(drum, section, 1);
}

void DeskSwitches() {
  struct Plain {
    std::uint32_t Control;
    int Input, Row, Factor;
  };
  static constexpr Plain kPlain[] = {{3691, 0, 1, 1}, {3681, 0, 5, 1}, {4571, 1, 0, 1}, {5361, 1, 2, 1},
                                     {8192, 1, 6, 1}, {3961, 2, 2, 1}, {1505, 2, 4, 1}, {4561, 3, 0, 3}};
  for (const Plain& p : kPlain) SetPositionOf(UnitControl(p.Control), p.Factor * Bit(DeskInput(p.Input, p.Row)));
  TCabControl& c6081 = UnitControl(6081);
  if (DeskInput(3, 2)) SetPositionOf(c6081, 1);
  if (DeskInput(3, 1)) SetPositionOf(c6081, 2);
  SetPositionOf(UnitControl(3971), Bit(DeskInput(3, 4)));
  SetPositionOf(UnitControl(5401), Bit(DeskInput(4, 3)));
  SetPositionOf(UnitControl(8321), Bit(DeskInput(4, 5)));
  // Three-position switches: the later bit wins.
  const auto three = [](std::uint32_t id, int first, bool one, bool two) {
    int position = first;
    if (one) position = first == 1 ? 0 : 1;
    if (two) position = 2;
    SetPositionOf(UnitControl(id), position);
  };
  three(4181, 0, DeskInput(2, 0), DeskInput(1, 4));
  three(4191, 0, DeskInput(3, 3), DeskInput(3, 5));
  three(3471, 1, DeskInput(3, 6), DeskInput(4, 6));
}

}  // namespace

void Chs8HandleInput() {
  if (MouseOverControl != 0) {
    MouseOverControl = 0;
    PlaySlot(kClickSlot, 1.0f);
  }
  SpringReturns();

  const bool desk = DeskScanning();
  TCabControl& reverser = UnitControl(kReverser);
  TCabControl& controller = UnitControl(kController);
  if (desk)
    DeskReverser(reverser);
  else
    HandleReverserKeys(reverser, PositionOf(controller), kReverser);

  if (desk) {
    DeskControllerHandle(controller);
  } else {
    HandleControllerKeys(controller, PositionOf(reverser));
    HandleRunningPositions(controller, PositionOf(reverser));
    const bool ctrl = UnitKeyHeld(vk::Ctrl);
    SetPositionOf(UnitControl(3441), Bit(ctrl && UnitKeyHeld(vk::A)));
    SetPositionOf(UnitControl(3461), Bit(ctrl && UnitKeyHeld(vk::D)));
  }

  Control3241();
  Cranks();
  if (desk) DeskSwitches();
}
