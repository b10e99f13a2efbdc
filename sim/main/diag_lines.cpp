// The diagnostic lines. Values written by the simulation thread are read without a lock (each as
// one atomic value); the lists that both threads change are read under their locks.
#include "sim/main/diag_lines.h"

#include <atomic>
#include <mutex>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/Train_Phisic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/hud_format.h"
#include "sim/main/keypad_codes.h"
#include "sim/main/startup_loco.h"
#include "sim/world/scenario.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"
#include "sim/core/shared_value.h"

namespace {

using orv::Shared;

constexpr TEngineColor kWhite = 0xffffff;
constexpr int kOncomingEvent = 43;  // "mvps_navstrechu"
// Tested before an entry is added, so the text may end slightly longer: at 249 characters "12, "
// is still appended, giving 253.
constexpr std::size_t kListLimit = 250;

// One line at the left edge. The default alpha 227 is the normal brightness; the lists pass 128 to
// dim a row.
void Line(std::int32_t y, const std::string& text, std::uint8_t alpha = 227) {
  hud::Text(5, y, text, kWhite, alpha, 0.675);
}

std::string P(float v) {
  return hud::Fixed(v, 2);
}

// Serves both ends of the train, as the locomotive's Brake and a wagon are the same type. Each
// value is read on its own, so one line may mix two simulation passes. The head text must already
// be in CP1251 like the other labels.
std::string DistributorLine(std::string_view head, const TWagon& w) {
  return std::string(head) + P(Shared(w.BrakePipe.Pressure)) + ORV_CP1251(" ЗР=") + P(Shared(w.AuxReservoir.Pressure)) +
         ORV_CP1251(" РК=") + P(Shared(w.WorkingChamber.Pressure)) + ORV_CP1251(" РКгр=") +
         P(Shared(w.ReferenceChamber.Pressure)) + ORV_CP1251(" ЗК=") + P(Shared(w.AccelerationChamber.Pressure)) +
         ORV_CP1251(" ТЦ=") + P(Shared(w.BrakeCylinder.Pressure)) + ORV_CP1251(" КДР=") +
         P(Shared(w.DischargeChamber.Pressure)) + ORV_CP1251(" Порш=") + std::to_string(Shared(w.DistributorState));
}

std::string TrackLine() {
  std::string electrification = "0", code;
  // Copied once, so the range check, both lookups and the printed number use the same segment even
  // if the train moves on meanwhile.
  const std::int32_t seg = CurrentSegment;
  if (seg >= 1 && seg <= TrackSegmentCount) {
    // The segment count and the length of the table are checked separately. If the table is
    // shorter, the default "0" stays. Electrification is taken from track 1 whatever the route, as
    // ContactWireLive does.
    if (static_cast<std::size_t>(seg) < TrackSegments[1].size())
      electrification = std::to_string(TrackSegments[1][static_cast<std::size_t>(seg)].Electrification);
    // A route other than 1 or 2 falls back to 1, which keeps the array index valid.
    const int route = Route >= 1 && Route <= 2 ? Route : 1;
    if (static_cast<std::size_t>(seg) < TrackSegments[route].size())
      code = TrackSegments[route][static_cast<std::size_t>(seg)].Code;
  }
  const TLocoSection& s = LocoSections[1];
  return "My track=" + std::to_string(seg) + " Perestuk=" + std::to_string(RailJointsOn) +
         " Electrification=" + electrification + " strelki=" + code + " x=" + hud::Fixed(s.X, 2) +
         " y=" + hud::Fixed(s.Y, 2) + " Af=" + hud::Fixed(s.Heading, 1);
}

void DrawOncomingLines() {
  const int count = hud::UsableRows(OncomingTrafficCount, OncomingTraffic.size());
  if (count <= 0) return;
  // The simulation thread moves on to the next oncoming train: one reading for the whole block.
  const std::int32_t active = Shared(TrafficPathIndex);
  // With no valid active train the headline is left out, and the rows below are all drawn dimmed.
  if (active > 0 && active <= count) {
    const TSceneryTraffic& t = OncomingTraffic[static_cast<std::size_t>(active)];
    std::int32_t second = 0;
    {
      // The lock covers just the copy of the segment, so the text is built and drawn without
      // holding up the other thread.
      std::lock_guard lock(TrafficTrainsMutex);
      second = SecondTrain.Segment;
    }
    // The train's path is its elapsed time multiplied by its speed: 60 at speed 20 shows 1200.
    Line(95, "OnComing traffic=" + std::to_string(TriggerEventActive(kOncomingEvent)) +
                 " track=" + std::to_string(second) + " traf path=" + hud::Int(Shared(t.Elapsed) * t.Speed) +
                 " my path=" + hud::Int(PathCoordinate));
  }
  for (int i = 1; i <= count; ++i) {
    const TSceneryTraffic& t = OncomingTraffic[static_cast<std::size_t>(i)];
    // Row 1 lands at 110, just below the headline at 95. The speed is rounded to a whole number
    // before two decimals are printed, so 16.7 reads 17.00.
    Line(95 + 15 * i, ORV_CP1251("п.") + std::to_string(t.FirstValue) + " V=" + hud::Fixed(hud::RoundEven(t.Speed), 2),
         i == active ? 227 : 128);
  }
}

void DrawTroubleLines() {
  const int count = hud::UsableRows(SceneryTroubleCount, SceneryTroubles.size());
  if (count <= 0) return;
  // Follows on from the oncoming rows: with three of them the last is at 140, y0 is 155 and the
  // first trouble row is at 170.
  const std::int32_t y0 = 15 * OncomingTrafficCount + 110;
  const std::int32_t bottom = ScreenHeight - 15;
  for (int i = 1; i <= count; ++i) {
    const TSceneryTrouble& t = SceneryTroubles[static_cast<std::size_t>(i)];
    std::string text = "tr=" + std::to_string(t.Segment) + ORV_CP1251("  № ") + std::to_string(t.EventIndex) +
                       " status=" + std::to_string(static_cast<int>(t.EventValue)) +
                       " delay=" + std::to_string(Shared(t.Delay));
    // Only the first two bytes of the message are shown, and a shorter message is left out, label
    // included.
    if (t.Message.size() >= 2) text += " text=" + t.Message.substr(0, 2);
    const std::uint8_t alpha = Shared(t.Done) != 0 ? 128 : 227;
    const std::int32_t y = y0 + 15 * i;
    // Rows that reach the bottom margin continue in a second column at x = 400. With y0 = 155 and
    // a screen height of 600 the limit is 585: row 28 at 575 still fits, while row 29 at 590 moves
    // to 160 in the second column.
    if (y < bottom)
      hud::Text(5, y, text, kWhite, alpha, 0.675);
    else
      hud::Text(400, y0 + (y - bottom), text, kWhite, alpha, 0.675);
  }
}

}  // namespace

// Both lists share one length budget, so many active events leave less room for faults. The second
// heading is added even when the budget is used up.
std::string DiagnosticTroublesLine() {
  std::string text = "Troubles:" + EventCodeText + " ";
  const std::int32_t events = hud::UsableRows(TriggerEventCount, TriggerEvents.size());
  for (std::int32_t i = 1; i <= events; ++i) {
    if (TriggerEventActive(i) > 0) {
      if (text.size() >= kListLimit) break;
      text += std::to_string(i) + ", ";
    }
  }
  text += " Loc.troubles:" + FaultCodeText + " ";
  // Held until the return, because ApplyDueFaults walks the same table under this mutex. The
  // caller must not hold it already.
  std::lock_guard lock(PendingFaultsMutex);
  const std::int32_t faults = hud::UsableRows(PendingFaultCount, PendingFaults.size());
  for (std::int32_t i = 1; i <= faults; ++i) {
    const TPendingFault& f = PendingFaults[static_cast<std::size_t>(i)];
    // A fault still counting down is not listed; it appears once its delay has reached 0, when
    // ApplyDueFaults applies it.
    if (f.Delay == 0) {
      if (text.size() >= kListLimit) break;
      text += std::to_string(f.ElementId) + ", ";
    }
  }
  return text;
}

// The fixed lines stand 15 pixels apart from 5 to 80, and the oncoming block begins at 95. Another
// fixed line would mean moving the start values in DrawOncomingLines and DrawTroubleLines as well.
void DrawDiagnosticLines() {
  double trafficSpeed = 0;
  std::int32_t trafficSegment = 0;
  {
    // Speed and segment are copied under one lock, so they belong to the same moment.
    std::lock_guard lock(TrafficTrainsMutex);
    trafficSpeed = TrafficTrain.Speed;
    trafficSegment = TrafficTrain.Segment;
  }
  // The factor 3.6 turns metres per second into kilometres per hour: 20 shows as 72.
  Line(5, "Time " + std::to_string(Hour) + ":" + std::to_string(Minute) + ":" + std::to_string(ClockSecond) +
              " Removal Traffic V=" + hud::Int(3.6 * trafficSpeed) + " track=" + std::to_string(trafficSegment) +
              " whistle=" + std::to_string(Shared(NearRouteFeature)));
  // Without wagons there is no tail to report, and the rows at 20 and 35 stay empty.
  if (WagonsAmount > 0) {
    Line(20, DistributorLine(ORV_CP1251("Данные ВР головы: ТМ="), LocoSections[1].Brake));
    const int last = hud::UsableRows(WagonCount, Wagons.size());
    Line(35, DistributorLine(ORV_CP1251("Данные ВР хвоста: ТМ="), Wagons[static_cast<std::size_t>(last)]));
  }
  // Must be rebuilt before the next line is drawn, which appends it; otherwise the values of the
  // previous frame would show.
  EngineDataText = "Udy=" + P(Shared(RectifierUdy)) + " Udrt=" + P(Shared(RectifierUdrt)) +
                   " Udr=" + P(Shared(RectifierUdr)) + " Ud=" + P(Shared(RectifiedVoltage));
  Line(50, "sum elem=" + std::to_string(CircuitElementCount) + ORV_CP1251(" Repeats elem № ") +
               std::to_string(RepeatedElementId) + ORV_CP1251(" exceeded a maximum elem № ") +
               std::to_string(ExceededElementId) + " Engine data " + EngineDataText);
  Line(65, TrackLine());
  Line(80, DiagnosticTroublesLine());
  DrawOncomingLines();
  DrawTroubleLines();
}
