// The multiple unit's cab in 3D (mirror, the head car and its wheelsets from outside, wipers,
// shell and desk, brake valve, vigilance buttons, EPK valve, gauge needles and the voltmeter,
// reverser and controller, the ED4M's switches and buttons, the safety device, instrument
// lighting, indicator lamps, headlight glow and windows), the pantographs on the motor cars, and
// the overlay (nothing). The ED4M has two cab layouts by its number; the ED9M's smaller cab is
// always the second. Window thread, every frame.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/emu_cab.h"
#include "sim/locos/shared/emu_unit.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/klub_display.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"

using orv::Shared;

namespace {

// The unit's models and textures, in the order the load loads them.
enum Model {
  kHeadCar = 1,
  kCabShell,
  kDesk,
  kGaugeFaces,
  kGaugeNeedle,
  kReverser,
  kController,
  kVoltmeterNeedle,
  // Numbers 9 to 11 and 24 to 26 have no name here. An entry added inside a run shifts those after
  // it up to the next explicit value, so the numbers must be checked against the load order.
  kInstrumentLighting = 13,
  kTimetable,
  kVigilanceLamp,
  kLampEptOn,
  kLampEptLap,
  kLampEptBrake,
  kLampCylinders,
  kLampTailCylinders,
  kLampNoVoltage,
  kLampMainSwitch,
  kLampLineContactor,
  kLampDoors = 27,
  kHeadlightSwitch,
  kDoorSwitch,
  kWhistleButton,
  kKlubBracket,
  kWindows,
  kHeadlightGlow = 12,
};
constexpr int kHeadTexture = 1, kCabTexture = 2, kDeskTexture = 3;
constexpr int kKlubTexture = 26;  // common texture "klub_bil.bmp"

// CabAnimValues entries: the drawn controller and reverser angles.
constexpr std::size_t kControllerAngle = 1, kReverserAngle = 2;

// The pantographs' raise when up (no motion: up or down at once).
constexpr double kPantographRaise = 1.4;

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kDarkNeedle = 0x000088, kYellow = 0x00FFFF;

void Part(int model, int texture, double x, double y, double z, double rx = 0, double ry = 0, double rz = 0,
          std::uint8_t alpha = 255, std::uint32_t colour = kWhite) {
  EmuDrawCabPart(UnitModel(model), texture > 0 ? UnitTexture(texture) : 0, 1, x, y, z, rx, ry, rz, 1.0, alpha, colour);
}
// A part whose model carries its place.
void InPlace(int model, std::uint8_t alpha = 255) {
  Part(model, kDeskTexture, 0, 0, 0, 0, 0, 0, alpha);
}

std::uint8_t EpkKey() {
  return static_cast<std::uint8_t>(CabControlPosition(EmuEpkKeyId));
}

bool LayoutA(const EmuUnit& u) {
  // Number 163 still has the first layout and 164 the second; a missing number also gives the
  // second.
  return u.Ed4mCab && u.CabNumber != nullptr && *u.CabNumber < 164;
}

void DrawOutside() {
  if (!OutsideView()) return;
  // The loop draws wheelsets 1 to 4; with fewer than four none is drawn, though the car body still
  // is.
  if (WheelsetCount >= 4) {
    static constexpr float kWheelsetY[4] = {8.311f, 6.003f, -7.094f, -9.401f};
    for (int k = 1; k <= 4; ++k) DrawWheelsetLowShoes(k, 0, kWheelsetY[k - 1], 0.81f, 0);
  }
  Vx.SetTexture(UnitTexture(kHeadTexture));
  if (UnitModel(kHeadCar) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kHeadCar)), 0, 1);
}

void DrawShell(const EmuUnit& u, bool layoutA) {
  Vx.Color3D(kWhite, 254, 0, 0);
  DrawUnitModel(kCabShell, kCabTexture);
  DrawUnitModel(kDesk, kDeskTexture);
  if (!layoutA) DrawUnitModel(kGaugeFaces, kDeskTexture);
  // The timetable sits on the ED9M's desk texture, still bound.
  if (!u.Ed4mCab && UnitModel(kTimetable) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kTimetable)), 0, 1);
}

// Turns gauge and voltmeter readings into needle angles: a dial starts at a fixed angle and loses
// a number of degrees per unit read. The first layout has one tilt for all needles, while the
// second also turns each needle's frame about the vertical.
void DrawNeedles(const EmuUnit& u, bool layoutA) {
  const double volts = u.LineVoltage;
  if (layoutA) {
    struct Needle {
      int gauge;
      double x, y, z;
      std::uint32_t colour;
    };
    // The two needles of a dial are set 0.001 apart in y, so they do not lie in the same place.
    static constexpr Needle kNeedles[] = {{4, 0.581, 10.142, 2.887, kBlack},
                                          {1, 0.581, 10.141, 2.887, kDarkNeedle},
                                          {3, 0.698, 10.141, 2.887, kDarkNeedle},
                                          {2, 0.698, 10.142, 2.887, kBlack}};
    for (const Needle& n : kNeedles)
      Part(kGaugeNeedle, 0, n.x, n.y, n.z, 28, 136 - 17 * GaugeNeedle(n.gauge), 0, 255, n.colour);
    Part(kVoltmeterNeedle, 0, 0.462, 10.139, 2.886, 28, 115.5 - 57.5 * volts, 0, 255, kBlack);
    return;
  }
  struct Block {
    int model;
    double x, y, z, angle, rx, ry;
    std::uint32_t colour;
  };
  const bool ed9m = !u.Ed4mCab;
  // Built on each call because the angles hold live readings. The voltmeter's two scales differ
  // tenfold: a swing of 174 degrees takes a LineVoltage of 3 on the ED4M and 30 on the ED9M.
  const Block kBlocks[] = {
      {kGaugeNeedle, 1.402, 10.083, 2.781, 45, 20, 136 - 16.1 * GaugeNeedle(4), kBlack},
      {kGaugeNeedle, 1.403, 10.084, 2.781, 45, 20, 136 - 16.1 * GaugeNeedle(1), kDarkNeedle},
      {kGaugeNeedle, 1.496, ed9m ? 9.987 : 9.984, 2.787, 45, 20, 134 - 16.1 * GaugeNeedle(3), kDarkNeedle},
      {kGaugeNeedle, 1.495, 9.986, 2.787, 45, 20, 134 - 16.1 * GaugeNeedle(2), kBlack},
      ed9m ? Block{kVoltmeterNeedle, 1.324, 10.211, 2.86, 48, 18, 118 - 5.8 * volts, kBlack}
           : Block{kVoltmeterNeedle, 1.324, 10.21, 2.86, 48, 18, 118 - 58 * volts, kBlack},
  };
  for (const Block& b : kBlocks) {
    // The frame carries the needle's place and its turn about z; Part then draws at the frame's
    // origin, adding the tilt and the needle's own angle.
    Vx.BeginObj3D();
    Vx.Position3D(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z));
    Vx.RotateZ(static_cast<float>(b.angle));
    Part(b.model, 0, 0, 0, 0, b.rx, b.ry, 0, 255, b.colour);
    Vx.EndObj3D();
  }
}

void DrawHandles(const EmuUnit& u, bool layoutA) {
  // The drawn angle is kept in CabAnimValues between frames and eases toward its target, 30
  // degrees for direction 1 and -30 for -1, so the lever does not jump.
  double& reverser = CabAnimValues[kReverserAngle];
  SmoothToward(reverser, Shared(Bogies[1].Direction) * 30.0, FrameScale);
  if (layoutA)
    Part(kReverser, kDeskTexture, 0.78, 9.9, 2.711, -25, 0, reverser);
  else
    Part(kReverser, kDeskTexture, 0.428, 9.996, 2.701, -2, 0, reverser);
  double& controller = CabAnimValues[kControllerAngle];
  // One controller position is 14 degrees: 3 aims at 42 and -5 at -70. The first layout turns the
  // lever about z, the second about x with a standing tilt of -2.
  SmoothToward(controller, u.Controller * 14.0, FrameScale);
  if (layoutA)
    Part(kController, kDeskTexture, 0.686, 9.891, 2.731, -25, 0, controller);
  else
    Part(kController, kDeskTexture, 0.542, 10.002, 2.701, controller - 2, 0, 0);
}

void DrawSwitches() {
  const int doors1 = Shared(EmuDoorSwitch1), doors2 = Shared(EmuDoorSwitch2);
  Part(kHeadlightSwitch, kDeskTexture, 0.913, 9.941, 2.721, -25, 0, CabControlPosition(EmuHeadlightSwitchId) * 45.0);
  // A closed side (1) puts the switch at -30 degrees and an open one (0) at 30.
  Part(kDoorSwitch, kDeskTexture, 0.823, 10.098, 2.811, 28, 0, 30 - 60.0 * doors1);
  Part(kDoorSwitch, kDeskTexture, 0.905, 10.098, 2.811, 28, 0, 30 - 60.0 * doors2);
  Part(kWhistleButton, kDeskTexture, 1.188, 10.138, 2.663 - 0.007 * Shared(WhistleOn));
  Part(kWhistleButton, kDeskTexture, 1.188, 10.208, 2.663 - 0.007 * Shared(HornOn));
}

void DrawSafetyDevice(bool layoutA) {
  const bool installed = KlubInstalled != 0;
  const auto direction = Shared(Bogies[1].Direction);
  if (layoutA) {
    // This return also leaves the lights as they are; the second layout turns them off in either
    // case.
    if (!installed) return;
    DrawKlubUnit(1.466f, 10.045f, 2.891f, 48);
    EmuDrawCabPart(UnitModel(kKlubBracket), SharedTexture(kKlubTexture), 1, 0, 0, 0, 0, 0, 0, 1.0, 255, kWhite);
    DrawKlubSignalLamps(static_cast<std::int8_t>(Shared(CabSignalLamp)), -0.009f, 10.087f, 3.106f, 0, 5);
    DrawKlubDisplay(EpkKey(), 1, direction, 1.466f, 10.045f, 2.891f, 48, VolumePressure(1));
    return;
  }
  if (installed) DrawKlubUnit2(1.091f, 10.192f, 2.692f, 27, 0);
  // Every light off for the rest of the cab, with or without the device.
  Vx.DeactiveLight(-1);
  if (installed) DrawKlubDisplay2(EpkKey(), 1, direction, 1.091f, 10.192f, 2.692f, 27, 0, VolumePressure(1));
}

float TailCylinder() {
  // Copied once so that the check and the index use the same number. With no wagons, or a count
  // past the table, the pressure reads 0 and the tail lamp stays dark.
  const int n = WagonCount;
  return n >= 1 && static_cast<std::size_t>(n) < Wagons.size()
             ? Shared(Wagons[static_cast<std::size_t>(n)].BrakeCylinder.Pressure)
             : 0.0f;
}

// Works out all the lamp states first, then shows them as models in the first layout or as spheres
// in the second. The line contactor lamp multiplies main switch, pantograph and EPK key, so a 0 in
// one of them lights it once the reverser is off neutral.
void DrawLamps(const EmuUnit& u, bool layoutA) {
  const bool ept = Shared(EptPower) == 1;
  const std::int8_t command = Shared(EptCommand);
  // Positive lights the traction lamp and negative the braking one. Both also need a force at
  // wheelset 1, so a set controller without force lights neither.
  const float sp = LeadController();
  const bool motors = std::fabs(Shared(Wheelsets[1].TractionForce)) > 0;
  const bool mainOff = u.MainSwitch == 0;
  struct Lamp {
    int model;  // 0: a lamp of the second layout only
    bool lit;
  };
  // In the order of the table of places.
  const Lamp kLamps[] = {
      {kLampEptOn, ept},
      {kLampEptLap, ept && command == 1},
      {kLampEptBrake, command * Shared(EptPower) == 2},
      {kLampCylinders, Shared(LocoSections[1].Brake.BrakeCylinder.Pressure) > 0.3f},
      {kLampTailCylinders, TailCylinder() > 0.3f},
      {kLampNoVoltage, u.LineVoltage < 2.0},
      {0, sp > 0 && motors},
      {0, sp < 0 && motors},
      {kLampMainSwitch, mainOff},
      {kLampLineContactor, Shared(Bogies[1].Direction) != 0 && u.MainSwitch * u.PantographUp * EpkKey() == 0},
      {kLampDoors, Shared(EmuDoorSwitch1) == 1 && Shared(EmuDoorSwitch2) == 1},
  };
  // Only the count is checked here. The rows are paired by index, so a lamp added or moved must
  // take the same row in both tables.
  static_assert(std::size(kLamps) == EmuLampPlaces.size());
  if (layoutA) {
    for (const Lamp& l : kLamps)
      if (l.model != 0 && l.lit) InPlace(l.model);
    return;
  }
  // Set once for all the spheres and left set, so what is drawn next must choose its own colour
  // and texture.
  Vx.Color3D(kYellow, 255, 0, 0);
  Vx.SetTexture(0);
  for (std::size_t k = 0; k < EmuLampPlaces.size(); ++k) {
    const EmuLampPlace& p = EmuLampPlaces[k];
    Vx.BeginObj3D();
    Vx.Position3D(static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z));
    if (kLamps[k].lit) Vx.DrawSphere(0.006f);
    Vx.EndObj3D();
  }
}

void DrawWindows() {
  Vx.BeginObj3D();
  // In the second layout the safety device step has turned every light off, so the scene lights
  // are set again for the windows.
  SetCabSceneLights();
  Vx.Color3D(kWhite, 254, 0, 0);
  DrawUnitModel(kWindows, kCabTexture);
  Vx.EndObj3D();
}

}  // namespace

void EmuDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                    double rx, double ry, double rz, double scale, std::uint8_t alpha, std::uint32_t colour) {
  DrawCabModel(model, texture, frame, x, y, z, rx, ry, rz, scale, alpha, colour, true);
}

// Everything between the outer BeginObj3D and EndObj3D stands in the head-tilted cab frame. The
// order matters because drawing state carries over: the scene lights are set before the shell, the
// safety device step may turn them off, and the lamps, glow and windows come after it.
void EmuDrawCab(const EmuUnit& u) {
  const bool layoutA = LayoutA(u);
  Vx.BeginObj3D();
  PlaceCabWithHeadTilt(0);
  DrawRearMirror(1.88f, 9.9f, 2.96f, 30);
  SetCabSceneLights();
  DrawOutside();
  DrawWiper(false, 0.76f, 10.6f, 2.7f, 1.55f, 0.9f, -16, 0);
  DrawWiper(false, -0.76f, 10.6f, 2.7f, 1.55f, 0.9f, -16, 0);
  DrawShell(u, layoutA);

  const auto handle = static_cast<float>(BrakeValveHandle);
  if (layoutA)
    DrawDriverBrakeValve(1, 1, 1.331f, 9.795f, 2.813f, 260, handle);
  else
    DrawDriverBrakeValve(1, 1, 1.43f, 9.692f, 2.825f, 260, handle);
  const auto button1 = static_cast<std::int8_t>(Shared(VigilanceButton1));
  if (u.Ed4mCab)
    DrawVigilanceButton(button1, 0.26f, 9.821f, 2.51f, 0, 0, 1.0f);
  else
    DrawVigilanceButton(button1, 0.38f, 9.631f, 2.7f, 115, -90, 1.0f);
  DrawVigilanceButton(static_cast<std::int8_t>(Shared(VigilanceButton2)), 1.679f, 9.237f, 3.85f, 90, 0, 1.0f);
  DrawEpkValve(EpkKey(), 1, 1, 1.285f, 8.65f, 2.371f, 0);

  DrawNeedles(u, layoutA);
  DrawHandles(u, layoutA);
  if (u.Ed4mCab) DrawSwitches();
  DrawSafetyDevice(layoutA);

  // With the light off the alpha is 0; switched on, it is 96 in the ED4M and 100 in the ED9M, both
  // partly transparent.
  InPlace(kInstrumentLighting, static_cast<std::uint8_t>(u.InstrumentLight * (u.Ed4mCab ? 96 : 100)));
  if (u.Ed4mCab && Shared(VigilanceAlarm) == 1) InPlace(kVigilanceLamp);
  DrawLamps(u, layoutA);
  DrawHeadlightGlow(UnitModel(kHeadlightGlow));
  if (u.Ed4mCab) DrawWindows();
  Vx.EndObj3D();
}

void EmuDrawCars(const EmuUnit& u) {
  // The motor cars the load built, not the make-up's own count, which may name cars never placed.
  const int cars = std::clamp<std::int32_t>(u.MotorCars, 0, MaxTrainCars);
  // The O key sets PantographUp to 0 or 1, so the raise is 0 or 1.4 with nothing between.
  const auto raise = static_cast<float>(u.PantographUp * kPantographRaise);
  // Cars are numbered from 1 and entry 0 is passed over; a count of 0 draws nothing.
  for (int n = 1; n <= cars; ++n) {
    const TVehicle& car = TrainCars[static_cast<std::size_t>(n)];
    DrawPantograph(static_cast<float>(car.PlaceX), static_cast<float>(car.PlaceY),
                   static_cast<float>(car.Object.Z + 4.5), static_cast<float>(90.0 - car.Object.AngleZ), raise, 1.0f);
  }
}
