// The VL11M's keys on the window thread: the switch click, the driver's controller (A and D a
// notch, Shift+A and Shift+D to a running notch), field weakening (E and Q on the running notches
// only), the reverser (at notch 0 only), headlights, sanding, whistle and horn. The nine panel
// controls move by their hotkeys in the program's shared control handling.
#include <cstdint>

#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/vl11m/vl11m.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr int kKeySpace = 32;
constexpr int kKeyA = 65, kKeyB = 66, kKeyD = 68, kKeyE = 69, kKeyH = 72, kKeyQ = 81, kKeyS = 83, kKeyW = 87,
              kKeyX = 88;
constexpr int kSlotClick = 21, kSlotWhistle = 24, kSlotHorn = 25;
// The controller, field and reverser keys share one delay, the headlight keys the program's.
constexpr std::int32_t kRepeatTicks = 10;  // a held key acts four times a second
constexpr int kTopNotch = 48;

// The last notch of each grouping: series, series-parallel, parallel.
bool RunningNotch(int notch) {
  return notch == 18 || notch == 33 || notch == 48;
}

int ControllerKeys(int notch, int field) {
  const bool shift = ShiftHeld();
  if (field != 0) return notch;  // the field must be restored before the controller moves
  if (UnitKeyHeld(kKeyA) && !shift && notch < kTopNotch && ControlRepeatOver()) {
    HoldControlRepeat(kRepeatTicks);
    RequestClick();
    ++notch;
  }
  if (UnitKeyHeld(kKeyD) && !shift && notch > 0 && ControlRepeatOver()) {
    HoldControlRepeat(kRepeatTicks);
    RequestClick();
    --notch;
  }
  if (UnitKeyHeld(kKeyA) && shift && ControlRepeatOver()) {
    HoldControlRepeat(kRepeatTicks);
    notch = notch <= 18 ? 18 : (notch <= 33 ? 33 : 48);
  }
  if (UnitKeyHeld(kKeyD) && shift && ControlRepeatOver()) {
    HoldControlRepeat(kRepeatTicks);
    notch = notch >= 33 ? 33 : (notch >= 18 ? 18 : 1);
  }
  return notch;
}

int FieldKeys(int notch, int field) {
  if (!RunningNotch(notch)) return field;
  if (UnitKeyHeld(kKeyE) && field < 0 && ControlRepeatOver()) {
    HoldControlRepeat(kRepeatTicks);
    ++field;
    RequestClick();
  }
  if (UnitKeyHeld(kKeyQ) && field > -4 && ControlRepeatOver()) {
    HoldControlRepeat(kRepeatTicks);
    --field;
    RequestClick();
  }
  return field;
}

int ReverserKeys(int notch, int reverser) {
  if (notch != 0) return reverser;
  if (UnitKeyHeld(kKeyW) && reverser < 1 && ControlRepeatOver()) {
    HoldControlRepeat(kRepeatTicks);
    RequestClick();
    ++reverser;
  }
  if (UnitKeyHeld(kKeyS) && reverser > -1 && ControlRepeatOver()) {
    HoldControlRepeat(kRepeatTicks);
    RequestClick();
    --reverser;
  }
  return reverser;
}

// Shift+H a half step brighter, H a half step dimmer: 0, 0.5, 1.0.
void HeadlightKeys() {
  const bool shift = ShiftHeld();
  if (UnitKeyHeld(kKeyH) && shift && KeyRepeatLeft() == 0) {
    HoldKeyRepeat(kRepeatTicks);
    const double v = Shared(HeadlightSwitch);
    if (v < 1.0) {
      RequestClick();
      SetShared(HeadlightSwitch, v + 0.5);
    }
  }
  if (UnitKeyHeld(kKeyH) && !shift && KeyRepeatLeft() == 0) {
    HoldKeyRepeat(kRepeatTicks);
    const double v = Shared(HeadlightSwitch);
    if (v > 0) {
      RequestClick();
      SetShared(HeadlightSwitch, v - 0.5);
    }
  }
}

}  // namespace

void Vl11mHandleInput() {
  // A click asked for in the tick before, by these keys or by the panel's controls.
  if (Shared(MouseOverControl) != 0) {
    SetShared(MouseOverControl, std::uint8_t{0});
    PlaySlot(kSlotClick, 1.0f);
  }

  const int notch = ControllerKeys(Vl11mControllerPos.load(std::memory_order_relaxed),
                                   Vl11mFieldStep.load(std::memory_order_relaxed));
  Vl11mControllerPos.store(static_cast<std::int8_t>(notch), std::memory_order_relaxed);
  for (int s = 1; s <= 2; ++s) SetShared(LocoSections[static_cast<std::size_t>(s)].ControllerPosition, float(notch));

  const int field = FieldKeys(notch, Vl11mFieldStep.load(std::memory_order_relaxed));
  Vl11mFieldStep.store(static_cast<std::int8_t>(field), std::memory_order_relaxed);
  SetShared(LocoSections[1].FieldWeakeningStep, field < 0 ? static_cast<float>(-field) : 0.0f);

  const int reverser = ReverserKeys(notch, Vl11mReverser.load(std::memory_order_relaxed));
  Vl11mReverser.store(static_cast<std::int8_t>(reverser), std::memory_order_relaxed);
  SetShared(Bogies[1].Direction, static_cast<std::int8_t>(reverser));

  HeadlightKeys();
  SetShared(LocoSections[1].Sanding, static_cast<std::uint8_t>(UnitKeyHeld(kKeyX) ? 1 : 0));
  SetShared(WhistleOn, static_cast<std::uint8_t>(UnitKeyHeld(kKeySpace) ? 1 : 0));
  SetShared(HornOn, static_cast<std::uint8_t>(UnitKeyHeld(kKeyB) ? 1 : 0));
  SetSlotState(Shared(WhistleOn), kSlotWhistle, 1.0);
  SetSlotState(Shared(HornOn), kSlotHorn, 1.0);
}
