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

constexpr int kKeyS = 83, kKeyW = 87;
constexpr int kSlotClick = 28;
constexpr int kTopNotch = 15;

void HandleReverser() {
  const std::int8_t direction = orv::Shared(Bogies[1].Direction);
  if (UnitKeyHeld(kKeyW) && KeyRepeatLeft() == 0 && direction < 1 && LeadController() == 0) {
    HoldKeyRepeat();
    orv::SetShared(Bogies[1].Direction, static_cast<std::int8_t>(direction + 1));
    RequestKeyClick();
  }
  const std::int8_t now = orv::Shared(Bogies[1].Direction);
  if (UnitKeyHeld(kKeyS) && KeyRepeatLeft() == 0 && now > -1 && LeadController() == 0) {
    HoldKeyRepeat();
    orv::SetShared(Bogies[1].Direction, static_cast<std::int8_t>(now - 1));
    RequestKeyClick();
  }
  orv::SetShared(Bogies[2].Direction, orv::Shared(Bogies[1].Direction));
}

void HandleController() {
  SetLeadController(static_cast<float>(StepControllerKeys(static_cast<int>(LeadController()), kTopNotch)));
}

}  // namespace

void Tep70HandleInput() {
  if (MouseOverControl != 0) {
    MouseOverControl = 0;
    PlaySlot(kSlotClick, 1.0f);
  }
  UpdateExhaustSmoke(1, orv::Shared(Tep70DieselLevel), LeadController());

  StepHeadlightKeys(0.5);
  HandleReverser();
  HandleController();
  StepEptAndSandingKeys();
}
