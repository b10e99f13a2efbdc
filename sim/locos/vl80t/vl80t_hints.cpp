// The VL80T's hint line for the novice driver: the next thing to do and its key. Rebuilt on every
// pass of the equipment step; the last rule that applies is the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl80t/vl80t.h"

using orv::Shared;

void Vl80tBuildHintLine() {
  const auto entry = [](int n, const char* keys = "") { return LangText[static_cast<std::size_t>(n)] + keys; };
  const auto control = [](std::uint32_t id) { return CabControlPosition(id); };
  const auto closed = [](std::uint32_t id) { return ElementById(id).Contact != 0; };
  const bool breakerOpen = !closed(41);

  std::string line = entry(160);
  const auto when = [&line](bool condition, std::string text) {
    if (condition) line = std::move(text);
  };
  when(Shared(IndependentValvePosition) > 0, entry(161));
  when(control(1212) == 0, entry(162, " W"));
  when(control(22411) == 0, entry(171, " Shift+Y"));
  when(control(2249) == 0, entry(171, " Shift+6"));
  when(control(2247) == 0, entry(171, " Shift+R"));
  when(control(2245) == 0, entry(171, " Shift+F"));
  when(Shared(CabSignalLamp) == 3, entry(163));
  when(control(22311) == 0, entry(174, " Shift+J"));
  when(control(1505) == 0, entry(164, " Shift+N"));
  when(AirCockOpen(31) == 0, entry(167, " Shift+L"));
  when(control(2243) == 0, entry(168, " Shift+C"));
  when(control(2241) == 0, entry(189, " Shift+T"));
  when(breakerOpen, entry(172, " Shift+P, K"));
  when(breakerOpen && Shared(LocoSections[1].ControllerPosition) > 0 && control(1214) > 0, entry(175, " D"));
  when(!closed(11) && !closed(12), entry(170, " Shift+U, Shift+O"));
  // A switch left on while the breaker is open: its plain key switches it off.
  when(breakerOpen && control(22411) == 1, entry(190, " Y"));
  when(breakerOpen && control(2249) == 1, entry(190, " 6"));
  when(breakerOpen && control(2247) == 1, entry(190, " R"));
  when(breakerOpen && control(2245) == 1, entry(190, " F"));
  when(breakerOpen && control(2243) == 1, entry(190, " \xD1"));  // the Cyrillic Es of the language files
  when(breakerOpen && control(2241) == 1, entry(190, " T"));
  when(control(22413) == 0, entry(177, " Shift+5"));
  when(Shared(Wheelsets[1].MotorCurrent) > 750, entry(176, " D"));
  HintLine.Set(line);

  BuildCommonHints(50, " D", 27, Shared(LocoSections[1].ControllerPosition));

  // Control 340 is none of this locomotive's: the table answers it with its empty entry, which
  // the ready state leaves at 1.
  const std::int8_t entry340 = Shared(CabControls[static_cast<std::size_t>(ControlIndexOf(340))].Position);
  if (closed(271112) && entry340 != 1) HintLine.Set(entry(178, " S"));
  if (closed(271112) && control(1214) > 0) HintLine.Set(entry(179, " D"));
}
