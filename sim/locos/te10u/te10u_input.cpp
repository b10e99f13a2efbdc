// The 2TE10U's keys: the exhaust smoke of both diesels, the switch click, headlights, the
// reverser handle and the controller, the electro-pneumatic brake switch and sanding. Its switches
// and buttons are cab controls that the panel input moves. Window thread, every tick.
#include <cstddef>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/te10u/te10u.h"

namespace {

constexpr int kKeyCtrl = 17, kKeyD = 68, kKeyS = 83, kKeyW = 87;
constexpr int kSlotClick = 29;
constexpr int kTopNotch = 15;

void SetReverserHandle(std::int8_t position) {
  const std::int32_t i = ControlIndexOf(Te10uReverserHandleId);
  if (i > 0 && static_cast<std::size_t>(i) < CabControls.size())
    orv::SetShared(CabControls[static_cast<std::size_t>(i)].Position, position);
}

int Notch() {
  return Te10uControllerNotch.load(std::memory_order_relaxed);
}
void SetNotch(int notch) {
  Te10uControllerNotch.store(static_cast<std::int8_t>(notch), std::memory_order_relaxed);
}

// W and S move the reverser handle one step per repeat, only with the controller at 0; W is
// tried first and its delay holds S.
void HandleReverser() {
  if (Notch() != 0) return;
  if (UnitKeyHeld(kKeyW) && KeyRepeatLeft() == 0) {
    HoldKeyRepeat();
    const std::int8_t position = CabControlPosition(Te10uReverserHandleId);
    if (position < 1) {
      SetReverserHandle(static_cast<std::int8_t>(position + 1));
      RequestKeyClick();
    }
  }
  if (UnitKeyHeld(kKeyS) && KeyRepeatLeft() == 0) {
    HoldKeyRepeat();
    const std::int8_t position = CabControlPosition(Te10uReverserHandleId);
    if (position > -1) {
      SetReverserHandle(static_cast<std::int8_t>(position - 1));
      RequestKeyClick();
    }
  }
}

void HandleController() {
  SetNotch(StepControllerKeys(Notch(), kTopNotch));
  if (UnitKeyHeld(kKeyCtrl) && UnitKeyHeld(kKeyD)) {
    if (Notch() != 0) RequestKeyClick();
    SetNotch(0);
  }
}

}  // namespace

void Te10uHandleInput() {
  UpdateExhaustSmoke(1, Te10uDiesel1Running.load(std::memory_order_relaxed),
                     orv::Shared(LocoSections[1].ControllerPosition));
  UpdateExhaustSmoke(2, Te10uDiesel2Running.load(std::memory_order_relaxed),
                     orv::Shared(LocoSections[2].ControllerPosition));
  if (MouseOverControl != 0) {
    MouseOverControl = 0;
    PlaySlot(kSlotClick, 1.0f);
  }

  StepHeadlightKeys(0.25);
  HandleReverser();
  HandleController();
  StepEptAndSandingKeys();
}
