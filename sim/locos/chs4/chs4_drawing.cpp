// The ChS4's cab in 3D (body, pantographs from outside, mirror, wipers, recorder, walls, shared
// instruments, desk, packet switches, controller, main-switch dial, needles, cab-signal lamps,
// the fading desk lamps, the radio and vigilance lamps) and the live pictures over its 2D pages.
// Window thread, every frame; nothing here allocates.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs4/chs4.h"
#include "sim/locos/chs4/chs4_panels.h"
#include "sim/locos/shared/chs4_family_cab.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr TEngineColor kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr std::uint8_t kDeskAlpha = 254;

// CabAnimValues elements of the ChS4.
constexpr std::size_t kControllerAngle = 1, kEptLamps = 2, kRadioBacklight = 18, kVigilanceAlarm = 19,
                      kVigilanceRepeat = 20, kBatteryCurrent = 21, kMainSwitchAngle = 22, kBatteryVoltage = 23;

// Passes a part on to the family's drawing with its place from the cab table. The last two
// arguments are turns added to that place: DrawNeedles uses turnX for its angles, DrawController
// uses turnZ for the handle, and the other callers leave both at 0.
void Part(std::uint32_t model, std::uint32_t texture, const Chs4CabPlace& at, std::int32_t frame,
          std::uint8_t alpha = 255, double turnX = 0, double turnZ = 0) {
  Chs4DrawCabPartAt(model, texture, at, frame, alpha, turnX, turnZ);
}

void DrawBodyAndOutside() {
  Chs4DrawCabPart(Chs4BodyModel, Chs4BodyTexture, 0, 0, 0, 0, 0, 0, 1.0, 0, 255, kWhite);
  // The pantographs are drawn only from outside. Their lift follows Raised, so 0.5 passes 0.575 to
  // the drawing; both read section 1 and stand 4.9 either side of the middle.
  if (OutsideView()) {
    const TLocoSection& s = LocoSections[1];
    DrawPantograph(0, 4.9f, 4.3f, 0, static_cast<float>(1.15 * Shared(s.PantographSymbols[0].Raised)), 1.0f);
    DrawPantograph(0, -4.9f, 4.3f, 0, static_cast<float>(1.15 * Shared(s.PantographSymbols[1].Raised)), 1.0f);
  }
}

void DrawSharedInstruments() {
  const Chs4CabLayout& c = Chs4Cab;
  const auto f = [](double v) { return static_cast<float>(v); };
  DrawWiper(false, f(c.WiperRight.X), f(c.WiperRight.Y), f(c.WiperRight.Z), 1.15f, 0.7f, -14, 9);
  DrawWiper(true, f(c.WiperLeft.X), f(c.WiperLeft.Y), f(c.WiperLeft.Z), 1.15f, 0.7f, -14, -9);
  DrawSpeedRecorder(false, f(c.SpeedRecorder.X), f(c.SpeedRecorder.Y), f(c.SpeedRecorder.Z), f(c.SpeedRecorder.RZ), 0);
  Chs4DrawCabPart(Chs4CabWallsModel, Chs4CabInsideTexture, 0, 0, 0, 0, 0, 0, 1.0, 0, 255, kWhite);
  DrawIndependentBrakeValve(254, AirCockOpen(9811), f(c.IndependentValve.X), f(c.IndependentValve.Y),
                            f(c.IndependentValve.Z), f(c.IndependentValve.RZ),
                            static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(AirCockOpen(9781), AirCockOpen(9721), f(c.DriverValve.X), f(c.DriverValve.Y), f(c.DriverValve.Z),
                       f(c.DriverValve.RZ), static_cast<float>(BrakeValveHandle));
  DrawEpkValve(CabControlPosition(1505), AirCockOpen(10011), AirCockOpen(9771), f(c.EpkValve.X), f(c.EpkValve.Y),
               f(c.EpkValve.Z), f(c.EpkValve.RZ));
  DrawVigilanceButton(static_cast<std::int8_t>(Shared(VigilanceButton1)), f(c.VigilanceButton.X),
                      f(c.VigilanceButton.Y), f(c.VigilanceButton.Z), f(c.VigilanceButton.RZ), 0, 1.0f);
}

void DrawDesk() {
  const Chs4CabLayout& c = Chs4Cab;
  Part(Chs4PacketSwitchModel, Chs4DeskTexture, c.MainSwitchControl, CabControlPosition(368), kDeskAlpha);
  Part(Chs4ReverserModel, Chs4DeskTexture, c.Reverser, CabControlPosition(3401), kDeskAlpha);
  Vx.BeginObj3D();
  Vx.SetTexture(Chs4DeskTexture);
  Vx.Color3D(kWhite, kDeskAlpha, 0, 0);
  // A handle of 0 means the model failed to load; the desk is then left out, while the block
  // around it still opens and closes in pairs.
  if (Chs4CabDeskModel != 0) Vx.DrawModel(static_cast<TModelHandle>(Chs4CabDeskModel), 1, 0);
  Vx.EndObj3D();
  Chs4DrawCabPart(Chs4RsModel, Chs4DeskTexture, 0, 0, 0, 0, 0, 0, 1.0, 0, kDeskAlpha, kWhite);

  // The order is tied to Chs4Cab.PacketSwitches: entry k names the control shown at place k. The
  // same number also selects the mesh, so moving an entry without its place would show one
  // switch's position on another.
  static constexpr std::uint32_t kPacketControls[Chs4PacketSwitchCount] = {456, 396, 402,  608, 611,
                                                                           420, 418, 8192, 414, 331};
  for (int k = 0; k < Chs4PacketSwitchCount; ++k) {
    const std::uint32_t control = kPacketControls[k];
    Part(Chs4PacketSwitchModel, Chs4DeskTexture, c.PacketSwitches[static_cast<std::size_t>(k)],
         Chs4PacketSwitchMesh(control, CabControlPosition(control)), kDeskAlpha);
  }
}

void DrawController() {
  const int h = CabControlPosition(34021);
  // A reference into CabAnimValues, so the eased angle survives from one frame to the next and the
  // handle glides instead of jumping.
  double& angle = CabAnimValues[kControllerAngle];
  SmoothToward(angle, Chs4ControllerAngle(h), FrameScale);
  // From position 5 up the handle takes the second place of the table and mesh frame 1: position 4
  // gives place 0 and frame 0, position 5 gives 1 and 1.
  const bool running = h >= 5;
  // Only the drawn angle is rounded to a whole number; the stored one keeps its fraction, so small
  // steps still add up.
  Part(Chs4ControllerModel, Chs4DeskTexture, Chs4Cab.Controller[running ? 1 : 0], running ? 1 : 0, 255, 0,
       std::nearbyint(angle));
}

// Works out two things that are shown separately: the cab's dial uses the frame chosen by the
// simulation, while the eased angle is drawn by Chs4DrawOverlay on the desk page.
void DrawMainSwitchDial() {
  if (SchemeIsSettled()) {
    // Element 3782 is asked first and wins if both carry a flow of exactly 1. With neither, the
    // target is -90. While the circuits are unsettled no target is taken and the angle stays where
    // it was.
    const double target = E(3782).Flow == 1 ? -45.0 : E(3781).Flow == 1 ? 45.0 : -90.0;
    SmoothToward(CabAnimValues[kMainSwitchAngle], target, 2.0 * FrameScale);
  }
  Part(Chs4MainSwitchDialModel, Chs4DeskTexture, Chs4Cab.MainSwitchDial, Chs4MainSwitchDialFrame.load());
}

void DrawNeedles() {
  const bool settled = SchemeIsSettled();
  const TLocoSection& s = LocoSections[1];
  // The needles are drawn in every frame, but these three eased values move only while the
  // circuits are settled, so a half-finished pass cannot make them twitch.
  if (settled) {
    // Both elements must be live for the indicator to follow the controller. Otherwise it drifts
    // to 4, which the table below turns into 141 - 39.6 = 101.4.
    if (ElementLive(205) && ElementLive(3550))
      SmoothToward(Chs4PositionIndicator, Shared(s.ControllerPosition), 15);
    else
      SmoothToward(Chs4PositionIndicator, 4.0, 8);
    SmoothToward(CabAnimValues[kBatteryCurrent], Shared(s.ChargeRate), 2);
    SmoothToward(CabAnimValues[kBatteryVoltage], E(8010).Potential * Shared(s.BatteryVoltage), 2);
  }
  // The shake is added to the first needle only.
  const double shake = ReservoirNeedleShake(ElementLive(2430) || ElementLive(2480));
  // Each row is the angle at zero minus scale times reading, so a line voltmeter reading of 25
  // gives 115 - 110 = 5. The rows must keep the order of Chs4Cab.Needles. Gauge 7 is multiplied by
  // the potential of element 50 and so rests at 115 when that is 0.
  const double angles[Chs4NeedleCount] = {
      130 - 16.4 * GaugeNeedle(1) + shake,
      130 - 24.5 * GaugeNeedle(2),
      130 - 25.8 * GaugeNeedle(3),
      130 - 25.8 * GaugeNeedle(4),
      141 - 9.9 * Chs4PositionIndicator,
      115 - 0.115 * GaugeNeedle(8),
      115 - 0.115 * GaugeNeedle(9),
      115 - 4.4 * GaugeNeedle(10),
      115 - 0.23 * GaugeNeedle(7) * E(50).Potential,
      115 - 1.5 * Shared(Chs4ChargeAmmeter),
      Chs4BatteryAmmeterAngle(CabAnimValues[kBatteryCurrent]),
      115 - 2.4 * Shared(ControlVoltmeterValue),
      115 - 2.3 * CabAnimValues[kBatteryVoltage],
  };
  for (int k = 0; k < Chs4NeedleCount; ++k) {
    // The model follows from the row number: 0 to 3 are manometers, 4 is the position indicator,
    // and the rest share the ammeter needle. A row inserted above must move these limits too.
    const std::uint32_t model = k < 4    ? Chs4ManometerNeedleModel
                                : k == 4 ? Chs4PsIndicatorModel
                                         : Chs4AmmeterNeedleModel;
    Part(model, Chs4DeskTexture, Chs4Cab.Needles[static_cast<std::size_t>(k)], 0, 255, angles[k]);
  }
}

void UpdateEpt() {
  // While the circuits are unsettled both EptPower and the three lamp values keep what the last
  // settled frame gave them.
  if (!SchemeIsSettled()) return;
  const bool powered = ElementLive(8963);
  SetShared(EptPower, static_cast<std::int8_t>(powered ? 1 : 0));
  const std::int8_t command = Shared(EptCommand);
  // Three neighbouring elements of CabAnimValues, 2 to 4: power, command 1 and command 2. The two
  // command lamps also need power, so losing it fades all three.
  double* lamps = &CabAnimValues[kEptLamps];
  SmoothToward(lamps[0], powered ? 255.0 : 0.0, FrameScale);
  SmoothToward(lamps[1], powered && command == 1 ? 255.0 : 0.0, FrameScale);
  SmoothToward(lamps[2], powered && command == 2 ? 255.0 : 0.0, FrameScale);
}

// The desk lamps after the three of the electro-pneumatic brake: their display value, their
// texture (index in the load's order) and what lights them.
struct Lamp {
  // Index into CabAnimValues, where the fading brightness is kept between frames; two rows must
  // not share one.
  std::size_t Value;
  int Texture;
  std::uint32_t Element;  // Flow of this element (0: the Buchholz relay's rule)
};
// The row order fixes the place on the desk: row 0 is drawn at place 3, after the three brake
// lamps, and row 11 at place 14. The first row thus shows texture 6 at place 3, with its
// brightness in element 5 and driven by the flow of element 8890.
constexpr Lamp kLamps[] = {{5, 6, 8890},  {6, 14, 8880}, {7, 7, 0},     {8, 2, 4860},  {9, 1, 4870},   {10, 0, 4850},
                           {11, 4, 3490}, {12, 3, 4240}, {14, 5, 3380}, {15, 8, 3810}, {16, 10, 8040}, {17, 9, 4600}};
constexpr int kEptLampTextures[3] = {13, 12, 11};  // s, p, t

void DrawLamps() {
  if (SchemeIsSettled())
    for (const Lamp& l : kLamps) {
      // The row with element 0 lights when contact 151612 is open and element 822 has potential:
      // contact 0 and potential 1 give 1, a closed contact gives 0.
      const double source = l.Element != 0 ? E(l.Element).Flow : (1 - E(151612).Contact) * E(822).Potential;
      SmoothToward(CabAnimValues[l.Value], 255.0 * source, FrameScale);
    }
  // Brightness is shown through the part's alpha, so a lamp fades in and out over the desk.
  const auto draw = [](int place, int texture, double value) {
    Part(Chs4LampModel, Chs4LampTextures[static_cast<std::size_t>(texture)],
         Chs4Cab.Lamps[static_cast<std::size_t>(place)], 1, AlphaOf(value));
  };
  for (int k = 0; k < 3; ++k) draw(k, kEptLampTextures[k], CabAnimValues[kEptLamps + static_cast<std::size_t>(k)]);
  int place = 3;
  for (const Lamp& l : kLamps) draw(place++, l.Texture, CabAnimValues[l.Value]);
}

void DrawRadioAndVigilance() {
  // The radio's light depends on the circuits and waits for them to settle. The vigilance values
  // below come from shared flags and are eased in every frame.
  if (SchemeIsSettled()) SmoothToward(CabAnimValues[kRadioBacklight], 255.0 * E(698).Potential, FrameScale);
  for (const Chs4CabPlace& at : Chs4Cab.RadioBacklight)
    Part(Chs4RsBacklightModel, Chs4RsBacklightTexture, at, 1, AlphaOf(CabAnimValues[kRadioBacklight]));
  SmoothToward(CabAnimValues[kVigilanceAlarm], 255.0 * Shared(VigilanceAlarm), FrameScale);
  SmoothToward(CabAnimValues[kVigilanceRepeat], 255.0 * Shared(VigilanceRepeat), FrameScale);
  const std::uint32_t pss = UnitModel(1);
  // The first two lamps share the alarm value and light together; the third shows the repeat.
  Part(pss, Chs4DeskTexture, Chs4Cab.VigilanceLamps[0], 1, AlphaOf(CabAnimValues[kVigilanceAlarm]));
  Part(pss, Chs4DeskTexture, Chs4Cab.VigilanceLamps[1], 1, AlphaOf(CabAnimValues[kVigilanceAlarm]));
  Part(pss, Chs4DeskTexture, Chs4Cab.VigilanceLamps[2], 1, AlphaOf(CabAnimValues[kVigilanceRepeat]));
}

}  // namespace

void Chs4DrawCab() {
  // The head's tilt shifts the cab by at most 0.05 either way: a HeadTilt of 0.6 gives 0.02, and
  // anything from 1.5 up gives 0.05.
  const float tilt = static_cast<float>(std::clamp(HeadTilt / 30.0, -0.05, 0.05));
  Vx.BeginObj3D();
  PlaceCabOnLeadSection();
  Vx.Position3D(0, tilt, 0.3f);

  const Chs4CabPlace& m = Chs4Cab.Mirror;
  DrawRearMirror(static_cast<float>(m.X), static_cast<float>(m.Y), static_cast<float>(m.Z), static_cast<float>(m.RZ));
  SetCabSceneLights();

  DrawBodyAndOutside();
  DrawSharedInstruments();
  DrawDesk();
  DrawController();
  DrawMainSwitchDial();
  DrawNeedles();
  const Chs4CabPlace& sig = Chs4Cab.CabSignalLamps;
  DrawCabSignalLamps(static_cast<std::int8_t>(Shared(CabSignalLamp)), static_cast<float>(sig.X),
                     static_cast<float>(sig.Y), static_cast<float>(sig.Z), static_cast<float>(sig.RZ), 0);
  // Must come before DrawLamps, which draws the three brake lamp values eased here.
  UpdateEpt();
  DrawLamps();
  DrawRadioAndVigilance();
  Vx.EndObj3D();
}

void Chs4DrawOverlay() {
  const std::int32_t page = Shared(CurrentPage);
  // Gives a page's origin, or 0, 0 when the page table has no such entry, so the index never runs
  // past the end.
  const auto origin = [](std::size_t n) {
    return n < CabPages.size() ? std::array<int, 2>{CabPages[n].OriginX, CabPages[n].OriginY}
                               : std::array<int, 2>{0, 0};
  };
  // The angle is the one DrawMainSwitchDial eases, so this picture moves only as long as the cab
  // is drawn too.
  if (page == Chs4DeskPage) {
    const auto o = origin(Chs4DeskPage);
    Chs4DrawDeskDial(o[0] + Chs4DeskDial.X, o[1] + Chs4DeskDial.Y, CabAnimValues[kMainSwitchAngle]);
  }
  if (page == 9) Chs4DrawDrumPage(Chs4DrumPosition.load(), Chs4FirstDrumTexture);
  // The bar stands for the open main switch, contact 0. Its coordinates are used as they are,
  // whereas the click spots on the same page are added to the page's origin.
  if (page == Chs4PlanPage && E(6).Contact == 0)
    Vx.DrawRectangle2D(Chs4MainSwitchBar.X, Chs4MainSwitchBar.Y, Chs4MainSwitchBarWidth, Chs4MainSwitchBarHeight,
                       0x0000aa, 255, 1);
  if (page == 3) {
    if (E(860212).Contact == 1)
      Vx.DrawCircle2D_Fill(Chs4RelayDot1.X, Chs4RelayDot1.Y, Chs4RelayDotRadius, 0x0000ff, 255);
    if (E(861212).Contact == 1)
      Vx.DrawCircle2D_Fill(Chs4RelayDot2.X, Chs4RelayDot2.Y, Chs4RelayDotRadius, 0x0000ff, 255);
  }
  if (page == 21) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", std::nearbyint(Shared(LocoSections[1].EnergyMeter)));
    // The text is right-aligned: its measured width is taken off the end point, so the last digit
    // stays put as the number grows. A width of 40 starts the text 40 to the left of the end.
    const int width = Vx.GetTextWidth(Font2D, text, Chs4EnergyCounterScale);
    Vx.DrawText2D(Font2D, Chs4EnergyCounterEnd.X - width, Chs4EnergyCounterEnd.Y, text, kWhite, 255,
                  Chs4EnergyCounterScale);
  }
  if (page == Chs4PlanPage) {
    const auto o = origin(Chs4PlanPage);
    DrawClickSpot(static_cast<std::int16_t>(o[0] + Chs4UncouplingSpot.X),
                  static_cast<std::int16_t>(o[1] + Chs4UncouplingSpot.Y), 1.0f);
    DrawChangeCabButton(static_cast<std::int16_t>(o[0] + Chs4ChangeCabButton.X),
                        static_cast<std::int16_t>(o[1] + Chs4ChangeCabButton.Y));
  }
}
