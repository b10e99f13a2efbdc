/*
 * Formats the controller position and the electrical readings as one text line and draws it near
 * the bottom of the screen. The text is built first, because its measured width decides where it
 * starts.
 */
#include "sim/locos/shared/dc_unit_status_line.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "common/numtext.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/world/shared_resources.h"

std::string DcUnitStatusLine(std::span<const float> resistance) {
  using orv::Shared;
  const float p = Shared(LocoSections[1].ControllerPosition);
  const TWheelset& w = Wheelsets[1];
  double r = 0;
  // An empty table must skip this block, since size() - 1 would wrap; R then stays 0.
  if (!resistance.empty()) {
    // Held inside the table the position indexes (a position beyond the travel, or NaN).
    const double n =
        std::clamp(std::nearbyint(static_cast<double>(p)), 0.0, static_cast<double>(resistance.size() - 1));
    // NaN passes through the clamp and falls back to entry 0. With 38 entries, position 40 reads
    // entry 37.
    r = std::isfinite(n) ? resistance[static_cast<std::size_t>(n)] : resistance[0];
  }
  return "Pos.N=" + orv::FormatRounded(p, 0) + "  Ia=" + orv::FormatRounded(Shared(w.MotorCurrent), 0) +
         "  Ib=" + orv::FormatRounded(Shared(w.FieldCurrent), 0) + "  R=" + orv::FormatRounded(r, 2) +
         "  cF=" + orv::FormatRounded(Shared(w.FluxCoefficient), 2) +
         "  U=" + orv::FormatRounded(Shared(Bogies[1].Setpoint), 0);
}

void DrawDcUnitStatusLine(std::span<const float> resistance) {
  const std::string line = DcUnitStatusLine(resistance);
  // Without a width function the text starts at the fifth instead of being centred on it.
  const std::int32_t width = Vx.GetTextWidth ? Vx.GetTextWidth(Font2D, line.c_str(), 0.55) : 0;
  Vx.DrawText2D(Font2D, ScreenWidth / 5 - width / 2, ScreenHeight - 20, line.c_str(), 0xFFFFFF, 100, 0.55);
}
