#pragma once
// Running gear and air system of the driven locomotive: its sections, bogies and wheelsets with
// their pictures on the running-gear page, the air volumes of its pneumatic scheme and the
// electro-pneumatic valves between them. Registered by the unit at load time.
#include <array>
#include <cstdint>
#include <string_view>

#include "sim/core/reg_table.h"

// One reservoir, pipe or cylinder. The optional pressure switch (SwitchElementId above 0) drives
// a circuit element's contact from the pressure; the units set it after registration.
struct TAirVolume {
  std::int32_t Id;
  float Volume;
  float Pressure;
  float SwitchOffPressure;
  float SwitchPressure;
  std::uint32_t SwitchElementId;
};
inline RegTable<TAirVolume> AirVolumes;
inline std::int32_t AirVolumeCount = 0;
inline constexpr std::int32_t MaxAirVolumeId = 200'000;
extern std::int32_t AirVolumeIndex[MaxAirVolumeId + 1];

// Index of the air volume with this id; 0 for unregistered or out-of-range ids.
inline std::int32_t AirVolumeIndexOf(std::int64_t id) {
  if (id < 0 || id > MaxAirVolumeId) return 0;
  return AirVolumeIndex[id];
}

// A group of the train's cars behaving as one car, scaled by its car count; the same layout
// holds each locomotive section's own brake equipment.
struct TWagon {
  TAirVolume BrakePipe;
  TAirVolume AuxReservoir;
  TAirVolume DischargeChamber;
  TAirVolume AccelerationChamber;
  TAirVolume EptChamber;
  TAirVolume BrakeCylinder;
  TAirVolume WorkingChamber;
  TAirVolume ReferenceChamber;
  std::uint16_t DistributorState;  // passenger: position 1-6; freight: cylinder target in tenths
  std::uint8_t CylinderControl;    // passenger: 1 pneumatic, 2 electro-pneumatic
  std::uint8_t EptAction;
  std::uint8_t EptMode;
  float BrakeForce;
  std::uint8_t CarCount;
  float CarCountRoot;    // sqrt(CarCount): scales every distributor orifice
  double ReleaseAmount;  // released from the cylinder in the last step, for the release sound
};

// A pantograph symbol on the plan page.
struct TPantographSymbol {
  std::int16_t X, Y;
  double Raised;  // 0 lowered .. 1 raised
  float Scale;
};

struct TLocoSection {
  std::int32_t BodyModel;
  std::int32_t BodyTexture;
  double DrawX, DrawY;
  double X, Y;
  double Z;
  double Pitch;    // radians
  double Heading;  // degrees
  float LineVoltage;
  std::uint8_t SectionParam1;
  std::uint32_t SectionParam2;
  // Energy taken from the line, kWh: the running total and what the last second added. The
  // diesels keep their fuel in the same two fields (kg: the total burnt, where the unit counts it,
  // and the rate per second), so the head-up display's energy line and the tapes read one pair
  // for every unit.
  float EnergyMeter;
  float EnergyLastSecond;
  float Charge;
  double ChargeRate;  // the charge's change in the last step: the battery current, below 0 discharging
  float ChargeCapacity;
  std::uint32_t ChargeElementId;
  // Battery voltage, from the charge and the current.
  double BatteryVoltage;
  // The charging current that a unit without a circuit battery gives its battery ammeter (the
  // main program's battery step keeps BatteryVoltage, so the two never overwrite each other).
  double ChargingCurrent;
  std::uint32_t SectionParam5;  // first pantograph's number (0 none)
  std::uint32_t SectionParam6;  // second pantograph's number (0 none)
  std::uint32_t PantographVolumeId;
  // The second pantograph's own air volume; 0 means it rises from PantographVolumeId too.
  std::uint32_t PantographVolumeId2;
  // What each pantograph is told: 1 raise, 0 lower, -1 broken (never rises again). Its position
  // (0 down .. 1 up) is PantographSymbols[0 or 1].Raised, eased toward the command every tick.
  double PantographCommand1, PantographCommand2;
  float ControllerPosition;
  double ShakeOffset;  // vertical shake of the body, metres (a diesel's start)
  TWagon Brake;
  // One field, two meanings by unit: the electrics keep the field-weakening step there (0 full
  // field, then 1, 2 ...; the motor models index their factor tables by it), the diesels the
  // field factor itself (the M62's and 2TE10U's 1.0, 0.6 or 0.36; the TEP70's stage 1.0 to 1.4).
  float FieldWeakeningStep;
  std::array<TPantographSymbol, 2> PantographSymbols;
  std::uint8_t Sanding;       // 1 while the section sands the rails
  std::uint8_t TractionMode;  // power-circuit mode of the VL82 (1 or 2; 0 off)
  float DieselPower;          // generator power of the TEP70's last force call
  // Metres run with each pantograph raised while its wear event is on; worn through above 2000.
  float PantographWear1, PantographWear2;
};
inline constexpr int MaxLocoSections = 4;
inline std::array<TLocoSection, MaxLocoSections + 1> LocoSections{};
inline std::int8_t LocoSectionCount = 0;

struct TBogie {
  std::uint16_t X, Y;
  float Scale;
  std::uint16_t Texture;
  std::int8_t Direction;         // reverser: 1 forward, 0 neutral, -1 reverse
  std::int8_t TractionEnabled;   // 1 traction, 0 none, -1 rheostatic braking (motor code 203)
  std::uint8_t RheostaticBrake;  // 1 rheostatic braking (motor code 207)
  float BogieCurrent;            // mean motor current of the bogie
  // The traction set point; what it holds is each unit's: for most it is the voltage at the
  // bogie's motors, V (the diesels' main-generator voltage, the 2ES5K's and ChS2K's motor voltage).
  float Setpoint;
  float Excitation;  // rheostatic brake excitation
  std::uint8_t AxlesPerBogie;
  std::uint8_t Section;
};
inline constexpr int MaxBogies = 20;
inline std::array<TBogie, MaxBogies + 1> Bogies{};
inline std::int8_t BogieCount = 0;

struct TWheelset {
  std::uint16_t X, Y;
  std::uint16_t MotorCode;  // selects the traction-motor model
  // Given at registration, and each unit's: the scheme units keep the id of the circuit element
  // that stands for the motor (also its heating element's); the diesels the traction contactor
  // flag, 1 closed, that the TEP70's traction force is multiplied by; the 2ES5K its motor's
  // line-contactor state (1 connected).
  std::uint32_t Id;
  std::uint16_t Texture;
  float Scale;
  float TractionForce;  // kN, signed by the direction
  float BrakeForce;     // shoe brake plus rheostatic brake, kN
  float MotorCurrent;
  float LineCurrent;  // current this motor draws from the line (VL80T)
  float FieldCurrent;
  float MotorPower;  // kW
  float FluxCoefficient;
  float WheelSpeed;     // m/s
  float WheelSpeedKmh;  // km/h
  std::uint32_t BrakeVolumeId;
  std::uint16_t Radius;  // half the drawn picture width
  std::uint8_t Bogie;
  std::uint16_t MotorParameter;
  std::int32_t MotorElementId;
  std::uint8_t SlipState;  // 2 while slipping
  float ShoeHeat;
  float TurnRate;
  double Rotation;  // rolled distance in metres
};
inline constexpr int MaxWheelsets = 60;
inline std::array<TWheelset, MaxWheelsets + 1> Wheelsets{};
inline std::int8_t WheelsetCount = 0;

struct TSolenoidValve {
  std::uint8_t Open;
  std::int32_t Id;  // coil element id; |Id| is also the valve's own air volume
  std::uint32_t FromVolumeId;
  std::uint32_t ToVolumeId;
  std::uint8_t Page;
  std::uint8_t ManualOpen;
  std::uint16_t X, Y;
  std::int16_t Angle;  // picture rotation in degrees
  float Scale;
};
inline RegTable<TSolenoidValve> SolenoidValves;
inline std::int32_t SolenoidValveCount = 0;

void AddLocoSection(std::uint8_t SectionParam1, std::uint32_t SectionParam2, std::uint32_t ChargeElementId,
                    std::int32_t ChargeCapacity, std::uint32_t SectionParam5, std::uint32_t SectionParam6);
void RegisterBogie(std::uint16_t X, std::uint16_t Y, std::uint8_t AxlesPerBogie, std::uint8_t Section,
                   std::string_view FileName, float Scale);
void RegisterWheelset(std::uint16_t X, std::uint16_t Y, std::uint16_t MotorCode, std::uint16_t MotorParameter,
                      std::uint32_t Id, std::int32_t MotorElementId, std::uint32_t BrakeVolumeId, std::uint8_t Bogie,
                      std::string_view FileName, double Scale);
void RegisterAirVolume(std::int32_t Id, float Volume, float Pressure);
void RegisterSolenoidValve(std::int32_t Id, std::uint32_t FromVolumeId, std::uint32_t ToVolumeId, std::uint8_t Page,
                           std::uint16_t X, std::uint16_t Y, std::int16_t Angle, double Scale);

// Empties every table of this file and clears the map entries it had set (a fresh load; tests).
void ResetRunningGear();
