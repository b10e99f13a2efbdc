// The head-up display. The forces, pressures and accelerations are written by the process tick
// and the simulation thread without locks; a frame may show values of different steps side by
// side, and nothing here is written.
#include "sim/main/hud.h"

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/hud_format.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "sim/main/receiver_link.h"
#include "sim/world/route_diagram.h"

namespace {

using orv::Shared;

// Colours hold blue in the high byte and red in the low one, so 0x0000ff is red and 0x00ffff
// yellow.
constexpr TEngineColor kWhite = 0xffffff, kGreen = 0x00ff00, kYellow = 0x00ffff, kRed = 0x0000ff;

// The brake-pressure chart's right end: a column per wagon group after the locomotive's.
std::int32_t BrakeChartRight() {
  // Column i spans 13 + 20 * i to 33 + 20 * i, so three wagons end at 93.
  return 33 + 20 * WagonCount;
}

int WagonGroups() {
  // Wagons is 1-based; the clamp keeps the loops below inside the table when the count exceeds it.
  return hud::UsableRows(WagonCount, Wagons.size());
}

// Each row is a text with a bar 20 pixels below it, one pixel per unit of value, starting at three
// quarters of the screen width. A negative value flips its bar to the other side of x0.
void DrawForceTable() {
  const std::int32_t textX = (ScreenWidth / 4) * 3;
  const std::int32_t x0 = hud::RoundEven(ScreenWidth / 4.0 * 3.0);
  // A factor on the wagons' share: at 0 only the locomotive's own forces remain and the slack row
  // shows 0.
  const double coupled = TrainCoupled;
  struct Row {
    int entry;
    double value;
    int direction;  // +1 the bar ends right of x0, -1 left
    TEngineColor colour;
    std::uint8_t alpha;
  };
  // The slack is scaled by 100 to be visible as a bar: 0.25 gives 25 pixels. It is no force, so
  // the loop leaves the unit off row 0.
  const Row rows[] = {
      {99, CouplerSlack * 100.0 * coupled, 1, kWhite, 128},
      {100, coupled * WagonsResistance + LocoResistance, -1, kWhite, 128},
      {101, coupled * WagonsGradeForce + LocoGradeForce, 1, kWhite, 128},
      {102, Shared(TotalTractionForce), 1, 0x33ff33, 128},
      {103, coupled * WagonsBrakeForce + Shared(TotalBrakeForce), -1, 0x3366ff, 196},
      {104, coupled * WagonsNetForce + LocoNetForce, 1, kWhite, 128},
  };
  for (int i = 0; i < 6; ++i) {
    const Row& r = rows[i];
    const std::int32_t textY = 45 + 15 * i, barY = textY + 20;
    std::string text = hud::Lang(r.entry) + "= " + hud::Int(r.value);
    if (i > 0) text += ORV_CP1251("кН");
    hud::Text(textX, textY, text, r.colour, r.alpha, 0.5);
    hud::Line(x0, barY, hud::RoundEven(x0 + r.direction * r.value), barY, r.colour, r.alpha, 2.0);
  }
}

void DrawLines(const std::vector<HudTextLine>& lines) {
  for (const HudTextLine& l : lines) hud::Text(l.X, l.Y, l.Text, kWhite, 128, l.Scale);
}

// A bar of a brake cylinder from the pressure's height down to 0 bar.
void CylinderBar(std::int32_t x, std::int32_t w, double p, std::uint8_t alpha) {
  // Top and height round separately yet always meet at 80, because halves go to even: 0.25 bar
  // gives top 78 and height 2.
  hud::Rect(x, BrakeChartY(p), w, hud::RoundEven(10 * p), kYellow, alpha, true);
}

// Later drawing covers earlier, so the order matters: grid, reservoir levels, cylinder bars, then
// the brake pipe line on top.
void DrawBrakeChart() {
  const int groups = WagonGroups();
  const std::int32_t right = BrakeChartRight();
  for (int k = 1; k <= 8; ++k) hud::Line(23, 10 * k, right, 10 * k, kWhite, 64, 1.0);
  const TWagon& loco = LocoSections[1].Brake;
  const std::int32_t locoAux = BrakeChartY(Shared(loco.AuxReservoir.Pressure));
  hud::Line(23, locoAux, 33, locoAux, kGreen, 128, 2.0);
  // Without wagons only the grid and the locomotive's reservoir level are drawn.
  if (WagonsAmount <= 0) return;

  for (int i = 1; i <= groups; ++i) {
    const std::int32_t y = BrakeChartY(Shared(Wagons[static_cast<std::size_t>(i)].AuxReservoir.Pressure));
    hud::Line(13 + 20 * i, y, 33 + 20 * i, y, kGreen, 128, 2.0);
  }
  // Both readings of the locomotive's cylinder in one place: the higher shows.
  if (WheelsetCount >= 1) {
    // An index of 0 or less means no such air volume, and the bar is drawn with no height.
    const std::int32_t volume = AirVolumeIndexOf(Wheelsets[1].BrakeVolumeId);
    CylinderBar(23, 10, volume > 0 ? Shared(AirVolumes[static_cast<std::size_t>(volume)].Pressure) : 0.0, 255);
  } else {
    CylinderBar(23, 10, 0.0, 255);
  }
  CylinderBar(23, 10, Shared(loco.BrakeCylinder.Pressure), 255);
  for (int i = 1; i <= groups; ++i)
    CylinderBar(13 + 20 * i, 20, Shared(Wagons[static_cast<std::size_t>(i)].BrakeCylinder.Pressure), 128);

  // Level carries the previous vehicle's height, so a vertical stroke joins neighbouring columns
  // into one stepped line: 5.0 bar followed by 4.8 steps from 30 to 32 at x = 33.
  std::int32_t level = BrakeChartY(Shared(loco.BrakePipe.Pressure));
  hud::Line(23, level, 33, level, kRed, 255, 2.0);
  for (int i = 1; i <= groups; ++i) {
    const std::int32_t y = BrakeChartY(Shared(Wagons[static_cast<std::size_t>(i)].BrakePipe.Pressure));
    hud::Line(13 + 20 * i, level, 13 + 20 * i, y, kRed, 196, 1.0);
    hud::Line(13 + 20 * i, y, 33 + 20 * i, y, kRed, 196, 2.0);
    level = y;
  }
  DrawLines(HudTrainLines());
}

// Both energy figures are sums over the locomotive's sections.
void DrawFrameRateLine() {
  float energy = 0, lastSecond = 0;
  for (int s = 1; s <= std::min<int>(LocoSectionCount, MaxLocoSections); ++s) {
    energy += Shared(LocoSections[static_cast<std::size_t>(s)].EnergyMeter);
    lastSecond += Shared(LocoSections[static_cast<std::size_t>(s)].EnergyLastSecond);
  }
  hud::Text(2, 2,
            "FPS=" + std::to_string(Fps) + "  " + hud::Lang(85) + "=" + hud::Fixed(energy, 0) + "  " +
                hud::Fixed(lastSecond, 4),
            kWhite, 128, 0.6);
}

void DrawHintBox() {
  // The text is fetched once, so the measured size belongs to the string drawn. The scale must
  // match in all three calls, or the box leaves its corner.
  const std::string hint = HintLine.Get();
  const std::int32_t w = hud::TextWidth(hint, 0.75), h = hud::TextHeight(hint, 0.75);
  DrawTextBox(hint, static_cast<std::int16_t>(ScreenWidth - w - 5), static_cast<std::int16_t>(ScreenHeight - h - 1),
              0xeeff9d, 0x000000, 200, 100, 0.75);
}

}  // namespace

std::vector<HudTextLine> HudTrainLines() {
  const std::int32_t right = BrakeChartRight();
  return {{right, 5, std::to_string(TrainMass) + hud::Lang(50), 0.6},
          {right, 20, std::to_string(WagonsAmount) + hud::Lang(9), 0.6}};
}

std::vector<HudTextLine> HudReadingLines() {
  // Pitch times 1000 is shown as per mille: 0.0085 reads 8.5. Without a section it reads 0.
  const double pitch = LocoSectionCount >= 1 ? LocoSections[1].Pitch : 0.0;
  return {
      {0, 85, hud::Lang(105) + "= " + hud::Fixed(pitch * 1000.0, 1) + ORV_CP1251("‰"), 0.75},
      {0, 100, hud::Lang(106) + "= " + hud::Int(Shared(SpeedKmh)) + hud::Lang(108), 0.75},
      {0, 115, hud::Lang(107) + "= " + hud::Fixed(TrainAcceleration, 3) + hud::Lang(109), 0.75},
      {0, 130,
       hud::Int(Shared(RouteCoordinate)) + "  " + std::to_string(CurrentSegment) + "  " + HourText + ":" + MinuteText,
       0.75},
  };
}

// Either the acceleration or the shock alone can raise the mood. The limits are exclusive: exactly
// 1.0 without shock still gives 2, and 0.7 gives 1.
std::int32_t HudMood(double a, float shock) {
  if (std::fabs(a) > 1.0 || shock == 1.0f) return 3;
  if (std::fabs(a) > 0.7 || shock > 0) return 2;
  return 1;
}

// Runs from 25 at -1 through 45 at rest to 65 at +1 and is held there beyond.
std::int32_t HudMoodY(double a) {
  if (a < -1.0) return 25;
  if (a > 1.0) return 65;
  return hud::RoundEven(a * 20) + 45;
}

std::int32_t BrakeChartY(double pressure) {
  // Screen y grows downward, hence the subtraction: 4.6 bar lies at 34. Nothing is clamped, so
  // above 8 bar the result turns negative.
  return hud::RoundEven(80 - 10 * pressure);
}

void DrawHud() {
  // An open diagram sheet hides the panel even with the overlay on; the frame-rate line may then
  // take its place. The hint box is decided separately.
  if (InfoOverlay == 1 && SchemeViewerSheet == 0) {
    DrawRouteMap(static_cast<std::int16_t>(ScreenWidth), 150, 275);
    DrawForceTable();
    // One copy serves both calls, so the face's height and colour agree even if the simulation
    // writes a new value in between.
    const double a = SmoothedAcceleration;
    DrawMoodFace(12, HudMoodY(a), HudMood(a, ImpactShock));
    DrawLines(HudReadingLines());
    DrawBrakeChart();
  } else if (CurrentPage == 0 && HudCompact == 0) {
    DrawFrameRateLine();
  }
  if (!Professional && InfoOverlay == 1 && ReceiverPresent == 0) DrawHintBox();
}
