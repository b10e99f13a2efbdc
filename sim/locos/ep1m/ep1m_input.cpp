// The EP1M's keys: the display's power and pages, the pantographs' motion toward their commands,
// the switch click, reverser, speed setting, the controller handle with its setpoint and the
// regenerative-braking flag, field weakening, the electro-pneumatic brake's power, headlights,
// sanding, whistle and horn. The fourteen cab controls move by their hotkeys in the program's
// shared control handling.
#include <cmath>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/ep1m/ep1m.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr int kKeyCtrl = 17, kKeySpace = 32;
constexpr int kKeyA = 65, kKeyB = 66, kKeyD = 68, kKeyE = 69, kKeyH = 72, kKeyQ = 81, kKeyS = 83, kKeyW = 87;
constexpr int kKeyPlus = 187, kKeyMinus = 189;
constexpr int kSlotClick = 29, kSlotWhistle = 21, kSlotHorn = 22;

void DisplayPages() {
  if (SchemeIsSettled()) {
    const std::int8_t power = CabControlPosition(Ep1mDisplayPowerId);
    if (power == 1 && Ep1mDisplayPage == 0) Ep1mDisplayPage = 1;
    if (power == 0) Ep1mDisplayPage = 0;
  }
  struct PageKey {
    int key;
    std::int8_t page;
  };
  static constexpr PageKey kPages[] = {{'1', 1}, {'4', 4}, {'5', 5}, {'6', 6}, {'7', 7}};
  for (const PageKey& p : kPages)
    if (UnitKeyHeld(p.key) && Ep1mDisplayPage >= 1) Ep1mDisplayPage = p.page;
  if (UnitKeyHeld('3') && Ep1mDisplayPage == 7) Ep1mDisplayPage = 3;  // page 3 is reached from page 7 only
}

// A raised fraction moves toward its command by the whole way in a second, without passing it.
void MovePantograph(double& raised, double command) {
  const double x = Shared(raised);
  const double d = command - x;
  if (std::fabs(d) <= 0) return;
  double next = x + d * 1.0 / TicksPerSecond;
  if (std::fabs(command - next) > std::fabs(d)) next = command;
  SetShared(raised, next);
}

void Pantographs() {
  TLocoSection& s1 = LocoSections[1];
  SetShared(s1.PantographCommand1, CabControlPosition(Ep1mPantograph1Id) == 1 ? 1.0 : 0.0);
  SetShared(s1.PantographCommand2, CabControlPosition(Ep1mPantograph2Id) == 1 ? 1.0 : 0.0);
  MovePantograph(s1.PantographSymbols[0].Raised, Shared(s1.PantographCommand1));
  MovePantograph(s1.PantographSymbols[1].Raised, Shared(s1.PantographCommand2));
}

// The reverser turns only with the handle at 0. The interlock reads the unit's own handle on
// purpose: section 1's controller position, which this unit never writes, stays 0 and would let
// the reverser turn under power.
void Reverser() {
  if (!KeyRepeatOver() || Ep1mControllerPos != 0.0f) return;
  const std::int8_t r = Ep1mReverser;
  if (UnitKeyHeld(kKeyW) && r < 1) {
    Ep1mReverser = static_cast<std::int8_t>(r + 1);
  } else if (UnitKeyHeld(kKeyS) && r > -1) {
    Ep1mReverser = static_cast<std::int8_t>(r - 1);
  } else {
    return;
  }
  HoldKeyRepeat(10);
  RequestClick();
}

void SpeedSetting() {
  const auto step = [](int key, int by) {
    if (!UnitKeyHeld(key) || !(KeyRepeatOver() || ShiftHeld())) return;
    const std::int16_t s = Ep1mSpeedSetting;
    if ((by > 0 && s < 160) || (by < 0 && s > 0)) Ep1mSpeedSetting = static_cast<std::int16_t>(s + by);
    HoldKeyRepeat(3);
  };
  step(kKeyQ, 2);
  step(kKeyE, -2);
}

// The handle crosses the neutral zone -4..4 in jumps of 4 and moves by 1 in the zones beyond.
float Handle(float pos) {
  if (Ep1mReverser == 0) return pos;
  if (UnitKeyHeld(kKeyA) && !ShiftHeld() && KeyRepeatOver()) {
    HoldKeyRepeat(5);
    if (pos >= -Ep1mNeutralZone && pos < Ep1mNeutralZone) {
      pos += Ep1mNeutralZone;
      HoldKeyRepeat(10);
      RequestClick();
    } else if (pos < Ep1mHandleTop) {
      pos += 1.0f;
    }
  }
  if (UnitKeyHeld(kKeyD) && !ShiftHeld() && KeyRepeatOver()) {
    HoldKeyRepeat(5);
    if (pos > -Ep1mNeutralZone && pos <= Ep1mNeutralZone) {
      pos -= Ep1mNeutralZone;
      HoldKeyRepeat(10);
      RequestClick();
    } else if (pos > -Ep1mHandleTop) {
      pos -= 1.0f;
    }
  }
  if (UnitKeyHeld(kKeyA) && ShiftHeld()) {
    HoldKeyRepeat(1);
    if ((pos >= Ep1mNeutralZone && pos < Ep1mHandleTop) || pos < -Ep1mNeutralZone) pos += 1.0f;
  }
  if (UnitKeyHeld(kKeyD) && ShiftHeld()) {
    HoldKeyRepeat(1);
    if ((pos > -Ep1mHandleTop && pos <= -Ep1mNeutralZone) || pos > Ep1mNeutralZone) pos -= 1.0f;
  }
  return pos;
}

void FieldWeakening() {
  float& step = LocoSections[1].FieldWeakeningStep;
  if (UnitKeyHeld(kKeyPlus) && KeyRepeatOver()) {
    if (Shared(step) < 3.0f) SetShared(step, Shared(step) + 1.0f);
    HoldKeyRepeat(10);
  }
  if (UnitKeyHeld(kKeyMinus) && KeyRepeatOver()) {
    if (Shared(step) > 0.0f) SetShared(step, Shared(step) - 1.0f);
    HoldKeyRepeat(10);
  }
}

void Headlights() {
  if (UnitKeyHeld(kKeyH) && ShiftHeld() && KeyRepeatOver()) {
    HoldKeyRepeat(10);
    const double v = Shared(HeadlightSwitch);
    if (v < 0.5) {
      SetShared(HeadlightSwitch, v + 0.25);
      RequestClick();
    }
  }
  if (UnitKeyHeld(kKeyH) && !ShiftHeld() && KeyRepeatOver()) {
    HoldKeyRepeat(10);
    const double v = Shared(HeadlightSwitch);
    if (v > 0) {
      SetShared(HeadlightSwitch, v - 0.25);
      RequestClick();
    }
  }
}

}  // namespace

void Ep1mHandleInput() {
  DisplayPages();
  Pantographs();
  if (Shared(MouseOverControl) != 0) {
    SetShared(MouseOverControl, std::uint8_t{0});
    PlaySlot(kSlotClick, 1.0f);
  }
  Reverser();
  SpeedSetting();

  float pos = Handle(Ep1mControllerPos);
  if (UnitKeyHeld(kKeyD) && UnitKeyHeld(kKeyCtrl)) pos = 0.0f;
  Ep1mControllerPos = pos;
  if (pos > Ep1mNeutralZone)
    Ep1mForceSetpoint = (pos - Ep1mNeutralZone) * 37.5f;
  else if (pos < -Ep1mNeutralZone)
    Ep1mForceSetpoint = std::fabs(pos + Ep1mNeutralZone) * 37.5f;
  else
    Ep1mForceSetpoint = 0.0f;
  SetShared(Bogies[1].RheostaticBrake, static_cast<std::uint8_t>(pos < -Ep1mNeutralZone ? 1 : 0));

  FieldWeakening();
  Headlights();
  StepEptAndSandingKeys();

  SetShared(WhistleOn, static_cast<std::uint8_t>(UnitKeyHeld(kKeySpace) ? 1 : 0));
  SetShared(HornOn, static_cast<std::uint8_t>(UnitKeyHeld(kKeyB) ? 1 : 0));
  RampSlotGainDown(kSlotWhistle, Shared(WhistleOn), 0.04f);
  RampSlotGainDown(kSlotHorn, Shared(HornOn), 0.04f);
}
