#pragma once
// The keys the ChS4 family's own input reads (the ChS4, the ChS4 KVR and the ChS4T share them), as
// key-table rows (key_table.h) on the unit's cab controls, and the tick they run in.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "sim/core/circuits.h"
#include "sim/core/sim_state.h"
#include "tests/locos/shared/key_table.h"

namespace orvtest {

// One tick of the input as the program runs it: every control's repeat timer and the shared
// control delay count down first.
inline void Chs4FamilyInputTick(void (*handleInput)()) {
  for (std::int32_t i = 1; i <= CabControlCount; ++i) {
    TCabControl& c = CabControls[static_cast<std::size_t>(i)];
    if (c.RepeatTimer > 0) --c.RepeatTimer;
  }
  if (ControlRepeatDelay > 0) --ControlRepeatDelay;
  handleInput();
}

// The driver's controller `Handle` (momentary 1, 2, -1, latched -2, running 5 to 9), the
// manoeuvre buttons `ButtonA` and `ButtonD` (held with Ctrl+A and Ctrl+D) and the reverser
// `Reverser` (0 forward, 1 neutral, 2 back), as the ChS4 family and the ChS8 share them.
template <std::uint32_t Handle, std::uint32_t Reverser, std::uint32_t ButtonA, std::uint32_t ButtonD>
std::vector<KeyRow> ControllerKeyRows() {
  constexpr int kA = 0x41, kD = 0x44, kE = 0x45, kQ = 0x51, kS = 0x53, kW = 0x57;
  return {
      {kA, kPlain, ORV_KEY_CONTROL(handle, Handle), 0, 1},
      {kQ, kPlain, ORV_KEY_CONTROL(handle, Handle), 0, 2},
      {kD, kPlain, ORV_KEY_CONTROL(handle, Handle), 0, -1},
      {kE, kPlain, ORV_KEY_CONTROL(handle, Handle), 0, -2},
      {kA, kPlain, ORV_KEY_CONTROL(handle, Handle), -2, 1},
      {kA, kPlain, ORV_KEY_CONTROL(handle, Handle), 2, 1},
      {kA, kPlain, ORV_KEY_CONTROL(handle, Handle), 5, 5},
      {kE, kPlain, ORV_KEY_CONTROL(handle, Handle), 7, 7},
      {kA, kWithShift, ORV_KEY_CONTROL(handle, Handle), 0, 5},
      {kA, kWithShift, ORV_KEY_CONTROL(handle, Handle), 5, 6},
      {kA, kWithShift, ORV_KEY_CONTROL(handle, Handle), 8, 9},
      {kA, kWithShift, ORV_KEY_CONTROL(handle, Handle), 9, 9},
      {kD, kWithShift, ORV_KEY_CONTROL(handle, Handle), 9, 8},
      {kD, kWithShift, ORV_KEY_CONTROL(handle, Handle), 6, 5},
      {kD, kWithShift, ORV_KEY_CONTROL(handle, Handle), 5, 0},
      {kA, kWithCtrl, ORV_KEY_CONTROL(manoeuvre A, ButtonA), 0, 1},
      {kD, kWithCtrl, ORV_KEY_CONTROL(manoeuvre A, ButtonA), 1, 0},
      {kD, kWithCtrl, ORV_KEY_CONTROL(manoeuvre D, ButtonD), 0, 1},
      {kA, kWithCtrl, ORV_KEY_CONTROL(manoeuvre D, ButtonD), 1, 0},
      {kA, kWithCtrl, ORV_KEY_CONTROL(handle, Handle), 0, 1},
      {kW, kPlain, ORV_KEY_CONTROL(reverser, Reverser), 2, 1},
      {kW, kPlain, ORV_KEY_CONTROL(reverser, Reverser), 1, 0},
      {kW, kPlain, ORV_KEY_CONTROL(reverser, Reverser), 0, 0},
      {kS, kPlain, ORV_KEY_CONTROL(reverser, Reverser), 0, 1},
      {kS, kPlain, ORV_KEY_CONTROL(reverser, Reverser), 1, 2},
      {kS, kPlain, ORV_KEY_CONTROL(reverser, Reverser), 2, 2},
  };
}

// A three-position switch on "," (down) and "." (up) whose top springs back once "." is let go.
template <std::uint32_t Switch>
std::vector<KeyRow> CommaPeriodKeyRows() {
  constexpr int kComma = 0xBC, kPeriod = 0xBE;
  return {
      {kComma, kPlain, ORV_KEY_CONTROL(comma period switch, Switch), 1, 0},
      {kComma, kPlain, ORV_KEY_CONTROL(comma period switch, Switch), 2, 1},
      {kComma, kPlain, ORV_KEY_CONTROL(comma period switch, Switch), 0, 0},
      {kPeriod, kPlain, ORV_KEY_CONTROL(comma period switch, Switch), 0, 1},
      {kPeriod, kPlain, ORV_KEY_CONTROL(comma period switch, Switch), 1, 2},
      {kPeriod, kPlain, ORV_KEY_CONTROL(comma period switch, Switch), 2, 2},
  };
}

// A control that goes back from 0 to 1 unless `Key` holds it (`other` is any key that does not).
template <std::uint32_t Control, int Key>
std::vector<KeyRow> SpringReturnKeyRows(int other) {
  return {
      {Key, kPlain, ORV_KEY_CONTROL(spring return, Control), 0, 0},
      {other, kPlain, ORV_KEY_CONTROL(spring return, Control), 0, 1},
  };
}

// The ChS4 family's rows: its controller (34021, reverser 3401, buttons 344 and 346) and the
// main switch control 368 on P with its spring-back top.
inline std::vector<KeyRow> Chs4FamilyKeyRows() {
  constexpr int kP = 0x50;
  std::vector<KeyRow> rows = ControllerKeyRows<34021, 3401, 344, 346>();
  const KeyRow mainSwitch[] = {
      {kP, kWithShift, ORV_KEY_CONTROL(main switch control, 368), 0, 1},
      {kP, kWithShift, ORV_KEY_CONTROL(main switch control, 368), 1, 2},
      {kP, kWithShift, ORV_KEY_CONTROL(main switch control, 368), 2, 2},
      {kP, kPlain, ORV_KEY_CONTROL(main switch control, 368), 2, 1},
      {kP, kPlain, ORV_KEY_CONTROL(main switch control, 368), 1, 0},
      {kP, kPlain, ORV_KEY_CONTROL(main switch control, 368), 0, 0},
  };
  rows.insert(rows.end(), std::begin(mainSwitch), std::end(mainSwitch));
  return rows;
}

// Every row one tick from the reverser forward, the handle at 0, the reverser's latch element fed
// and every control's repeat timer run out; the keys from orvtest::HeldKeys.
inline void CheckControllerKeyTable(std::span<const KeyRow> rows, void (*handleInput)(), std::uint32_t handle,
                                    std::uint32_t reverser, std::uint32_t reverserLatch) {
  CheckKeyTable(
      rows,
      [=](const KeyRow&) {
        KeyControl(reverser).Position = 0;
        KeyControl(handle).Position = 0;
        ElementById(reverserLatch).Flow = 1;
        for (std::int32_t i = 1; i <= CabControlCount; ++i) CabControls[static_cast<std::size_t>(i)].RepeatTimer = 0;
      },
      [handleInput] { Chs4FamilyInputTick(handleInput); });
}
inline void CheckChs4FamilyKeyTable(std::span<const KeyRow> rows, void (*handleInput)()) {
  CheckControllerKeyTable(rows, handleInput, 34021, 3401, 3403);
}

}  // namespace orvtest
