// The ChS2K's two cab monitors, each drawn into its render target in a 512 x 384 design grid
// scaled to the screen (the engine's 2D projection spans the screen while the viewport is the
// target): monitor 1 with the clock, the safety device's values and texts, the direction, the
// controller position, field step, current bars and setpoint; monitor 2 with the brake-pipe and
// equalising-reservoir pressures and the line voltage. And the overlay: the enlarged monitor 1 in
// the bottom-left corner, the status line over the cab view and the machine-room plan's symbols.
// Window thread: the monitors in the frames the program selects, the overlay in every frame.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/cp1251.h"
#include "common/numtext.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/Train_Phisic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/klub_state.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs2k/chs2k.h"
#include "sim/locos/shared/dc_unit_status_line.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/shared_resources.h"

using orv::Shared;

namespace {

constexpr TEngineColor kScreenText = 0xeffff5;  // pale green-white
constexpr TEngineColor kBlack = 0;
constexpr double kGridWidth = 512, kGridHeight = 384;
// Pictures of the monitors by their place in the unit's textures.
constexpr int kMonitor1Picture = 6, kMonitor2Picture = 7;
// Beyond this current the bars would leave their scale: only the numbers are shown.
constexpr float kBarLimit = 800.0f;
constexpr double kAmpsToGrid = 0.485;  // 800 A span 388 grid pixels

class Grid {
 public:
  Grid() : sx_(ScreenWidth / kGridWidth), sy_(ScreenHeight / kGridHeight) {}
  int X(double x) const { return NearestInt(x * sx_); }
  int Y(double y) const { return NearestInt(y * sy_); }

  void Text(double x, double y, const std::string& text, double scale, TEngineColor colour = kScreenText) const {
    if (text.empty()) return;
    Vx.DrawText2D(Font2D, X(x), Y(y), text.c_str(), colour, 255, scale * sy_);
  }
  void Bar(double y, double amps) const {
    Vx.DrawRectangle2D(X(63), Y(y), X(kAmpsToGrid * amps), Y(9), kScreenText, 255, 1);
  }

 private:
  double sx_, sy_;
};

void Background(int picture) {
  Vx.DrawTexture2D_Simple(UnitTexture(picture), 0, 0, ScreenWidth, ScreenHeight, 0, 0);
}

// The last station less than 50 segments from the locomotive, station 1 when none is that close,
// its name cut to 7 characters; empty without stations.
std::string NearStationName() {
  const std::int64_t count = std::min<std::int64_t>(StationCount, static_cast<std::int64_t>(Stations.size()) - 1);
  if (count < 1) return {};
  std::size_t found = 1;
  for (std::int64_t i = 1; i <= count; ++i)
    if (std::llabs(static_cast<std::int64_t>(Stations[static_cast<std::size_t>(i)].Position) - CurrentSegment) < 50)
      found = static_cast<std::size_t>(i);
  return Stations[found].Name.substr(0, 7);
}

}  // namespace

void Chs2kRenderDisplay1() {
  // No render target: the monitor keeps its picture (the page would otherwise be drawn onto the
  // screen).
  if (Chs2kMonitor1Texture == 0) return;
  Vx.StartRenderToTexture(Chs2kMonitor1Texture);
  Vx.Begin2D();
  const Grid g;
  const bool map = Shared(KlubTrackDataValid) == 1;
  const TLocoSection& s1 = LocoSections[1];
  const float p = Shared(s1.ControllerPosition);
  const float i1 = Shared(Wheelsets[1].MotorCurrent);
  const float setpoint = Chs2kCurrentSetpoint;
  const std::int8_t direction = Shared(Bogies[1].Direction);
  const bool seriesParallel = p > 20 && p <= 46, parallel = p > 34 && p <= 46;

  Background(kMonitor1Picture);
  g.Text(47, 31, HourText + ":" + MinuteText, 1.49);
  g.Text(458, 56, map ? ORV_CP1251("ЭК") : std::to_string(AlsnFrequency), 1.0);
  if (map) {
    g.Text(64, 107, std::to_string(Shared(KlubPermittedSpeed)), 1.0, kBlack);
    g.Text(254, 106, std::to_string(Shared(KlubTargetSpeed)), 1.0);
    g.Text(60, 174, orv::FormatRounded(Shared(RouteCoordinate) / 1000.0, 3), 1.0);
    g.Text(160, 106, KlubDistanceText, 1.0);
  }
  g.Text(226, 144, KlubPromptText, 0.8);
  g.Text(250, 173, KlubEntryText, 1.0);
  if (direction == 1) g.Text(130, 210, ORV_CP1251("ВПЕРЕД"), 0.9);
  if (direction == -1) g.Text(130, 210, ORV_CP1251("НАЗАД"), 0.9);
  g.Text(466, 208, KlubDisplayMode == 1 ? ORV_CP1251("М") : ORV_CP1251("П"), 1.0);
  g.Text(335, 209, orv::FormatRounded(p, 0), 1.27);
  g.Text(335, 238, orv::FormatRounded(Shared(s1.FieldWeakeningStep), 0), 1.27);

  // Bar 2 is the group that always carries current, bar 1 joins in series-parallel and parallel,
  // bar 3 in parallel; all show I1.
  const std::string amps = orv::FormatRounded(i1, 0);
  if (i1 < kBarLimit && seriesParallel) g.Bar(275, i1);
  g.Text(465, 274, seriesParallel ? amps : "0", 1.0);
  if (i1 < kBarLimit) g.Bar(298, i1);
  g.Text(465, 294, amps, 1.0);
  if (i1 < kBarLimit && parallel) g.Bar(320, i1);
  g.Text(465, 315, parallel ? amps : "0", 1.0);
  if (setpoint < kBarLimit) g.Bar(342, setpoint);
  g.Text(465, 340, orv::FormatRounded(setpoint, 0), 1.0);
  if (map) g.Text(149, 57, NearStationName(), 1.0);
  Vx.End2D();
  Vx.EndRenderToTexture();
}

void Chs2kRenderDisplay2() {
  if (Chs2kMonitor2Texture == 0) return;  // no render target, as for monitor 1
  Vx.StartRenderToTexture(Chs2kMonitor2Texture);
  Vx.Begin2D();
  const Grid g;
  Background(kMonitor2Picture);
  g.Text(235, 317, orv::FormatRounded(GaugeNeedle(2), 2), 1.6);
  g.Text(341, 317, orv::FormatRounded(GaugeNeedle(1), 2), 1.6);
  g.Text(440, 317, orv::FormatRounded(GaugeNeedle(5), 2), 1.6);
  Vx.End2D();
  Vx.EndRenderToTexture();
}

void Chs2kDrawOverlay() {
  const int h = ScreenHeight;
  const TScreenPoint mouse = Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{0, 0};
  // The render target's rows run upward: the copy is drawn mirrored vertically.
  if (mouse.X < 20 && mouse.Y > 3 * (h / 4))
    Vx.DrawTexture2D_Simple(Chs2kMonitor1Texture, 0, (2 * h) / 3, NearestInt(1.33 * h / 3), h / 3, 0, 1);

  const std::int32_t page = Shared(CurrentPage);
  if (page <= 0) DrawDcUnitStatusLine(Chs2kStartingResistance);
  if (page != 1 || CabPages.size() < 2) return;
  const TCabPage& plan = CabPages[1];
  const int ox = plan.OriginX, oy = plan.OriginY;
  DrawClickSpot(static_cast<std::int16_t>(ox + 1286), static_cast<std::int16_t>(oy + 385), 1.0f);
  DrawChangeCabButton(static_cast<std::int16_t>(ox + 642), static_cast<std::int16_t>(oy + 14));
  DrawPantographIcon2D(static_cast<std::int16_t>(ox + 255), static_cast<std::int16_t>(oy + 105), GaugeNeedle(10), 1.8f);
  DrawPantographIcon2D(static_cast<std::int16_t>(ox + 1022), static_cast<std::int16_t>(oy + 105), GaugeNeedle(11),
                       1.8f);
}
