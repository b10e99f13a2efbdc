// The ChS2K's keys: headlights, reverser, the controller handle of the automatic controller and
// field weakening, the main-breaker switch, the fan, pantograph and compressor switches, the
// electro-pneumatic brake's power, sanding, whistle and horn. The cab lamp and the EPK key are cab
// controls that the main program moves by their hotkeys.
#include <atomic>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/chs2k/chs2k.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr int kKeySpace = 0x20;
constexpr int kKeyA = 0x41, kKeyB = 0x42, kKeyC = 0x43, kKeyD = 0x44, kKeyE = 0x45, kKeyF = 0x46, kKeyH = 0x48,
              kKeyI = 0x49, kKeyO = 0x4F, kKeyP = 0x50, kKeyQ = 0x51, kKeyR = 0x52, kKeyS = 0x53, kKeyW = 0x57;

constexpr int kSlotClick = 21, kSlotWhistle = 24, kSlotHorn = 25, kSlotStep = 26;

bool Alone(int vk) {
  return UnitKeyHeld(vk) && !ShiftHeld();
}

void Reverser(float p) {
  const auto free = [p] { return KeyRepeatOver() && Chs2kHandleCommand == 0 && p == 0.0f; };
  if (UnitKeyHeld(kKeyW) && free()) {
    HoldKeyRepeat(10);
    const std::int8_t d = Shared(Bogies[1].Direction);
    if (d < 1) SetShared(Bogies[1].Direction, static_cast<std::int8_t>(d + 1));
  }
  if (UnitKeyHeld(kKeyS) && free()) {
    HoldKeyRepeat(10);
    const std::int8_t d = Shared(Bogies[1].Direction);
    if (d > -1) SetShared(Bogies[1].Direction, static_cast<std::int8_t>(d - 1));
  }
}

// The handle follows the key held: it is neutral again as soon as the key is up. Shift freezes it.
void Handle() {
  if (!KeyRepeatOver() || ShiftHeld()) return;
  const bool reverser = Shared(Bogies[1].Direction) != 0;
  if (reverser && UnitKeyHeld(kKeyA)) {
    Chs2kHandleCommand = 1;
    Chs2kAutoMode = 0;
  } else if (reverser && UnitKeyHeld(kKeyQ)) {
    Chs2kHandleCommand = 2;
    Chs2kAutoMode = 1;
  } else if (reverser && UnitKeyHeld(kKeyD)) {
    Chs2kHandleCommand = -1;
    Chs2kAutoMode = 0;
  } else if (reverser && UnitKeyHeld(kKeyE)) {
    Chs2kHandleCommand = -2;
    Chs2kAutoMode = -1;
  } else {
    Chs2kHandleCommand = 0;
  }
}

void FieldWeakening(float p) {
  if (Shared(Bogies[1].Direction) == 0) return;
  float& field = LocoSections[1].FieldWeakeningStep;
  const bool notch = p == 20.0f || p == 34.0f || p == 46.0f;
  if (ShiftHeld() && UnitKeyHeld(kKeyA) && notch && KeyRepeatOver()) {
    HoldKeyRepeat(10);
    const float step = Shared(field);
    if (step < 5.0f) {
      SetShared(field, step + 1.0f);
      PlaySlot(kSlotStep, 1.0f);
    }
  }
  if (ShiftHeld() && UnitKeyHeld(kKeyD) && KeyRepeatOver()) {
    HoldKeyRepeat(10);
    const float step = Shared(field);
    if (step > 0.0f) {
      SetShared(field, step - 1.0f);
      PlaySlot(kSlotStep, 1.0f);
    }
  }
}

// Position 2 is the spring-loaded closing position: back to 1 once P is up and the delay is over.
void MainBreakerSwitch() {
  if (ShiftHeld() && UnitKeyHeld(kKeyP)) {
    if (KeyRepeatOver()) {
      HoldKeyRepeat(8);
      if (Chs2kMainBreakerSwitch < 2) {
        RequestClick();
        ++Chs2kMainBreakerSwitch;
      }
    }
  } else if (Alone(kKeyP) && KeyRepeatOver()) {
    HoldKeyRepeat(8);
    if (Chs2kMainBreakerSwitch > 0) {
      RequestClick();
      --Chs2kMainBreakerSwitch;
    }
  }
  if (KeyRepeatOver() && Chs2kMainBreakerSwitch == 2 && !UnitKeyHeld(kKeyP)) Chs2kMainBreakerSwitch = 1;
}

struct Switch {
  int key;
  std::atomic<std::int8_t>* value;
  std::int8_t min, max;
};

void Switches() {
  const Switch kSwitches[] = {
      {kKeyF, &Chs2kFanSwitch, -1, 1},        {kKeyI, &Chs2kPantograph1Switch, 0, 1},
      {kKeyO, &Chs2kPantograph2Switch, 0, 1}, {kKeyR, &Chs2kCompressor1Switch, 0, 1},
      {kKeyC, &Chs2kCompressor2Switch, 0, 1},
  };
  for (const Switch& s : kSwitches) {
    if (!UnitKeyHeld(s.key) || !KeyRepeatOver()) continue;
    HoldKeyRepeat(10);
    const std::int8_t v = *s.value;
    if (ShiftHeld() && v < s.max) {
      RequestClick();
      *s.value = static_cast<std::int8_t>(v + 1);
    } else if (!ShiftHeld() && v > s.min) {
      RequestClick();
      *s.value = static_cast<std::int8_t>(v - 1);
    }
  }
}

// After the headlight keys have set the switch, this only paces them.
void PacedHeadlights() {
  if (!UnitKeyHeld(kKeyH) || !KeyRepeatOver()) return;
  HoldKeyRepeat(10);
  const double v = Shared(HeadlightSwitch);
  if (ShiftHeld() && v < 0.5) {
    RequestClick();
    SetShared(HeadlightSwitch, v + 0.25);
  } else if (!ShiftHeld() && v > 0.0) {
    RequestClick();
    SetShared(HeadlightSwitch, v - 0.25);
  }
}

}  // namespace

void Chs2kHandleInput() {
  if (Shared(MouseOverControl) != 0) {
    SetShared(MouseOverControl, std::uint8_t{0});
    PlaySlot(kSlotClick, 1.0f);
  }
  StepHeadlightKeys(0.5);
  const float p = LeadController();
  Reverser(p);
  Handle();
  if (ShiftHeld() && UnitKeyHeld(kKeyE)) Chs2kAutoMode = -2;
  FieldWeakening(p);
  MainBreakerSwitch();
  Switches();
  PacedHeadlights();
  StepEptAndSandingKeys();

  SetShared(WhistleOn, static_cast<std::uint8_t>(UnitKeyHeld(kKeySpace) ? 1 : 0));
  SetShared(HornOn, static_cast<std::uint8_t>(UnitKeyHeld(kKeyB) ? 1 : 0));
  SetSlotState(Shared(WhistleOn), kSlotWhistle, 1.0);
  SetSlotState(Shared(HornOn), kSlotHorn, 1.0);
}
