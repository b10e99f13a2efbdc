// The ChS4 family's own cab input: the driver's controller handle (A, Q, D held; E latched;
// Shift+A and Shift+D through the running positions), the reverser behind its latch, the two
// manoeuvre buttons, the main-switch control switch with its spring-return top position, the
// drum's hand crank on page 9, the earth-relay button, and the driver's desk when it is switched
// on. The other controls move by the program's generic panel keys. Window thread, every tick.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/chs4_family.h"
#include "sim/locos/shared/driver_controller.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"

namespace {

namespace vk {
constexpr std::int32_t Shift = 16, Ctrl = 17, A = 65, D = 68, P = 80;
}  // namespace vk

constexpr std::uint32_t kHandle = 34021;
constexpr std::uint32_t kReverser = 3401;
constexpr std::uint32_t kMainSwitchControl = 368;
constexpr std::uint8_t kSwitchRepeatTicks = 8;
constexpr std::int32_t kCrankRepeatTicks = 10;
constexpr int kClickSlot = 29;
constexpr int kCrankPage = 9;

TScreenPoint Mouse() {
  return Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{};
}

// Byte k of the desk's switch matrix: 1 while that switch is closed.
bool DeskByte(int k) {
  return DeskInput(k / PanelRowCount, k % PanelRowCount);
}

// ---- The desk ----

void DeskControlsBeforeHandle(bool hornByte35) {
  SetPositionOf(UnitControl(458), DeskByte(8) ? 1 : 0);
  SetPositionOf(UnitControl(536), DeskByte(10) ? 1 : 0);
  if (hornByte35) SetPositionOf(UnitControl(538), DeskByte(35) ? 1 : 0);
  int lights = 0;
  if (DeskByte(26)) lights = 1;
  if (DeskByte(25)) lights = 2;
  SetPositionOf(UnitControl(608), lights);
  SetPositionOf(UnitControl(456), DeskByte(24) ? 0 : 1);
}

void DeskMainSwitchControl(TCabControl& c) {
  int position = 0;
  if (DeskByte(5)) position = 1;
  if (DeskByte(1)) position = 2;
  SetPositionOf(c, position);
}

void DeskControlsAfterReverser() {
  SetPositionOf(UnitControl(396), DeskByte(18) ? 1 : 0);
  SetPositionOf(UnitControl(402), DeskByte(28) ? 1 : 0);
  TCabControl& compressor2 = UnitControl(420);
  SetPositionOf(compressor2, DeskByte(16) ? 1 : 0);
  if (DeskByte(12)) SetPositionOf(compressor2, 2);
  TCabControl& compressor1 = UnitControl(418);
  SetPositionOf(compressor1, DeskByte(27) ? 1 : 0);
  if (DeskByte(29)) SetPositionOf(compressor1, 2);
  TCabControl& fans = UnitControl(414);
  SetPositionOf(fans, DeskByte(11) ? 1 : 0);
  if (DeskByte(9)) SetPositionOf(fans, 2);
  if (DeskByte(13)) SetPositionOf(fans, 6);
  SetPositionOf(UnitControl(1505), DeskByte(20) ? 1 : 0);
  SetPositionOf(UnitControl(8192), DeskByte(14) ? 1 : 0);
  const bool a = DeskByte(34), b = DeskByte(36);
  SetPositionOf(UnitControl(331), a && !b ? 1 : (a && b ? 2 : (!a && b ? 3 : 0)));
}

// ---- The keyboard ----

// Shift+P raises the main-switch control switch, P lowers it; its top position springs back to 1
// once P is released and its pause has run out, unless the mouse holds it there.
void HandleMainSwitchControl(TCabControl& c) {
  const bool p = UnitKeyHeld(vk::P);
  if (p && UnitKeyHeld(vk::Shift) && c.RepeatTimer == 0) {
    c.RepeatTimer = kSwitchRepeatTicks;
    if (PositionOf(c) < 2) {
      SetPositionOf(c, PositionOf(c) + 1);
      RequestClick();
    }
  } else if (p && !UnitKeyHeld(vk::Shift) && c.RepeatTimer == 0) {
    c.RepeatTimer = kSwitchRepeatTicks;
    if (PositionOf(c) > 0) {
      SetPositionOf(c, PositionOf(c) - 1);
      RequestClick();
    }
  }
  if (c.RepeatTimer == 0 && PositionOf(c) == 2 && !p && !LeftButtonHeld()) SetPositionOf(c, 1);
}

// ---- The mouse ----

// One turn of the drum's hand crank: the drum one step, the controller a quarter position;
// 45 and 10 are neighbours.
void TurnCrank(std::atomic<std::int32_t>& drumPosition, int direction) {
  HoldControlRepeat(kCrankRepeatTicks);
  float& controller = LocoSections[1].ControllerPosition;
  orv::SetShared(controller, orv::Shared(controller) + 0.25f * static_cast<float>(direction));
  std::int32_t drum = drumPosition.load(std::memory_order_relaxed) + 5 * direction;
  if (drum < 10) drum = 45;
  if (drum > 45) drum = 10;
  drumPosition.store(drum, std::memory_order_relaxed);
}

bool CrankMayTurn() {
  return ControlRepeatOver() && AirCockOpen(996) == 0;
}

void HandleCrank(std::atomic<std::int32_t>& drum) {
  if (orv::Shared(CurrentPage) != kCrankPage) return;
  const TScreenPoint back = Mouse();
  if (back.Y > 577 && back.Y < 657 && back.X > 50 && back.X < 93 && CrankMayTurn()) TurnCrank(drum, -1);
  const TScreenPoint forward = Mouse();
  if (forward.Y > 577 && forward.Y < 657 && forward.X > 93 && forward.X < 136 && CrankMayTurn()) TurnCrank(drum, 1);
}

}  // namespace

void Chs4FamilyHandleInput(std::atomic<std::int32_t>& drum, bool deskHornByte35) {
  Chs4FamilyHandleInput(drum, deskHornByte35, kClickSlot);
}

void Chs4FamilyHandleInput(std::atomic<std::int32_t>& drum, bool deskHornByte35, int clickSlot) {
  if (MouseOverControl != 0) {
    MouseOverControl = 0;
    PlaySlot(clickSlot, 1.0f);
  }
  const bool desk = DeskScanning();
  if (desk) DeskControlsBeforeHandle(deskHornByte35);

  TCabControl& handle = UnitControl(kHandle);
  TCabControl& reverser = UnitControl(kReverser);
  if (desk) {
    DeskControllerHandle(handle);
  } else {
    HandleControllerKeys(handle, PositionOf(reverser));
    HandleRunningPositions(handle, PositionOf(reverser));
  }
  // The handle's running-position contact; a unit whose circuits have none leaves it.
  SetDeclaredElementContact(340134, PositionOf(handle) >= 5);

  const bool ctrl = UnitKeyHeld(vk::Ctrl);
  SetPositionOf(UnitControl(344), ctrl && UnitKeyHeld(vk::A) ? 1 : 0);
  SetPositionOf(UnitControl(346), ctrl && UnitKeyHeld(vk::D) ? 1 : 0);

  TCabControl& mainSwitch = UnitControl(kMainSwitchControl);
  if (desk)
    DeskMainSwitchControl(mainSwitch);
  else
    HandleMainSwitchControl(mainSwitch);

  if (desk)
    DeskReverser(reverser);
  else
    HandleReverserKeys(reverser, PositionOf(handle), 3403);

  if (desk) DeskControlsAfterReverser();

  if (LeftButtonHeld()) {
    HandleCrank(drum);
    if (PositionOf(UnitControl(860)) == 1) {
      SetElementContact(860212, false);
      SetElementContact(861212, false);
    }
  }
}
