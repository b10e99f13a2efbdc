// The route diagram: one short line per track segment from the train's tail onwards, one pixel
// per 10 m along and four pixels per metre of height, with the lineside symbols at each
// segment's start point.
#include "sim/world/route_diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>

#include "common/numtext.h"
#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/engine_binding.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/shared_resources.h"
#include "sim/world/vehicles.h"

namespace {

// Colours are packed with red in the low byte, so 0x0000FF is red and 0x00FFFF is yellow.
constexpr TEngineColor kBlack = 0x000000;
constexpr TEngineColor kWhite = 0xFFFFFF;
constexpr TEngineColor kGreen = 0x00FF00;
constexpr TEngineColor kYellow = 0x00FFFF;
constexpr TEngineColor kOrange = 0x1199FF;
constexpr TEngineColor kRed = 0x0000FF;
constexpr TEngineColor kTrainBlue = 0x3355FF;
constexpr TEngineColor kPlatformGrey = 0x777777;
constexpr TEngineColor kStationColour = 0x00BBFF;
constexpr TEngineColor kLimitNumberColour = 0x3333FF;
constexpr TEngineColor kPowerChangeColour = 0xFF7777;
constexpr TEngineColor kPowerDiamondColour = 0xFF8888;
constexpr TEngineColor kCrossingColour = 0x7777FF;
constexpr TEngineColor kBevelLift = 0x444444;

// Curves of a radius above this many metres are drawn as gentle ones.
constexpr std::int64_t kGentleCurveRadius = 250;
// The profile leaves the strip above this line.
constexpr double kProfileTop = -25;

// Clamps before narrowing: the outline of an opaque frame asks for 255 + 64 = 319, which a bare
// cast would wrap to 63.
std::uint8_t Opacity(std::int64_t alpha) {
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(alpha, 0, 255));
}

// A screen coordinate; a broken track file's absurd heights or lengths give a far-off pixel, not
// an out-of-range conversion.
std::int32_t Px(double v) {
  // A NaN compares false with both bounds, so clamp would let it through, and converting it to an
  // integer is undefined. Infinities also give 0 here, not the clamp limit.
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int32_t>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

// The sum is taken on the whole packed value in 64 bits, so it cannot wrap, and anything beyond
// white becomes white. 0x333333 gives 0x777777.
TEngineColor Lighter(TEngineColor c) {
  const std::uint64_t sum = static_cast<std::uint64_t>(c) + kBevelLift;
  return sum > kWhite ? kWhite : static_cast<TEngineColor>(sum);
}

void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TEngineColor colour, std::uint8_t alpha,
          double width) {
  Vx.DrawLine2D(x1, y1, x2, y2, colour, alpha, width, 0);
}

void Text(std::int32_t x, std::int32_t y, const std::string& text, TEngineColor colour, std::uint8_t alpha,
          double scale) {
  Vx.DrawText2D(Font2D, x, y, text.c_str(), colour, alpha, scale);
}

// The pieces of one segment that stand at its start point (x, y).
struct SegmentSymbols {
  const TTrackSegment& seg;
  std::int32_t x, y;

  // The width is measured at the same 0.45 scale the number is drawn with: a 20-pixel text starts
  // at x - 14. Professional mode shows the bare number; otherwise a 12-pixel pole carries a disc
  // whose lower edge, -22 + 10, meets the pole's top.
  void SpeedLimit(bool professional) const {
    const std::string limit = std::to_string(seg.SpeedLimit);
    const std::int32_t tw = Vx.GetTextWidth(Font2D, limit.c_str(), 0.45);
    const std::int32_t tx = x - Px(tw / 2.0) - 4;
    if (professional) {
      Text(tx, y - 35, limit, kLimitNumberColour, 255, 0.45);
      return;
    }
    Line(x, y, x, y - 12, kRed, 200, 1.0);
    Vx.DrawCircle2D_Fill(x, y - 22, 10, kWhite, 128);
    Vx.DrawCircle2D(x, y - 22, 10, kRed, 128);
    Text(tx, y - 35, limit, kBlack, 255, 0.45);
  }
  void Station(const std::string& name) const {
    Text(x, y - 43, name, kStationColour, 196, 0.6);
    Line(x, y, x, y - 30, kStationColour, 196, 1.0);
  }
  // A 15-pixel pole with a diamond on it, 10 pixels wide and high and centred on y - 20; the four
  // lines run round from its lowest point.
  void PowerChange() const {
    Line(x, y, x, y - 15, kPowerChangeColour, 200, 1.0);
    Line(x, y - 15, x - 5, y - 20, kPowerChangeColour, 200, 2.0);
    Line(x - 5, y - 20, x, y - 25, kPowerDiamondColour, 200, 2.0);
    Line(x, y - 25, x + 5, y - 20, kPowerDiamondColour, 200, 2.0);
    Line(x + 5, y - 20, x, y - 15, kPowerDiamondColour, 200, 2.0);
  }
  void Signal() const {
    Line(x, y, x, y - 15, kGreen, 128, 1.0);
    Vx.DrawCircle2D(x, y - 17, 2, kGreen, 128);
  }
  void Crossing() const {
    Line(x, y, x, y - 15, kCrossingColour, 200, 1.0);
    Line(x - 5, y - 20, x + 5, y - 10, kCrossingColour, 200, 1.0);
    Line(x - 5, y - 10, x + 5, y - 20, kCrossingColour, 200, 1.0);
  }
  void BrakeSign() const {
    Line(x, y - 6, x, y - 12, kRed, 200, 2.0);
    Line(x - 3, y - 12, x + 3, y - 12, kRed, 200, 2.0);
  }
};

// Copies the number under the mutex and releases it on return, so no drawing call runs while the
// lock is held.
std::int32_t TrafficTrainSegment() {
  const std::lock_guard lock(TrafficTrainsMutex);
  return TrafficTrain.Segment;
}

}  // namespace

// The sign of the radius does not matter: "-300" and "300" are both yellow, while exactly 250 is
// still orange.
TEngineColor RouteProfileColour(std::string_view code) {
  if (code.empty() || code == "0") return kGreen;
  return std::llabs(orv::LeadingInt(code)) > kGentleCurveRadius ? kYellow : kOrange;
}

// The overshoot is dropped, not carried over: with a height of 150, -30 becomes 150 and 170
// becomes -25. Values exactly on a limit stay.
double WrapProfileY(double y, std::int32_t height) {
  if (y < kProfileTop) y = height;
  if (y > height) y = kProfileTop;
  return y;
}

void DrawFrame2D(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, TEngineColor topColor,
                 TEngineColor bottomColor, std::int32_t alpha) {
  const std::uint8_t a = Opacity(alpha);
  Vx.DrawRectangle2D_Fill_VertexColor(x, y, w, h, topColor, topColor, bottomColor, bottomColor, a, a, a, a);
  // The outline is 64 steps more opaque than the fill; the sum is widened first so that a huge
  // alpha cannot overflow.
  const std::uint8_t outline = Opacity(static_cast<std::int64_t>(alpha) + 64);
  Line(x, y, x + w, y, kBlack, outline, 0.5);
  Line(x + w, y, x + w, y + h, kBlack, outline, 0.5);
  Line(x + w, y + h, x, y + h, kBlack, outline, 0.5);
  Line(x, y + h, x, y, kBlack, outline, 0.5);
  Line(x, y + 1, x + w - 1, y + 1, Lighter(topColor), a, 1.0);
  Line(x, y + h - 1, x + w - 1, y + h - 1, Lighter(bottomColor), a, 1.0);
}

void DrawRouteMap(std::int16_t width, std::int16_t height, std::int16_t startX) {
  const std::int32_t W = width, H = height;
  DrawFrame2D(0, -1, W, H, 0x333333, 0x222222, 128);
  if (Route < 1 || Route > 2) return;
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  // Electrification is compared on track 1 whichever track is driven, hence its separate bounds
  // check in the loop.
  const auto& firstTrack = TrackSegments[1];
  // The walk stays strictly below the last segment, so the next segment's coordinate is there.
  const auto last =
      static_cast<std::int32_t>(std::min<std::int64_t>(TrackSegmentCount, static_cast<std::int64_t>(track.size()) - 1));
  const std::int32_t step = RouteDirection < 0 ? -1 : 1;
  const std::int32_t trafficSegment = TrafficTrainSegment();
  const auto stations =
      static_cast<std::int32_t>(std::min<std::int64_t>(StationCount, static_cast<std::int64_t>(Stations.size()) - 1));

  double x = startX, y = H / 2.0;
  // Starting from 0 makes the first segment show its limit at once, unless that limit is 0.
  std::uint16_t lastLimit = 0;
  for (std::int32_t n = TailSegment; x < W && n > 0 && n < last; n += step) {
    const TTrackSegment& seg = track[static_cast<std::size_t>(n)];
    const double along = std::hypot(static_cast<double>(seg.X1) - seg.X2, static_cast<double>(seg.Y1) - seg.Y2);
    // Rounded to whole pixels: 104 m advances 10. A very short segment advances none, but n still
    // moves on, so the walk ends.
    const double x2 = x + std::nearbyint(along / 10);
    // Screen y grows downwards, so a climb must lower it: a rise of 2 m from point 1 to point 2
    // moves the profile up 8 pixels, or down 8 when the segments are walked backwards.
    const double y2 = WrapProfileY(y + 4.0 * step * (static_cast<double>(seg.Z1) - seg.Z2), H);
    const std::int32_t px = Px(x), py = Px(y), px2 = Px(x2), py2 = Px(y2);

    // A wrap from one edge to the other is not drawn, as it would cross the whole strip: -24 to
    // 150 is 174 pixels, more than the height of 150.
    if (std::abs(y - y2) < H) {
      Line(px, py, px2, py2, RouteProfileColour(seg.Code), 128, 2.0);
      if (seg.PlatformNear) Line(px, py - 3, px2, py2 - 3, kPlatformGrey, 200, 2.0);
      if (!Professional && trafficSegment == n) Vx.DrawCircle2D_Fill(px, py - 6, 3, kTrainBlue, 128);
    }
    // When neighbouring segments share a coordinate, only the last in index order gets the number:
    // 5000, 5000, 5100 labels the second one with 5.
    if (seg.Coordinate % 1000 == 0 && seg.Coordinate != track[static_cast<std::size_t>(n) + 1].Coordinate && y + 18 < H)
      Text(px, py, std::to_string(seg.Coordinate / 1000), kGreen, 128, 0.6);
    if (n == CurrentSegment) Vx.DrawCircle2D_Fill(px, py - 6, 3, kTrainBlue, 200);
    // The walk begins at the tail, so this line covers the train's own length: the segments
    // numbered below the current one on track 1, above it on track 2.
    if ((Route == 1 && n < CurrentSegment) || (Route == 2 && n > CurrentSegment))
      Line(px, py - 6, px2, py2 - 6, kTrainBlue, 200, 2.0);

    const SegmentSymbols at{seg, px, py};
    if (seg.SpeedLimit != lastLimit) {
      lastLimit = seg.SpeedLimit;
      at.SpeedLimit(Professional);
    }
    for (std::int32_t k = 1; k <= stations; ++k)
      if (Stations[static_cast<std::size_t>(k)].Position == n) at.Station(Stations[static_cast<std::size_t>(k)].Name);
    if (n >= 2 && static_cast<std::size_t>(n) < firstTrack.size() &&
        firstTrack[static_cast<std::size_t>(n) - 1].Electrification !=
            firstTrack[static_cast<std::size_t>(n)].Electrification)
      at.PowerChange();
    if (seg.SignalHere) at.Signal();
    if (seg.CrossingNear) at.Crossing();
    if (seg.BrakeSignNear) at.BrakeSign();
    x = x2;
    y = y2;
  }
}
