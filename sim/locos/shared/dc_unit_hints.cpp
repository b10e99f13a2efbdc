/*
 * Picks one hint for the novice by letting a list of rules overwrite a single string, so the order
 * of the rules is their priority, lowest first. The unit's own switches arrive in the state struct
 * and the rest is read from shared simulator values. The result is stored before the common hints
 * run.
 */
#include "sim/locos/shared/dc_unit_hints.h"

#include <cstddef>
#include <string>
#include <utility>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"

using orv::Shared;

void BuildDcUnitHintLine(const DcUnitHintState& unit, std::int32_t whiteSpeed, const char* keyName) {
  const auto entry = [](int n, const char* keys = "") { return LangText[static_cast<std::size_t>(n)] + keys; };
  std::string line = entry(160);
  // The text is built before the condition is tested, so BreakerKeys must not be null even while
  // the breaker is closed.
  const auto when = [&line](bool condition, std::string text) {
    if (condition) line = std::move(text);
  };
  when(Shared(IndependentValvePosition) > 0, entry(161));
  when(Shared(Bogies[1].Direction) == 0, entry(162, " W"));
  when(Shared(CabSignalLamp) == 3, entry(163));
  when(CabControlPosition(unit.EpkKeyId) == 0, entry(164, " Shift+N"));
  when(AirCockOpen(KeyCockId) == 0, entry(167, " Shift+L"));
  when(unit.FanSwitch == 0, entry(171, " Shift+F"));
  when(unit.Compressor2Switch != 1, entry(168, " Shift+C"));
  when(unit.Compressor1Switch != 1, entry(168, " Shift+R"));
  when(!unit.BreakerClosed, entry(172, unit.BreakerKeys));
  if (unit.PantographKeys != nullptr) {
    when(unit.PantographsDown, entry(170, unit.PantographKeys));
  } else {
    // With neither pantograph commanded up, pantograph 1 wins below 20 km/h; from 20 up only
    // pantograph 2 is asked for.
    when(unit.Pantograph2Target != 1.0f, entry(170, " Shift+O"));
    when(unit.Pantograph1Target != 1.0f && Shared(SpeedKmh) < 20, entry(170, " Shift+I"));
  }
  HintLine.Set(line);
  BuildCommonHints(whiteSpeed, keyName, 3, LeadController());
}
