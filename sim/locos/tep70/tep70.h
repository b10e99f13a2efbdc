#pragma once
// The TEP70 diesel-electric passenger locomotive (type code 2070), a direct unit with one diesel
// and no circuits. The main program's train dynamics compute its traction force for motor code
// 2070 from the controller and the speed, times each wheelset's contactor flag (its Id) and
// section 1's field stage (FieldWeakeningStep); the unit closes the contactors, runs the diesel,
// its sounds and the air system, and counts the fuel from the generator power (DieselPower).
//
// Start sequence: the fuel pump switch (Shift+P) on, the start button (K) pressed once: the
// priming pump runs by itself, and once it has run 13 s the diesel starts at the next
// once-a-second step and runs up by 0.2 a second; the traction and safety-device switches
// (Shift+U, Shift+N) close the contactors. The switch off stops the diesel at once.
//
// The variables are zero at process start and live for the whole process; nothing resets them
// at load. Those the window thread also reads are read and written through orv::Shared.
#include <atomic>
#include <cstdint>

inline constexpr std::uint16_t Tep70TypeCode = 2070;

// Diesel state: 0 stopped; 0.2 .. 0.8 running up; 1.0 running (gauge 6 shows it).
inline float Tep70DieselLevel = 0.0f;
// Priming time of the fuel pump: 0.1 a pass while it primes, up to just above 14.0.
inline float Tep70FuelPumpTime = 0.0f;
// The controller position as the diesel follows it, with a lag of about a second.
inline float Tep70DieselSpeedPosition = 0.0f;
// 1 while the compressor governor asks for air.
inline std::atomic<std::int8_t> Tep70CompressorOn{0};
// The load gauge's value (gauge 5).
inline float Tep70LoadGaugeValue = 0.0f;

// Load, MakeReady and Free (tep70_load.cpp).
void Tep70Load();
void Tep70MakeReady();
void Tep70Free();
void Tep70BuildPneumatics();
void Tep70BuildScheme();

// The steps (tep70_steps.cpp).
void Tep70StepEquipment();
void Tep70StepPneumatics();
void Tep70StepOutputs();
void Tep70StepEverySecond();
void Tep70BuildHintLine();
// The diesel's specific fuel consumption (kg/kWh) at generator power P (kW), never below 0.
double Tep70SpecificFuelConsumption(double powerKw);

// Keys (tep70_input.cpp).
void Tep70HandleInput();

// Drawing (tep70_drawing.cpp).
void Tep70DrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                      double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha,
                      std::uint32_t colour);
void Tep70DrawCab();
void Tep70DrawOverlay();

// Back to the state of a fresh process (tests).
void Tep70ResetVariables();
