// The VL82M's own keys: the driver's controller (A/D, Shift+A/D jumps, the spring notch -1 under
// D at 0), the field-weakening handle (Q/E) and the reverser (W/S), and the switch click that
// the panel input or these keys asked for. Window thread, every process tick.
#include <cstddef>
#include <cstdint>

#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl82/vl82.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr int kKeyA = 65, kKeyD = 68, kKeyE = 69, kKeyQ = 81, kKeyS = 83, kKeyW = 87;
constexpr std::int32_t kSlotClick = 27;
constexpr std::int32_t kKeyRepeatTicks = 10;
constexpr std::uint8_t kHandleRepeatTicks = 8;
constexpr std::int8_t kTopNotch = 38, kMiddleNotch = 25;
constexpr std::uint32_t kReverser = 340, kFieldHandle = 341;

void Controller(bool shift) {
  std::int8_t notch = Shared(Vl82ControllerNotch);
  const auto set = [&notch](std::int8_t n) {
    notch = n;
    SetShared(Vl82ControllerNotch, n);
  };
  const bool a = UnitKeyHeld(kKeyA), d = UnitKeyHeld(kKeyD);
  if (a && !shift && notch < kTopNotch && ControlRepeatOver()) {
    HoldControlRepeat(kKeyRepeatTicks);
    set(static_cast<std::int8_t>(notch + 1));
    RequestClick();
  }
  if (d && !shift && notch > 0 && ControlRepeatOver()) {
    HoldControlRepeat(kKeyRepeatTicks);
    set(static_cast<std::int8_t>(notch - 1));
    RequestClick();
  }
  // The spring notch: no delay of its own and no click; it comes a step after D reached 0.
  if (d && notch == 0 && ControlRepeatOver()) set(-1);
  if (!d && notch == -1) set(0);
  if (a && shift && ControlRepeatOver()) {
    HoldControlRepeat(kKeyRepeatTicks);
    // Below the middle notch it goes to the middle, from there on to the top (a "25 or less"
    // rule would hold the handle at 25 for ever).
    set(notch < kMiddleNotch ? kMiddleNotch : kTopNotch);
  }
  if (d && shift && ControlRepeatOver()) {
    HoldControlRepeat(kKeyRepeatTicks);
    set(notch > kMiddleNotch ? kMiddleNotch : std::int8_t{1});
  }
}

void FieldHandle(std::int8_t notch) {
  TCabControl* handle = CabControlById(kFieldHandle);
  if (handle == nullptr) return;
  const bool restPosition = notch == 0 || notch == kMiddleNotch || notch == kTopNotch;
  const auto step = [handle](std::int8_t position) {
    handle->RepeatTimer = kHandleRepeatTicks;
    SetShared(handle->Position, position);
    RequestClick();
  };
  std::int8_t position = Shared(handle->Position);
  if (UnitKeyHeld(kKeyQ) && position < 4 && handle->RepeatTimer == 0 && restPosition) step(++position);
  if (UnitKeyHeld(kKeyE) && position > 0 && handle->RepeatTimer == 0 && restPosition) step(--position);
  if (UnitKeyHeld(kKeyE) && position == 0 && handle->RepeatTimer == 0 && notch == 0) step(-1);
}

void Reverser(std::int8_t notch) {
  TCabControl* reverser = CabControlById(kReverser);
  if (reverser == nullptr) return;
  std::int8_t position = Shared(reverser->Position);
  if (UnitKeyHeld(kKeyW) && position < 2 && ControlRepeatOver() && notch == 0) {
    HoldControlRepeat(kKeyRepeatTicks);
    SetShared(reverser->Position, ++position);
    RequestClick();
  }
  if (UnitKeyHeld(kKeyS) && position > 0 && ControlRepeatOver() && notch == 0) {
    HoldControlRepeat(kKeyRepeatTicks);
    SetShared(reverser->Position, --position);
    RequestClick();
  }
}

}  // namespace

void Vl82HandleInput() {
  if (MouseOverControl != 0) {
    MouseOverControl = 0;
    PlaySlot(kSlotClick, 1.0f);
  }
  Controller(ShiftHeld());
  const std::int8_t notch = Shared(Vl82ControllerNotch);
  FieldHandle(notch);
  Reverser(notch);
}
