#pragma once
// The 2TE10U two-section diesel-electric locomotive (type code 21014), a circuit unit: the
// circuits of both sections are a generated circuit description (te10u.topo, one file per
// section) that the load replays; the unit's logic reads coil currents and writes contacts by
// element id, and runs one diesel-generator model per section. Section 1 is the driven section
// with the cab; section 2 is an identical power unit coupled behind it.
//
// The variables are zero at process start and live for the whole process; the load sets only the
// four temperatures. Those that the window thread writes or reads while the simulation thread
// runs are single bytes or floats written in one store.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint16_t Te10uTypeCode = 21014;

// The generated circuit files of the two sections and the diagram picture both sheets share.
inline constexpr std::string_view Te10uSection1CircuitFile = "data\\2te10u\\te10u_1.tab";
inline constexpr std::string_view Te10uSection2CircuitFile = "data\\2te10u\\te10u_2.tab";
inline constexpr std::string_view Te10uSheetPicture = "data\\2te10u\\sch_pusk_dis.bmp";

// Cab controls of the unit (the whistle, horn, cab light and safety-device switches are the
// diesel units' common 3, 4, 5 and 1505).
inline constexpr std::uint32_t Te10uStartSwitch1Id = 21511;          // O: start switch of diesel 1
inline constexpr std::uint32_t Te10uStartButton1Id = 1751;           // J
inline constexpr std::uint32_t Te10uStartSwitch2Id = 21521;          // P: start switch of diesel 2
inline constexpr std::uint32_t Te10uStartButton2Id = 1752;           // K
inline constexpr std::uint32_t Te10uFieldWeakeningSwitchId = 20271;  // T
inline constexpr std::uint32_t Te10uControlSwitchYId = 21201;        // Y
inline constexpr std::uint32_t Te10uControlSwitchUId = 2051;         // U
inline constexpr std::uint32_t Te10uCircuitSwitchFId = 2351;         // F
inline constexpr std::uint32_t Te10uCircuitSwitchRId = 2352;         // R
inline constexpr std::uint32_t Te10uReverserHandleId = 1212;         // -1 reverse, 0 neutral, 1 forward
inline constexpr std::uint32_t Te10uBatterySwitch1Id = 321;
inline constexpr std::uint32_t Te10uBatterySwitch2Id = 322;

// Circuit elements the load and the logic use, by section (index 0 section 1, 1 section 2).
inline constexpr std::uint32_t Te10uSectionRoot[2] = {8291, 8292};
inline constexpr std::uint32_t Te10uStartCircuit[2][6] = {{5101, 5201, 5301, 312001, 317701, 21501},
                                                          {5102, 5202, 5302, 312002, 317702, 21502}};
inline constexpr std::uint32_t Te10uRunHoldingCoil[2] = {312001, 312002};
inline constexpr std::uint32_t Te10uExcitationCoils[2][2] = {{12301, 3301}, {12302, 3302}};
inline constexpr std::uint32_t Te10uRegulatorCoils[2][4] = {{418101, 418201, 418301, 418401},
                                                            {418102, 418202, 418302, 418402}};
inline constexpr std::uint32_t Te10uOilPressureContact[2] = {8514112, 8514212};
inline constexpr std::uint32_t Te10uReverserCoils[2][2] = {{301, 150001}, {302, 150002}};  // forward, reverse
inline constexpr std::uint32_t Te10uReverserContacts[2][2] = {{301910, 30134}, {302910, 30234}};
// The traction contactor coil of the k-th motor (1..6) of a section: 100 k + 17001 / 17002.
constexpr std::uint32_t Te10uContactorCoil(int section, int k) {
  return static_cast<std::uint32_t>(100 * k + 17000 + section);
}

// ---- Unit variables ----
inline std::atomic<std::int8_t> Te10uControllerNotch{0};  // the driver's controller handle, 0..15
inline std::atomic<std::int8_t> Te10uCompressorOn{0};
// 1.0 while the diesel of the section runs, else 0.0.
inline std::atomic<float> Te10uDiesel1Running{0.0f};
inline std::atomic<float> Te10uDiesel2Running{0.0f};
inline std::atomic<float> Te10uDieselRpm1{0.0f};
inline std::atomic<float> Te10uDieselRpm2{0.0f};
// Generator limits: power (kW), current (A), voltage (V); simulation thread.
inline float Te10uPowerTarget1 = 0.0f;
inline float Te10uPowerTarget2 = 0.0f;
inline float Te10uCurrentLimit1 = 0.0f;
inline float Te10uCurrentLimit2 = 0.0f;
inline float Te10uVoltageLimit1 = 0.0f;
inline float Te10uVoltageLimit2 = 0.0f;
// Sum of the six motor currents of the section (the generator current), A; gauge 6 reads 1.
inline float Te10uMotorCurrentSum1 = 0.0f;
inline float Te10uMotorCurrentSum2 = 0.0f;
// Power the diesel delivers, kW, and the power its compressor takes.
inline float Te10uDieselPower1 = 0.0f;
inline float Te10uDieselPower2 = 0.0f;
inline float Te10uCompressorPower1 = 0.0f;
inline float Te10uCompressorPower2 = 0.0f;
// Oil pressure (0.0026 per rpm); gauges 7 and 8.
inline float Te10uOilPressure1 = 0.0f;
inline float Te10uOilPressure2 = 0.0f;
// Cooling water and oil, degrees Celsius.
inline float Te10uWaterTemperature1 = 0.0f;
inline float Te10uWaterTemperature2 = 0.0f;
inline float Te10uOilTemperature1 = 0.0f;
inline float Te10uOilTemperature2 = 0.0f;

// ---- Load, ready state and free (te10u_load.cpp) ----
void Te10uLoad();
void Te10uMakeReady();
void Te10uFree();
// The air system, its cocks and the gauges.
void Te10uBuildPneumatics();
// The circuits of section 1 (sheet 1) and of section 2 (sheet 2), replayed from the generated
// description files.
void Te10uBuildSchemeSection1();
void Te10uBuildSchemeSection2();

// ---- The diesel generators (te10u_diesel.cpp) ----
// Both sections' diesels, generators and six traction motors each; one pass of the equipment
// step, after the sections' positions are worked out.
void Te10uStepDieselGenerators();
// The voltage regulator's step: the M62's.
float Te10uGetRegulatorStep(float powerError, float currentError);

// ---- The steps (te10u_steps.cpp) ----
// Step B: contacts from the equipment, the sections' positions, the diesel generators, sounds and
// compressors; then the brakes, the safety device and the compressor governor.
void Te10uStepEquipment();
void Te10uStepPneumatics();
// Step C: the body's shake and the cab light.
void Te10uStepOutputs();
// Step A: the relay that drops at speed, the brake-pipe switch, the reversers, temperatures,
// traction contactors and fuel.
void Te10uStepEverySecond();
// The novice's next action, into the hint line.
void Te10uBuildHintLine();
// The controller drum's contacts for a notch 0..15.
void Te10uSetDrumContacts(int notch);
// Fuel, kg a second, of a diesel delivering the power (kW); 0 at no power.
double Te10uFuelRate(double power);

// ---- Keys (te10u_input.cpp) ----
void Te10uHandleInput();

// ---- Drawing (te10u_drawing.cpp) ----
void Te10uDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                      double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha,
                      std::uint32_t colour);
void Te10uDrawCab();
void Te10uDrawSection(std::int32_t section);
void Te10uDrawOverlay();
// The status line over the cab view.
std::string Te10uStatusLine();

// Back to the state of a fresh process (tests).
void Te10uResetVariables();
