// The ChS4T's own cab input: the family's handle, reverser, main-switch handle, drum crank, latch
// reset and desk (sim/locos/shared/chs4_family.h), with the ChS4T's click slot, and its two
// spring-return controls: 414 comes back from 0 to 1, and the braking switch 324 on ',' and '.'
// comes back from its top position. Window thread, every tick while the menu is closed.
#include <cstddef>
#include <cstdint>

#include "sim/core/cab_tables.h"
#include "sim/core/shared_value.h"
#include "sim/locos/chs4t/chs4t.h"
#include "sim/locos/shared/chs4_family.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"

namespace {

namespace vk {
constexpr int F = 0x46, Comma = 0xBC, Period = 0xBE;
}  // namespace vk

constexpr int kClickSlot = 28;
constexpr std::uint8_t kSwitchRepeatTicks = 8;

void SetPosition(TCabControl& c, int position) {
  orv::SetShared(c.Position, static_cast<std::int8_t>(position));
}

// 414 rests at 1: let go at 0 (neither its key F nor the mouse holding it), it springs back.
void FanSwitchSpring() {
  TCabControl* c = CabControlById(414);
  if (c && !UnitKeyHeld(vk::F) && orv::Shared(c->Position) == 0 && !LeftButtonHeld()) SetPosition(*c, 1);
}

// ',' and '.' step the braking switch 324; its top position springs back once '.' is let go.
void BrakingSwitch() {
  TCabControl* c = CabControlById(324);
  if (!c) return;
  const std::int8_t p = orv::Shared(c->Position);
  if (UnitKeyHeld(vk::Comma) && c->RepeatTimer == 0 && p > 0) {
    SetPosition(*c, p - 1);
    c->RepeatTimer = kSwitchRepeatTicks;
  } else if (UnitKeyHeld(vk::Period) && c->RepeatTimer == 0 && p < 2) {
    SetPosition(*c, p + 1);
    c->RepeatTimer = kSwitchRepeatTicks;
  }
  if (!UnitKeyHeld(vk::Period) && orv::Shared(c->Position) == 2) SetPosition(*c, 1);
}

}  // namespace

void Chs4tHandleInput() {
  FanSwitchSpring();
  Chs4FamilyHandleInput(Chs4tDrumPosition, false, kClickSlot);
  BrakingSwitch();
}
