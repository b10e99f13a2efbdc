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
#include "sim/locos/shared/unit_tables.h"

namespace {

namespace vk {
constexpr std::int32_t Shift = 16, Ctrl = 17, A = 65, D = 68, E = 69, P = 80, Q = 81, S = 83, W = 87;
}  // namespace vk

constexpr std::uint32_t kHandle = 34021;
constexpr std::uint32_t kReverser = 3401;
constexpr std::uint32_t kMainSwitchControl = 368;
constexpr std::int8_t kReverserNeutral = 1;
constexpr std::uint8_t kHandleRepeatTicks = 10;
constexpr std::uint8_t kSwitchRepeatTicks = 8;
constexpr std::int32_t kCrankRepeatTicks = 10;
constexpr int kClickSlot = 29;
constexpr int kCrankPage = 9;

bool Key(std::int32_t code) {
  return Vx.IsKeyPressed && Vx.IsKeyPressed(code) != 0;
}
bool LeftButton() {
  return Vx.IsLeftMouseButtonPressed && Vx.IsLeftMouseButtonPressed() != 0;
}
TScreenPoint Mouse() {
  return Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{};
}

// The control with this id; the placeholder record 0 when the unit registered none (nothing
// reads what is written there).
TCabControl& Control(std::uint32_t id) {
  const std::int32_t i = ControlIndexOf(id);
  return CabControls[i > 0 && static_cast<std::size_t>(i) < CabControls.size() ? static_cast<std::size_t>(i) : 0];
}
std::int8_t Position(const TCabControl& c) {
  return orv::Shared(c.Position);
}
void SetPosition(TCabControl& c, int position) {
  orv::SetShared(c.Position, static_cast<std::int8_t>(position));
}

bool DeskMode() {
  return orv::Shared(PanelScanEnabled) == 1;
}
// Byte k of the desk's switch matrix: 1 while that switch is closed.
bool DeskByte(int k) {
  return std::atomic_ref<std::uint8_t>(PanelInputs[k / PanelRowCount][k % PanelRowCount])
             .load(std::memory_order_relaxed) == 1;
}

// ---- The desk ----

void DeskControlsBeforeHandle(bool hornByte35) {
  SetPosition(Control(458), DeskByte(8) ? 1 : 0);
  SetPosition(Control(536), DeskByte(10) ? 1 : 0);
  if (hornByte35) SetPosition(Control(538), DeskByte(35) ? 1 : 0);
  int lights = 0;
  if (DeskByte(26)) lights = 1;
  if (DeskByte(25)) lights = 2;
  SetPosition(Control(608), lights);
  SetPosition(Control(456), DeskByte(24) ? 0 : 1);
}

// The handle from the desk's running-position bytes first, then its other positions; any other
// pattern leaves it.
void DeskHandle(TCabControl& handle) {
  struct Pattern {
    bool a, b, c;
    int position;
  };
  static constexpr Pattern kRunning[] = {{true, false, false, 5},
                                         {false, true, false, 6},
                                         {false, false, true, 7},
                                         {true, false, true, 8},
                                         {false, true, true, 9}};
  static constexpr Pattern kOthers[] = {{false, true, true, 0},
                                        {true, true, false, 1},
                                        {true, true, true, 2},
                                        {false, false, false, -1},
                                        {false, false, true, -2}};
  const bool r1 = DeskByte(35), r2 = DeskByte(30), r3 = DeskByte(15);
  for (const Pattern& p : kRunning) {
    if (p.a == r1 && p.b == r2 && p.c == r3) {
      SetPosition(handle, p.position);
      return;
    }
  }
  const bool o1 = DeskByte(0), o2 = DeskByte(2), o3 = DeskByte(4);
  for (const Pattern& p : kOthers) {
    if (p.a == o1 && p.b == o2 && p.c == o3) {
      SetPosition(handle, p.position);
      return;
    }
  }
}

void DeskMainSwitchControl(TCabControl& c) {
  int position = 0;
  if (DeskByte(5)) position = 1;
  if (DeskByte(1)) position = 2;
  SetPosition(c, position);
}

void DeskReverser(TCabControl& c) {
  SetPosition(c, DeskByte(3) ? 0 : (DeskByte(6) ? 2 : 1));
}

void DeskControlsAfterReverser() {
  SetPosition(Control(396), DeskByte(18) ? 1 : 0);
  SetPosition(Control(402), DeskByte(28) ? 1 : 0);
  TCabControl& compressor2 = Control(420);
  SetPosition(compressor2, DeskByte(16) ? 1 : 0);
  if (DeskByte(12)) SetPosition(compressor2, 2);
  TCabControl& compressor1 = Control(418);
  SetPosition(compressor1, DeskByte(27) ? 1 : 0);
  if (DeskByte(29)) SetPosition(compressor1, 2);
  TCabControl& fans = Control(414);
  SetPosition(fans, DeskByte(11) ? 1 : 0);
  if (DeskByte(9)) SetPosition(fans, 2);
  if (DeskByte(13)) SetPosition(fans, 6);
  SetPosition(Control(1505), DeskByte(20) ? 1 : 0);
  SetPosition(Control(8192), DeskByte(14) ? 1 : 0);
  const bool a = DeskByte(34), b = DeskByte(36);
  SetPosition(Control(331), a && !b ? 1 : (a && b ? 2 : (!a && b ? 3 : 0)));
}

// ---- The keyboard ----

// A, Q and D hold the handle at 1, 2 or -1 while held; E latches -2. None of them moves it in the
// running positions 5 to 9 or while the reverser stands in neutral.
void HandleKeys(TCabControl& handle, std::int8_t reverser) {
  if (handle.RepeatTimer != 0) return;
  const bool allowed = reverser != kReverserNeutral && Position(handle) <= 4;
  if (Key(vk::A) && allowed) {
    SetPosition(handle, 1);
  } else if (Key(vk::Q) && allowed) {
    SetPosition(handle, 2);
  } else if (Key(vk::D) && allowed) {
    SetPosition(handle, -1);
  } else {
    const std::int8_t p = Position(handle);
    if (p != -2 && reverser != kReverserNeutral && p < 5) SetPosition(handle, 0);  // the momentary ones spring back
  }
  if (Key(vk::E) && reverser != kReverserNeutral && Position(handle) < 5) SetPosition(handle, -2);
}

// Shift+A and Shift+D step through the running positions 5 to 9, one step per repeat pause.
void HandleRunningPositions(TCabControl& handle, std::int8_t reverser) {
  const bool shift = Key(vk::Shift);
  if (shift && Key(vk::A) && reverser != kReverserNeutral && handle.RepeatTimer == 0) {
    handle.RepeatTimer = kHandleRepeatTicks;
    const std::int8_t p = Position(handle);
    if (p < 3)
      SetPosition(handle, 5);
    else if (p <= 8)
      SetPosition(handle, p + 1);
  }
  if (shift && Key(vk::D) && reverser != kReverserNeutral && handle.RepeatTimer == 0) {
    handle.RepeatTimer = kHandleRepeatTicks;
    const std::int8_t p = Position(handle);
    SetPosition(handle, p >= 6 ? p - 1 : 0);
  }
}

// Shift+P raises the main-switch control switch, P lowers it; its top position springs back to 1
// once P is released and its pause has run out, unless the mouse holds it there.
void HandleMainSwitchControl(TCabControl& c) {
  const bool p = Key(vk::P);
  if (p && Key(vk::Shift) && c.RepeatTimer == 0) {
    c.RepeatTimer = kSwitchRepeatTicks;
    if (Position(c) < 2) {
      SetPosition(c, Position(c) + 1);
      MouseOverControl = 1;
    }
  } else if (p && !Key(vk::Shift) && c.RepeatTimer == 0) {
    c.RepeatTimer = kSwitchRepeatTicks;
    if (Position(c) > 0) {
      SetPosition(c, Position(c) - 1);
      MouseOverControl = 1;
    }
  }
  if (c.RepeatTimer == 0 && Position(c) == 2 && !p && !LeftButton()) SetPosition(c, 1);
}

// W and S move the reverser one step, only with the handle at 0 and the reverser's latch 3403
// carrying current.
void HandleReverser(TCabControl& c, std::int8_t handle) {
  const bool unlatched = orv::Shared(ElementById(3403).Flow) == 1 && handle == 0;
  if (Key(vk::W) && c.RepeatTimer == 0 && Position(c) >= 1 && unlatched) {
    SetPosition(c, Position(c) - 1);
    c.RepeatTimer = kSwitchRepeatTicks;
  } else if (Key(vk::S) && c.RepeatTimer == 0 && Position(c) < 2 && unlatched) {
    SetPosition(c, Position(c) + 1);
    c.RepeatTimer = kSwitchRepeatTicks;
  }
}

// ---- The mouse ----

// One turn of the drum's hand crank: the drum one step, the controller a quarter position;
// 45 and 10 are neighbours.
void TurnCrank(std::atomic<std::int32_t>& drumPosition, int direction) {
  orv::SetShared(ControlRepeatDelay, kCrankRepeatTicks);
  float& controller = LocoSections[1].ControllerPosition;
  orv::SetShared(controller, orv::Shared(controller) + 0.25f * static_cast<float>(direction));
  std::int32_t drum = drumPosition.load(std::memory_order_relaxed) + 5 * direction;
  if (drum < 10) drum = 45;
  if (drum > 45) drum = 10;
  drumPosition.store(drum, std::memory_order_relaxed);
}

bool CrankMayTurn() {
  return orv::Shared(ControlRepeatDelay) == 0 && AirCockOpen(996) == 0;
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
  const bool desk = DeskMode();
  if (desk) DeskControlsBeforeHandle(deskHornByte35);

  TCabControl& handle = Control(kHandle);
  TCabControl& reverser = Control(kReverser);
  if (desk) {
    DeskHandle(handle);
  } else {
    HandleKeys(handle, Position(reverser));
    HandleRunningPositions(handle, Position(reverser));
  }
  // The handle's running-position contact; a unit whose circuits have none leaves it.
  if (ElementIndexOf(340134) > 0) SetElementContact(340134, Position(handle) >= 5);

  const bool ctrl = Key(vk::Ctrl);
  SetPosition(Control(344), ctrl && Key(vk::A) ? 1 : 0);
  SetPosition(Control(346), ctrl && Key(vk::D) ? 1 : 0);

  TCabControl& mainSwitch = Control(kMainSwitchControl);
  if (desk)
    DeskMainSwitchControl(mainSwitch);
  else
    HandleMainSwitchControl(mainSwitch);

  if (desk)
    DeskReverser(reverser);
  else
    HandleReverser(reverser, Position(handle));

  if (desk) DeskControlsAfterReverser();

  if (LeftButton()) {
    HandleCrank(drum);
    if (Position(Control(860)) == 1) {
      SetElementContact(860212, false);
      SetElementContact(861212, false);
    }
  }
}
