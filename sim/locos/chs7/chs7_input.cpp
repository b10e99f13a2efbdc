// The ChS7's keys: reverser, controller handle and field weakening, the desk's rotary switches,
// the electro-pneumatic brake's power, run-down, cab light, headlights, blinds, sanding, whistle
// and horn. The EPK key is a cab control that the main program moves (Shift+N / N).
#include <atomic>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/chs7/chs7.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr int kKeySpace = 0x20;
constexpr int kKeyA = 0x41, kKeyB = 0x42, kKeyC = 0x43, kKeyD = 0x44, kKeyE = 0x45, kKeyF = 0x46, kKeyH = 0x48,
              kKeyI = 0x49, kKeyO = 0x4F, kKeyP = 0x50, kKeyQ = 0x51, kKeyR = 0x52, kKeyS = 0x53, kKeyT = 0x54,
              kKeyV = 0x56, kKeyW = 0x57, kKeyX = 0x58, kKeyY = 0x59, kKeyBackslash = 0xDC;

// These numbers must agree with the slots in LoadChs7Sounds; the slots for the breaker, fans,
// compressor and motors are driven from the simulation steps.
constexpr int kSlotClick = 21, kSlotWhistle = 24, kSlotHorn = 25, kSlotStep = 26, kSlotBlinds = 27;

// Exact comparison of floats holds here because the controller moves in quarters, which binary
// floats store without error.
bool Running(float p) {
  return p == 20.0f || p == 38.0f || p == 56.0f;
}

void Reverser(float p) {
  const std::int8_t direction = Shared(Bogies[1].Direction);
  // The reverser moves only with the handle at 0 and the controller back at position 0, so
  // direction cannot change under power.
  const bool free = KeyRepeatLeft() == 0 && Chs7ControllerHandle == 0 && p == 0.0f;
  if (UnitKeyHeld(kKeyW) && free) {
    HoldKeyRepeat(10);
    if (direction < 1) SetShared(Bogies[1].Direction, static_cast<std::int8_t>(direction + 1));
  }
  // Direction and key delay are read again because the W branch may just have changed both; the
  // values taken at the top would be stale.
  const std::int8_t now = Shared(Bogies[1].Direction);
  if (UnitKeyHeld(kKeyS) && KeyRepeatLeft() == 0 && Chs7ControllerHandle == 0 && p == 0.0f) {
    HoldKeyRepeat(10);
    if (now > -1) SetShared(Bogies[1].Direction, static_cast<std::int8_t>(now - 1));
  }
}

void ControllerHandle() {
  // Handle values from 5 up stand for field weakening and are left to FieldWeakening; without this
  // return the handle would spring back to 0 as soon as the keys were let go. In neutral the
  // handle does not react either.
  if (KeyRepeatLeft() != 0 || Shared(Bogies[1].Direction) == 0 || Chs7ControllerHandle >= 5) return;
  // A wins over Q, and Q over D. With none of them held the handle returns to 0, except from -2,
  // which stays after E is released until A, Q or D moves it.
  if (UnitKeyHeld(kKeyA))
    Chs7ControllerHandle = 1;
  else if (UnitKeyHeld(kKeyQ))
    Chs7ControllerHandle = 2;
  else if (UnitKeyHeld(kKeyD))
    Chs7ControllerHandle = -1;
  else if (Chs7ControllerHandle != -2)
    Chs7ControllerHandle = 0;
  if (UnitKeyHeld(kKeyE)) Chs7ControllerHandle = -2;
}

void FieldWeakening(float p) {
  // True for either direction of travel; only neutral makes it false.
  const bool forward = Shared(Bogies[1].Direction) != 0;
  // Runs after ControllerHandle in the same pass, so Shift+A arrives here with the handle already
  // at 1. In a running position that 1 becomes 5, the first weakening step, and later presses go
  // on through 6 to 9.
  if (UnitKeyHeld(kKeyA) && ShiftHeld() && forward && Running(p) && KeyRepeatLeft() == 0) {
    HoldKeyRepeat(10);
    const std::int8_t handle = Chs7ControllerHandle;
    if (handle < 9) {
      Chs7ControllerHandle = handle < 3 ? std::int8_t{5} : static_cast<std::int8_t>(handle + 1);
      PlaySlot(kSlotStep, 0.25f);
    }
  }
  if (UnitKeyHeld(kKeyD) && ShiftHeld() && forward && KeyRepeatLeft() == 0) {
    HoldKeyRepeat(10);
    const std::int8_t handle = Chs7ControllerHandle;
    // Shift+D steps back from 9 to 5, and from 5 drops to 0, which ends field weakening. The step
    // sound belongs to the moves between weakening steps.
    if (handle > 5) {
      Chs7ControllerHandle = static_cast<std::int8_t>(handle - 1);
      PlaySlot(kSlotStep, 0.25f);
    } else {
      Chs7ControllerHandle = 0;
    }
  }
  const std::int8_t handle = Chs7ControllerHandle;
  // Written on every pass, so the step cannot outlive the handle position: 5 gives step 1, 9 gives
  // step 5, and anything lower gives 0.
  SetShared(LocoSections[1].FieldWeakeningStep, handle >= 5 ? static_cast<float>(handle - 4) : 0.0f);
}

struct Switch {
  // One row per switch: the key, the shared variable it moves, the end positions, and the delay
  // handed to HoldKeyRepeat.
  int key;
  std::atomic<std::int8_t>* value;
  std::int8_t min, max;
  std::int32_t delay;
  bool springsBack;
};

// Shift with the key raises the switch, the key alone lowers it, one move per delay; the click
// whenever it can still move that way. A momentary top position springs back once the key is up.
void StepSwitch(const Switch& s) {
  if (KeyRepeatLeft() == 0 && UnitKeyHeld(s.key)) {
    const std::int8_t v = *s.value;
    const std::int8_t next = ShiftHeld() ? (v < s.max ? static_cast<std::int8_t>(v + 1) : v)
                                         : (v > s.min ? static_cast<std::int8_t>(v - 1) : v);
    if (next != v) {
      *s.value = next;
      RequestClick();
    }
    // The delay starts even at an end stop, where nothing moved and no click was asked for.
    HoldKeyRepeat(s.delay);
  }
  // The spring waits for the delay to run out, so a short tap still leaves the switch at 2 long
  // enough for the simulation step to see it.
  if (s.springsBack && KeyRepeatLeft() == 0 && !UnitKeyHeld(s.key) && *s.value == 2) *s.value = 1;
}

void Switches() {
  const Switch kSwitches[] = {
      {kKeyP, &Chs7BreakerSwitch, 0, 2, 8, true},       {kKeyF, &Chs7FanSwitch, -1, 1, 10, false},
      {kKeyI, &Chs7PantoSwitch1, -1, 2, 10, true},      {kKeyO, &Chs7PantoSwitch2, -1, 2, 10, true},
      {kKeyR, &Chs7Compressor1Switch, 0, 2, 10, false}, {kKeyC, &Chs7Compressor2Switch, 0, 2, 10, false},
  };
  // The breaker and pantograph switches use 2 as a momentary position; the compressor switches
  // stay at 2, where they run without the governor.
  for (const Switch& s : kSwitches) StepSwitch(s);
}

void Lights() {
  if (UnitKeyHeld(kKeyBackslash) && KeyRepeatLeft() == 0) {
    const std::int8_t v = Chs7CabLightSwitch;
    const std::int8_t next =
        ShiftHeld() ? (v < 2 ? static_cast<std::int8_t>(v + 1) : v) : (v > 0 ? static_cast<std::int8_t>(v - 1) : v);
    if (next != v) {
      Chs7CabLightSwitch = next;
      RequestClick();
    }
    HoldKeyRepeat(10);
  }
  if (UnitKeyHeld(kKeyH) && KeyRepeatLeft() == 0) {
    // The headlight switch has three places, 0, 0.25 and 0.5. Quarters are exact in binary, so the
    // comparison with v below reliably tells whether it moved.
    const double v = Shared(HeadlightSwitch);
    double next = v;
    if (ShiftHeld() && v < 0.5) next = v + 0.25;
    if (!ShiftHeld() && v > 0) next = v - 0.25;
    if (next != v) {
      SetShared(HeadlightSwitch, next);
      RequestClick();
    }
    HoldKeyRepeat(10);
  }
}

void Blinds(float p) {
  if (UnitKeyHeld(kKeyY)) Chs7BlindsSwitch = ShiftHeld() ? 1 : 0;
  // Besides the switch, the blinds open by themselves while the controller stands between running
  // positions: at 12 they are open, and on reaching 20 they close unless the switch is at 1.
  const bool between = (p > 0 && p < 20) || (p > 20 && p < 38) || (p > 38 && p < 56);
  const std::int8_t open = Chs7BlindsSwitch == 1 || between ? 1 : 0;
  // Acting on a change alone keeps the sound from restarting on each pass.
  if (open != Chs7BlindsOpen) {
    Chs7BlindsOpen = open;
    PlaySlot(kSlotBlinds, 1.0f);
  }
}

}  // namespace

void Chs7HandleInput() {
  // The flag is cleared as it is answered, so one report from the mouse gives one click.
  if (Shared(MouseOverControl) != 0) {
    SetShared(MouseOverControl, std::uint8_t{0});
    PlaySlot(kSlotClick, 1.0f);
  }
  // Read once and handed on, so that the reverser, field weakening and blinds all judge the same
  // position during this pass.
  const float p = LeadController();
  Reverser(p);
  ControllerHandle();
  FieldWeakening(p);
  Switches();

  if (UnitKeyHeld(kKeyV)) SetShared(EptPower, static_cast<std::int8_t>(ShiftHeld() ? 1 : 0));
  // Only a request: StepRunDown on the simulation side takes the 1, starts the run-down and clears
  // the value when it ends.
  if (UnitKeyHeld(kKeyT)) Chs7RunDown = 1;
  Lights();
  Blinds(p);
  SetShared(LocoSections[1].Sanding, static_cast<std::uint8_t>(UnitKeyHeld(kKeyX) ? 1 : 0));

  // Whistle and horn last as long as their keys are held, and the sound slots are set from the
  // same shared flags.
  SetShared(WhistleOn, static_cast<std::uint8_t>(UnitKeyHeld(kKeySpace) ? 1 : 0));
  SetShared(HornOn, static_cast<std::uint8_t>(UnitKeyHeld(kKeyB) ? 1 : 0));
  SetSlotState(Shared(WhistleOn), kSlotWhistle, 1.0);
  SetSlotState(Shared(HornOn), kSlotHorn, 1.0);
}
