#pragma once
// Force and motor formulas of the train dynamics: one traction model per kind of motor, the
// rheostatic brakes, the wagons' shoe brakes, adhesion, the electro-pneumatic line current and
// the diesel temperatures. Stateless except for the rectifier values, the shoe heat and the
// wheel-slide latch, which persist for the run.
#include <cstdint>

struct TWheelset;

// Constant tables (indices as the formulas use them).
extern const double Chs4TractionTable[21][17];
extern const double Chs4FieldFactors[6];
extern const float Vl82TractionTable[19][3];
extern const float Vl80tRectifierTable[4][34];  // columns T, X, R1, R2 by controller position
extern const float DirectionFactors[6];
extern const float Es5kFieldFactors[4];
extern const float Ep1mFieldFactors[4];
extern const float FieldWeakeningSteps[6];
extern const float Chs7StartingResistance[57];
extern const float Chs2kStartingResistance[47];
extern const float Vl11mStartingResistance[49];
extern const float Vl11mFieldFactors[5];

// Unit values shown on the debug line.
inline float RectifierUdy = 0, RectifierUdrt = 0, RectifierUdr = 0, RectifiedVoltage = 0;
inline float BrakeShoeHeat = 0;      // heat of the wagons' brake shoes
inline std::int32_t WheelSlide = 0;  // 0 no slide, 1 sliding, 2 held by another part of the program

void UpdateDieselTemperatures(float& oil, float& water, float load);
void UpdateEs5kTractionMotor(std::uint8_t wheelEnabled, std::int8_t direction, std::uint8_t electricBraking,
                             float supplyVoltage, float currentLimit, float speedSetting, float fieldFactor,
                             std::uint8_t motorMode, TWheelset& wheelset);
void UpdateVl80tTractionMotor(std::uint8_t wheelEnabled, std::int8_t direction, TWheelset& wheelset, float lineVoltage,
                              float controllerPosition, float fieldFactor);
std::int8_t UpdateDcTractionMotor(std::int8_t direction, TWheelset& wheelset, float speed, float resistance,
                                  float voltage, float fieldFactor);
float CalcEd9mMotorForce(float position, float speed);
float CalcEd4mMotorForce(float position, float speed);
float CalcFieldWeakeningFactor(float step, float speed, float limit);
double CalcEptLineCurrent(std::int32_t a, std::int32_t b);
// One step of the cab's EPT line ammeter (EptLineCurrent: the EPT command on the coupled cars, one
// car while the line is broken behind the first) and battery ammeter (BatteryCurrent: 1.15 x
// section 1's charging current while the charger runs, less twice the EPT current), each moving
// toward its target at rate per second. Both the process tick and a unit's own outputs step call
// it; they move toward the same targets.
void FollowEptAndBatteryMeters(double rate);
double GetAdhesion(double adhesion);
float CalcTep70TractionForce(float position, float speed);
float CalcChs4TractionForce(float position, float speedMs, float fieldStep);
float CalcVl82TractionForce(std::int8_t mode, float position, float speedMs, float fieldStep);
float CalcRheostaticBrakeForce(std::int8_t motor, float& current, float speed, float excitation);
float CalcRheostaticBrakeForce6(std::int8_t motor, float& current, float speed, float excitation);
double CalcTrainBrakeForce(double scale, double cylinderPressure, double speed, double castIron, double composite);
float CalcVl82BrakeForce(std::uint8_t mode, float excitation, float speed);
float CalcMotorCurrentFromForce(float force);
float CalcRectifiedMotorVoltage(float lineVoltage, float position, float load);

// Pieces of the motor models, exposed for the dynamics step and for tests.
float FluxFromFieldCurrent(float fieldCurrent);
// Moves the motor current toward the set current with the speed-dependent lag.
void ApplyCurrentLag(TWheelset& w, float setCurrent);
