// Information panels and on-screen texts. All texts use Font2D; positions are pixels from the
// top-left corner.
#include "sim/main/onscreen.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "common/cp1251.h"
#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/net_client.h"
#include "sim/core/resources.h"
#include "sim/core/score.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/main/hud_format.h"
#include "sim/main/input_state.h"
#include "sim/main/panels_2d.h"
#include "sim/world/menu_drawing.h"
#include "sim/world/scenario.h"
#include "sim/world/world_drawing.h"

namespace {

constexpr TEngineColor kWhite = 0xffffff;

TScreenPoint Mouse() {
  return Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{};
}

// Draws the briefing lines with the restriction texts below them, both counted from row 1. With
// neither present it moves BriefingMode on to 2, so DrawInfoPanel turns to the timetable at its
// next call instead of showing an empty sheet.
void DrawBriefing() {
  const int nB = hud::UsableRows(BriefingLineCount, BriefingLines.size());
  const int nR = std::clamp<int>(RestrictionCount, 0, MaxRestrictionTexts);
  if (nB == 0 && nR == 0) {
    BriefingMode = 2;
    return;
  }
  std::int32_t w = 0;
  for (int i = 1; i <= nB; ++i) w = std::max(w, hud::TextWidth(BriefingLines[static_cast<std::size_t>(i)], 0.75));
  for (int i = 1; i <= nR; ++i) w = std::max(w, hud::TextWidth(RestrictionTexts[static_cast<std::size_t>(i)], 0.75));
  const TTextureHandle paper =
      CommonTextureCount >= PaperTexture && CommonTextures.size() > PaperTexture ? CommonTextures[PaperTexture] : 0;
  // The extra row is for the closing line under the texts. Four briefing lines and two
  // restrictions give a height of 7 * 20 + 10 = 150, with the closing line at y 120.
  if (Vx.DrawTexture2D) Vx.DrawTexture2D(paper, 0, 0, w + 5, (nB + nR + 1) * 20 + 10, 0, 225, kWhite, 0, 0, 0);
  for (int i = 1; i <= nB; ++i) hud::Text(5, (i - 1) * 20, BriefingLines[static_cast<std::size_t>(i)], 0, 200, 0.75);
  for (int i = 1; i <= nR; ++i)
    hud::Text(3, (nB + i - 1) * 20, RestrictionTexts[static_cast<std::size_t>(i)], 0, 200, 0.75);
  hud::Text(3, (nB + nR) * 20, hud::Lang(120), 0xdd, 200, 0.75);
}

void DrawTimetable() {
  const std::int32_t top = 130 * InfoOverlay;
  const int count = hud::UsableRows(StationCount, Stations.size());
  if (Vx.DrawRectangle2D_Fill_VertexColor)
    Vx.DrawRectangle2D_Fill_VertexColor(0, top + 20, 350, StationCount * 20 + 2, 0, 0, 0, 0, 128, 0, 0, 128);
  // Any Route other than 1 or 2 falls back to track 1, which keeps the index inside the table.
  const auto& track = TrackSegments[Route >= 1 && Route <= 2 ? Route : 1];
  const std::int32_t segments = hud::UsableRows(TrackSegmentCount, track.size());
  // The simulation thread moves on to the next station as the train passes one.
  const std::int32_t next = orv::Shared(NextStationIndex);
  for (int i = 1; i <= count; ++i) {
    const TStation& st = Stations[static_cast<std::size_t>(i)];
    const std::int32_t y = 16 * i + top;
    // The next station stands out by opacity: its name gets 200 and its times 254, against 100 and
    // 154 for the other rows.
    const int a = i == next ? 200 : 100;
    hud::Text(2, y, st.Name, kWhite, hud::Alpha(a), 0.7);
    const std::int32_t nameWidth = hud::TextWidth(st.Name, 0.7);
    // A station off the track has no kilometre to show.
    if (st.Position >= 1 && st.Position <= segments) {
      // Gives the number of the kilometre the station lies in, not the distance covered:
      // coordinate 12345 shows as 13.
      const std::int32_t km = track[static_cast<std::size_t>(st.Position)].Coordinate / 1000 + 1;
      hud::Text(nameWidth + 2, y - 3, std::to_string(km), kWhite, hud::Alpha(a - 32), 0.55);
    }
    // The column only widens here and keeps its value between frames, so a long name further down
    // moves the rows above it from the next frame on.
    StationColumnX = std::max(StationColumnX, nameWidth + 10);
    // The simulation thread stores the actual times as the train stops and leaves.
    const double actualArrival = orv::Shared(st.ActualArrival), actualDeparture = orv::Shared(st.ActualDeparture);
    const double times[4] = {st.ArrivalTime, actualArrival, st.DepartureTime, actualDeparture};
    // Each time has a fixed column 50 pixels wide. A time that is not set leaves its column blank,
    // and the delay takes the fifth place at 200.
    for (int k = 0; k < 4; ++k)
      if (times[k] > 0) hud::Text(StationColumnX + 50 * k, y, TimetableTime(times[k]), kWhite, hud::Alpha(a + 54), 0.7);
    const TStationDelay delay = StationDelay(st.DepartureTime, actualDeparture);
    if (!delay.Text.empty()) hud::Text(StationColumnX + 200, y, delay.Text, delay.Colour, 200, 0.7);
  }
}

}  // namespace

std::string TimetableTime(double dateTime) {
  return TimeToStrDot(dateTime);
}

// A late departure gives "+" and the difference, an early one "-" and the difference, so the value
// passed to TimetableTime stays positive. Equal times, or a time that is not above zero, give an
// empty text, which DrawTimetable skips. The negated test also turns away NaN.
TStationDelay StationDelay(double departure, double actualDeparture) {
  if (!(departure > 0 && actualDeparture > 0)) return {};
  if (actualDeparture > departure) return {"+" + TimetableTime(actualDeparture - departure), 0xff};
  if (actualDeparture < departure) return {"-" + TimetableTime(departure - actualDeparture), 0xeeff};
  return {};
}

void DrawParameterBox() {
  // HudMode - 1 indexes both arrays below, so this range and the order of names and values have to
  // change together: mode 3 shows "ConZ=" with ConZ.
  if (HudMode < 1 || HudMode > 6) return;
  static const char* const kNames[] = {"ConX=", "ConY=", "ConZ=", "ConA=", "ConB=", "ConC="};
  const std::int32_t values[] = {hud::RoundEven(ConX), ConY, ConZ, ConA, ConB, ConC};
  const TScreenPoint m = Mouse();
  DrawTextBox(std::string(kNames[HudMode - 1]) + std::to_string(values[HudMode - 1]), static_cast<std::int16_t>(m.X),
              static_cast<std::int16_t>(m.Y), kWhite, 0, 128, 64, 1.0);
}

void DrawInfoPanel() {
  if (BriefingMode == 1)
    DrawBriefing();
  else if (BriefingMode == 2 && HudCompact == 0)
    DrawTimetable();
}

void DrawThermalTemperatures() {
  if (CurrentPage <= 0 || InfoOverlay != 1) return;
  const std::int32_t originX = CabPageCount >= 1 && CabPages.size() > 1 ? CabPages[1].OriginX : 0;
  const std::int32_t originY = CabPageCount >= 1 && CabPages.size() > 1 ? CabPages[1].OriginY : 0;
  const int count = hud::UsableRows(ThermalElementCount, ThermalElements.size());
  for (int i = 1; i <= count; ++i) {
    const TThermalElement& t = ThermalElements[static_cast<std::size_t>(i)];
    if (t.Page != CurrentPage) continue;
    // std::atomic_ref needs a non-const object, hence the cast, though the value is only read.
    // Relaxed order is enough because each temperature is shown on its own.
    const float temperature = std::atomic_ref<float>(const_cast<float&>(t.Temperature)).load(std::memory_order_relaxed);
    hud::Text(t.X1 + originX, t.Y1 + originY, hud::Fixed(temperature, 2), kWhite, 128, 0.6);
  }
}

// MessageTimer serves as both lifetime and opacity: 1 to 254 shows the text, anything else hides
// it. A hidden frame puts the scale back to 0.75, so a special scale lasts for one message and is
// lost if it is set while the timer still hides the text.
void DrawScreenMessage() {
  const std::int16_t alpha = std::atomic_ref<std::int16_t>(MessageTimer).load(std::memory_order_relaxed);
  if (alpha > 0 && alpha < 255) {
    // Keeps the text at mid-screen or below the station list, whichever is lower: height 1080 with
    // InfoOverlay 1 and 20 stations gives the larger of 540 and 555.
    const std::int32_t y = std::max<std::int32_t>(ScreenHeight / 2, 150 * InfoOverlay + 5 + 20 * StationCount);
    hud::Text(0, y, MessageText.Get(), 0xeeff9d, hud::Alpha(alpha), MessageScale);
  } else {
    MessageScale = 0.75f;
  }
}

void DrawScore() {
  const std::string score = std::to_string(std::atomic_ref<std::int32_t>(Score).load(std::memory_order_relaxed));
  // The width is measured at the same scale as the drawing, or the right edge would not stay 2
  // pixels from the border.
  hud::Text(ScreenWidth - hud::TextWidth(score, 0.75) - 2, 0, score, kWhite, 200, 0.75);
  const std::int16_t alpha = std::atomic_ref<std::int16_t>(ScoreAlpha).load(std::memory_order_relaxed);
  if (alpha > 0) {
    const std::string message = ScoreMessage.Get();
    const TEngineColor colour = !message.empty() && message[0] == '+' ? 0x33ff33 : 0x3333ff;
    hud::Text(ScreenWidth - hud::TextWidth(message, 0.65) - 2, 15, message, colour, hud::Alpha(alpha), 0.65);
  }
}

void DrawPauseMenuWithOptions() {
  if (MenuState.load() != 1) return;
  // States for menu items 4 to 8 in that order, 1 for off and 2 for on. Professional is inverted,
  // so item 7 shows 1 while it is set. They are rewritten before each drawing, so the menu follows
  // the settings themselves.
  const std::int32_t states[] = {1 + Lighting, 1 + (CullFaceEnabled ? 1 : 0), 1 + ShowTrackDebug,
                                 1 + (1 - (Professional ? 1 : 0)), 1 + SunShading};
  for (int item = 4; item <= 8; ++item) {
    if (MenuItemCount < item || MenuItems.size() <= static_cast<std::size_t>(item)) break;
    MenuItems[static_cast<std::size_t>(item)].State = static_cast<std::uint8_t>(states[item - 4]);
  }
  const std::int32_t delay = std::atomic_ref<std::int32_t>(KeyRepeatDelay).load(std::memory_order_relaxed);
  DrawPauseMenu(static_cast<std::int16_t>((10 - delay) * 16));
}

void DrawLoadingProgress() {
  if (WorldLoadPercent >= 99 || WeakComputer) return;
  const std::int32_t y0 = 3 * ScreenHeight / 4;
  hud::Text(0, y0, "Loading " + std::to_string(WorldLoadPercent) + "%", kWhite, 128, 0.6);
  const int count = std::clamp<int>(MissingFileCount, 0, MaxMissingFiles);
  // The file names fade as loading advances, with opacity 128 at 0%, 28 at 50% and 2 at 63%, and
  // are dropped from 64%.
  if (2 * WorldLoadPercent >= 128) return;
  // Walks back from the end of the list over at most 16 names. The test k < count keeps the index
  // at 1 or above.
  for (int k = 0; k <= 15 && k < count; ++k) {
    const std::int32_t y = y0 + 15 + 15 * k;
    if (y >= ScreenHeight - 15) continue;
    hud::Text(0, y, MissingFiles[static_cast<std::size_t>(count - k)], kWhite, hud::Alpha(128 - 2 * WorldLoadPercent),
              0.6);
  }
}

void DrawNetworkLines() {
  const std::int32_t x = ScreenWidth - 300;
  if (MultiPlayer) {
    hud::Text(x, 2, hud::Lang(127) + std::to_string(NetHelloTrainNum()), kWhite, 128, 0.7);
    const TNetPeerData d = GetNetPeerData();
    // Joins two bytes, low byte first: 0x2C followed by 0x01 gives 300.
    auto u16 = [&](int at) { return static_cast<unsigned>(d[at] | (d[at + 1] << 8)); };
    float f = 0;
    // Copying the bytes avoids reading a float through a pointer that may be misaligned.
    std::memcpy(&f, &d[8], sizeof f);
    hud::Text(x, 20,
              std::to_string(u16(0)) + " " + std::to_string(u16(2)) + " " + std::to_string(u16(6)) + " " +
                  std::to_string(d[12]) + " " + hud::Fixed(f, 2),
              kWhite, 128, 0.7);
  }
  // The log and the version text are drawn outside multiplayer too. Log row 1 starts at y 37,
  // clear of the peer line at 20.
  const auto log = GetNetLog();
  for (int i = 1; i <= NetLogLines; ++i) hud::Text(x, 12 * i + 25, log[static_cast<std::size_t>(i)], kWhite, 128, 0.7);
  hud::Text(1, ScreenHeight - 18, VersionText, kWhite, 100, 0.55);
}
