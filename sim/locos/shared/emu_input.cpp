// The multiple unit's keys: EPT power, pantographs, main switch, doors, instrument lighting,
// whistle and horn, reverser and controller, the headlights and (ED4M) the switch click. The EPK
// key and the ED4M's headlight switch are cab controls that the program's control handling moves
// by their hotkeys.
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/emu_unit.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr int kKeySpace = 32, kKeyA = 65, kKeyB = 66, kKeyD = 68, kKeyO = 79, kKeyP = 80, kKeyS = 83, kKeyT = 84,
              kKeyV = 86, kKeyW = 87, kKeyY = 89, kKeyBackslash = 220;
constexpr int kSlotWhistle = 18, kSlotHorn = 20, kSlotDoors = 22, kSlotClick = 23;

// Shift with the key switches on, the key alone off.
void TwoState(int key, std::atomic<std::uint8_t>& value) {
  if (!UnitKeyHeld(key)) return;
  value = ShiftHeld() ? 1 : 0;
}

// Shift with the key opens the doors of a side, the key alone closes them; the doors sound once
// per change.
void Doors(int key, std::uint8_t& closed) {
  if (!UnitKeyHeld(key)) return;
  const std::uint8_t target = ShiftHeld() ? 0 : 1;
  if (Shared(closed) != target) PlaySlot(kSlotDoors, 1.0f);
  SetShared(closed, target);
}

void MainSwitch(const EmuUnit& u) {
  if (!UnitKeyHeld(kKeyP)) return;
  // Closing needs the controller at 0; Shift+P with the controller away from 0 opens it.
  u.MainSwitch = ShiftHeld() && u.Controller == 0 ? 1 : 0;
}

// One paced key: acts once the repeat pause has run out and step B is not running; the value
// moves within its limits, and a move clicks on the ED4M.
bool Paced(int key, bool condition) {
  return UnitKeyHeld(key) && condition && KeyRepeatLeft() == 0 && TickStepState.load(std::memory_order_acquire) != 1;
}

void ReverserAndController(const EmuUnit& u) {
  std::int8_t& direction = Bogies[1].Direction;
  const auto moved = [&u] {
    if (u.Ed4mCab) RequestClick();
  };
  if (Paced(kKeyW, u.Controller == 0)) {
    HoldKeyRepeat(10);
    if (Shared(direction) < 1) {
      SetShared(direction, static_cast<std::int8_t>(Shared(direction) + 1));
      moved();
    }
  }
  if (Paced(kKeyS, u.Controller == 0)) {
    HoldKeyRepeat(10);
    if (Shared(direction) > -1) {
      SetShared(direction, static_cast<std::int8_t>(Shared(direction) - 1));
      moved();
    }
  }
  if (Paced(kKeyA, Shared(direction) != 0)) {
    HoldKeyRepeat(10);
    if (u.Controller < u.ControllerTop) {
      ++u.Controller;
      moved();
    }
  }
  if (Paced(kKeyD, Shared(direction) != 0)) {
    HoldKeyRepeat(10);
    if (u.Controller > -5) {
      --u.Controller;
      moved();
    }
  }
}

}  // namespace

void EmuHandleInput(const EmuUnit& u) {
  if (u.Ed4mCab) {
    if (Shared(MouseOverControl) != 0) {
      SetShared(MouseOverControl, std::uint8_t{0});
      PlaySlot(kSlotClick, 1.0f);
    }
    SetShared(HeadlightSwitch, CabControlPosition(EmuHeadlightSwitchId) * 0.25);
  } else {
    StepHeadlightKeys(0.25);
  }

  if (UnitKeyHeld(kKeyV)) SetShared(EptPower, static_cast<std::int8_t>(ShiftHeld() ? 1 : 0));
  TwoState(kKeyO, u.PantographUp);
  MainSwitch(u);
  Doors(kKeyT, EmuDoorSwitch1);
  Doors(kKeyY, EmuDoorSwitch2);
  TwoState(kKeyBackslash, u.InstrumentLight);

  SetShared(WhistleOn, static_cast<std::uint8_t>(UnitKeyHeld(kKeySpace) ? 1 : 0));
  SetSlotState(Shared(WhistleOn), kSlotWhistle, 1.0);
  SetShared(HornOn, static_cast<std::uint8_t>(UnitKeyHeld(kKeyB) ? 1 : 0));
  SetSlotState(Shared(HornOn), kSlotHorn, 1.0);

  ReverserAndController(u);
}
