// Step B's train dynamics: every wheelset's wheel speed, tractive force and motor current by its
// motor model, overload contacts, shoe and rheostatic brakes, and the locomotive's force totals
// that the process tick integrates.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/Train_Phisic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/main/train_dynamics.h"
#include "sim/core/shared_value.h"

// The field factor by reverser position -1 to 4: backward, neutral, forward at full field and the
// three field-weakening steps.
const float Vl80tReverserFactors[6] = {1.0f, 0.0f, 1.0f, 0.70f, 0.52f, 0.43f};

namespace {

using orv::Shared;

// Pressure of the air volume with this id; 0 for none.
float VolumePressure(std::int64_t id) {
  // Index 0 stands for no volume, so slot 0 is never read, and an index past the table's end gives
  // 0 instead of a read out of bounds.
  const std::int32_t index = id > 0 ? AirVolumeIndexOf(id) : 0;
  if (index == 0 || static_cast<std::size_t>(index) >= AirVolumes.size()) return 0.0f;
  return Shared(AirVolumes[static_cast<std::size_t>(index)].Pressure);
}

// Halves go to the even number in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }

// A number out of range is pulled to the nearest end, so a bogie whose Section is 0 works with
// section 1. BogieAt lets 0 through.
TLocoSection& Section(int s) { return LocoSections[static_cast<std::size_t>(std::clamp(s, 1, MaxLocoSections))]; }
TBogie& BogieAt(int b) { return Bogies[static_cast<std::size_t>(std::clamp(b, 0, MaxBogies))]; }

// Works from CatenaryVoltage each time, not from the last LineVoltageVolts, so repeated calls in
// one step don't add up: the latest drop stands. At 3.3 kV a drop of 90 V leaves 3210 V.
void DropLineVoltage(float drop) {
  LineVoltageVolts = std::max(0.0f, static_cast<float>(CatenaryVoltage * 1000.0) - drop);
}

// The DC motor models of ChS2K (343) and ChS7 (822): the set point from the notch group.
void DcMotor(TWheelset& w, bool chs7) {
  // Section 1 and bogie 1 govern every wheelset with these motors, whichever bogie it belongs to.
  TLocoSection& s1 = Section(1);
  TBogie& b1 = BogieAt(1);
  const int n = RoundToInt(s1.ControllerPosition);
  float k;
  if (chs7)
    k = n <= 20 ? 8.0f : (n <= 38 ? 4.0f : 2.0f);
  else
    k = n <= 20 ? 6.0f : (n <= 34 ? 3.0f : 2.0f);
  // With 3 kV, traction enabled at 1 and code 343, notch 20 gives 3000 / 6 = 500 V, notch 21 gives
  // 1000 V and notch 35 gives 1500 V. TractionEnabled 0 takes the set point to 0.
  b1.Setpoint = s1.LineVoltage * 1000.0f / k * static_cast<float>(b1.TractionEnabled);
  const float resistance = chs7 ? Chs7StartingResistance[std::clamp(n, 0, 56)] : Chs2kStartingResistance[std::clamp(n, 0, 46)];
  const float field = FieldWeakeningSteps[std::clamp(RoundToInt(s1.FieldWeakeningStep), 0, 5)];
  UpdateDcTractionMotor(b1.Direction, w, w.WheelSpeedKmh, resistance, b1.Setpoint, field);
  // Scaled up from this one wheelset and overwritten by the next. 500 V and 300 A with code 343
  // give 900, which lowers the line by 81 V.
  TotalMotorCurrent = b1.Setpoint * w.MotorCurrent * (chs7 ? 8.0f : 6.0f) / 1000.0f;
  DropLineVoltage(0.09f * TotalMotorCurrent);
}

// Sets the wheelset's force, and for most codes its current, from the speed stored just before. A
// code without a case keeps its old values, which still enter the totals.
void Traction(TWheelset& w) {
  TBogie& b = BogieAt(w.Bogie);
  TLocoSection& s = Section(b.Section);
  TLocoSection& s1 = Section(1);
  const TCircuitElement& e = ElementById(w.Id);
  const float v = std::fabs(w.WheelSpeedKmh);
  switch (w.MotorCode) {
    case 202:
    case 203:
    case 207: {
      // Code 203 follows section 1's controller; 202 and 207 follow the section of their own
      // bogie.
      const TLocoSection& src = w.MotorCode == 203 ? s1 : s;
      const float f = CalcChs4TractionForce(src.ControllerPosition, w.WheelSpeed, src.FieldWeakeningStep);
      // One wheelset gets a sixth of the computed force; the current below is looked up from six
      // times that share.
      w.TractionForce = static_cast<float>(f * e.Potential * b.Direction * WheelFactor / 6.0);
      if (w.MotorCode == 207) w.TractionForce *= (1.0f - b.RheostaticBrake) * 1.1f;
      // At -1 StepTrainDynamics adds rheostatic braking for this code, so the pull has to be gone
      // before the current is worked out.
      if (w.MotorCode == 203 && b.TractionEnabled < 0) w.TractionForce = 0;
      w.MotorCurrent = CalcMotorCurrentFromForce(std::fabs(6.0f * w.TractionForce));
      break;
    }
    case 343: DcMotor(w, false); break;
    case 822: DcMotor(w, true); break;
    case 880: {
      // Clamped so that d + 1 stays within the six factors: position 2 reads index 3, which is
      // 0.70.
      const int d = std::clamp<int>(b.Direction, -1, 4);
      UpdateVl80tTractionMotor(e.Flow, b.Direction, w, LineVoltageVolts, Vl80tGetNotch(s.ControllerPosition),
                               Vl80tReverserFactors[d + 1]);
      // Summed again after each wheelset, so the total is complete for this step only once the
      // last one has been through; until then later wheelsets count with their earlier
      // LineCurrent.
      float sum = 0;
      for (int k = 1; k <= std::min<int>(8, WheelsetCount); ++k) sum += Wheelsets[static_cast<std::size_t>(k)].LineCurrent;
      TotalMotorCurrent = sum;
      DropLineVoltage(0.075f * TotalMotorCurrent);
      break;
    }
    case 882: {
      const float f = CalcVl82TractionForce(static_cast<std::int8_t>(s.TractionMode), s.ControllerPosition,
                                            w.WheelSpeed, s.FieldWeakeningStep);
      w.TractionForce = static_cast<float>(f * (e.Flow / 2.0) * b.Direction * WheelFactor / 4.0);
      // The shared formula takes the mode, the force as its excitation value and the speed; the
      // controller position has no place in it.
      w.MotorCurrent = CalcVl82BrakeForce(s.TractionMode, 4.0f * w.TractionForce, v);
      // Applied after the current is computed, so the current rests on the force before this
      // factor.
      w.TractionForce *= CalcFieldWeakeningFactor(s.FieldWeakeningStep, v, 30.0f);
      break;
    }
    case 2070:
      // For this motor the id field carries the excitation factor the TEP70 unit writes.
      w.TractionForce = static_cast<float>(CalcTep70TractionForce(s1.ControllerPosition, v) * b.Direction *
                                           static_cast<double>(static_cast<std::int32_t>(w.Id)) * WheelFactor);
      break;
    case 3154: w.TractionForce = CalcEd4mMotorForce(s1.ControllerPosition, v) * b.Direction * b.TractionEnabled; break;
    case 3159: w.TractionForce = CalcEd9mMotorForce(s1.ControllerPosition, v) * b.Direction * b.TractionEnabled; break;
    case 23152: {
      // As with the DC motors, bogie 1 and section 1 set the values for every wheelset.
      TBogie& b1 = BogieAt(1);
      const float field = Es5kFieldFactors[std::clamp(RoundToInt(s1.FieldWeakeningStep), 0, 3)];
      UpdateEs5kTractionMotor(static_cast<std::uint8_t>(w.Id & 0xFF), b1.Direction, b1.RheostaticBrake, LineVoltageVolts,
                              Es5kCurrentLimit, Es5kSpeedSetting, field, Es5kMotorMode, w);
      DropLineVoltage(0.55f * Es5kLineCurrent);
      break;
    }
    default: break;
  }
}

void OverloadContacts(TWheelset& w) {
  // The relay id rides in the wheelset's registered element field: negative = inverted contact.
  const std::int32_t relay = w.MotorElementId;
  // Needs the current Traction has just left; a current equal to the limit does not trip.
  const std::uint8_t over = w.MotorParameter < w.MotorCurrent ? 1 : 0;
  if (relay > 0) ElementById(relay).Contact = over;
  // Relay -17 drives element 17: contact 0 on overload, 1 otherwise. Widening before the minus
  // keeps the lowest 32-bit value from overflowing.
  if (relay < 0) ElementById(-static_cast<std::int64_t>(relay)).Contact = over ? 0 : 1;
  if (ThermalElementCount > 0 && w.Id <= static_cast<std::uint32_t>(MaxThermalElementId)) {
    // The id was checked against the table's limit first; an index of 0 means the wheelset has no
    // thermal element.
    const std::int16_t t = ThermalElementIndex[w.Id];
    if (t > 0 && static_cast<std::size_t>(t) < ThermalElements.size() &&
        ThermalElements[static_cast<std::size_t>(t)].State == 1 && ElementById(w.Id).Potential == 1)
      ElementById(relay).Contact = 1;
  }
}

void ShoeBrake(int i, TWheelset& w) {
  const double v = std::fabs(w.WheelSpeedKmh);
  // Compared as the stored float, so a cylinder at exactly 0.15 bar counts as released.
  const float p = w.BrakeVolumeId > 0 ? VolumePressure(w.BrakeVolumeId) : 0.0f;
  const std::size_t h = static_cast<std::size_t>(i) < HandbrakeIndex.size() ? HandbrakeIndex[static_cast<std::size_t>(i)] : 0;
  const bool handbrake = h >= 1 && h < Handbrakes.size() && Handbrakes[h].Applied == 1;
  if (p > 0.15f || handbrake) {
    // The force falls with speed: the speed term is 1 at rest and 200 / 600, a third, at 100 km/h.
    // The handbrake's 5 is added whole at any speed, even with an empty cylinder.
    double f = (v + 100.0) * (p / 4.0 * LocoBrakeForceFactor * 0.27 * 10.0) / (5.0 * v + 100.0);
    if (handbrake) f += 5.0;
    w.BrakeForce = static_cast<float>(f);
    if (v > 10.0) {
      // The test includes 100 so that the heat can step past it and reach the overheat count.
      // Heating from 0 takes about 4000 steps.
      if (w.ShoeHeat <= 100.0f) w.ShoeHeat += 0.025f;
    } else if (w.ShoeHeat > 0.0f) {
      w.ShoeHeat -= 0.025f;
    }
  } else {
    if (w.ShoeHeat > 0.0f) w.ShoeHeat -= 0.025f;
    // The force is assigned on both branches, never added to, so the rheostatic share added
    // afterwards starts afresh each step.
    w.BrakeForce = 0;
  }
}

// A command of -1 or less is left alone whatever the cylinder pressure. The contact follows the
// eased position, not the command, so it closes only after the pantograph has risen past 0.75.
void Pantograph(std::uint32_t elementId, std::uint32_t cylinderId, double& command, double position) {
  if (elementId < 1) return;
  // The window thread eases the pantograph toward the command: publish it whole.
  if (command > -1.0)
    std::atomic_ref<double>(command).store(VolumePressure(cylinderId) >= 2.0f ? 1.0 : 0.0, std::memory_order_relaxed);
  ElementById(elementId).Contact = position > 0.75 ? 1 : 0;
}

}  // namespace

void StepTrainDynamics() {
  const int bogies = std::min<int>(BogieCount, MaxBogies);
  const int wheelsets = std::min<int>(WheelsetCount, MaxWheelsets);
  // The wheelset loop adds to these sums, so they must start at zero.
  for (int k = 1; k <= bogies; ++k) Bogies[static_cast<std::size_t>(k)].BogieCurrent = 0;
  // Read once, so all wheelsets of a step use the same speed even if the window thread stores a
  // new one meanwhile.
  const double trainSpeed = Shared(TrainSpeed);
  const double speedKmh = Shared(SpeedKmh);

  double traction = 0, brake = 0;
  for (int i = 1; i <= wheelsets; ++i) {
    TWheelset& w = Wheelsets[static_cast<std::size_t>(i)];
    // The window thread turns the wheels and shows the speedometer from these: stored whole.
    float wheelSpeed = w.WheelSpeed;
    // Gains 0.05 m/s a step, so 20 to 45 m/s takes about 500 steps; from 45 on the next branch
    // sets it back to the train's speed.
    if (w.SlipState == 2 && std::fabs(wheelSpeed) < 45.0f)
      wheelSpeed += 0.05f;  // the slipping wheel runs away
    else if (w.SlipState != 1)
      wheelSpeed = static_cast<float>(trainSpeed * WheelFactor);
    if (w.SlipState == 1) wheelSpeed = 0;
    orv::SetShared(w.WheelSpeed, wheelSpeed);
    orv::SetShared(w.WheelSpeedKmh, 3.6f * wheelSpeed);

    // The order matters: the force needs the new wheel speed, and the overload contacts and bogie
    // current need the new motor current.
    Traction(w);
    OverloadContacts(w);
    TBogie& b = BogieAt(w.Bogie);
    // Builds the mean over the axles: 300, 300 and 330 A on three axles give 310 A.
    if (b.AxlesPerBogie > 0) b.BogieCurrent += w.MotorCurrent / b.AxlesPerBogie;
    ShoeBrake(i, w);
    if (w.MotorCode == 207 && b.RheostaticBrake == 1)
      w.BrakeForce += CalcRheostaticBrakeForce(static_cast<std::int8_t>(i), w.MotorCurrent, static_cast<float>(speedKmh),
                                               b.Excitation);
    else if (w.MotorCode == 203 && b.TractionEnabled == -1)
      w.BrakeForce += CalcRheostaticBrakeForce6(static_cast<std::int8_t>(i), w.MotorCurrent,
                                                static_cast<float>(speedKmh), b.Excitation);
    // Grows once per hot wheelset in every step, so it measures duration as well as number.
    if (w.ShoeHeat >= 100.0f) ++OverheatCount;
    traction += w.TractionForce;
    brake += w.BrakeForce;
  }
  // Summed locally and stored once, so the process tick never reads a partial total.
  std::atomic_ref<double>(TotalTractionForce).store(traction, std::memory_order_relaxed);
  std::atomic_ref<double>(TotalBrakeForce).store(brake, std::memory_order_relaxed);

  // Has to follow the wheelset loop, since the voltage depends on the finished bogie currents. The
  // first wheelset's element switches all bogies; without wheelsets the set point is 0.
  if (LocomotiveType == 523 || LocomotiveType == 524 || LocomotiveType == 621 || LocomotiveType == 812) {
    const double potential = wheelsets >= 1 ? ElementById(Wheelsets[1].Id).Potential : 0;
    for (int k = 1; k <= bogies; ++k) {
      TBogie& b = Bogies[static_cast<std::size_t>(k)];
      const TLocoSection& s = Section(b.Section);
      b.Setpoint = static_cast<float>(CalcRectifiedMotorVoltage(s.LineVoltage, s.ControllerPosition, b.BogieCurrent) *
                                      potential);
    }
  }

  for (int k = 1; k <= std::min<int>(LocoSectionCount, MaxLocoSections); ++k) {
    TLocoSection& s = LocoSections[static_cast<std::size_t>(k)];
    Pantograph(s.SectionParam5, s.PantographVolumeId, s.PantographCommand1, Shared(s.PantographSymbols[0].Raised));
    // A second pantograph without an air volume of its own is raised by the first one's.
    Pantograph(s.SectionParam6, s.PantographVolumeId2 > 0 ? s.PantographVolumeId2 : s.PantographVolumeId,
               s.PantographCommand2, Shared(s.PantographSymbols[1].Raised));
  }

  // Held in tenths, so dividing by 20 below gives half the pressure: 3.84 becomes 38, then 1.9.
  // With 3.0 in the locomotive's cylinder the squeal gets 1.5 + 1.9 = 3.4.
  const int squealWagons =
      WagonCount >= 1 && Wagons.size() > 1 ? RoundToInt(10.0 * Shared(Wagons[1].BrakeCylinder.Pressure)) : 0;
  if (wheelsets >= 1 && Wheelsets[1].BrakeVolumeId > 0)
    UpdateBrakeSqueal(VolumePressure(Wheelsets[1].BrakeVolumeId) / 2.0 + squealWagons / 20.0,
                      std::fabs(Wheelsets[1].WheelSpeed));
}
