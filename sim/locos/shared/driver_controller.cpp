/*
 * Moves a controller handle and a reverser, both held as cab control records, from held keys or
 * from the desk's switch inputs. Positions go through PositionOf and SetPositionOf, since the
 * other thread sees them too. The key routines do nothing while the record's RepeatTimer is
 * nonzero; the stepping ones set it again after a step, but nothing here counts it down. The desk
 * routines ignore the timer and turn the switch state straight into a position.
 */
#include "sim/locos/shared/driver_controller.h"

#include <atomic>
#include <cstddef>

#include "sim/core/LPTIO.h"
#include "sim/core/circuits.h"
#include "sim/core/shared_value.h"
#include "sim/locos/shared/unit_keys.h"

namespace {

namespace vk {
constexpr int A = 65, D = 68, E = 69, Q = 81, S = 83, W = 87;
}  // namespace vk

constexpr std::uint8_t kHandleRepeatTicks = 10;
constexpr std::uint8_t kReverserRepeatTicks = 8;

}  // namespace

TCabControl& UnitControl(std::uint32_t id) {
  const std::int32_t i = ControlIndexOf(id);
  return CabControls[i > 0 && static_cast<std::size_t>(i) < CabControls.size() ? static_cast<std::size_t>(i) : 0];
}

std::int8_t PositionOf(const TCabControl& c) {
  return orv::Shared(c.Position);
}

void SetPositionOf(TCabControl& c, int position) {
  orv::SetShared(c.Position, static_cast<std::int8_t>(position));
}

bool DeskScanning() {
  return orv::Shared(PanelScanEnabled) == 1;
}

bool DeskInput(int input, int row) {
  return std::atomic_ref<std::uint8_t>(PanelInputs[input][row]).load(std::memory_order_relaxed) == 1;
}

void HandleControllerKeys(TCabControl& handle, std::int8_t reverser) {
  if (handle.RepeatTimer != 0) return;
  const bool allowed = reverser != ReverserNeutral && PositionOf(handle) <= 4;
  if (UnitKeyHeld(vk::A) && allowed) {
    SetPositionOf(handle, 1);
  } else if (UnitKeyHeld(vk::Q) && allowed) {
    SetPositionOf(handle, 2);
  } else if (UnitKeyHeld(vk::D) && allowed) {
    SetPositionOf(handle, -1);
  } else {
    const std::int8_t p = PositionOf(handle);
    // With no key held, 1, 2 and -1 return to 0 here, while -2 stays. Pressing A then moves the
    // handle to 1, and letting go brings it to 0.
    if (p != -2 && reverser != ReverserNeutral && p < 5) SetPositionOf(handle, 0);  // the momentary ones spring back
  }
  // Tested after the chain, so E wins over A, Q or D held in the same tick.
  if (UnitKeyHeld(vk::E) && reverser != ReverserNeutral && PositionOf(handle) < 5) SetPositionOf(handle, -2);
}

void HandleRunningPositions(TCabControl& handle, std::int8_t reverser) {
  const bool shift = ShiftHeld();
  if (shift && UnitKeyHeld(vk::A) && reverser != ReverserNeutral && handle.RepeatTimer == 0) {
    handle.RepeatTimer = kHandleRepeatTicks;
    const std::int8_t p = PositionOf(handle);
    // From below 3 the handle jumps straight to 5; from there each step adds one, as 5 to 6, and 9
    // stays where it is.
    if (p < 3)
      SetPositionOf(handle, 5);
    else if (p <= 8)
      SetPositionOf(handle, p + 1);
  }
  if (shift && UnitKeyHeld(vk::D) && reverser != ReverserNeutral && handle.RepeatTimer == 0) {
    handle.RepeatTimer = kHandleRepeatTicks;
    const std::int8_t p = PositionOf(handle);
    // 6 to 9 go down by one, while 5 and anything lower drop to 0.
    SetPositionOf(handle, p >= 6 ? p - 1 : 0);
  }
}

void DeskControllerHandle(TCabControl& handle) {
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
  // r1 and r3 closed with r2 open give 8. All three open match no running pattern, so the second
  // group decides.
  const bool r1 = DeskInput(4, 3), r2 = DeskInput(3, 6), r3 = DeskInput(1, 7);
  for (const Pattern& p : kRunning) {
    if (p.a == r1 && p.b == r2 && p.c == r3) {
      SetPositionOf(handle, p.position);
      return;
    }
  }
  const bool o1 = DeskInput(0, 0), o2 = DeskInput(0, 2), o3 = DeskInput(0, 4);
  for (const Pattern& p : kOthers) {
    if (p.a == o1 && p.b == o2 && p.c == o3) {
      SetPositionOf(handle, p.position);
      return;
    }
  }
}

void HandleReverserKeys(TCabControl& reverser, std::int8_t handle, std::uint32_t latchElement) {
  const bool unlatched = orv::Shared(ElementById(latchElement).Flow) == 1 && handle == 0;
  // W is tested first, so with both keys held S acts only when W cannot, as at position 0. The
  // ends are 0 and 2.
  if (UnitKeyHeld(vk::W) && reverser.RepeatTimer == 0 && PositionOf(reverser) >= 1 && unlatched) {
    SetPositionOf(reverser, PositionOf(reverser) - 1);
    reverser.RepeatTimer = kReverserRepeatTicks;
  } else if (UnitKeyHeld(vk::S) && reverser.RepeatTimer == 0 && PositionOf(reverser) < 2 && unlatched) {
    SetPositionOf(reverser, PositionOf(reverser) + 1);
    reverser.RepeatTimer = kReverserRepeatTicks;
  }
}

void DeskReverser(TCabControl& reverser) {
  // Input 3 wins if both are closed. Unlike the keys, the desk asks neither the latch nor the
  // handle.
  SetPositionOf(reverser, DeskInput(0, 3) ? 0 : (DeskInput(0, 6) ? 2 : 1));
}
