// The TEP70's keys: the switch click, the exhaust smoke, headlights, reverser, controller, the
// electro-pneumatic brake switch and sanding. Its switches and buttons are cab controls that the
// panel input moves.
#include "sim/core/Pneumatic.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/locos/tep70/tep70.h"

namespace {

constexpr int kKeyShift = 16;
constexpr int kKeyA = 65, kKeyD = 68, kKeyE = 69, kKeyH = 72, kKeyQ = 81, kKeyS = 83, kKeyV = 86, kKeyW = 87,
              kKeyX = 88;
constexpr int kSlotClick = 28;
constexpr float kTopNotch = 15.0f;
constexpr int kRepeatTicks = 10;
// Q and E repeat once the delay has fallen below this: every fourth tick while held.
constexpr int kFastRepeatBelow = 7;

bool Key(int vk) {
  return Vx.IsKeyPressed && Vx.IsKeyPressed(vk) != 0;
}

std::int32_t RepeatDelay() {
  return orv::Shared(KeyRepeatDelay);
}
void HoldRepeat() {
  orv::SetShared(KeyRepeatDelay, kRepeatTicks);
}

float Controller() {
  return orv::Shared(LocoSections[1].ControllerPosition);
}
void SetController(float notch) {
  orv::SetShared(LocoSections[1].ControllerPosition, notch);
}

// A handle moved by key clicks in the next tick, unless the circuits are being propagated.
void Click() {
  if (SchemeSettled.load(std::memory_order_acquire) != 0) MouseOverControl = 1;
}

void HandleReverser() {
  const std::int8_t direction = orv::Shared(Bogies[1].Direction);
  if (Key(kKeyW) && RepeatDelay() == 0 && direction < 1 && Controller() == 0) {
    HoldRepeat();
    orv::SetShared(Bogies[1].Direction, static_cast<std::int8_t>(direction + 1));
    Click();
  }
  const std::int8_t now = orv::Shared(Bogies[1].Direction);
  if (Key(kKeyS) && RepeatDelay() == 0 && now > -1 && Controller() == 0) {
    HoldRepeat();
    orv::SetShared(Bogies[1].Direction, static_cast<std::int8_t>(now - 1));
    Click();
  }
  orv::SetShared(Bogies[2].Direction, orv::Shared(Bogies[1].Direction));
}

void HandleController() {
  if ((Key(kKeyA) && RepeatDelay() == 0) || (Key(kKeyQ) && RepeatDelay() < kFastRepeatBelow)) {
    HoldRepeat();
    if (Controller() < kTopNotch) {
      SetController(Controller() + 1.0f);
      Click();
    }
  }
  if ((Key(kKeyD) && RepeatDelay() == 0) || (Key(kKeyE) && RepeatDelay() < kFastRepeatBelow)) {
    HoldRepeat();
    if (Controller() > 0) {
      SetController(Controller() - 1.0f);
      Click();
    }
  }
}

}  // namespace

void Tep70HandleInput() {
  if (MouseOverControl != 0) {
    MouseOverControl = 0;
    PlaySlot(kSlotClick, 1.0f);
  }
  UpdateExhaustSmoke(1, orv::Shared(Tep70DieselLevel), Controller());

  if (Key(kKeyShift) && Key(kKeyH)) orv::SetShared(HeadlightSwitch, 0.5);
  if (Key(kKeyH) && !Key(kKeyShift)) orv::SetShared(HeadlightSwitch, 0.0);
  HandleReverser();
  HandleController();
  if (Key(kKeyShift) && Key(kKeyV)) orv::SetShared(EptPower, std::int8_t{1});
  if (Key(kKeyV) && !Key(kKeyShift)) orv::SetShared(EptPower, std::int8_t{0});
  orv::SetShared(LocoSections[1].Sanding, static_cast<std::uint8_t>(Key(kKeyX) ? 1 : 0));
}
