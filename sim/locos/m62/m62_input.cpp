// The M62's keys (headlights, reverser, controller) and, in desk mode, the parallel-port desk.
// The switches and buttons of the cab are cab controls that the panel input moves.
#include <cmath>
#include <cstddef>

#include "sim/core/LPTIO.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/locos/m62/m62.h"
#include "sim/locos/shared/unit_keys.h"

namespace {

constexpr int kKeyA = 65, kKeyD = 68, kKeyE = 69, kKeyQ = 81, kKeyS = 83, kKeyW = 87;
constexpr float kTopNotch = 15.0f;

void SetReverser(std::int8_t direction) {
  orv::SetShared(Bogies[1].Direction, direction);
  orv::SetShared(Bogies[2].Direction, direction);
}

void HandleKeyboard() {
  StepHeadlightKeys(0.25);

  // The reverser moves only with the controller at 0; W is tried first and its delay blocks S.
  const std::int8_t direction = orv::Shared(Bogies[1].Direction);
  if (UnitKeyHeld(kKeyW) && KeyRepeatLeft() == 0 && LeadController() == 0) {
    HoldKeyRepeat();
    if (direction != 1) orv::SetShared(Bogies[1].Direction, static_cast<std::int8_t>(direction + 1));
  }
  if (UnitKeyHeld(kKeyS) && KeyRepeatLeft() == 0 && LeadController() == 0) {
    HoldKeyRepeat();
    const std::int8_t now = orv::Shared(Bogies[1].Direction);
    if (now != -1) orv::SetShared(Bogies[1].Direction, static_cast<std::int8_t>(now - 1));
  }
  orv::SetShared(Bogies[2].Direction, orv::Shared(Bogies[1].Direction));

  // A and D step once per repeat delay; Q and E step every tick.
  if ((UnitKeyHeld(kKeyA) && KeyRepeatLeft() == 0) || UnitKeyHeld(kKeyQ)) {
    HoldKeyRepeat();
    if (LeadController() != kTopNotch) SetLeadController(LeadController() + 1.0f);
  }
  if ((UnitKeyHeld(kKeyD) && KeyRepeatLeft() == 0) || UnitKeyHeld(kKeyE)) {
    HoldKeyRepeat();
    if (LeadController() != 0) SetLeadController(LeadController() - 1.0f);
  }
}

bool DeskInput(int input, int row) {
  return std::atomic_ref<std::uint8_t>(PanelInputs[input][row]).load(std::memory_order_relaxed) == 1;
}

// The notch the desk's four notch inputs select (a, b, c, d closed = 1); 1 for any other pattern.
int DeskNotch(bool a, bool b, bool c, bool d) {
  const int code = (a ? 8 : 0) | (b ? 4 : 0) | (c ? 2 : 0) | (d ? 1 : 0);
  switch (code) {
    case 0b1100:
      return 2;
    case 0b1000:
      return 3;
    case 0b0110:
      return 4;
    case 0b0010:
      return 5;
    case 0b1110:
      return 6;
    case 0b1010:
      return 7;
    case 0b0101:
      return 8;
    case 0b0001:
      return 9;
    case 0b1101:
      return 10;
    case 0b1001:
      return 11;
    case 0b0111:
      return 12;
    case 0b0011:
      return 13;
    case 0b1111:
      return 14;
    case 0b1011:
      return 15;
    default:
      return 1;
  }
}

void HandleDesk() {
  if (DeskInput(0, 2)) SetReverser(1);
  if (DeskInput(0, 6)) SetReverser(-1);
  // The desk starts and stops the diesel at once, without priming or run-up.
  M62DieselLevel.store(DeskInput(2, 2) ? 1.0f : 0.0f, std::memory_order_relaxed);
  SetLeadController(0);
  if (M62DieselLevel.load(std::memory_order_relaxed) == 1.0f) {
    // Each motor's isolation switch, wheelsets 1 to 6.
    static constexpr int kIsolation[6][2] = {{0, 0}, {0, 1}, {0, 3}, {0, 4}, {0, 5}, {2, 3}};
    bool anyMotor = false;
    for (int k = 1; k <= 6 && k <= WheelsetCount; ++k) {
      const bool on = !DeskInput(kIsolation[k - 1][0], kIsolation[k - 1][1]);
      orv::SetShared(Wheelsets[static_cast<std::size_t>(k)].Id, static_cast<std::uint32_t>(on ? 1 : 0));
      anyMotor = anyMotor || on;
    }
    if (anyMotor)
      SetLeadController(
          static_cast<float>(DeskNotch(DeskInput(2, 1), DeskInput(2, 4), DeskInput(2, 0), DeskInput(2, 6))));
  }

  // Lamp 4 pulses with the cab-signal code.
  M62Lamp4Timer += 0.1;
  if (M62Lamp4Timer > 2.0) M62Lamp4Timer = 0;
  const double t4 = M62Lamp4Timer;
  bool lamp4 = false;
  switch (orv::Shared(CabSignalCode)) {
    case 1:
      lamp4 = t4 >= 0 && t4 < 0.25;
      break;
    case 2:
      lamp4 = t4 >= 0 && t4 < 0.4;
      break;
    case 3:
      lamp4 = t4 >= 0 && t4 <= 0.7;
      break;
    default:
      break;
  }
  SetPanelLamp(4, lamp4 ? 1 : 0);

  // Lamp 5 pulses with the speed: longer pulses the faster, squeezed toward 25 at both ends.
  M62Lamp5Timer += 0.1;
  if (M62Lamp5Timer > 4.0) M62Lamp5Timer = 0;
  const double speed = std::fabs(static_cast<double>(orv::Shared(Wheelsets[1].WheelSpeedKmh)));
  double v = speed < 3.0 ? 0.0 : speed;
  if (v < 25) v = v + (25 - v) * 6 / 25;
  if (v > 25) v = v - (v - 25) * 19 / 95;
  if (LeadController() > 0) v += 4;
  const double t5 = M62Lamp5Timer;
  SetPanelLamp(5, speed > 3.0 && t5 >= 0 && t5 <= 0.03333 * v ? 1 : 0);
}

}  // namespace

void M62HandleInput() {
  UpdateExhaustSmoke(1, M62DieselLevel.load(std::memory_order_relaxed), LeadController());
  if (orv::Shared(PanelScanEnabled) == 0)
    HandleKeyboard();
  else
    HandleDesk();
}
