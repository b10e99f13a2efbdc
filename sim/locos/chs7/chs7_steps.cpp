// The ChS7 on the simulation thread: the main breaker, pantographs and line voltage, compressors,
// controller and run-down, cab light and motor sound (equipment step); the brake valves, brake
// pipe, safety device, distributor, governor and reservoir leak (air step); fans, ammeters,
// pantograph arcing and control voltage (outputs, every tick); energy meters and the overcurrent
// trip (once a second); and the hint line.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs7/chs7.h"
#include "sim/locos/shared/dc_unit_hints.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

// Slot numbers as given in LoadChs7Sounds; kSlotStep is the same slot that the input file uses for
// field weakening.
constexpr int kSlotFans = 19, kSlotBreaker = 20, kSlotCompressor = 22, kSlotMotors = 23, kSlotStep = 26;
constexpr int kKeyRelease = 0xBF;  // "/": the electro-pneumatic brake's release key
constexpr float kTopPosition = 56.0f;

bool Whole(float p) {
  return p == std::floor(p);
}

// The controller moves by a quarter step; the step click sounds when the new position's fraction
// is the one given.
float MoveController(float p, float by, float clickFraction) {
  const float next = p + by;
  // Quarters are exact in binary, so equality is reliable. Going up from 3, the fraction 0.25
  // clicks at 3.25, the start of the step; going down from 4 it clicks at 3.25, just before the
  // step ends. A fraction of 0.5 clicks halfway in either direction.
  if (next - std::floor(next) == clickFraction) PlaySlot(kSlotStep, 0.25f);
  return next;
}

void StepBreaker(float p) {
  const std::int8_t breakerSwitch = Chs7BreakerSwitch;
  // Closing needs the momentary position 2 and the controller at 0. Position 1 matches neither
  // test and so leaves the breakers as they are, which lets the switch spring back without opening
  // them. The sound is tied to a change of state.
  if (breakerSwitch == 2 && p == 0) {
    if (Chs7BreakerClosed == 0) PlaySlot(kSlotBreaker, 1.0f);
    Chs7BreakerClosed = 1;
    Chs7BreakerClosed2 = 1;
  }
  if (breakerSwitch == 0) {
    if (Chs7BreakerClosed == 1) PlaySlot(kSlotBreaker, 1.0f);
    Chs7BreakerClosed = 0;
    Chs7BreakerClosed2 = 0;
  }
}

void StepPantographTargets() {
  const std::int8_t s1 = Chs7PantoSwitch1, s2 = Chs7PantoSwitch2;
  float t1 = Shared(Chs7PantoTarget1), t2 = Shared(Chs7PantoTarget2);
  // A negative target means lowered and locked. It is set when one switch is at -1 and the other
  // is not above 0.
  if ((s1 == -1 && s2 < 1) || (s2 == -1 && s1 < 1)) t1 = t2 = -0.01f;
  if (s1 == 2 || s2 == 2) {
    if (t1 < 0) t1 = 0;
    if (t2 < 0) t2 = 0;
  }
  // The ordinary positions 0 and 1 work only once both targets have left the negative state, which
  // takes a switch at 2. From -1 and -1, moving switch 1 to 2 sets both targets to 0; when it
  // springs back to 1, target 1 becomes 1 and pantograph 1 rises, while target 2 stays at 0.
  if (t1 >= 0 && t2 >= 0) {
    if (s1 == 0) t1 = 0;
    if (s2 == 0) t2 = 0;
    if (s1 == 1) t1 = 1.0f;
    if (s2 == 1) t2 = 1.0f;
  }
  SetShared(Chs7PantoTarget1, t1);
  SetShared(Chs7PantoTarget2, t2);
}

void StepLineVoltage() {
  // Judged by the needles, not the targets, so voltage appears when a pantograph has nearly
  // reached the top and not at the turn of the switch. One raised pantograph is enough.
  const bool raised = GaugeNeedle(10) > 0.9 || GaugeNeedle(11) > 0.9;
  const double catenary = Shared(CatenaryVoltage);
  // Outside the range of 1 to 5 the catenary counts as unsuitable and the unit gets 0. The line
  // voltage is converted from volts to kilovolts, which is what the voltmeter and the 2.0
  // threshold of the compressors expect.
  const bool dc = catenary > 1.0 && catenary < 5.0;
  SetShared(LocoSections[1].LineVoltage, raised && dc ? Shared(LineVoltageVolts) / 1000.0f : 0.0f);
}

bool CompressorRuns(std::int8_t compressorSwitch) {
  return LeadLineVoltage() > 2.0f && Chs7BreakerClosed == 1 &&
         (compressorSwitch * Chs7GovernorOn == 1 || compressorSwitch == 2);
}

void StepCompressors() {
  const bool first = CompressorRuns(Chs7Compressor1Switch);
  const bool second = CompressorRuns(Chs7Compressor2Switch);
  TAirVolume& main = MainReservoir();
  // Each running compressor adds 0.004 per step, so two give 0.008 and none leaves the reservoir
  // untouched.
  const float charged = 0.004f * (static_cast<float>(first) + static_cast<float>(second));
  if (charged > 0) SetVolumePressure(main, Shared(main.Pressure) + charged);
  // The sound follows compressor 1 alone and so stops whenever it does not run, also when the
  // line is lost.
  SetSlotState(first ? 1 : 0, kSlotCompressor, 1.0);
}

float StepController(float p) {
  const std::int8_t handle = Chs7ControllerHandle;
  const std::int8_t latch = Chs7StepLatch;
  // Comes before the handle is looked at: with the EPK key at 0 the controller runs down to 0
  // whatever the driver holds.
  if (CabControlPosition(Chs7EpkKeyId) == 0 && p > 0) return MoveController(p, -0.25f, 0.5f);
  // Handle 2 keeps climbing from step to step until 20 or 38, where latch 2 stops it. The handle
  // must go back to 0 before it can climb on. A latch of 1 does not hold it back.
  if (handle == 2 && latch < 2) {
    if (p < kTopPosition) p = MoveController(p, 0.25f, 0.25f);
    if (p == 20.0f || p == 38.0f) Chs7StepLatch = 2;
    return p;
  }
  // Handle 1 gives one position per throw: from 3 it climbs 3.25, 3.5, 3.75, 4, and there latch 1
  // stops it until the handle is released. Positions 21 and 39 are passed without stopping, so a
  // throw from 20 ends at 22.
  if (handle == 1 && latch == 0) {
    if (p < kTopPosition) p = MoveController(p, 0.25f, 0.25f);
    if (Whole(p) && p != 21.0f && p != 39.0f) Chs7StepLatch = 1;
    return p;
  }
  if (handle == 0) {
    Chs7StepLatch = 0;
    // A handle let go between positions settles on the nearest whole one: 3.25 goes back to 3 and
    // 3.75 on to 4. During a run-down the rounding is skipped, as it would undo the quarter steps.
    if (Chs7RunDown == 0) p = std::nearbyint(p);
    return p;
  }
  // The mirror of handle 1: one position down per throw, again without stopping at 39 or 21, so a
  // throw from 22 ends at 20.
  if (handle == -1 && latch == 0) {
    if (p > 0) p = MoveController(p, -0.25f, 0.25f);
    if (Whole(p) && p != 21.0f && p != 39.0f) Chs7StepLatch = 1;
    return p;
  }
  // Handle -2 takes no notice of the latch and runs down to 0 without a stop. Handle values from 5
  // up fall through to the end and hold the position.
  if (handle == -2 && p > 0) return MoveController(p, -0.25f, 0.5f);
  return p;
}

float StepRunDown(float p) {
  const std::int8_t handle = Chs7ControllerHandle;
  // Moving the handle to 1, 2, -1 or -2 cancels the run-down; the field-weakening positions do
  // not.
  if (handle != 0 && handle < 5) Chs7RunDown = 0;
  // Tested before a new request is taken up, so a run-down in progress ends at the next of 38, 20
  // or 0: from 45 it stops at 38.
  if ((p == 0 || p == 20.0f || p == 38.0f) && Chs7RunDown == 2) Chs7RunDown = 0;
  if (Chs7RunDown == 1) {
    if (p > 0) {
      Chs7RunDown = 2;
      // This first quarter takes the controller off its running position. Started at 20, it goes
      // to 19.75 here and to 19.5 below, so the stop test of the next step no longer sees 20 and
      // the run continues to 0.
      p -= 0.25f;
    } else {
      Chs7RunDown = 0;
    }
  }
  if (Chs7RunDown == 2 && p > 0) p = MoveController(p, -0.25f, 0.25f);
  return p;
}

void StepCabLight() {
  struct Light {
    float x, y, z;
    std::uint32_t colour;
    double intensity;
  };
  // Position 1 lights the desk, position 2 the cab lamp under the roof.
  static constexpr Light kLights[] = {{0.98f, 7.33f, 3.26f, 0x88ddee, 0.9}, {0.0f, 6.3f, 4.0f, 0xaaeeff, 10.0}};
  const std::int8_t position = Chs7CabLightSwitch;
  // Turning the light off changes the intensity alone; place and colour keep their last values,
  // which do not matter at 0.
  if (position != 1 && position != 2) {
    SetShared(CabLightIntensity, 0.0);
    return;
  }
  const Light& l = kLights[position - 1];
  SetShared(CabLightX, l.x);
  SetShared(CabLightY, l.y);
  SetShared(CabLightZ, l.z);
  SetShared(CabLightColor, l.colour);
  SetShared(CabLightIntensity, l.intensity);
}

}  // namespace

void Chs7StepEquipment() {
  // Built before the steps below, so the hint shows the state that the previous equipment step
  // left.
  if (!Professional) Chs7BuildHintLine();
  float p = LeadController();
  StepBreaker(p);
  StepPantographTargets();
  StepLineVoltage();
  StepCompressors();

  TBogie& bogie = Bogies[1];
  // Uses the position from before this step's movement, and is 0 at position 0 or with the breaker
  // open.
  SetShared(bogie.TractionEnabled, static_cast<std::int8_t>(p == 0 ? 0 : Chs7BreakerClosed.load()));

  p = StepController(p);
  p = StepRunDown(p);
  // The position is carried through both steps in a local and written back once, so other readers
  // do not see a value from halfway through.
  SetLeadController(p);

  StepCabLight();
  SetSlotState(1, kSlotMotors, MotorCurrentSum(1, 4) / 2500.0);
  SetShared(ChargerRunning, 1);
}

void Chs7StepPneumatics() {
  TLocoSection& s1 = LocoSections[1];
  TAirVolume& main = MainReservoir();

  const float distributorCylinder = Shared(s1.Brake.BrakeCylinder.Pressure);
  // The valve is given the greater of its own position and the distributor's cylinder pressure, so
  // a train brake application reaches the locomotive's cylinders even with the independent handle
  // released.
  UpdateIndependentBrakeValve(254, 1, 1, std::max(Shared(IndependentValvePosition), distributorCylinder), main,
                              AirVolumeById(17));
  // The valve update may change the command through its parameter, so the shared value is copied
  // to a local, passed in and written back. The distributor below then works with the updated
  // command.
  std::uint8_t command = static_cast<std::uint8_t>(Shared(EptCommand));
  UpdateDriverBrakeValve(Shared(BrakeValveCode), AirCockOpen(KeyCockId), 1, command, s1.Brake.BrakePipe, main,
                         AirVolumeById(1));
  SetShared(EptCommand, static_cast<std::int8_t>(command));
  // Section 2 has no valve of its own here and takes section 1's pipe pressure, before
  // StepBrakePipe carries on with the pipe.
  SetShared(LocoSections[2].Brake.BrakePipe.Pressure, Shared(s1.Brake.BrakePipe.Pressure));
  StepBrakePipe(AirCockOpen(EndCockId));

  const std::uint8_t epk = static_cast<std::uint8_t>(CabControlPosition(Chs7EpkKeyId));
  const float speed = Shared(Wheelsets[1].WheelSpeedKmh);
  const std::int8_t direction = Shared(Bogies[1].Direction);
  const auto button = [](const std::int32_t& b) { return static_cast<std::uint8_t>(Shared(b)); };
  if (KlubInstalled != 0) {
    UpdateKlubDevice(epk, 1, direction, speed, button(VigilanceButton1), button(VigilanceButton2), s1.Brake.BrakePipe,
                     main, 1, 1);
    CheckKonTrip(epk, 1, Shared(s1.Brake.BrakeCylinder.Pressure), std::fabs(speed));
  } else {
    // Direction runs from -1 to 1 and the device takes an unsigned value, so 1 is added: reverse
    // 0, neutral 1, forward 2.
    UpdateAlsnDeviceStopCheck(epk, 1, static_cast<std::int8_t>(Shared(CabSignalCode)), speed,
                              static_cast<std::uint8_t>(direction + 1), button(VigilanceButton1),
                              button(VigilanceButton2), VigilanceAlarm, VigilanceRepeat, CabSignalLamp,
                              s1.Brake.BrakePipe, main, 1, 1);
  }

  // Holding the release key gives the distributor mode 0 for as long as it is down, without
  // switching the brake's power off.
  const std::int8_t mode = UnitKeyHeld(kKeyRelease) ? 0 : Shared(EptPower);
  UpdatePassengerAirDistributor(mode, Shared(EptCommand), s1.Brake, 1.8f);

  const float pressure = Shared(main.Pressure);
  // Between 7.5 and 9.0 neither line applies and the governor keeps its state. This gap keeps the
  // compressors from switching on and off around a single pressure.
  if (pressure < 7.5f) Chs7GovernorOn = 1;
  if (pressure > 9.0f) Chs7GovernorOn = 0;

  // The loss grows with the root of the pressure and shrinks with the volume: at 9.0 and a volume
  // of 1800 it is about 0.00002 per step. The result is held at 0 or above.
  const double leaked = pressure - std::sqrt(6e-6 * pressure) * 0.25 * 20.0 / main.Volume;
  SetVolumePressure(main, leaked > 0 ? static_cast<float>(leaked) : 0.0f);
}

void Chs7StepOutputs() {
  const float line = LeadLineVoltage();
  const std::int8_t fans = Chs7FanSwitch;
  const double closed = Chs7BreakerClosed;
  double fanTarget = 0;
  // At 3 kV, position 1 aims at a gain of 0.6 and position -1 at 1.0. An open breaker or a dead
  // line makes the target 0, and the ramp then lets the fans fade out.
  if (fans == 1) fanTarget = closed * line / 5.0;
  if (fans == -1) fanTarget = closed * line / 3.0;
  RampSlotGain(kSlotFans, fanTarget, 0.005f);

  const float p = LeadController();
  const float i1 = MotorCurrentOf(1);
  const auto show = [](float a1, float a2, float a3, float a4) {
    SetShared(Chs7Ammeter1, a1);
    SetShared(Chs7Ammeter2, a2);
    SetShared(Chs7Ammeter3, a3);
    SetShared(Chs7Ammeter4, a4);
  };
  // Which ammeters show the current of motor 1 depends on the controller's group: the second up to
  // 20, the first and fourth between 20 and 38, the second and fourth at exactly 38, and all four
  // above that. The test for 38 must stay between its neighbours, or the last range would need a
  // lower bound.
  if (p <= 20)
    show(0, i1, 0, 0);
  else if (p < 38)
    show(i1, 0, 0, i1);
  else if (p == 38)
    show(0, i1, 0, i1);
  else if (p <= kTopPosition)
    show(i1, i1, i1, i1);

  if (!WeakComputer) {
    const double raise1 = GaugeNeedle(10), raise2 = GaugeNeedle(11);
    const double last = MotorCurrentOf(WheelsetCount);
    // An arc is shown while a pantograph passes the height 0.7 and the other is still below it,
    // and the band widens with current: at 500 it is 500 / 5000 + 0.01 = 0.11, so from 0.59 to
    // 0.81. With the other one already raised there is no arc.
    const bool arc1 = std::fabs(raise1 - 0.7) <= i1 / 5000.0 + 0.01 && raise2 < 0.7;
    const bool arc2 = std::fabs(raise2 - 0.7) <= last / 5000.0 + 0.01 && raise1 < 0.7;
    SetShared(SceneLightsOff, static_cast<std::uint8_t>(arc1 || arc2 ? 1 : 0));
  }

  // Both fan positions count alike through the absolute value: at 3 kV the current is 56 with the
  // fans on and 50 with them off.
  SetShared(LocoSections[1].ChargingCurrent, 50.0 + 2.0 * std::abs(fans) * line);
}

void Chs7StepEverySecond() {
  const float voltage = Shared(Bogies[1].Setpoint);
  for (int section = 1; section <= 2 && section <= LocoSectionCount; ++section) {
    TLocoSection& s = LocoSections[static_cast<std::size_t>(section)];
    // Amperes times volts over one second are watt-seconds, and 3600000 of them make a
    // kilowatt-hour. Wheelsets 1 to 4 count for section 1, and 5 to 8 for section 2.
    const float energy = MotorCurrentSum(section == 1 ? 1 : 5, 4) * voltage / 3600000.0f;
    SetShared(s.EnergyLastSecond, energy);
    SetShared(s.EnergyMeter, Shared(s.EnergyMeter) + energy);
  }
  // After a trip the breakers stay open until the driver brings the controller to 0 and turns the
  // switch to 2, because StepBreaker closes them under no other condition. The test runs once a
  // second, so a shorter peak can pass unnoticed.
  if (MotorCurrentOf(1) > 900.0f) {
    Chs7BreakerClosed = 0;
    Chs7BreakerClosed2 = 0;
  }
}

void Chs7BuildHintLine() {
  BuildDcUnitHintLine({.EpkKeyId = Chs7EpkKeyId,
                       .FanSwitch = Chs7FanSwitch,
                       .Compressor1Switch = Chs7Compressor1Switch,
                       .Compressor2Switch = Chs7Compressor2Switch,
                       .BreakerClosed = Chs7BreakerClosed != 0,
                       .Pantograph1Target = Shared(Chs7PantoTarget1),
                       .Pantograph2Target = Shared(Chs7PantoTarget2)},
                      60, " E");
}
