// The VL80T's own keys: the main controller handle (Q, E, A, D with and without Ctrl, the held
// positions -1 under D and 6 under A) and the reverser handle (W, S), the switch click that the
// panel input or these keys asked for, the bogie directions; and the running notch of a
// section's controller position. Window thread, every process tick.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl80t/vl80t.h"
#include "sim/main/receiver_link.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr int kKeyCtrl = 17;
constexpr int kKeyA = 65, kKeyD = 68, kKeyE = 69, kKeyQ = 81, kKeyS = 83, kKeyW = 87;
constexpr std::int32_t kSlotClick = 29;
constexpr std::int32_t kControllerRepeatTicks = 8;
constexpr std::int32_t kReverserRepeatTicks = 10;
constexpr std::uint32_t kController = 1214, kReverser = 1212;

class Handles {
 public:
  Handles(TCabControl& controller, TCabControl& reverser) : controller_(controller), reverser_(reverser) {}

  std::int8_t C() const { return Shared(controller_.Position); }
  std::int8_t R() const { return Shared(reverser_.Position); }
  static bool Ready() { return ControlRepeatOver(); }

  // A jump of the controller to a fixed position; it needs the reverser off neutral.
  void Jump(std::int8_t to) {
    if (R() == 0) return;
    if (C() != to) RequestClick();
    SetShared(controller_.Position, to);
  }
  void StepController(std::int8_t by) {
    HoldControlRepeat(kControllerRepeatTicks);
    RequestClick();
    SetShared(controller_.Position, static_cast<std::int8_t>(C() + by));
  }
  void HoldController(std::int8_t to) { SetShared(controller_.Position, to); }
  void StepReverser(std::int8_t by) {
    HoldControlRepeat(kReverserRepeatTicks);
    RequestClick();
    SetShared(reverser_.Position, static_cast<std::int8_t>(R() + by));
  }

 private:
  TCabControl& controller_;
  TCabControl& reverser_;
};

void ControllerKeys(Handles& h) {
  if (UnitKeyHeld(kKeyCtrl)) {
    if (UnitKeyHeld(kKeyQ)) h.Jump(4);
    if (UnitKeyHeld(kKeyE)) h.Jump(3);
    if (UnitKeyHeld(kKeyA)) h.Jump(1);
    if (UnitKeyHeld(kKeyD)) h.Jump(0);
    return;
  }
  const bool a = UnitKeyHeld(kKeyA), d = UnitKeyHeld(kKeyD);
  if (UnitKeyHeld(kKeyQ)) h.Jump(5);
  if (UnitKeyHeld(kKeyE)) h.Jump(2);
  if (a && h.C() < 6 && h.R() != 0 && Handles::Ready()) h.StepController(1);
  if (d && h.C() > 0 && h.R() != 0 && Handles::Ready()) h.StepController(-1);
  // The held positions: -1 (БВ) while D stays held at 0, whatever the reverser, and 6 (АП) while
  // A stays held.
  if (d && h.C() == 0 && Handles::Ready()) h.HoldController(-1);
  if (!d && h.C() == -1) h.HoldController(0);
  if (!a && h.C() == 6) h.HoldController(5);
}

// Between backward, neutral and forward only with the controller at 0; among the forward
// positions freely.
void ReverserKeys(Handles& h) {
  if (UnitKeyHeld(kKeyW) && h.R() < 4 && Handles::Ready() && (h.R() > 0 || h.C() == 0)) h.StepReverser(1);
  if (UnitKeyHeld(kKeyS) && h.R() > -1 && Handles::Ready() && (h.R() > 1 || h.C() == 0)) h.StepReverser(-1);
}

}  // namespace

void Vl80tHandleInput() {
  if (MouseOverControl != 0) {
    MouseOverControl = 0;
    PlaySlot(kSlotClick, 1.0f);
  }
  TCabControl* controller = CabControlById(kController);
  TCabControl* reverser = CabControlById(kReverser);
  if (controller == nullptr || reverser == nullptr) return;
  Handles h(*controller, *reverser);
  ControllerKeys(h);
  ReverserKeys(h);

  const std::int8_t direction = h.R();
  for (std::size_t b = 1; b <= 4 && b < Bogies.size(); ++b) SetShared(Bogies[b].Direction, direction);

  Vl80tApplyKzText();
  if (ReceiverPresent.load(std::memory_order_acquire) != 0 && SchemeIsSettled()) Vl80tExchangeReceiverText();
}

float Vl80tGetNotch(float position) {
  float n = 0.0f;
  if (position > 0.0f && position < 18.0f)
    n = position - 1.0f;
  else if (position >= 18.0f && position <= 22.0f)
    n = 17.0f;
  else if (position > 22.0f && position <= 38.0f)
    n = position - 5.0f;
  return n >= 0.0f ? n : 0.0f;
}
