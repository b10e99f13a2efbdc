// The VL82M's cab in 3D (shell, desk, shared devices, handles, needles, switches, lamps, the
// electro-pneumatic brake's panel and the headlight glow), section 2's pantograph and running
// gear, and the status text over the cab view. Window thread, every frame.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/ac_cab_drawing.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl82/vl82.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

// The unit's models and textures, in the order Vl82Load loads them.
enum Model {
  // The values are passed to UnitModel as indices, so they count from 1 and run on to kEptNeedle
  // at 15. An entry inserted in the middle shifts every later one and must be matched by the load
  // order.
  kShell = 1,
  kControllerHandle,
  kReverserHandle,
  kDesk,
  kInstrumentLight,
  kEptPanel,
  kPressureNeedle,
  kSwitch,
  kFieldHandle,
  kElectricNeedle,
  kEptValveAttachment,
  kLamp,
  kHeadlightGlow,
  kSwitch2,
  kEptNeedle,
};
enum Texture { kCabTexture = 1, kDeskTexture, kEptTexture };
constexpr int kBrakeValveTextureSlot = 28;

// CabAnimValues entries of the VL82: the three handles, the three EPT lamps, the panel lamps.
constexpr std::size_t kControllerAngle = 1, kReverserAngle = 2, kFieldAngle = 3, kEptLamps = 4, kPanelLamps = 7;

constexpr TEngineColor kWhite = 0xFFFFFF;

// One of the VL82's parts with the desk texture, frame 1, scale 1, unless told otherwise.
void Part(Model model, double x, double y, double z, double ax, double ay, double az, std::uint8_t alpha = 255,
          TEngineColor colour = kWhite, std::uint32_t texture = 0) {
  // Texture 0 stands for "not given" and falls back to the desk texture; the EPT panel and the
  // valve attachment pass their own.
  Vl82DrawCabPart(UnitModel(model), texture != 0 ? texture : UnitTexture(kDeskTexture), 1, x, y, z, ax, ay, az, 1.0,
                  alpha, colour);
}

void DrawSharedDevices() {
  DrawSpeedRecorder(false, 1.26f, 6.928f, 3.597f, 25, 0);
  DrawIndependentBrakeValve(254, 1, 1.325f, 6.744f, 3.324f, -115, static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(-1, -1, 1.261f, 6.536f, 3.248f, -90, static_cast<float>(BrakeValveHandle));
  DrawEpkValve(CabControlPosition(1505), 1, 1, -1.33f, 6.443f, 2.819f, 90);
  DrawBrakeDevice367(AirCockOpen(31), 1.226f, 6.473f, 2.636f, 47);
  DrawVigilanceButton(static_cast<std::int8_t>(Shared(VigilanceButton1)), 0.668f, 6.676f, 2.913f, 0, 0, 1.0f);
}

// The angles live in CabAnimValues from frame to frame: each call moves them toward the angle of
// the current control position, so a handle glides instead of jumping between notches.
void DrawHandles() {
  const double rate = FrameScale;
  double& controller = CabAnimValues[kControllerAngle];
  double& reverser = CabAnimValues[kReverserAngle];
  double& field = CabAnimValues[kFieldAngle];
  // 2.25 degrees a notch: notch 38 gives a target of 85.5 and notch -1 gives -2.25. The constant
  // 42.3 comes off only when drawing, so the handle travels from -42.3 at notch 0 to 43.2 at notch
  // 38. This handle is given half the smoothing rate of the other two.
  SmoothToward(controller, Shared(Vl82ControllerNotch) * 2.25, rate / 2);
  // Position 1 is the upright one at 0 degrees and each step is 30. The sign is turned at the draw
  // call, so position 2 has a target of 30 and is drawn at -30.
  SmoothToward(reverser, (CabControlPosition(340) - 1) * 30.0, rate);
  SmoothToward(field, CabControlPosition(341) * 20.0, rate);
  Part(kControllerHandle, 0.371, 6.464, 3.28, 0, 0, controller - 42.3);
  Part(kReverserHandle, 0.569, 6.286, 3.029, 0, 0, -reverser);
  Part(kFieldHandle, 0.464, 6.274, 3.282, 0, 0, field);
}

void DrawNeedles() {
  // The shake needs both a live catenary and the compressor's element at potential 1; it is added
  // to the needle of gauge 3 alone.
  const bool compressor = Shared(CatenaryVoltage) > 1.0 && E(1412101).Potential == 1;
  const double shake = ReservoirNeedleShake(compressor);
  // The pressure needles are drawn at 0.95 of their size.
  const auto pressure = [](double x, double ay) {
    Vl82DrawCabPart(UnitModel(kPressureNeedle), UnitTexture(kDeskTexture), 1, x, 6.922, 3.095, 33, ay, 0, 0.95, 255,
                    kWhite);
  };
  // A needle rests at 130 degrees and turns back as its gauge rises: at 26 degrees a unit a
  // reading of 5 stands at 0. Gauge 3 has the coarser scale of 16.4, so a reading of 9 stands at
  // -17.6 before the shake.
  pressure(0.672, 130 - 26 * GaugeNeedle(4));
  pressure(0.823, 130 - 16.4 * GaugeNeedle(3) + shake);
  pressure(0.972, 130 - 26 * GaugeNeedle(2));
  pressure(1.119, 130 - 26 * GaugeNeedle(1));
  const auto electric = [](double x, double ay) { Part(kElectricNeedle, x, 7.001, 3.219, 33, ay, 0); };
  electric(1.117, 112 - 0.31 * GaugeNeedle(7));
  electric(0.973, 112 - 0.31 * GaugeNeedle(8));
  // This needle has no gauge behind it and stays at 112, the zero angle of its neighbours.
  electric(0.824, 112);
  // Gauges 9 and 10 are the line voltmeters in kV, each with its own scale: 3 kV on gauge 9 gives
  // 112 - 165 = -53, and 25 kV on gauge 10 gives 112 - 180 = -68.
  electric(0.673, 112 - 55 * GaugeNeedle(9));
  electric(0.522, 112 - 7.2 * GaugeNeedle(10));
  if (EptEquipped == 1) Part(kEptNeedle, 0.616, 7.053, 3.342, 0, 40 - 5 * Shared(EptLineCurrent), 0);
}

// Positions 0, 1 and 2 give -30, 0 and 30 degrees.
double SwitchAngle(std::uint32_t control) {
  return CabControlPosition(control) * 30.0 - 30.0;
}

void DrawSwitches() {
  const auto row1 = [](double x, double ax) { Part(kSwitch, x, 6.761, 2.949, ax, 0, 0); };
  const auto row2 = [](double x, double ax) { Part(kSwitch, x, 6.686, 2.949, ax, 0, 0); };
  struct Pair {
    double x;
    std::uint32_t first, second;
  };
  // Each entry is one column of the panel: the first control is drawn in row 1 and the second
  // below it in row 2, at the same x.
  static constexpr Pair kPairs[] = {{1.174, 22318, 22418}, {1.128, 22316, 22416}, {1.082, 22314, 22414},
                                    {1.034, 22312, 22412}, {0.987, 22310, 22410}, {0.936, 2238, 2248}};
  for (const Pair& p : kPairs) {
    row1(p.x, SwitchAngle(p.first));
    row2(p.x, SwitchAngle(p.second));
  }
  // One control with three positions is shown as two switches: at 0 both are at -30, at 1 the one
  // at x 0.839 goes to 0, and at 2 the one at x 0.791 follows it.
  const std::int8_t lights = CabControlPosition(2234);
  row1(0.888, -30);
  row1(0.839, lights > 0 ? 0 : -30);
  row2(0.839, SwitchAngle(2244));
  row1(0.791, lights == 2 ? 0 : -30);
  row2(0.791, -30);

  struct Second {
    double x;
    std::uint32_t control;
  };
  static constexpr Second kRow3[] = {{0.693, 12158}, {0.638, 12159}, {0.581, 121511}, {0.526, 121510}};
  // These turn 60 degrees a position, from -30 at 0 to 30 at 1, unlike the 30 degrees of
  // SwitchAngle.
  for (const Second& s : kRow3) Part(kSwitch2, s.x, 6.751, 2.966, CabControlPosition(s.control) * 60.0 - 30.0, 0, 0);
  if (EptEquipped == 1) {
    // Control 8192 is also spread over two switches: position 1 turns the first, position 2 turns
    // the first and the third. The middle one is fixed at -120.
    const std::int8_t ept = CabControlPosition(8192);
    Part(kSwitch2, 0.692, 7.066, 3.372, ept > 0 ? -60 : -120, 0, 0);
    Part(kSwitch2, 0.791, 7.066, 3.356, -120, 0, 0);
    Part(kSwitch2, 0.858, 7.066, 3.356, ept == 2 ? -60 : -120, 0, 0);
  }
}

void DrawSignalsAndLights() {
  DrawCabSignalLamps(static_cast<std::int8_t>(Shared(CabSignalLamp)), 0, 7.33f, 3.593f, 0, 15);
  Part(kInstrumentLight, 0, 0, 0, 0, 0, 0, AlphaOf(196.0 * Shared(CabLightIntensity)));
  // The sum is compared, not each value: with the repeat flag and ConX both at 1 it is 2 and the
  // lamp is not drawn. The alarm lamp below follows the same rule.
  if (Shared(VigilanceRepeat) + ConX == 1) Part(kLamp, 1.069, 7.054, 3.338, 0, 0, 0);
  if (Shared(VigilanceAlarm) + ConX == 1)
    Part(kLamp, 0.47, 7.054, 3.342, 0, 0, 0, AlphaOf(std::fabs(std::cos(6.0 * SimClock)) * 255.0));
}

void DrawPanelLamps() {
  struct Lamp {
    std::uint32_t element;
    double x, y, z;
    TEngineColor colour;
  };
  static constexpr Lamp kLamps[] = {
      {131950, 0.301, 7.017, 3.283, 0x9999FF},  {131990, 0.352, 7.017, 3.283, 0xBBEE33},
      {131910, 0.402, 7.017, 3.283, 0x9999FF},  {131960, 0.301, 6.986, 3.234, 0x9999FF},
      {1319100, 0.352, 6.986, 3.234, 0x9999FF}, {131920, 0.402, 6.986, 3.234, 0x9999FF},
      {131970, 0.301, 6.954, 3.185, 0xBBEE33},  {131930, 0.402, 6.954, 3.185, 0xBBEE33},
      {131980, 0.301, 6.922, 3.136, 0xFFFFFF},  {24101, 0.352, 6.922, 3.136, 0xFFFFFF},
      {131940, 0.402, 6.922, 3.136, 0xFFFFFF},  {131914, 0.352, 6.891, 3.088, 0xFFFFFF},
      {1319120, 0.352, 6.86, 3.041, 0xFFFFFF},
  };
  // Element flows are read only while the scheme is settled. Otherwise the lamps are still drawn,
  // at the brightness they last had, so they do not flicker on half-solved currents.
  const bool settled = SchemeIsSettled();
  std::size_t slot = kPanelLamps;
  for (const Lamp& l : kLamps) {
    // A lamp's slot follows from its place in the table: the 13 lamps take CabAnimValues 7 to 19.
    // The index must advance for every lamp, settled or not, and a longer table needs more free
    // slots after 19.
    double& value = CabAnimValues[slot++];
    if (settled) SmoothToward(value, E(l.element).Flow * 196.0, FrameScale);
    Part(kLamp, l.x, l.y, l.z, 33, 0, 0, AlphaOf(value), l.colour);
  }
}

// The EPT panel's lamps, and the power of the train line from element 8963.
void DrawEptLamps() {
  if (EptEquipped != 1) return;
  double* lamps = &CabAnimValues[kEptLamps];
  if (SchemeIsSettled()) {
    const bool powered = E(8963).Potential == 1;
    // Drawing has a side effect here: EptPower is shared state, and it is refreshed only with the
    // brake fitted and the scheme settled, otherwise keeping its last value.
    SetShared(EptPower, static_cast<std::int8_t>(powered ? 1 : 0));
    const std::int8_t command = Shared(EptCommand);
    SmoothToward(lamps[0], powered ? 255.0 : 0.0, FrameScale);
    // Lamp 0 shows the power alone; lamps 1 and 2 also need command 1 or 2, so at most one of them
    // is heading for full brightness and both fade out when the power goes.
    SmoothToward(lamps[1], powered && command == 1 ? 255.0 : 0.0, FrameScale);
    SmoothToward(lamps[2], powered && command == 2 ? 255.0 : 0.0, FrameScale);
  }
  static constexpr double kX[3] = {0.749, 0.799, 0.85};
  for (int k = 0; k < 3; ++k) Part(kLamp, kX[k], 7.055, 3.411, 0, 0, 0, AlphaOf(lamps[k]));
}

}  // namespace

void Vl82DrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                     double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha,
                     std::uint32_t colour) {
  DrawCabModel(model, texture, frame, x, y, z, angleX, angleY, angleZ, scale, alpha, colour, true);
}

void Vl82DrawCab() {
  BeginAcCab(UnitModel(kShell), UnitTexture(kCabTexture), UnitModel(kDesk), UnitTexture(kDeskTexture), &DrawPantograph);
  DrawSharedDevices();
  if (EptEquipped == 1) {
    Part(kEptPanel, 0, 0, 0, 0, 0, 0, 255, kWhite, UnitTexture(kEptTexture));
    // The attachment sits at the same point and angle as the driver's brake valve in
    // DrawSharedDevices, so the two sets of coordinates must be changed together.
    Part(kEptValveAttachment, 1.261, 6.536, 3.248, 0, 0, -90, 255, kWhite, SharedTexture(kBrakeValveTextureSlot));
  }

  DrawHandles();
  DrawNeedles();
  DrawSwitches();
  DrawSignalsAndLights();
  DrawPanelLamps();
  DrawEptLamps();
  // The parts above are drawn between BeginAcCab and EndObj3D; a new part belongs before the
  // closing call.
  DrawHeadlightGlow(UnitModel(kHeadlightGlow));
  Vx.EndObj3D();
}

void Vl82DrawSection(std::int32_t section) {
  static constexpr float kWheelsetY[4] = {5.23f, 2.27f, -2.32f, -5.28f};
  DrawAcSecondSection(section, &DrawPantograph, kWheelsetY);
}

void Vl82DrawOverlay() {
  const std::int32_t page = Shared(CurrentPage);
  if (page == 0) {
    const std::string notch = ORV_CP1251("КМЭ ") + std::to_string(Shared(Vl82ControllerNotch));
    Vx.DrawText2D(Font2D, 150, 2, notch.c_str(), kWhite, 250, 0.6);
    const int field = CabControlPosition(341);
    // A negative position of control 341 has no number to show and gets the word instead; 0 and up
    // are printed as they are.
    const std::string handle = field >= 0 ? ORV_CP1251("ОП ") + std::to_string(field) : ORV_CP1251("Реостат");
    Vx.DrawText2D(Font2D, 220, 2, handle.c_str(), kWhite, 250, 0.6);
  } else if (page == 1 && CabPages.size() > 1) {
    // The size check before this keeps the index in range. Both spots are offset from the page's
    // origin, so they stay on the picture when the page is moved.
    const TCabPage& plan = CabPages[1];
    DrawClickSpot(static_cast<std::int16_t>(plan.OriginX + 919), static_cast<std::int16_t>(plan.OriginY + 696), 1.0f);
    DrawChangeCabButton(static_cast<std::int16_t>(plan.OriginX + 480), static_cast<std::int16_t>(plan.OriginY + 358));
  }
}
