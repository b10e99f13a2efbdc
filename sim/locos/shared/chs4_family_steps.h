#pragma once
// The logic of the ChS4 family between the cab and the circuits, as the ChS4 and the ChS4 KVR
// run it alike: the equipment step of every pass of step B (with the novice hint line), the
// outputs of every tick (step C) and the once-a-second step (step A). The units differ only in
// figures (sound gains, the compressors' charge, fan thresholds, odds of the random events) and
// in a few pieces one of them has (the KVR's integrated safety device, its end lamps, the frame
// rate's gate of the lights-out flag); each unit passes its own `Chs4FamilySteps`.
#include <array>
#include <atomic>
#include <cstdint>

// What a unit keeps for its drum (tap changer): the position (10, 15, ..., 45; the hand crank of
// the window thread also turns it), the position at the last check of the drum's air puff and the
// copies of its two cylinders' pressures.
struct Chs4FamilyDrumState {
  std::atomic<std::int32_t>* Position = nullptr;
  std::int32_t* LastPosition = nullptr;
  double* Cylinder1Pressure = nullptr;
  double* Cylinder2Pressure = nullptr;
};

struct Chs4FamilySteps {
  Chs4FamilyDrumState Drum;

  // ---- Equipment step ----
  double TransformerHumBase = 0.2;  // the hum's gain at no motor current
  double DrumPuffGain = 0.5;        // the drum's air puff at positions 20 and 40
  bool MainSwitchContact61112 = false;
  double MainSwitchOnGain = 0.3, MainSwitchOffGain = 0.7, AuxCompressorGain = 0.1;
  float CompressorCharge = 0.00286f;                    // bar a pass each main compressor adds to the main reservoir
  double Compressor2Gain = 0.4, Compressor1Gain = 0.8;  // of 2480 alone, and with 2430
  bool IntegratedSafetyDevice = false;                  // KlubInstalled picks the integrated device
  int ProtectionHintText = 180;                         // the hint while the protection relay 85234 holds

  // ---- Outputs ----
  double* LoadNeedle = nullptr;             // follows the electrical load at 3 a second
  bool LoadNeedleOnlyWhileCharging = true;  // 0 while the battery does not charge
  double FanGain1 = 0.1, FanGain2 = 0.15;   // per running fan of slot 18 and slot 19
  std::array<float, 3> InstrumentLight{0.85f, 8.6f, 3.05f};
  bool EndLamps = false;              // the active cab's four end lamps from 6180, 6170, 6150, 6160
  bool ArcingNeedsFrameRate = false;  // the lights-out flag only above 30 frames a second
  float* Voltmeter = nullptr;         // the line voltmeter's reading

  // ---- Once a second ----
  std::array<float, 8> FanThresholds{19, 19, 19, 19, 19, 19, 19, 19};  // kV, in the order of the fan table
  bool GrilleOnlyProfessional = false;
  float EarthFaultSetpoint = 700;  // V on a bogie's motors from which an earth fault strikes
  int BreakerTripOdds = 1500;
};

// The novice hint line: the last holding check decides; then the common hints.
void Chs4FamilyBuildHintLine(const Chs4FamilySteps& unit);
// Step B, first thing in every pass: the hint line (novice), sounds, the drum, the contacts of
// the controller, drum, reversers, traction switches and main switch, relays, whistle and horn,
// compressors, field weakening, headlight, the safety device and the main switch's coils.
void Chs4FamilyStepEquipment(const Chs4FamilySteps& unit);
// Step C, every tick (also while paused): the drum's cam contacts, the load needle, fan sounds,
// cab light and end lamps, the lights-out flag, the line voltage and the voltmeter.
void Chs4FamilyStepOutputs(const Chs4FamilySteps& unit);
// Step A, once a second: energy meter, fan air-flow relays, the grille interlock, heat rates,
// auxiliary compressor, earth faults, a random breaker trip, earth relays, the EPT contact, the
// charger, the sanding reverser contacts, the line's voltage drop.
void Chs4FamilyStepEverySecond(const Chs4FamilySteps& unit);

// Pieces of the equipment step that the ChS4T runs alike.
// The transformer's train-heating winding (thermal element 153) warms while the first quarter of
// a notch feeds element 153, and cools otherwise.
void Chs4FamilyHeatElement153();
// The whistle (5400) and the horn (5411) blow air from the main reservoir (902) through cock 9951.
void Chs4FamilyWhistleAndHorn();
// The holding coil 61 keeps the main switch's chamber (volume 6) under air; without it the
// chamber and, with the switch closed, its reservoir (906) vent. The closing coil 62 lets the
// reservoir's air in.
void Chs4FamilyMainSwitchCoils();

// Pieces of the pneumatic step that the ChS4T runs alike, in the order the steps run them.
struct TWagon;
// The independent and the driver's brake valves, the brake pipe along the train and its gauge (377).
void Chs4FamilyBrakeValvesAndPipe(TWagon& car);
// The bogies' supply reservoirs (9041, 9042), from the brake pipe and from the main reservoir.
void Chs4FamilySupplyReservoirs(TWagon& car);
// The control air (903), the pantographs' (9171) and the main switch's (906) reservoirs, and
// their vent cocks.
void Chs4FamilyReservoirsAndDrainCocks(TWagon& car);
// The governors of the compressors (43012: 7.5 / 9.0 bar) and of the auxiliary compressor
// (80812: 8.0 / 8.5).
void Chs4FamilyGovernors();
// The leaks of every pass, the main reservoir's safety valve and its drain cocks.
void Chs4FamilyMainReservoirLeaksAndSafetyValve();

// Pieces of the once-a-second step that the ChS4T runs alike, with its own figures.
// The motor currents of wheelsets 1 to 6 (index 0 unused).
using Chs4MotorCurrents = std::array<float, 7>;
// The motors (50 to 55) and a second thermal element of each heat with the motor's current, the
// rectifiers (20, 22) with their bogie's current; the oil pumps cool the transformer (15), the
// fans the rectifiers.
void Chs4FamilyHeatAndCoolRates(const Chs4MotorCurrents& current, const std::array<std::uint32_t, 6>& second);
// From the threshold on, a motor of the bogie's first two wheelsets (picked at random) draws a
// pulse of current and heats, and the bogie's relay closes; below it the relay opens.
void Chs4FamilyMotorPulse(float setpoint, float threshold, int firstWheelset, std::uint32_t relay);
// One draw in oneIn, in professional mode, trips a breaker picked at random; never the last one
// (so a table of one breaker has none to pick).
void Chs4FamilyRandomBreakerTrip(int oneIn);
