/*
 * Turns held keys into handle moves and switch settings, with two shared countdowns to pace the
 * repeats. A paced key first has to be down and its countdown low enough; acting then sets the
 * countdown again, which blocks the next ticks. What the other thread also uses goes through the
 * shared-value accessors.
 */
#include "sim/locos/shared/unit_keys.h"

#include "sim/core/Pneumatic.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/shared/unit_tables.h"

bool UnitKeyHeld(int vk) {
  return Vx.IsKeyPressed && Vx.IsKeyPressed(vk) != 0;
}

bool LeftButtonHeld() {
  return Vx.IsLeftMouseButtonPressed && Vx.IsLeftMouseButtonPressed() != 0;
}

std::int32_t KeyRepeatLeft() {
  return orv::Shared(KeyRepeatDelay);
}

void HoldKeyRepeat(std::int32_t ticks) {
  orv::SetShared(KeyRepeatDelay, ticks);
}

bool ControlRepeatOver() {
  return orv::Shared(ControlRepeatDelay) == 0;
}

void HoldControlRepeat(std::int32_t ticks) {
  orv::SetShared(ControlRepeatDelay, ticks);
}

float LeadController() {
  return orv::Shared(LocoSections[1].ControllerPosition);
}

void SetLeadController(float notch) {
  orv::SetShared(LocoSections[1].ControllerPosition, notch);
}

namespace {

constexpr int kKeyShift = 16, kKeyA = 65, kKeyD = 68, kKeyE = 69, kKeyH = 72, kKeyQ = 81, kKeyV = 86, kKeyX = 88;
// Q and E repeat once the delay has fallen below this: every fourth tick while held.
constexpr int kFastRepeatBelow = 7;

}  // namespace

bool ShiftHeld() {
  return UnitKeyHeld(kKeyShift);
}

bool KeyRepeatOver() {
  return KeyRepeatLeft() == 0;
}

void RequestClick() {
  orv::SetShared(MouseOverControl, std::uint8_t{1});
}

void RequestKeyClick() {
  if (SchemeIsSettled()) RequestClick();
}

int StepControllerKeys(int notch, int top) {
  if ((UnitKeyHeld(kKeyA) && KeyRepeatLeft() == 0) || (UnitKeyHeld(kKeyQ) && KeyRepeatLeft() < kFastRepeatBelow)) {
    // The pause starts again even at the top notch, where the key gives neither a move nor a
    // click.
    HoldKeyRepeat();
    if (notch < top) {
      ++notch;
      RequestKeyClick();
    }
  }
  // If an up key has just acted, the delay is back at 10, so neither D nor E passes: with A and D
  // held together the notch only rises.
  if ((UnitKeyHeld(kKeyD) && KeyRepeatLeft() == 0) || (UnitKeyHeld(kKeyE) && KeyRepeatLeft() < kFastRepeatBelow)) {
    HoldKeyRepeat();
    if (notch > 0) {
      --notch;
      RequestKeyClick();
    }
  }
  return notch;
}

void StepHeadlightKeys(double on) {
  // No pause is needed here, because holding the keys just writes the same value again.
  if (UnitKeyHeld(kKeyShift) && UnitKeyHeld(kKeyH)) orv::SetShared(HeadlightSwitch, on);
  if (UnitKeyHeld(kKeyH) && !UnitKeyHeld(kKeyShift)) orv::SetShared(HeadlightSwitch, 0.0);
}

void StepEptAndSandingKeys() {
  if (UnitKeyHeld(kKeyShift) && UnitKeyHeld(kKeyV)) orv::SetShared(EptPower, std::int8_t{1});
  if (UnitKeyHeld(kKeyV) && !UnitKeyHeld(kKeyShift)) orv::SetShared(EptPower, std::int8_t{0});
  // Written on each call, so letting go of X stops the sand at the next one.
  orv::SetShared(LocoSections[1].Sanding, static_cast<std::uint8_t>(UnitKeyHeld(kKeyX) ? 1 : 0));
}
