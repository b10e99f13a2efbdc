// The 2ES5K's MSUD cab display: the page shown, drawn into the display's render target in a
// 518 x 389 design frame scaled to the screen (page 1 in its automatic or manual form with the
// status and mode words, the bar page 4, the pictures of pages 3, 5, 6 and 7), and the clock on
// every lit page. Window thread, in the frames the program selects.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/cp1251.h"
#include "common/numtext.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/es5k/es5k.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/shared_resources.h"

using orv::Shared;

namespace {

constexpr TEngineColor kRed = 0x0000FF, kBlack = 0x000000, kYellow = 0x00FFFF, kOrange = 0x00AAFF, kLightRed = 0x5555FF,
                       kLightGreen = 0x55FF55, kPaleYellow = 0x55FFFF, kWhite = 0xFFFFFF, kGrey = 0x999999;

// The page pictures by their place in the unit's textures (msud2 is page 1's manual form).
constexpr int kPictureAutomatic = 5, kPicture3 = 6, kPicture4 = 7, kPicture5 = 8, kPicture6 = 9, kPicture7 = 10,
              kPictureManual = 11;

double Tens(double v) {
  return std::nearbyint(v / 10.0) * 10.0;
}

// The design frame on the screen.
class Frame {
 public:
  Frame()
      : kx_(static_cast<float>(ScreenWidth) / 518.0f),
        ky_(static_cast<float>(ScreenHeight) / 389.0f),
        text_(0.9 * ky_),
        line_(NearestInt(1.0 + kx_)) {}
  float Kx() const { return kx_; }
  int X(double u) const { return NearestInt(u * kx_); }
  int Y(double u) const { return NearestInt(u * ky_); }

  void Text(double x, double y, const std::string& text, TEngineColor colour) const {
    if (Vx.DrawText2D) Vx.DrawText2D(Font2D, X(x), Y(y), text.c_str(), colour, 255, text_);
  }
  void Line(double x1, double y1, double x2, double y2, TEngineColor colour) const {
    if (Vx.DrawLine2D) Vx.DrawLine2D(X(x1), Y(y1), X(x2), Y(y2), colour, 255, line_, 0);
  }
  // A filled box whose width is given in pixels (the bars compute it themselves).
  void Box(int x, int y, int w, int h, TEngineColor colour) const {
    if (Vx.DrawRectangle2D) Vx.DrawRectangle2D(x, y, w, h, colour, 255, 1);
  }
  // A dial needle of length l at (cx, cy) turned to angle a.
  void Needle(double cx, double cy, double l, double a, TEngineColor colour) const {
    Line(cx, cy, cx - l * std::cos(a), cy - l * std::sin(a), colour);
  }
  // An arc needle between radii r and outer at (cx, cy).
  void ArcNeedle(double cx, double cy, double a, double r, double outer, TEngineColor colour) const {
    Line(cx - r * std::cos(a), cy - r * std::sin(a), cx - outer * std::cos(a), cy - outer * std::sin(a), colour);
  }
  // A bar 19 units high whose width is `scale` units for `full` of the value.
  void Bar(double x, double y, double scale, double value, double full, TEngineColor colour) const {
    Box(X(x), Y(y), NearestInt(scale * kx_ * value / full), Y(19), colour);
  }

 private:
  float kx_, ky_;
  double text_;
  double line_;
};

void Picture(int texture) {
  if (Vx.DrawTexture2D_Simple) Vx.DrawTexture2D_Simple(UnitTexture(texture), 0, 0, ScreenWidth, ScreenHeight, 0, 0);
}

const TWheelset& Wheelset(std::size_t k) {
  return Wheelsets[k < Wheelsets.size() ? k : 0];
}

void Page1Automatic(const Frame& f) {
  Picture(kPictureAutomatic);
  const double setting = Shared(Es5kSpeedSetting);
  const double speed = Shared(SpeedKmh);
  f.Needle(90, 202, 67, 0.0345 * setting - 0.84, kRed);
  f.Needle(90, 202, 67, 0.0345 * speed - 0.84, kBlack);
  f.Text(25, 267, orv::FormatRounded(setting, 0), kYellow);
  f.Text(130, 267, orv::FormatRounded(speed, 0), kYellow);
  const double limit = Tens(Shared(Es5kCurrentLimit));
  const double current = Tens(GaugeNeedle(5));
  f.Needle(260, 202, 67, 0.00344 * limit - 0.84, kRed);
  f.Needle(260, 202, 67, 0.00344 * current - 0.84, kBlack);
  f.Text(195, 267, orv::FormatRounded(limit, 0), kYellow);
  f.Text(295, 267, orv::FormatRounded(current, 0), kYellow);
  const double voltage = Tens(GaugeNeedle(7));
  f.Needle(430, 202, 67, 0.00345 * voltage - 0.84, kBlack);
  f.Text(412, 267, orv::FormatRounded(voltage, 0), kYellow);
}

void Page1Manual(const Frame& f) {
  Picture(kPictureManual);
  const double g7 = GaugeNeedle(7);
  f.ArcNeedle(133, 325, 0.0013 * g7 + 0.77, g7 <= 600 ? NearestInt(99 - g7 / 20) : NearestInt((g7 - 600) / 20 + 69),
              140, kBlack);
  const double g5 = GaugeNeedle(5);
  f.ArcNeedle(388, 325, 0.00111 * g5 + 0.77, g5 <= 700 ? NearestInt(99 - g5 / 23) : NearestInt((g5 - 700) / 23 + 69),
              140, kBlack);
  f.Text(370, 263, orv::FormatRounded(Tens(g5), 0), kYellow);
  const double field = Shared(Wheelset(1).FieldCurrent);
  f.Box(f.X(282), f.Y(123), f.X(0.21 * field), f.Y(21), kOrange);
  f.Text(445, 129, orv::FormatRounded(field, 0), kBlack);
}

void Page1Common(const Frame& f) {
  const float weakening = Shared(LocoSections[1].FieldWeakeningStep);
  if (weakening > 0) {
    const int n = NearestInt(weakening);
    for (int i = 1; i <= n; ++i)
      f.Box(NearestInt(39.0 * i * f.Kx() + 90.0 * f.Kx()), f.Y(317), f.X(30), f.Y(24), kBlack);
  }
  f.Text(141, 323, "1      2      3", kWhite);

  if (ElementLive(154421) || ElementLive(154431)) f.Text(18, 27, ORV_CP1251("ТЦ"), kLightRed);
  if (std::fabs(Shared(Wheelset(1).WheelSpeedKmh) - Shared(Wheelset(8).WheelSpeedKmh)) > 1.0f)
    f.Text(60, 27, ORV_CP1251("ДБ"), kLightRed);
  const bool compressor = ElementLive(154321);
  if (compressor) f.Text(100, 27, ORV_CP1251("МК"), kLightRed);
  if (compressor) f.Text(140, 27, ORV_CP1251("ДМ"), kLightRed);
  if (weakening > 0) f.Text(300, 27, ORV_CP1251("ОВ"), kLightGreen);
  if (ElementLive(154131) || ElementLive(154151) || ElementLive(154171) || ElementLive(154191))
    f.Text(382, 27, ORV_CP1251("ТД"), kLightRed);

  if (Shared(Es5kMotorMode) == 1)
    f.Text(30, 76, ORV_CP1251("АВТОРЕГ_НИЕ"), kPaleYellow);
  else
    f.Text(30, 76, ORV_CP1251("РУЧНОЕ"), kPaleYellow);
  const std::int8_t direction = Shared(Bogies[1].Direction);
  if (direction == 1) f.Text(230, 76, ORV_CP1251("ВПЕРЕД"), kPaleYellow);
  if (direction == -1) f.Text(230, 76, ORV_CP1251("НАЗАД"), kPaleYellow);
  const std::uint8_t regeneration = Shared(Bogies[1].RheostaticBrake);
  if (regeneration == 1) f.Text(370, 76, ORV_CP1251("РЕКУПЕРАЦИЯ"), kPaleYellow);
  if (regeneration == 0) f.Text(370, 76, ORV_CP1251("ТЯГА"), kPaleYellow);
  f.Text(40, 323, ORV_CP1251("РУЧНОЕ"), kPaleYellow);
}

// Speeds on the left (162 units for 140 km/h), currents on the right (162 units for 1400 A), the
// two sections' first field currents along the bottom.
void Page4(const Frame& f) {
  Picture(kPicture4);
  const double setting = Shared(Es5kSpeedSetting);
  f.Bar(31, 41, 162, setting, 140, kYellow);
  f.Text(200, 45, orv::FormatRounded(setting, 0), kYellow);
  for (int i = 1; i <= 4; ++i) {
    const double v = std::fabs(Shared(Wheelset(static_cast<std::size_t>(i)).WheelSpeedKmh));
    f.Bar(31, 50 + 23 * i, 162, v, 140, kOrange);
    f.Text(200, 53 + 23 * i, orv::FormatRounded(v, 0), kOrange);
  }
  for (int i = 1; i <= 4; ++i) {
    const double v = std::fabs(Shared(Wheelset(static_cast<std::size_t>(i + 4)).WheelSpeedKmh));
    f.Bar(31, 164 + 23 * i, 162, v, 140, kOrange);
    f.Text(200, 167 + 23 * i, orv::FormatRounded(v, 0), kOrange);
  }
  const double limit = Shared(Es5kCurrentLimit);
  f.Bar(271, 41, 162, limit, 1400, kYellow);
  f.Text(442, 45, orv::FormatRounded(limit, 0), kYellow);
  for (int i = 1; i <= 4; ++i) {
    const double a = std::fabs(Shared(Wheelset(static_cast<std::size_t>(i)).MotorCurrent));
    f.Bar(271, 50 + 23 * i, 162, a, 1400, kOrange);
    f.Text(442, 53 + 23 * i, orv::FormatRounded(a, 0), kOrange);
  }
  for (int i = 1; i <= 4; ++i) {
    const double a = std::fabs(Shared(Wheelset(static_cast<std::size_t>(i + 4)).MotorCurrent));
    f.Bar(271, 164 + 23 * i, 162, a, 1400, kOrange);
    f.Text(442, 167 + 23 * i, orv::FormatRounded(a, 0), kOrange);
  }
  const double field1 = Shared(Wheelset(1).FieldCurrent);
  f.Bar(6, 328, 174, field1, 1400, kOrange);
  f.Text(186, 331, orv::FormatRounded(field1, 0), kOrange);
  const double field8 = Shared(Wheelset(8).FieldCurrent);
  f.Bar(282, 327, 174, field8, 1400, kOrange);
  f.Text(464, 330, orv::FormatRounded(field8, 0), kOrange);
}

}  // namespace

void Es5kRenderDisplay() {
  // No render target: the display stays dark (the page would otherwise be drawn onto the screen).
  if (Es5kDisplayTexture == 0 || !Vx.StartRenderToTexture) return;
  Vx.StartRenderToTexture(Es5kDisplayTexture);
  if (Vx.Begin2D) Vx.Begin2D();
  const Frame f;
  const std::int8_t page = Shared(Es5kDisplayPage);
  switch (page) {
    case 1:
      if (Shared(Es5kMotorMode) == 1)
        Page1Automatic(f);
      else
        Page1Manual(f);
      Page1Common(f);
      break;
    case 3:
      Picture(kPicture3);
      break;
    case 4:
      Page4(f);
      break;
    case 5:
    case 6:
      Picture(page == 5 ? kPicture5 : kPicture6);
      f.Text(475, 17, std::to_string(Shared(Es5kDisplaySubPage)), kGrey);
      break;
    case 7:
      Picture(kPicture7);
      break;
    default:
      break;
  }
  if (page > 0) {
    const std::string clock =
        std::to_string(Shared(Hour)) + "." + std::to_string(Shared(Minute)) + "." + std::to_string(Shared(ClockSecond));
    f.Text(435, 369, clock, kPaleYellow);
  }
  if (Vx.End2D) Vx.End2D();
  if (Vx.EndRenderToTexture) Vx.EndRenderToTexture();
}
