// The EP1M's cab display: the page shown, drawn into the display's render target in a 518 x 384
// design grid scaled to the screen (page 1 with its status words, bars, boxes, numbers and the
// speed and current dials; the bar columns of page 4; the pictures of pages 3, 5, 6 and 7), and
// the clock on every lit page. Window thread, in the frames the program selects.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/cp1251.h"
#include "common/numtext.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/ep1m/ep1m.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/shared_resources.h"

using orv::Shared;

namespace {

// Turns the simulation's current values into one frame of the cab display. Ep1mRenderDisplay
// checks that there is a target, opens it, builds a Grid from the screen size and hands it to the
// drawing of the chosen page. Page1 and Page4 lay down their background picture first, then read
// the state and draw over it in design units, which the Grid turns into pixels. The code only
// reads the simulation's state and keeps nothing between frames. Colours hold red in the lowest
// byte.
constexpr TEngineColor kYellow = 0x55FFFF, kRed = 0x5555FF, kDarkRed = 0xA8, kBrightYellow = 0xFFFF, kWhite = 0xFFFFFF,
                       kBlack = 0, kGrey = 0x545454, kLightGrey = 0x999999;

// The display pictures by their place in the unit's textures.
constexpr int kPicturePage1 = 5, kPicturePage3 = 6, kPicturePage4 = 7, kPicturePage5 = 8, kPicturePage6 = 9,
              kPicturePage7 = 10;

// Dials of page 1: centre, the value's angle factor and the angle of 0 (radians), radii.
struct Dial {
  // The needle's angle is value x k plus kDialZero, so k is radians per km/h or per unit of
  // current.
  double cx, cy, k;
};
constexpr Dial kSpeedDial{129, 325, 0.0092}, kCurrentDial{384, 325, 0.00092};
constexpr double kDialZero = 0.84, kDialInner = 80, kDialOuter = 144;

// The design grid on the screen.
class Grid {
 public:
  // The axes scale separately, so the grid always fills the screen, while text takes the smaller
  // scale to fit its field. At 1920 x 1080 the scales are about 3.71 and 2.81, and text gets 2.25.
  Grid()
      : sx_(static_cast<float>(ScreenWidth) / 518.0f),
        sy_(static_cast<float>(ScreenHeight) / 384.0f),
        text_(0.8 * std::min(sx_, sy_)) {}
  float Sx() const { return sx_; }
  float Sy() const { return sy_; }
  int X(double x) const { return NearestInt(x * sx_); }
  int Y(double y) const { return NearestInt(y * sy_); }

  void Text(double x, double y, const std::string& text, TEngineColor colour) const {
    Vx.DrawText2D(Font2D, X(x), Y(y), text.c_str(), colour, 255, text_);
  }
  // A filled box; a negative width reaches left from x.
  void Box(double x, double y, double w, double h, TEngineColor colour) const {
    // Page 1's battery bar relies on this: -20 gives a width of -34 from x 280, drawn as 34 from x
    // 246.
    if (w < 0) {
      x += w;
      w = -w;
    }
    Vx.DrawRectangle2D(X(x), Y(y), X(w), Y(h), colour, 255, 1);
  }
  void Needle(const Dial& d, double value, TEngineColor colour) const {
    Ep1mDrawDialLine(colour, 255, 1.0 + sx_, d.k, kDialZero, kDialInner, kDialOuter, d.cy, d.cx, value, sx_, sy_);
  }

 private:
  float sx_, sy_;
  double text_;
};

void Picture(int texture) {
  Vx.DrawTexture2D_Simple(UnitTexture(texture), 0, 0, ScreenWidth, ScreenHeight, 0, 0);
}

// Magnitude only, so running backwards still moves needle and bars up from zero. Wheelsets count
// from 1.
float Speed(int wheelset) {
  return std::fabs(Shared(Wheelsets[static_cast<std::size_t>(wheelset)].WheelSpeedKmh));
}

void Page1(const Grid& g) {
  Picture(kPicturePage1);
  const bool automatic = CabControlPosition(Ep1mAutoSpeedControlId) == 1;
  const TLocoSection& s1 = LocoSections[1];
  // The handle, setting, set point and reverser are copied once, because other threads may change
  // them during the drawing; a bar or needle then agrees with its number.
  const float pos = Ep1mControllerPos;
  const std::int16_t setting = Ep1mSpeedSetting;
  const float setpoint = Ep1mForceSetpoint;
  const std::int8_t reverser = Ep1mReverser;
  // The clamp keeps the bar within its 169 units; the number beside it prints the unclamped value.
  const float field = std::clamp(Shared(Wheelsets[1].FieldCurrent), 0.0f, 1000.0f);
  const float weakening = Shared(s1.FieldWeakeningStep);
  const double motorNeedle = GaugeNeedle(6);
  const double ept = Shared(EptLineCurrent), battery = Shared(BatteryCurrent);

  if (automatic) g.Text(33, 26, ORV_CP1251("АВТОРЕГ_НИЕ"), kYellow);
  if (!automatic) g.Text(58, 26, ORV_CP1251("РУЧНОЕ"), kYellow);
  if (VolumePressure(91) >= 1.1f || VolumePressure(92) >= 1.1f) g.Text(189, 26, ORV_CP1251("ТЦ"), kRed);
  // Compares the signed speeds of wheelsets 1 and 6 only: 60.0 against 61.2 lights the word.
  if (std::fabs(Shared(Wheelsets[1].WheelSpeedKmh) - Shared(Wheelsets[6].WheelSpeedKmh)) > 1.0f)
    g.Text(221, 26, ORV_CP1251("ДБ"), kRed);
  if (weakening > 0) g.Text(425, 26, ORV_CP1251("ОВ"), kYellow);
  g.Text(460, 26, ORV_CP1251("МПК2"), kYellow);
  if (reverser == 1) g.Text(60, 74, ORV_CP1251("ВПЕРЕД"), kYellow);
  if (reverser == -1) g.Text(60, 74, ORV_CP1251("НАЗАД"), kYellow);
  if (Shared(Bogies[1].RheostaticBrake) == 1) g.Text(200, 74, ORV_CP1251("РЕКУПЕРАЦИЯ"), kYellow);
  if (Shared(Bogies[1].RheostaticBrake) == 0) g.Text(240, 74, ORV_CP1251("ТЯГА"), kYellow);
  if (Shared(Bogies[1].TractionEnabled) == 1) g.Text(390, 74, ORV_CP1251("СОБРАНА"), kYellow);
  if (Shared(Bogies[1].TractionEnabled) == 0) g.Text(383, 74, ORV_CP1251("РАЗОБРАНА"), kDarkRed);

  // The 32 handle units above the neutral zone fill the bar, and 3.125 is 100 / 32. Position 20
  // gives 84.5 units and the number 50; in the neutral zone and in braking there is no bar and the
  // number is 0.
  if (pos > Ep1mNeutralZone) g.Box(14, 114, 169.0 * (pos - Ep1mNeutralZone) / 32.0, 17, kDarkRed);
  g.Box(269, 114, 169.0 * field / 1000.0, 17, kDarkRed);
  g.Text(205, 117, pos > Ep1mNeutralZone ? orv::FormatRounded((pos - Ep1mNeutralZone) * 3.125, 0) : "0", kDarkRed);
  g.Text(457, 117, orv::FormatRounded(Shared(Wheelsets[1].FieldCurrent), 0), kDarkRed);

  g.Needle(kSpeedDial, Speed(1), kBlack);
  if (automatic) g.Needle(kSpeedDial, setting, kDarkRed);
  g.Box(24, 246, 210, 21, kGrey);
  Vx.DrawLine2D(g.X(24), g.Y(247), g.X(234), g.Y(247), kBlack, 255, 0.25 * g.Sy(), 0);
  g.Box(62, 249, 45, 17, kDarkRed);
  g.Box(158, 249, 45, 17, kBlack);
  if (automatic) g.Text(72, 251, orv::FormatRounded(setting, 0), kBrightYellow);
  // The number comes from SpeedKmh but the black needle from wheelset 1, so the two can differ.
  g.Text(171, 251, orv::FormatRounded(Shared(SpeedKmh), 0), kBrightYellow);

  g.Needle(kCurrentDial, motorNeedle, kBlack);
  if (automatic) g.Needle(kCurrentDial, setpoint, kDarkRed);
  g.Box(279, 246, 210, 21, kGrey);
  Vx.DrawLine2D(g.X(279), g.Y(247), g.X(489), g.Y(247), kBlack, 255, 0.25 * g.Sy(), 0);
  g.Box(308, 249, 57, 17, kDarkRed);
  g.Box(409, 249, 57, 17, kBlack);
  // Shown to the nearest ten, as is the motor current below: 647 reads 650. The needles use the
  // unrounded values.
  if (automatic) g.Text(320, 251, orv::FormatRounded(std::nearbyint(setpoint / 10.0) * 10.0, 0), kBrightYellow);
  g.Text(425, 251, orv::FormatRounded(std::nearbyint(motorNeedle / 10.0) * 10.0, 0), kBrightYellow);

  // One box per whole step reached, at x 73, 108 and 143. The digits are drawn afterwards so that
  // they stay readable on top of the boxes.
  for (int i = 1; i <= weakening; ++i) g.Box(35.0 * i + 38, 314, 28, 20, kDarkRed);
  g.Text(82, 317, ORV_CP1251("1      2      3"), kWhite);
  if (ept > 0 && ept < 10) g.Box(280, 285, 170.0 * ept / 10.0, 17, kDarkRed);
  g.Text(467, 288, orv::FormatRounded(ept, 0), kDarkRed);
  g.Box(280, 328, 170.0 * battery / 100.0, 17, kDarkRed);
  g.Text(467, 331, orv::FormatRounded(battery, 0), kDarkRed);
}

// Two columns of bars: speeds on the left, currents on the right, each with its value.
void Page4(const Grid& g) {
  Picture(kPicturePage4);
  const auto row = [&g](double y, double speed, double current) {
    // Full scale is 120 km/h for 154 units. From 124 up the bar is pinned at 3 percent past full
    // scale, while the number goes on showing the real speed.
    g.Box(20, y, speed < 124 ? 154.0 * speed / 120.0 : 154.0 * 1.03, 20, kDarkRed);
    g.Text(193, y + 5, orv::FormatRounded(speed, 0), kDarkRed);
    // Same scheme: 1000 fills 128 units, and from 1160 up the bar stays at 148.5.
    g.Box(295, y, current < 1160 ? 128.0 * current / 1000.0 : 128.0 * 1.16, 20, kDarkRed);
    g.Text(456, y + 5, orv::FormatRounded(current, 0), kDarkRed);
  };
  // The top row holds the targets and the next one wheelset 1 for comparison; the loop then lists
  // all six at y 151 to 316, wheelset 1 again included.
  row(65, Ep1mSpeedSetting, Ep1mForceSetpoint);
  row(97, Speed(1), MotorCurrentOf(1));
  for (int i = 1; i <= 6; ++i) row(33.0 * i + 118, Speed(i), MotorCurrentOf(i));
}

}  // namespace

// Angle 0 points left along x, and growing values turn the needle through the upright towards the
// right. Speed 80 gives 1.576 rad, almost upright: from about (129, 245) to (130, 181) on the
// grid. Scaling comes after the trigonometry, so the dial stretches with the picture on a wide
// screen.
void Ep1mDrawDialLine(std::uint32_t colour, std::uint8_t alpha, double width, double k, double a0, double r1, double r2,
                      double cy, double cx, double value, float sx, float sy) {
  const double a = value * k + a0;
  const double c = std::cos(a), s = std::sin(a);
  Vx.DrawLine2D(NearestInt((cx - c * r1) * sx), NearestInt((cy - s * r1) * sy), NearestInt((cx - c * r2) * sx),
                NearestInt((cy - s * r2) * sy), colour, alpha, width, 0);
}

void Ep1mRenderDisplay() {
  // No render target: the display stays dark (the page would otherwise be drawn onto the screen).
  if (Ep1mDisplayTexture == 0) return;
  // Every path from here must reach the two closing calls at the end, in reverse order, so a new
  // page should leave the switch by break, not return.
  Vx.StartRenderToTexture(Ep1mDisplayTexture);
  Vx.Begin2D();
  const Grid g;
  // Read once, so the picture and the clock test below use the same page even if a key changes it
  // meanwhile.
  const std::int8_t page = Ep1mDisplayPage;
  switch (page) {
    case 1:
      Page1(g);
      break;
    case 3:
      Picture(kPicturePage3);
      break;
    case 4:
      Page4(g);
      break;
    case 5:
    case 6:
      Picture(page == 5 ? kPicturePage5 : kPicturePage6);
      g.Text(475, 17, "1", kLightGrey);
      break;
    case 7:
      Picture(kPicturePage7);
      break;
    default:
      break;
  }
  if (page > 0) {
    // Parts are not padded with zeros: five minutes and seven seconds past nine reads 9.5.7.
    const std::string clock =
        std::to_string(Shared(Hour)) + "." + std::to_string(Shared(Minute)) + "." + std::to_string(Shared(ClockSecond));
    g.Text(433, 363, clock, kYellow);
  }
  Vx.End2D();
  Vx.EndRenderToTexture();
}
