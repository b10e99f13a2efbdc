// The VL80T's cab in 3D (shell, desk, shared devices, handles, needles, switches, lamps, the EPT
// box of the equipped locomotive, the headlight beam), section 2's pantograph and running gear,
// and the text over the screen (receiver diagnostics, the handles and traction values, the
// page-1 controls). Window thread, every frame.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/cp1251.h"
#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/ac_cab_drawing.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl80t/vl80t.h"
#include "sim/main/hud_format.h"
#include "sim/main/receiver_link.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/klub_display.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

// The unit's models and textures, in the order Vl80tLoad loads them.
enum Model {
  // The values go to UnitModel as they stand, so a model inserted in the middle shifts the number
  // of each one after it. Keep this list and the load order in step.
  kShell = 1,
  kDesk,
  kControllerHandle,
  kReverserHandle,
  kToggle,
  kMeterNeedle,
  kPressureNeedle,
  kLamp,
  kPositionNeedle,
  kCabLights,
  kEptToggle,
  kEptBox,
  kEptValveAttachment,
  kEptNeedle,
  kHeadlightBeam,
};
enum Texture { kCabTexture = 1, kDeskTexture, kEptTexture };
// An index for SharedTexture, not for UnitTexture: the valve attachment takes its texture from the
// shared set.
constexpr int kBrakeValveTextureSlot = 28;

// CabAnimValues entries of this cab: the two handles, the panel lamps, the EPT lamps.
constexpr std::size_t kControllerAngle = 1, kReverserAngle = 2, kPanelLamps = 3, kEptLamps = 20;

// Red sits in the lowest byte: 0x8888FF is red 255 with green and blue at 136.
constexpr TEngineColor kWhite = 0xFFFFFF, kRed = 0x8888FF, kGreen = 0xBBEE33;
// Alpha of a lamp at full brightness, on the 0 to 255 scale that Part passes on.
constexpr double kLit = 196.0;

// One of the VL80T's parts, with the desk texture unless told otherwise.
void Part(Model model, double x, double y, double z, double ax, double ay, double az, std::int32_t alpha = 255,
          TEngineColor colour = kWhite, std::uint32_t texture = 0, double scale = 1.0) {
  // Texture 0 stands for the desk texture, so a caller that wants another passes the result of
  // UnitTexture or SharedTexture, not a value of the Texture enum.
  Vl80tDrawCabPart(UnitModel(model), texture != 0 ? texture : UnitTexture(kDeskTexture), 1, x, y, z, ax, ay, az, scale,
                   alpha, colour);
}

void DrawSharedDevices() {
  // DrawSignals tests the same flag to choose the matching lamps; change both together, or one
  // device gets the other's signals.
  if (KlubInstalled != 0)
    DrawKlubUnit(1.26f, 6.928f, 3.497f, 25);
  else
    DrawSpeedRecorder(false, 1.26f, 6.928f, 3.597f, 25, 0);
  DrawIndependentBrakeValve(254, 1, 1.325f, 6.744f, 3.324f, -115, static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(-1, -1, 1.261f, 6.536f, 3.248f, -90, static_cast<float>(BrakeValveHandle));
  DrawBrakeDevice367(AirCockOpen(31), 1.226f, 6.473f, 2.636f, 47);
  DrawEpkValve(CabControlPosition(1505), 1, 1, 1.3f, 5.913f, 2.8f, 0);
  DrawVigilanceButton(static_cast<std::int8_t>(Shared(VigilanceButton1)), 0.593f, 6.475f, 2.913f, -90, 0, 1.0f);
}

// The angles live in CabAnimValues between frames, and the references let SmoothToward update them
// in place, so a handle swings to a new position instead of jumping. The targets are 23 degrees a
// position for the controller and 20 for the reverser.
void DrawHandles() {
  double& controller = CabAnimValues[kControllerAngle];
  double& reverser = CabAnimValues[kReverserAngle];
  SmoothToward(controller, 23.0 * CabControlPosition(1214), FrameScale / 2);
  SmoothToward(reverser, 20.0 * CabControlPosition(1212), FrameScale / 2);
  // Truncation turns the handle in whole degrees. Controller position 6 settles at 138 and is
  // drawn at 108; position -1 settles at -23 and is drawn at -53.
  Part(kControllerHandle, 0.466, 6.575, 3.026, 0, 0, std::trunc(controller) - 30);
  // The sign is opposite to the controller's: reverser position 4 settles at 80 and is drawn at
  // -50, position -1 at 50.
  Part(kReverserHandle, 0.466, 6.575, 3.039, 0, 0, 30 - std::trunc(reverser));
}

void DrawNeedles() {
  const auto pressure = [](double x, double ay) {
    Part(kPressureNeedle, x, 6.923, 3.103, 33, ay, 0, 255, kWhite, 0, 0.95);
  };
  // The shake depends on element 141201 being live and is added to the needle of gauge 3 alone.
  const double shake = ReservoirNeedleShake(E(141201).Potential == 1);
  // The needle starts at 134 degrees and turns back 26.8 a unit: a reading of 5 stands at 0, 10 at
  // -134. Gauge 3 has a coarser scale, 16.4 degrees a unit, so the same swing covers about 16
  // units.
  pressure(0.5335, 134 - 26.8 * GaugeNeedle(4));
  pressure(0.6815, 130 - 16.4 * GaugeNeedle(3) + shake);
  pressure(0.8325, 134 - 26.8 * GaugeNeedle(2));
  pressure(0.9795, 134 - 26.8 * GaugeNeedle(1));
  const auto meter = [](double x, double ay) { Part(kMeterNeedle, x, 7.004, 3.224, 33, ay, 0); };
  // No gauge drives this meter: it stays at 115, the angle the meters of gauges 5 and 6 have at
  // zero. The one at 0.532 is fixed in the same way.
  meter(1.126, 115);
  // Nine degrees a controller position: 0 stands at 0, the last position, 38, at -342.
  Part(kPositionNeedle, 0.979, 7.004, 3.224, 33, -9.0 * Shared(LocoSections[1].ControllerPosition), 0);
  meter(0.831, 115 - 0.155 * GaugeNeedle(5));
  meter(0.681, 115 - 0.155 * GaugeNeedle(6));
  meter(0.532, 115);
  meter(0.385, 116 - 0.156 * GaugeNeedle(8));
  // The value is in volts, whatever the variable's name says; the factors in the next formula rely
  // on that.
  const double kv = GaugeNeedle(7);
  // The scale widens toward the top because the factor grows with the voltage. 12500 V turns the
  // needle 2.25 * 0.00189 * 12500 = 53 degrees, to about 59; 25000 V turns it 3.5 * 0.00189 *
  // 25000 = 165 degrees, to about -53.
  Part(kMeterNeedle, 0.386, 6.923, 3.102, 33, 112 - (1 + 0.0001 * kv) * 0.00189 * kv, 0);
  if (EquipmentVariant == 1) Part(kEptNeedle, 0.167, 7.053, 3.342, 0, 40 - 5 * Shared(EptLineCurrent), 0);
}

// Position 0 gives -30 degrees, 1 gives 0 and 2 gives 30. A toggle without a control is drawn at
// -30 too, so it looks like one switched off.
double SwitchAngle(std::uint32_t control) {
  return 30.0 * CabControlPosition(control) - 30.0;
}

void DrawSwitches() {
  struct Toggle {
    double x;
    std::uint32_t control;  // 0: stands off
  };
  static constexpr Toggle kRow1[] = {{1.157, 2231}, {1.107, 2233},  {1.06, 2235}, {1.014, 2237},
                                     {0.966, 2239}, {0.914, 22311}, {0.866, 0}};
  static constexpr Toggle kRow2[] = {{1.157, 2241},  {1.109, 2243},  {1.059, 2245}, {1.015, 2247}, {0.967, 2249},
                                     {0.915, 22411}, {0.872, 22413}, {0.818, 0},    {0.771, 0}};
  for (const Toggle& t : kRow1) Part(kToggle, t.x, 6.782, 2.949, t.control != 0 ? SwitchAngle(t.control) : -30, 0, 0);
  // The three-position light switch shows on two toggles.
  const std::int8_t lights = CabControlPosition(22315);
  // Position 0 leaves both toggles at -30, 1 raises the first, 2 raises both.
  Part(kToggle, 0.818, 6.782, 2.949, lights > 0 ? 0 : -30, 0, 0);
  Part(kToggle, 0.771, 6.782, 2.949, lights == 2 ? 0 : -30, 0, 0);
  bool first = true;
  for (const Toggle& t : kRow2) {
    // The first toggle of this row stands straight; the others are turned by one degree about the
    // third axis.
    Part(kToggle, t.x, 6.704, 2.949, t.control != 0 ? SwitchAngle(t.control) : -30, 0, first ? 0 : 1);
    first = false;
  }
  // One control moves two of the three toggles: position 1 tilts the first, position 2 the first
  // and the third. The middle one is fixed at -30.
  if (EquipmentVariant == 1) {
    const std::int8_t ept = CabControlPosition(8192);
    Part(kEptToggle, 0.241, 7.065, 3.371, ept > 0 ? 30 : -30, 0, 0);
    Part(kEptToggle, 0.341, 7.065, 3.355, -30, 0, 0);
    Part(kEptToggle, 0.408, 7.065, 3.355, ept == 2 ? 30 : -30, 0, 0);
  }
}

void DrawSignals() {
  const auto lamp = static_cast<std::int8_t>(Shared(CabSignalLamp));
  if (KlubInstalled != 0) {
    DrawKlubDisplay(static_cast<std::uint8_t>(CabControlPosition(1505)), 1, CabControlPosition(1212), 1.26f, 6.928f,
                    3.497f, 25, VolumePressure(1));
    DrawKlubSignalLamps(lamp, 0, 7.33f, 3.593f, 0, 15);
  } else {
    DrawCabSignalLamps(lamp, 0, 7.33f, 3.593f, 0, 15);
  }
}

void DrawCabLightAndVigilance() {
  // The light model shows while this element's contact is 0. Its alpha is at most half strength at
  // intensity 1: 128, or 64 at intensity 0.5.
  if (E(2251516).Contact == 0)
    Part(kCabLights, 0, 0, 0, 0, 0, 0, static_cast<std::int32_t>(std::nearbyint(128.0 * Shared(CabLightIntensity))));
  if (Shared(VigilanceRepeat) == 1) Part(kLamp, 1.069, 7.056, 3.338, 0, 0, 0);
  // The absolute value makes the lamp pulse without a dark half-period: a negative cosine would be
  // clamped to alpha 0. One pulse lasts pi / 6, about 0.52 of SimClock's units.
  if (Shared(VigilanceAlarm) == 1)
    Part(kLamp, 0.5, 7.056, 3.342, 0, 0, 0,
         static_cast<std::int32_t>(std::nearbyint(std::fabs(std::cos(6.0 * SimClock)) * 255.0)));
}

// The slot is the lamp's index in CabAnimValues, 3 to 19, not its place on the panel. Most lamps
// follow the current through their element, so a flow of 0.5 gives 98; slots 10 and 16 go by
// potential instead.
double PanelLampTarget(int slot) {
  const auto flow = [](std::uint32_t id) { return kLit * E(id).Flow; };
  const auto live = [](std::uint32_t id) { return static_cast<double>(E(id).Potential); };
  switch (slot) {
    case 3:
      return flow(30101);
    case 4:
      return flow(30301);
    case 5:
      return flow(30201);
    case 6:
      return flow(30401);
    case 7:
      return flow(30601);
    case 8:
      return flow(30501);
    case 9:
      return flow(311001);
    case 10:
      return kLit * live(3136);
    case 11:
      return flow(312001);
    case 13:
      return flow(31501);
    case 15:
      return flow(30901);
    case 16:
      // Lit while 3155 is live, unless 181111 and 181112 are both live: 1 * (1 - 1 * 1) = 0, but
      // with either of them dead 1 * (1 - 0) = 1.
      return kLit * live(3155) * (1 - live(181111) * live(181112));
    case 17:
      return flow(31001);
    case 18:
      return flow(31901);
    case 19:
      return flow(313001);
    default:
      return 0;  // 12 and 14 stay dark
  }
}

// Seventeen lamps, three to a row, so the sixth row holds two. Lamp 16, the last, takes column 16
// % 3 = 1 and row 16 / 3 = 5.
void DrawPanelLamps() {
  static constexpr double kX[3] = {0.278, 0.229, 0.179};
  static constexpr double kRows[6][2] = {{7.02, 3.281},  {6.988, 3.232}, {6.957, 3.184},
                                         {6.926, 3.137}, {6.895, 3.088}, {6.864, 3.041}};
  static constexpr TEngineColor kColour[17] = {kRed,   kRed, kRed,   kRed, kRed, kRed, kGreen, kWhite, kGreen,
                                               kWhite, kRed, kWhite, kRed, kRed, kRed, kRed,   kGreen};
  const bool settled = SchemeIsSettled();
  for (int k = 0; k < 17; ++k) {
    // Colours go by k, targets and stored values by slot. Lamp 16 uses slot 19 and the EPT lamps
    // begin at 20, so an eighteenth lamp here would overwrite the first of them.
    const int slot = static_cast<int>(kPanelLamps) + k;
    double& value = CabAnimValues[static_cast<std::size_t>(slot)];
    // Until the circuits settle their readings are not used: the lamps are still drawn, at their
    // last stored brightness.
    if (settled) SmoothToward(value, PanelLampTarget(slot), FrameScale);
    Part(kLamp, kX[k % 3], kRows[k / 3][0], kRows[k / 3][1], 33, 0, 0, static_cast<std::int32_t>(std::nearbyint(value)),
         kColour[k]);
  }
}

// The EPT lamps, and the power of the train line from element 8963.
void DrawEptLamps() {
  // Leaving here also leaves EptPower unwritten on a locomotive without the equipment.
  if (EquipmentVariant != 1) return;
  double* lamps = &CabAnimValues[kEptLamps];
  if (SchemeIsSettled()) {
    const bool powered = E(8963).Potential == 1;
    // This drawing step writes simulation state: skipping it would stop EptPower from following
    // the circuit.
    SetShared(EptPower, static_cast<std::int8_t>(powered ? 1 : 0));
    const std::int8_t command = Shared(EptCommand);
    SmoothToward(lamps[0], powered ? kLit : 0.0, FrameScale);
    // Commands 1 and 2 light the second and third lamp. Without power all three fade, whatever the
    // command.
    SmoothToward(lamps[1], powered && command == 1 ? kLit : 0.0, FrameScale);
    SmoothToward(lamps[2], powered && command == 2 ? kLit : 0.0, FrameScale);
  }
  static constexpr double kX[3] = {0.299, 0.349, 0.4};
  for (int k = 0; k < 3; ++k)
    Part(kLamp, kX[k], 7.057, 3.411, 0, 0, 0, static_cast<std::int32_t>(std::nearbyint(lamps[k])));
}

// ---- The overlay ----

const std::string& ControllerName(int position) {
  // Position -1 is entry 0, so position 6 is entry 7. The two trailing spaces separate the name
  // from the next item of the status line.
  static const std::string kNames[8] = {ORV_CP1251("КМЭ БВ  "), ORV_CP1251("КМЭ 0  "),  ORV_CP1251("КМЭ АВ  "),
                                        ORV_CP1251("КМЭ РВ  "), ORV_CP1251("КМЭ ФВ  "), ORV_CP1251("КМЭ ФП  "),
                                        ORV_CP1251("КМЭ РП  "), ORV_CP1251("КМЭ АП  ")};
  // Static because the function returns a reference: a local empty string would be gone by the
  // time the caller reads it.
  static const std::string kNone;
  return position >= -1 && position <= 6 ? kNames[position + 1] : kNone;
}

const std::string& ReverserName(int position) {
  // Same scheme as ControllerName, with positions -1 to 4 in entries 0 to 5.
  static const std::string kNames[6] = {ORV_CP1251("НЗ ПП  "),  "0  ",
                                        ORV_CP1251("ВП ПП  "),  ORV_CP1251("ВП ОП1  "),
                                        ORV_CP1251("ВП ОП2  "), ORV_CP1251("ВП ОП3  ")};
  static const std::string kNone;
  return position >= -1 && position <= 4 ? kNames[position + 1] : kNone;
}

}  // namespace

void Vl80tDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                      double angleX, double angleY, double angleZ, double scale, std::int32_t alpha,
                      std::uint32_t colour) {
  // The clamp must come before the cast to a byte: a lamp flow of 1.5 asks for alpha 294, which
  // would wrap to 38 and dim the lamp instead of showing it at 255.
  DrawCabModel(model, texture, frame, x, y, z, angleX, angleY, angleZ, scale,
               static_cast<std::uint8_t>(std::clamp(alpha, 0, 255)), colour, true);
}

void Vl80tDrawCab() {
  BeginAcCab(UnitModel(kShell), UnitTexture(kCabTexture), UnitModel(kDesk), UnitTexture(kDeskTexture),
             &DrawPantographL13u);
  DrawSharedDevices();
  if (EquipmentVariant == 1) {
    Part(kEptBox, 0.28, 7.1, 3.375, 0, 0, 0, 255, kWhite, UnitTexture(kEptTexture));
    // These are the coordinates of the driver's brake valve in DrawSharedDevices; move both
    // together or the attachment parts from the valve.
    Part(kEptValveAttachment, 1.261, 6.536, 3.248, 0, 0, -90, 255, kWhite, SharedTexture(kBrakeValveTextureSlot));
  }

  DrawHandles();
  DrawNeedles();
  DrawSwitches();
  DrawSignals();
  DrawCabLightAndVigilance();
  DrawPanelLamps();
  DrawEptLamps();
  DrawHeadlightGlow(UnitModel(kHeadlightBeam));
  // Closes the cab's drawing, so a new part belongs above this call.
  Vx.EndObj3D();
}

void Vl80tDrawSection(std::int32_t section) {
  // Two bogies placed symmetrically: their centres are at 3.75 and -3.75, with 3.0 between the
  // axles of each.
  static constexpr float kWheelsetY[4] = {5.25f, 2.25f, -2.25f, -5.25f};
  DrawAcSecondSection(section, &DrawPantographL13u, kWheelsetY);
}

// The traction values are those of wheelset 1 and bogie 1 alone; the other motors do not show
// here.
std::string Vl80tStatusLine() {
  const TWheelset& w = Wheelsets[1];
  return ControllerName(CabControlPosition(1214)) + ReverserName(CabControlPosition(1212)) +
         "Pos=" + hud::Fixed(Shared(LocoSections[1].ControllerPosition), 0) +
         "  Ia=" + hud::Fixed(Shared(w.MotorCurrent), 0) + "  Ib=" + hud::Fixed(Shared(w.FieldCurrent), 0) +
         "  cF=" + hud::Fixed(Shared(w.FluxCoefficient), 2) + "  U=" + hud::Fixed(Shared(Bogies[1].Setpoint), 0);
}

std::string Vl80tReceiverLine() {
  const std::string mode = ReceiverMode.Get();
  // The line shows the running notch, not the raw controller position: position 20 reads as 17,
  // and 38 as 33.
  if (mode == "d9")
    return ORV_CP1251(" Поз=") + hud::Int(Vl80tGetNotch(Shared(LocoSections[1].ControllerPosition))) + " " +
           ORV_CP1251(" Напр=") + std::to_string(static_cast<unsigned>(Shared(E(41).Contact))) + ORV_CP1251(" Рев=") +
           std::to_string(static_cast<int>(Shared(Bogies[1].Direction))) + " ORVSReceiver=" + ReceiverD9Text;
  if (mode == "kz") return "ORVSReceiver=" + ReceiverText.Get();
  return "";
}

void Vl80tDrawOverlay() {
  if (Shared(PanelScanEnabled) == 1 || ReceiverPresent.load(std::memory_order_acquire) != 0) {
    const std::string mode = ReceiverMode.Get();
    // Vl80tReceiverLine tests the mode again and returns an empty text for others, so a new mode
    // has to be added in both places.
    if (mode == "d9" || mode == "kz") hud::Text(mode == "d9" ? 150 : 200, 2, Vl80tReceiverLine(), kWhite, 250, 0.6);
  }
  const std::int32_t page = Shared(CurrentPage);
  // Page 0 and below is the cab view with the status line; page 1 gets its controls instead, and
  // later pages get neither.
  if (page <= 0) {
    hud::Text(ScreenWidth / 5, ScreenHeight - 20, Vl80tStatusLine(), kWhite, 100, 0.55);
  } else if (page == 1 && CabPages.size() > 1) {
    // The size test before this keeps the index valid. Both controls are placed from the page's
    // origin, so they move along with the page.
    const TCabPage& plan = CabPages[1];
    DrawClickSpot(static_cast<std::int16_t>(plan.OriginX + 1877), static_cast<std::int16_t>(plan.OriginY + 361), 1.0f);
    DrawChangeCabButton(static_cast<std::int16_t>(plan.OriginX + 942), static_cast<std::int16_t>(plan.OriginY + 12));
  }
}
