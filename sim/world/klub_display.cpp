// The safety device's two display layouts. Both draw the same items from one routine; only the
// places, scales and a few details differ, and those live in one layout record per housing.
#include "sim/world/klub_display.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <numbers>
#include <string>

#include "common/cp1251.h"
#include "common/numtext.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/engine_binding.h"
#include "sim/core/klub_state.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/klub_keypad.h"
#include "sim/world/shared_resources.h"

namespace {

using orv::Shared;

// A place or a step in the display's own frame: x and z span the display plane, y is the depth in
// front of or behind it.
struct Vec3 {
  float x, y, z;
};
Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// The colours hold red in the lowest byte and blue in the highest: kRed 0x3333FF has its FF at the
// low end.
constexpr TEngineColor kGreen = 0x33FF33, kRed = 0x3333FF, kYellow = 0x33FFFF, kOrange = 0x00BBFF;
constexpr TEngineColor kWhite = 0xFFFFFF;
// Indexed directly by lamp number 1 to 5. Element 0 only fills the place, as DrawContent rejects
// lamp 0 before reading.
constexpr std::array<TEngineColor, 6> kGlowColours = {0, 0xFFFFFF, 0x3333FF, 0x33AAFF, 0x33DDFF, 0x55FF33};
constexpr float kDotScale = 0.035f;
constexpr float kDigitScale = 0.02f;
// The slots of the shared tables the display draws with.
constexpr int kVigilanceModelSlot = 3, kFirstLampModelSlot = 10, kDisplayTextureSlot = 26;
// Speeds above this draw no more bar dots: keeps a corrupt speed from stalling the frame.
constexpr float kBarSpeedLimit = 1000.0f;

// Everything in which the two housings differ. Both records are filled by position, so a field
// added or moved here must be added or moved in both; two swapped floats would still compile.
struct KlubLayout {
  float (*map)(float);
  float arcStart;  // degrees; a speed's dot stands at arcStart - map(speed)
  Vec3 arcCentre;
  // Half-axes of two ellipses about arcCentre: the dot pair carries the permitted and target dots,
  // the bar pair the speed bar. barCy replaces the centre's y for the bar.
  float dotRx, dotRz;
  float barRx, barRz, barCy;
  Vec3 speedDigits;
  Vec3 directionDot;  // z is the base; the dot moves by 0.003 per unit of the direction value
  bool clampDirection;
  Vec3 permittedDigits;
  float lampX, lampY;
  std::array<float, 6> lampZ;  // by lamp 1..5
  float lampScale;
  float glowX, glowY;
  Vec3 station;
  Vec3 modeShunting, modeTrain;
  float modeScale;
  Vec3 clock;
  Vec3 tapeOffset;
  // Only firstPressure is a place. Each step is added to the place of the item before it, so
  // changing one step also moves the items after it.
  Vec3 firstPressure, secondPressureStep, frequencyStep, trackStep, accelerationStep;
  float accelerationNegativeShift;  // extra step while the acceleration is below -0.1
  Vec3 routeCoordinate;
  Vec3 vigilance;
  bool vigilanceBySine;  // the blink of the indicator: |sin| instead of |cos| of 4 x SimClock
  Vec3 textLine;
  float textLineScale;
  bool textLineByBlanks;  // the three texts from one place, shifted by blanks; else moved on in text units
};

const KlubLayout kLayout1 = {
    MapKlubSpeedToScale,
    252,
    {-0.005f, 0.001f, 0.23f},
    0.0549f,
    0.045f,
    0.0486f,
    0.037f,
    0.001f,
    {-0.011f, 0.001f, 0.237f},
    {-0.005f, 0.001f, 0.1885f},
    false,
    {-0.011f, 0.001f, 0.213f},
    -0.0865f,
    0,
    {0, 0.182f, 0.194f, 0.209f, 0.223f, 0.236f},
    0.89f,
    -0.0865f,
    0.002f,
    {-0.026f, 0.001f, 0.301f},
    {0.068f, 0.001f, 0.323f},
    {0.068f, -0.001f, 0.311f},
    0.012f,
    {0.021f, 0.001f, 0.301f},
    {0.046f, 0, -0.005f},
    {-0.092f, 0.001f, 0.1215f},
    {0.025f, 0, 0},
    {0.043f, 0, 0},
    {0.02f, 0, 0},
    {0.03f, 0, 0},
    0,
    {-0.072f, 0.001f, 0.301f},
    {-0.016f, 0, 0},
    false,
    {-0.092f, 0.001f, 0.143f},
    0.011f,
    true,
};

const KlubLayout kLayout2 = {
    MapKlubSpeedToScale2,
    242,
    {-0.014f, 0, 0.145f},
    0.046f,
    0.043f,
    0.039f,
    0.037f,
    -0.001f,
    {-0.02f, 0, 0.151f},
    {-0.014f, 0, 0.105f},
    true,
    {-0.02f, 0, 0.129f},
    -0.0875f,
    -0.001f,
    {0, 0.094f, 0.107f, 0.12f, 0.133f, 0.146f},
    0.717f,
    -0.0875f,
    0,
    {-0.027f, 0, 0.208f},
    {-0.02f, 0, 0.229f},
    {-0.006f, 0, 0.229f},
    0.011f,
    {0.022f, 0, 0.208f},
    {-0.017f, 0, 0.021f},
    {0.06f, 0, 0.178f},
    {0, 0, -0.022f},
    {0.022f, 0, 0},
    {-0.024f, 0, -0.022f},
    {0.024f, 0, 0},
    0.021f,
    {-0.067f, 0, 0.208f},
    {-0.006f, 0, -0.05f},
    true,
    {-0.079f, 0, 0.071f},
    0.01f,
    false,
};

std::uint8_t TextAlpha() {
  // The cap comes before the narrowing to 8 bits: a brightness of 300 gives 255, where a bare cast
  // would wrap to 44.
  return static_cast<std::uint8_t>(std::min<std::uint16_t>(KlubBrightness, 255));
}

// Starts a text's frame: standing in the display plane at its place, in its colour.
void BeginText(Vec3 at, float scale, TEngineColor colour) {
  // The block stays open on return, so the caller writes its text and then calls EndObj3D itself.
  Vx.BeginObj3D();
  Vx.Position3D(at.x, at.y, at.z);
  Vx.RotateX(-90);
  Vx.Scale3D(scale);
  Vx.SetTexture(0);
  Vx.Color3D(colour, TextAlpha(), 0, 0);
}

void Text(Vec3 at, float scale, TEngineColor colour, const std::string& text) {
  // Leaves before BeginText, so an empty text opens no block that would need closing.
  if (text.empty()) return;
  BeginText(at, scale, colour);
  Vx.Write3D(Font3D, text.c_str());
  Vx.EndObj3D();
}

std::string Padded(long long value, std::size_t width) {
  std::string s = std::to_string(value);
  // Pads but never cuts: 7 at width 3 becomes 007, while 1234 stays whole.
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

// The nearest integer, halves to the even neighbour (the default rounding mode).
long long Nearest(double v) {
  // NaN and infinities become 0, and the clamp below keeps finite values within long long, since
  // converting a value out of range is undefined.
  if (!std::isfinite(v)) return 0;
  return static_cast<long long>(std::nearbyint(std::clamp(v, -1e15, 1e15)));
}

Vec3 ArcPoint(const KlubLayout& l, float speed, float rx, float rz, float cy) {
  // The angle falls as the speed rises, so points run clockwise with x to the right and z up. The
  // result lies on an ellipse with half-axes rx and rz; the depth is passed separately.
  const double a = (l.arcStart - l.map(speed)) * (std::numbers::pi / 180.0);
  return {static_cast<float>(l.arcCentre.x + rx * std::cos(a)), cy,
          static_cast<float>(l.arcCentre.z + rz * std::sin(a))};
}

void Dot(Vec3 at, TEngineColor colour) {
  Text(at, kDotScale, colour, ".");
}

void DrawModelAt(Vec3 at, float scale, std::uint32_t model, std::uint32_t texture, std::uint8_t alpha, bool scaled) {
  // A model handle of 0 draws nothing. When scaled is false, the scale argument is ignored.
  if (model == 0) return;
  Vx.BeginObj3D();
  Vx.Position3D(at.x, at.y, at.z);
  if (scaled) Vx.Scale3D(scale);
  Vx.SetTexture(texture);
  Vx.Color3D(kWhite, alpha, 0, 0);
  Vx.DrawModel(static_cast<TModelHandle>(model), 0, 0);
  Vx.EndObj3D();
}

// The last station within 50 segments of the locomotive, its name cut to 8 characters.
std::string NearStationName() {
  std::string name;
  // Stations are read from element 1, so the last usable index is size - 1. Capping the count
  // there keeps the loop inside the container, and an empty one gives -1 and no pass.
  const std::int32_t count = std::min<std::int64_t>(StationCount, static_cast<std::int64_t>(Stations.size()) - 1);
  for (std::int32_t i = 1; i <= count; ++i) {
    const TStation& s = Stations[static_cast<std::size_t>(i)];
    // The subtraction is done in 64 bits so that distant positions cannot overflow it. The limit
    // is strict: 49 segments away matches, 50 does not.
    if (std::abs(static_cast<std::int64_t>(s.Position) - CurrentSegment) < 50) name = s.Name.substr(0, 8);
  }
  return name;
}

std::string PressureText(float pressure) {
  // With the flag at 1 a pressure of 5.0 is shown as a tenth with two decimals, 0.50; otherwise as
  // 5.0.
  if (KlubPressureInPascal == 1) return orv::FormatFixed(pressure / 10.0, 2);
  return orv::FormatFixed(pressure, 1);
}

void DrawValues(const KlubLayout& l, float thirdPressure, double acceleration) {
  TWagon& brake = LocoSections[1].Brake;
  const float first =
      KlubShowCylinderPressure == 1 ? Shared(brake.BrakeCylinder.Pressure) : Shared(brake.BrakePipe.Pressure);
  constexpr float kScale = 0.011f;
  // A running place: each item is drawn at it and then the next step is added, so the order of the
  // calls below must match the order of the steps in the layout.
  Vec3 at = l.firstPressure;
  Text(at, kScale, kGreen, PressureText(first));
  at = at + l.secondPressureStep;
  Text(at, kScale, kGreen, PressureText(thirdPressure));
  at = at + l.frequencyStep;
  Text(at, kScale, kGreen, KlubTrackDataValid == 1 ? ORV_CP1251("ЭК") : std::to_string(AlsnFrequency));
  at = at + l.trackStep;
  std::string track = std::to_string(KlubTrackNumber);
  // States 1 and 0 each add their own two letters to the track number; other states leave it bare.
  if (KlubEntryState == 1) track += ORV_CP1251("ПР");
  if (KlubEntryState == 0) track += ORV_CP1251("НП");
  Text(at, kScale, kGreen, track);
  at = at + l.accelerationStep;
  if (acceleration < -0.1) at.x += l.accelerationNegativeShift;
  // Values from -0.1 to 0.1 inclusive print as 0.0. NaN fails both comparisons, so the isfinite
  // test below is what catches it.
  const bool still = acceleration >= -0.1 && acceleration <= 0.1;
  Text(at, kScale, kGreen,
       still || !std::isfinite(acceleration) ? std::string("0.0") : orv::FormatFixed(acceleration, 1));
}

void DrawTextLine(const KlubLayout& l) {
  // All three texts share this one block, its scale and its colour. With blanks, the second and
  // third texts start from the same place and are pushed right by 11 and 52 blanks.
  BeginText(l.textLine, l.textLineScale, kGreen);
  if (l.textLineByBlanks) {
    if (!KlubDistanceText.empty()) Vx.Write3D(Font3D, KlubDistanceText.c_str());
    if (!KlubPromptText.empty()) Vx.Write3D(Font3D, (std::string(11, ' ') + KlubPromptText).c_str());
    if (!KlubEntryText.empty()) Vx.Write3D(Font3D, (std::string(52, ' ') + KlubEntryText).c_str());
  } else {
    if (!KlubDistanceText.empty()) Vx.Write3D(Font3D, KlubDistanceText.c_str());
    // The moves come after the scaling, so 3.1 at scale 0.01 is 0.031 in the display's frame. They
    // run even when a text is empty, which keeps the later texts in place.
    Vx.Position3D(3.1f, 0, 0);
    if (!KlubPromptText.empty()) Vx.Write3D(Font3D, KlubPromptText.c_str());
    Vx.Position3D(10.1f, 0, 0);
    if (!KlubEntryText.empty()) Vx.Write3D(Font3D, KlubEntryText.c_str());
  }
  Vx.EndObj3D();
}

void DrawContent(const KlubLayout& l, std::uint8_t showDevicePart, std::int8_t direction, float thirdPressure) {
  // The sign is dropped, so running backwards shows the same digits and bar.
  const float speed = std::fabs(Shared(Wheelsets[1].WheelSpeedKmh));
  const std::uint16_t permitted = Shared(KlubPermittedSpeed);
  // Read once, so the digits and the vigilance indicator blink by the same time. With 60 permitted
  // the digits are steady below 57; from 57 up they show only while |cos| exceeds 0.5, two thirds
  // of the time.
  const double clock = SimClock;

  // Speed digits, blinking near or above the permitted speed.
  if (permitted - speed > 3.0f || std::fabs(std::cos(4.0 * clock)) > 0.5)
    Text(l.speedDigits, kDigitScale, kGreen, Padded(Nearest(speed), 3));
  // Direction dot.
  int m = direction;
  if (l.clampDirection) m = std::clamp(m, -1, 1);
  // At 0 there is no dot. In the first layout 1 puts it at z 0.1885 + 0.003 = 0.1915, and -1 as
  // far below the base.
  if (m != 0) Dot({l.directionDot.x, l.directionDot.y, l.directionDot.z + 0.003f * static_cast<float>(m)}, kGreen);

  if (showDevicePart == 1) {
    Text(l.permittedDigits, kDigitScale, kRed, Padded(permitted, 3));
    const std::uint16_t lamp = Shared(CabSignalLamp);
    // The range check guards both lampZ and kGlowColours, and maps lamps 1 to 5 to model slots 10
    // to 14. With other values no lamp is lit.
    if (lamp >= 1 && lamp <= 5) {
      const float z = l.lampZ[lamp];
      DrawModelAt({l.lampX, l.lampY, z}, l.lampScale, SharedModel(kFirstLampModelSlot + lamp - 1),
                  SharedTexture(kDisplayTextureSlot), 255, true);
      DrawLampGlow(kGlowColours[lamp], 254, l.glowX, l.glowY, z, 0, 0, 0.45f);
    }
    Dot(ArcPoint(l, permitted, l.dotRx, l.dotRz, l.arcCentre.y), kRed);
    const std::uint16_t target = Shared(KlubTargetSpeed);
    // The target dot needs a target below the permitted speed, above 5, and a positive coordinate:
    // with 60 permitted, 40 is drawn but 60 is not.
    if (target < permitted && target > 5 && Shared(KlubTargetCoordinate) > 0)
      Dot(ArcPoint(l, target, l.dotRx, l.dotRz, l.arcCentre.y), kYellow);
  }

  // Speed bar in 5 km/h steps.
  const float barTop = std::isfinite(speed) ? std::min(speed, kBarSpeedLimit) : 0.0f;
  // The count includes the dot for 0: a speed of 62 gives 12 steps and 13 dots, from 0 to 60, and
  // a standing locomotive still shows one.
  const int steps = static_cast<int>(std::floor(barTop / 5.0f));
  for (int i = 0; i <= steps; ++i) Dot(ArcPoint(l, 5.0f * static_cast<float>(i), l.barRx, l.barRz, l.barCy), kGreen);

  if (KlubTrackDataValid == 1) Text(l.station, 0.011f, kOrange, NearStationName());
  if (KlubDisplayMode == 1)
    Text(l.modeShunting, l.modeScale, kGreen, ORV_CP1251("М"));
  else
    Text(l.modeTrain, l.modeScale, kGreen, ORV_CP1251("П"));
  Text(l.clock, 0.011f, kGreen, Padded(Hour, 2) + ":" + Padded(Minute, 2) + ":" + Padded(ClockSecond, 2));
  if (IsWriteStrip != 0) Text(l.clock + l.tapeOffset, 0.01f, kGreen, "oo");

  DrawValues(l, thirdPressure, Shared(TrainAcceleration));
  if (KlubTrackDataValid == 1)
    Text(l.routeCoordinate, 0.011f, kGreen, orv::FormatFixed(Shared(RouteCoordinate) / 1000.0, 3));

  if (Shared(VigilanceAlarm) == 1) {
    std::uint8_t alpha = 255;
    // While armed, the indicator fades in and out by its alpha; otherwise it stays at full 255. A
    // wave of 0.5 gives 127.5, rounded to 128.
    if (Shared(EpkArmed) == 1) {
      const double wave = l.vigilanceBySine ? std::sin(4.0 * clock) : std::cos(4.0 * clock);
      alpha = static_cast<std::uint8_t>(std::clamp<long long>(Nearest(std::fabs(wave) * 255.0), 0, 255));
    }
    DrawModelAt(l.vigilance, 1, SharedModel(kVigilanceModelSlot), SharedTexture(kDisplayTextureSlot), alpha, false);
  }
  DrawTextLine(l);
}

}  // namespace

// The scale is stretched between 45 and 95 and squeezed from 95 to 145, with 1.2 degrees per km/h
// outside. The added quarter is 0 at 45, peaks at 12.5 at 95 and falls back to 0 at 145, so the
// pieces join: 45 gives 54 degrees, 95 gives 129, 100 gives 133.5.
float MapKlubSpeedToScale(float v) {
  const double q = 5.0 * std::nearbyint(std::fabs(static_cast<double>(v)) / 5.0);
  if (q <= 45) return static_cast<float>(1.2 * q);
  if (q <= 95) return static_cast<float>(1.2 * (q + (q - 45) / 4));
  if (q <= 140) return static_cast<float>(1.2 * (q + (145 - q) / 4));
  return static_cast<float>(1.2 * q);
}

// Each band multiplies the whole speed by its own factor, not just the part above the band's
// start, so the step at a border is uneven: 30 gives 58.5 degrees, 35 gives 68.95. The result
// still grows across every border, which a changed factor must preserve.
float MapKlubSpeedToScale2(float v) {
  const double q = 5.0 * std::nearbyint(std::fabs(static_cast<double>(v)) / 5.0);
  if (q <= 30) return static_cast<float>(1.95 * q);
  if (q <= 60) return static_cast<float>(1.97 * q);
  if (q <= 90) return static_cast<float>(1.91 * q);
  if (q <= 120) return static_cast<float>(1.88 * q);
  return static_cast<float>(1.9 * q);
}

void DrawKlubDisplay(std::uint8_t ShowDevicePart, std::uint8_t Power, std::int8_t Direction, float X, float Y, float Z,
                     float Angle, float ThirdPressure) {
  // Runs ahead of the drawing, so the texts drawn below already reflect this frame's keypad
  // handling, and it does not depend on Power.
  ProcessKlubKeypad();
  Vx.BeginObj3D();
  Vx.Position3D(X, Y, Z);
  Vx.RotateZ(Angle);
  if (Power == 1) DrawContent(kLayout1, ShowDevicePart, Direction, ThirdPressure);
  Vx.EndObj3D();
}

void DrawKlubDisplay2(std::uint8_t ShowDevicePart, std::uint8_t Power, std::int8_t Direction, float X, float Y, float Z,
                      float Tilt, float Angle, float ThirdPressure) {
  ProcessKlubKeypad();
  Vx.BeginObj3D();
  Vx.Position3D(X, Y, Z);
  // The tilt must stay before the turn about z: rotations do not commute, and swapping them would
  // lean the display about another axis.
  Vx.RotateX(Tilt);
  Vx.RotateZ(Angle);
  if (Power == 1) DrawContent(kLayout2, ShowDevicePart, Direction, ThirdPressure);
  Vx.EndObj3D();
}
