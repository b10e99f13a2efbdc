/*
 * Turns the distance run, the speed and the track segment's code into a few small cab rotations.
 * ComputeCabSway moves the shared curve lean one tick onward and lists the rotations; ApplyCabSway
 * finds the current segment's code, calls it and hands the list to the engine in the same order.
 * Since each call advances the lean, an extra call within a tick makes the cab lean faster.
 */
#include "sim/core/Train_Phisic_sway.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/numtext.h"
#include "sim/core/engine_binding.h"
#include "sim/core/variables.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Curve lean from the segment code: the code is the curve's radius with its sign.
double CurveLean(std::string_view code) {
  // Text that doesn't parse counts as 0 and so gives no lean.
  const double c = static_cast<double>(orv::ParseInt(code).value_or(0));
  // This also keeps zero out of the division below.
  if (std::fabs(c) < 500) return 0;
  // Radius 1400 leans 0.5 and -1400 leans -0.5; from 500 to 700 the clamp holds the lean at 1.
  return std::clamp(700.0 / c, -1.0, 1.0);
}

}  // namespace

TCabSwayAngles ComputeCabSway(std::uint16_t locomotiveType, std::uint8_t damped, double x, double speed,
                              std::string_view segmentCode, bool onTrack2) {
  TCabSwayAngles out;
  auto rotate = [&out](char axis, double angle) { out.Rotations[out.Count++] = {axis, angle}; };

  // The amplitude grows up to speed 31 and then falls: 40 gives 20.
  double s = speed >= 31 ? 30 - (speed - 30) : speed;
  if (ImpactShock > 0) s = s * 25 * ImpactShock;

  const double c = CurveLean(segmentCode);
  const double lean = c - 5 * ImpactShock;
  const double target = onTrack2 ? -lean : lean;
  const double d = target - CabSwayState;
  if (d != 0) {
    // The step is a share of the remaining gap, taken from the global SpeedKmh and not from the
    // speed argument: at 99 km/h it is gap / TicksPerSecond.
    const double step = d * (0.01 + SpeedKmh / 100) / TicksPerSecond;
    CabSwayState = std::fabs(step) > std::fabs(d) ? target : CabSwayState + step;
  }
  if (damped) {
    s *= 0.05;
    CabSwayState = 0;
  }

  // This test is separate from CurveLean: code "300" gets the stronger curve sway but no lean.
  const bool straight = segmentCode.empty() || segmentCode == "0";
  const double D = straight ? 1000 : 600;
  rotate('Z', std::fabs(std::cos(kPi * x / 90)) * std::cos(kPi * x / 12) * s / D);
  rotate('Y', std::fabs(std::cos(1.5 * kPi * x / 90)) * std::cos(1.5 * kPi * x / 12) * s / D + CabSwayState);

  auto pick = [straight](double onStraight, double inCurve) { return straight ? onStraight : inCurve; };
  const double pitchWave = std::fabs(std::cos(kPi * x / 180)) * std::cos(kPi * x / 10);
  switch (locomotiveType) {
    case 523:
      rotate('X', pitchWave * s / pick(960, 480));
      break;
    case 524:
    case 621:
      rotate('X', pitchWave * s / pick(1080, 540));
      break;
    case 812:
    case 822: {
      const bool chs8 = locomotiveType == 812;
      const double wave = std::fabs(std::cos(kPi * x / 270)) * std::cos(kPi * x / 10);
      if (speed >= 16)
        rotate('X', (16 - (speed - 16) / 5) * wave / (chs8 ? pick(360, 180) : pick(540, 300)));
      else
        rotate('X', wave * speed / (chs8 ? pick(600, 300) : pick(900, 500)));
      // This fourth rotation fills the Rotations array; rotate doesn't check bounds, so a fifth
      // needs a larger array.
      rotate('Y', pitchWave * s / 1440);
      break;
    }
    default:
      rotate('X', pitchWave * s / pick(1440, 960));
      break;
  }
  return out;
}

void ApplyCabSway(std::uint16_t locomotiveType, std::uint8_t damped, double distance, double speed) {
  std::string_view code;
  // Outside the table the code stays empty, which counts as straight track.
  if (CurrentSegment >= 1 && CurrentSegment <= TrackSegmentCount)
    code = TrackSegments[Route == 2 ? 2 : 1][CurrentSegment].Code;
  TCabSwayAngles a = ComputeCabSway(locomotiveType, damped, distance, speed, code, Route == 2);
  for (int i = 0; i < a.Count; ++i) {
    const float angle = static_cast<float>(a.Rotations[i].Angle);
    switch (a.Rotations[i].Axis) {
      case 'X':
        Vx.RotateX(angle);
        break;
      case 'Y':
        Vx.RotateY(angle);
        break;
      default:
        Vx.RotateZ(angle);
        break;
    }
  }
}
