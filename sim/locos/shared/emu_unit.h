#pragma once
// The electric multiple units (the ED4M and its AC variant, the ED9M), written once: direct units
// with no circuits. The head car carries the cab (the one locomotive section); behind it run the
// train's cars, the first WagonsWithCondition of them motor cars with a pantograph and two powered
// bogies each, the last one the tail car. The traction set point (section 1's ControllerPosition)
// is ramped by the driver's controller; the dynamics step turns it into force with the unit's
// motor formula. Each unit runs the procedures below on an EmuUnit that names its variables and
// differences; the variables are relaxed atomics (the input writes them on the window thread, the
// steps read them on the simulation thread).
#include <array>
#include <atomic>
#include <cstdint>

// Cab controls: the EPK key (Shift+N on, N off) and, on the ED4M, the headlight switch (Shift+H
// up, H down; 0..2).
inline constexpr std::uint32_t EmuEpkKeyId = 1505;
inline constexpr std::uint32_t EmuHeadlightSwitchId = 1;

// The make-up a multiple unit can carry: two bogies per motor car in the 20 bogies, four
// wheelsets in the 60.
inline constexpr int EmuMaxMotorCars = 10;

// One multiple unit: where its variables live and how it differs from the ED4M.
struct EmuUnit {
  const char* Series;       // data folder under "data\": "ed4m"
  std::uint16_t MotorCode;  // the dynamics step's motor formula
  bool AlternatingCurrent;  // fed above 10 kV (the ED9M) or below (the ED4M)
  // The ED4M's extras: the switch click, the headlight control, the number's two cab layouts.
  bool Ed4mCab;
  std::int8_t ControllerTop;  // 5 or 2
  // Caps of the set point by controller position 1..5 (position 1 without the force test); a
  // position with cap 0 does not exist.
  std::array<float, 6> RampCap;
  float (*MotorForce)(float setpoint, float speedKmh);
  std::uint8_t SupplyKind;  // for the common hints: 3 DC, 25 AC

  std::atomic<std::int8_t>& CompressorOn;
  std::atomic<std::int8_t>& Controller;
  std::atomic<std::uint8_t>& MainSwitch;
  std::atomic<std::uint8_t>& PantographUp;
  std::atomic<std::uint8_t>& InstrumentLight;
  std::atomic<double>& LineVoltage;
  std::atomic<std::int32_t>& MotorCars;
  // "LocNum" as the load read it, for a unit whose number picks one of two cab layouts (below 164
  // the first); null for a unit with one cab.
  std::atomic<std::int16_t>* CabNumber = nullptr;
};

// The procedures of a multiple unit, on the variant given.
void EmuLoad(const EmuUnit& u);
void EmuBuildPneumatics();
// WagonsWithCondition within 0..min(10, cars) and the cars within the car table, each value that
// had to be limited named in errors.log; returns the motor cars. The load runs it before
// anything registers, so that no table is filled or indexed from a count beyond its size.
std::int32_t EmuLimitMakeUp();
void EmuHandleInput(const EmuUnit& u);
void EmuStepEquipment(const EmuUnit& u);
void EmuStepOutputs(const EmuUnit& u);
void EmuStepEverySecond(const EmuUnit& u);
void EmuBuildHintLine(const EmuUnit& u);
void EmuStepPneumatics(const EmuUnit& u);
void EmuDrawCab(const EmuUnit& u);
void EmuDrawCars(const EmuUnit& u);
// The cab part: model, texture, frame, place, turns, scale, alpha, colour.
void EmuDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                    double rx, double ry, double rz, double scale, std::uint8_t alpha, std::uint32_t colour);
