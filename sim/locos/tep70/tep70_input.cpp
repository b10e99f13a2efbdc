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
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/tep70/tep70.h"

namespace {

constexpr int kKeyShift = 16;
constexpr int kKeyA = 65, kKeyD = 68, kKeyE = 69, kKeyH = 72, kKeyQ = 81, kKeyS = 83, kKeyV = 86, kKeyW = 87,
              kKeyX = 88;
constexpr int kSlotClick = 28;
constexpr float kTopNotch = 15.0f;
// Q and E repeat once the delay has fallen below this: every fourth tick while held.
constexpr int kFastRepeatBelow = 7;

// A handle moved by key clicks in the next tick, unless the circuits are being propagated.
void Click() {
  if (SchemeSettled.load(std::memory_order_acquire) != 0) MouseOverControl = 1;
}

void HandleReverser() {
  const std::int8_t direction = orv::Shared(Bogies[1].Direction);
  if (UnitKeyHeld(kKeyW) && KeyRepeatLeft() == 0 && direction < 1 && LeadController() == 0) {
    HoldKeyRepeat();
    orv::SetShared(Bogies[1].Direction, static_cast<std::int8_t>(direction + 1));
    Click();
  }
  const std::int8_t now = orv::Shared(Bogies[1].Direction);
  if (UnitKeyHeld(kKeyS) && KeyRepeatLeft() == 0 && now > -1 && LeadController() == 0) {
    HoldKeyRepeat();
    orv::SetShared(Bogies[1].Direction, static_cast<std::int8_t>(now - 1));
    Click();
  }
  orv::SetShared(Bogies[2].Direction, orv::Shared(Bogies[1].Direction));
}

void HandleController() {
  if ((UnitKeyHeld(kKeyA) && KeyRepeatLeft() == 0) || (UnitKeyHeld(kKeyQ) && KeyRepeatLeft() < kFastRepeatBelow)) {
    HoldKeyRepeat();
    if (LeadController() < kTopNotch) {
      SetLeadController(LeadController() + 1.0f);
      Click();
    }
  }
  if ((UnitKeyHeld(kKeyD) && KeyRepeatLeft() == 0) || (UnitKeyHeld(kKeyE) && KeyRepeatLeft() < kFastRepeatBelow)) {
    HoldKeyRepeat();
    if (LeadController() > 0) {
      SetLeadController(LeadController() - 1.0f);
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
  UpdateExhaustSmoke(1, orv::Shared(Tep70DieselLevel), LeadController());

  if (UnitKeyHeld(kKeyShift) && UnitKeyHeld(kKeyH)) orv::SetShared(HeadlightSwitch, 0.5);
  if (UnitKeyHeld(kKeyH) && !UnitKeyHeld(kKeyShift)) orv::SetShared(HeadlightSwitch, 0.0);
  HandleReverser();
  HandleController();
  if (UnitKeyHeld(kKeyShift) && UnitKeyHeld(kKeyV)) orv::SetShared(EptPower, std::int8_t{1});
  if (UnitKeyHeld(kKeyV) && !UnitKeyHeld(kKeyShift)) orv::SetShared(EptPower, std::int8_t{0});
  orv::SetShared(LocoSections[1].Sanding, static_cast<std::uint8_t>(UnitKeyHeld(kKeyX) ? 1 : 0));
}
