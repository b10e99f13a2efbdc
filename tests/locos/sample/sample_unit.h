#pragma once
// The sample locomotive unit of the tests: a two-sheet circuit generated from sample.topo, loaded
// through the real registration procedures. It is no row of the program's unit table; tests
// install SampleUnit() where they need a unit.
#include <cstdint>

#include "sim/core/loco_units.h"

// The ids of the sample's circuit (README.md tells what each does).
namespace sample {
inline constexpr std::uint32_t kLine = 1;            // wire from the supply 100
inline constexpr std::uint32_t kContactor = 345034;  // power contact of relay 3450
inline constexpr std::uint32_t kMotor = 50;          // the motor load
inline constexpr std::uint32_t kMotorReturn = 5010;  // the motor's return to 999
inline constexpr std::uint32_t kBattery = 809;       // battery element of section 1
inline constexpr std::uint32_t kBreaker = 8010;      // battery breaker (breaker and element)
inline constexpr std::uint32_t kControlBus = 823;
inline constexpr std::uint32_t kSwitchContact = 3412;  // contact of cab control 34 at position 1
inline constexpr std::uint32_t kRelay = 3450;          // relay coil, pick-up limit 5 (counted once a contact)
inline constexpr std::uint32_t kRelayContact = 345012;
inline constexpr std::uint32_t kLamp = 3460;
inline constexpr std::uint32_t kControlSwitch = 34;  // cab control: Shift+U on, U off
inline constexpr int kRelayDelayPasses = 5;          // the timer's limit; two contacts count it down in 3 passes
inline constexpr std::int32_t kBusPin = 1;           // terminal pin on the control bus (page 1)
inline constexpr std::int32_t kReturnPin = 2;        // terminal pin on the return node 999 (page 1)
}  // namespace sample

// Set by the sample's equipment step: the motor's current while it carries current, else 0.
inline float SampleMotorCurrent = 0;

void SampleLoad();
void SampleStepEquipment();

// The sample's row: Load and StepEquipment.
const TLocoUnit& SampleUnit();
