/*
 * Fills the global simulation state with what follows from the chosen locomotive, the train and
 * the start segment. SetLocoConstants can raise WagonsAmount, which SetTrainConstants later
 * divides TrainMass by, so it has to run before the train is weighed. SetAlsnFrequency and
 * PlaceLeadSection limit the start segment in the same way, so the frequency matches the place
 * where the train is put. The rain drops and the circuit id check stand apart and share nothing
 * with the rest but the random source.
 */
#include "sim/main/startup_loco.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "common/paths.h"
#include "sim/core/Track.h"
#include "sim/core/circuits.h"
#include "sim/core/klub_state.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/world/shared_resources.h"
#include "sim/world/vehicles.h"

namespace {

struct TLocoRow {
  std::uint16_t code;
  const char* folder;
  float sectionLength;
  std::int32_t sectionMass;
};

constexpr TLocoRow kLocoRows[] = {
    {523, "chs4", 20.0f, 123},     {524, "chs4kvr", 20.0f, 130}, {621, "chs4t", 20.0f, 130},
    {812, "chs8", 16.4f, 86},      {822, "chs7", 17.1f, 86},     {882, "vl82", 16.2f, 90},
    {880, "vl80t", 16.2f, 95},     {2070, "tep70", 21.6f, 135},  {1462, "m62", 17.4f, 116},
    {21014, "2te10u", 17.0f, 136}, {3154, "ed4m", 22.0f, 60},    {3159, "ed9m", 22.0f, 60},
    {23152, "2es5k", 17.2f, 96},   {343, "chs2k", 18.9f, 120},   {31714, "ep1m", 22.4f, 132},
    {811, "vl11m", 16.5f, 92},
};

// Both ends of a range belong to it, and an empty list matches nothing.
bool InRanges(std::int32_t n, std::initializer_list<std::pair<std::int32_t, std::int32_t>> ranges) {
  for (const auto& [lo, hi] : ranges) {
    if (n >= lo && n <= hi) return true;
  }
  return false;
}

}  // namespace

// For some types the series alone decides, for others the number does: type 812 with number 72
// gives 1 and with 73 gives 0, while type 23152 gives 2 for 57 to 71 and 1 for any other number.
int SafetyDeviceOf(std::uint16_t typeCode, std::int32_t n) {
  switch (typeCode) {
    case 621:
    case 3154:
    case 3159:
    case 343:
    case 31714:
      return 1;
    case 524:
      return n == 7 ? 1 : 0;
    case 812:
      return InRanges(n, {{33, 72}}) ? 1 : 0;
    case 880:
      return n == 1155 ? 1 : 0;
    case 822:
      return InRanges(n, {{1, 110}, {135, 164}, {191, 210}, {221, 286}, {317, 321}}) ? 1 : 0;
    case 2070:
      return InRanges(n, {{34, 53}, {83, 97}, {118, 140}, {175, 576}}) ? 1 : 0;
    case 23152:
      return InRanges(n, {{57, 71}}) ? 2 : 1;
    default:
      return 0;
  }
}

void SetLocoConstants() {
  const TLocoRow* row = nullptr;
  for (const TLocoRow& r : kLocoRows) {
    if (r.code == LocomotiveType) row = &r;
  }
  if (row != nullptr) {
    LocoSectionLength = row->sectionLength;
    LocoSectionMass = row->sectionMass;
    // Both codes are multiple units, which cannot run as a lone vehicle. The limits are raised
    // here because SetTrainMass and MakeWagonGroups size the train from WagonsAmount.
    if (row->code == 3154 || row->code == 3159) {
      if (WagonsWithCondition < 1) WagonsWithCondition = 1;
      if (WagonsAmount < 3) WagonsAmount = 3;
    }
    // The number names one folder of the series' folder; a number that is no plain folder name
    // (a separator, a drive, "." or "..") names none, so the setting cannot lead outside it.
    const std::string number = GetSetting("LocNum").Value;
    // Type 812 with number 40 gives "chs8\40".
    LocoFolder = std::string(row->folder) + "\\" + (orv::IsPlainName(number) ? number : std::string());
  }
  // Stands outside the row test so that an unknown code clears both flags instead of keeping old
  // ones. At most one of the two flags becomes 1.
  const int device = SafetyDeviceOf(LocomotiveType, GetSetting("LocNum").IntValue);
  KlubInstalled = device == 1 ? 1 : 0;
  Klub2Installed = device == 2 ? 1 : 0;
}

void SetTrainConstants() {
  std::int32_t mass = 60;
  // A train without cars keeps the 60, which also avoids a division by zero. 3000 over 48 cars is
  // 62.5 and becomes 62.
  if (WagonsAmount > 0) mass = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(TrainMass) / WagonsAmount));
  // Limited before the cast, since a larger value would not fit the 16-bit field.
  WagonMass = static_cast<std::int16_t>(std::clamp<std::int32_t>(mass, 1, 32767));
  WagonLength = Freight == 1 ? 14.0f : 25.0f;
}

void SetAlsnFrequency(std::int32_t startSegment) {
  // Tuned to where the train will stand, not to the segment the placement has not left yet: a start on
  // a DC stretch beyond an AC one would otherwise drop every cab-signal code from the first tick.
  const auto& track = TrackSegments[Route == 2 ? 2 : 1];
  // Index 0 is unused, so the last valid segment is size - 1. The smaller of that and
  // TrackSegmentCount keeps the index inside the vector.
  const std::int32_t last = std::min<std::int32_t>(TrackSegmentCount, static_cast<std::int32_t>(track.size()) - 1);
  const bool onTrack = last >= 1;
  // clamp needs its lower bound not above its upper one, so it is called only when there is at
  // least one segment. Without a track the result is 25.
  const std::int32_t segment = onTrack ? std::clamp<std::int32_t>(startSegment, 1, last) : 0;
  AlsnFrequency = (onTrack && track[static_cast<std::size_t>(segment)].Electrification < 10) ? 50 : 25;
  // Professional is tested first, so another run draws no random number here.
  if (Professional && Random(5) == 3) AlsnFrequency = 75;
}

void PlaceLeadSection(std::int32_t segment) {
  if (Route < 1 || Route > 2) return;
  const auto& track = TrackSegments[Route];
  const std::int32_t last = std::min<std::int32_t>(TrackSegmentCount, static_cast<std::int32_t>(track.size()) - 1);
  if (last < 1) return;
  // Set before the move below, which starts from this segment and may carry the train into a
  // neighbouring one.
  CurrentSegment = std::clamp<std::int32_t>(segment, 1, last);
  TLocoSection& lead = LocoSections[1];
  lead.X = track[CurrentSegment].X1;
  lead.Y = track[CurrentSegment].Y1;
  lead.Z = track[CurrentSegment].Z1;
  MoveAlongTrack(lead.X, lead.Y, lead.Z, -10.0 * RouteDirection, lead.Heading, lead.Pitch, CurrentSegment,
                 static_cast<std::int8_t>(Route));
  ViewHeading = lead.Heading;
  // Copied after the move, so that the drawn position is the shifted one and not the segment's
  // start point.
  lead.DrawX = lead.X;
  lead.DrawY = lead.Y;
}

void PlaceRainDrops() {
  for (int i = 0; i < RainDropCount; ++i) {
    std::int32_t x = Random(1000);
    std::int32_t y = Random(750);
    // Compares with the drops already placed; a redrawn position goes on to be compared with those
    // after j.
    for (int j = 0; j < i; ++j) {
      if (std::abs(RainDrops[j].X - x) <= 6 && std::abs(RainDrops[j].Y - y) <= 6) {
        x = Random(1000);
        y = Random(750);
      }
    }
    TRainDrop& drop = RainDrops[i];
    drop.X = static_cast<float>(x);
    drop.Y = static_cast<float>(y);
    drop.Size = static_cast<float>(2 + Random(3));
    // Polar coordinates about the wiper pivot. A drop at (800, 400) has dx 300 and radius 500, so
    // its angle is acos(0.6), about 53 degrees; one straight in line with the pivot at x 500 has
    // 90.
    const double dx = x - 500.0;
    const double radius = std::sqrt(dx * dx + static_cast<double>(y) * y);
    drop.Radius = static_cast<float>(radius);
    // The drop right at the pivot has no direction; any angle draws it in place.
    drop.Angle = radius > 0 ? static_cast<float>(std::acos(dx / radius) * 180.0 / 3.14159265358979323846) : 0.0f;
  }
}

void CheckCircuitElementIds() {
  RepeatedElementId = 0;
  ExceededElementId = 0;
  const std::int32_t count =
      std::min<std::int32_t>(CircuitElementCount, static_cast<std::int32_t>(CircuitElements.size()) - 1);
  // Compares each element with all others. Ids 5, 7, 5 report 5, and of several repeated ids the
  // one met at the highest position stays.
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::uint32_t id = CircuitElements[i].Id;
    // Later pairs win, so look from the far end: the last match of position i is the first found.
    for (std::int32_t j = count; j >= 1; --j) {
      if (j != i && CircuitElements[j].Id == id) {
        RepeatedElementId = id;
        break;
      }
    }
    // 9900000 itself is still accepted, the same upper limit that the console value "elem" has.
    if (id > 9'900'000) ExceededElementId = id;
  }
}
