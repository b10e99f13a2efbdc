#pragma once
// The once-a-second step of the instructor events: station passing times in a free run and in
// the service-type runs; the service types' random events and traffic speeds; a scenario's
// arrival and departure times, its traffic entries, the start signal's release, its ten event
// rates and its troubles. Simulation thread (step A), while the pause menu is closed.
#include <array>
#include <cstdint>

// Passes left of the timed events: 0 traffic slow-down, 1 "no_code", 2 "ept_down",
// 3 "adhesion" and rain, 4 "low_brake_pressure", 5 "enter_signal", 6 "exit_signal",
// 7 "kran_quick_down_p", 8 fog. Simulation thread only.
inline std::array<std::int16_t, 9> EventTimers{};

// A removal-traffic entry gathering speed (speed value 0) gathers up to this and keeps it, m/s.
inline constexpr double RemovalCruiseSpeed = 11.0;

// The value the scenario's event rate k (1..10) is compared with: 10000 for the first, then
// 1000, 2000, ..., 9000. Test k passes when its rate is above this value.
std::int32_t EventRateTestValue(int k);

// Step A, once a pass.
void ProcessTriggerEvents();

// Sets the timers back to 0 (a fresh run; tests).
void ResetTriggerEvents();
