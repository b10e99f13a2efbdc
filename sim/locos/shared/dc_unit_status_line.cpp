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

namespace {

// With the decimals given, "." whatever the locale, halves to even, no "-0".
std::string Fixed(double v, int decimals) {
  std::string text = orv::FormatFixed(v + 0.0, decimals);
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace

std::string DcUnitStatusLine(std::span<const float> resistance) {
  using orv::Shared;
  const float p = Shared(LocoSections[1].ControllerPosition);
  const TWheelset& w = Wheelsets[1];
  double r = 0;
  if (!resistance.empty()) {
    // Held inside the table the position indexes (a position beyond the travel, or NaN).
    const double n =
        std::clamp(std::nearbyint(static_cast<double>(p)), 0.0, static_cast<double>(resistance.size() - 1));
    r = std::isfinite(n) ? resistance[static_cast<std::size_t>(n)] : resistance[0];
  }
  return "Pos.N=" + Fixed(p, 0) + "  Ia=" + Fixed(Shared(w.MotorCurrent), 0) +
         "  Ib=" + Fixed(Shared(w.FieldCurrent), 0) + "  R=" + Fixed(r, 2) +
         "  cF=" + Fixed(Shared(w.FluxCoefficient), 2) + "  U=" + Fixed(Shared(Bogies[1].Setpoint), 0);
}

void DrawDcUnitStatusLine(std::span<const float> resistance) {
  const std::string line = DcUnitStatusLine(resistance);
  const std::int32_t width = Vx.GetTextWidth ? Vx.GetTextWidth(Font2D, line.c_str(), 0.55) : 0;
  Vx.DrawText2D(Font2D, ScreenWidth / 5 - width / 2, ScreenHeight - 20, line.c_str(), 0xFFFFFF, 100, 0.55);
}
