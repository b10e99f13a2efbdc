// The debug view of the track: what the walker sees, drawn into the world.
#include <cmath>
#include <string>

#include "sim/core/Track.h"
#include "sim/core/engine_binding.h"
#include "sim/core/settings.h"

TFont3DHandle Font3D = 0;

namespace {

constexpr TEngineColor kRed = 0x0000FF;  // colours are 0x00BBGGRR
constexpr TEngineColor kYellow = 0x00FFFF;
constexpr TEngineColor kWhite = 0xFFFFFF;
constexpr double kRange = 1000.0;    // segments starting this near the point are drawn
constexpr int kNumberedAround = 50;  // segment numbers are written this close to CurrentSegment
constexpr float kRaise = 0.5f;       // lines float above the rails

bool IsCrossover(const std::string& code) {
  return code == "1+2" || code == "+2" || code == "2+1" || code == "2+";
}

void DrawSegmentNumber(const TTrackSegment& s, std::int32_t number, int routeDirection) {
  Vx.BeginObj3D();
  Vx.Position3D((s.X1 + s.X2) / 2, (s.Y1 + s.Y2) / 2, (s.Z1 + s.Z2) / 2 + kRaise);
  Vx.RotateZ(static_cast<float>(90 * routeDirection) - s.Heading);
  Vx.Color3D(IsCrossover(s.Code) ? kYellow : kWhite, 255, 0, 0.0f);
  Vx.Write3D(Font3D, std::to_string(number).c_str());
  Vx.EndObj3D();
}

}  // namespace

void DrawTrackCube(TEngineColor Colour, double X, double Y, double Z) {
  Vx.BeginObj3D();
  Vx.Position3D(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z));
  Vx.Color3D(Colour, 255, 0, 0.0f);
  Vx.DrawCube(0.2f, 0.2f, 0.2f);
  Vx.EndObj3D();
}

void DrawTrackDebug(double X, double Y) {
  const int routeDirection = Route == 2 ? -1 : 1;
  Vx.BeginObj3D();
  Vx.SetTexture(0);
  for (int track = 1; track <= 2; ++track) {
    const std::vector<TTrackSegment>& segs = TrackSegments[track];
    const auto count = static_cast<std::int32_t>(segs.size()) - 1;
    // Follow the links from segment 1; a chain that loops back is stopped after one pass.
    std::int32_t seg = 1;
    for (std::int32_t steps = 0; seg >= 1 && seg <= count && steps < count; ++steps) {
      const TTrackSegment& s = segs[static_cast<std::size_t>(seg)];
      if (std::hypot(s.X1 - X, s.Y1 - Y) <= kRange) {
        const TEngineColor colour = s.Code == "b" ? kRed : kYellow;
        Vx.Color3D(colour, 255, 0, 0.0f);
        Vx.DrawLine(s.X1, s.Y1, s.Z1 + kRaise, s.X2, s.Y2, s.Z2 + kRaise, 1.0, 0);
        DrawTrackCube(colour, s.X2, s.Y2, s.Z2 + kRaise);
        if (std::abs(seg - CurrentSegment) <= kNumberedAround) DrawSegmentNumber(s, seg, routeDirection);
      }
      if (s.NextLink == -2) break;
      seg = s.NextLink;
    }
  }
  Vx.EndObj3D();
}
