#pragma once
// What the direct diesel units with one diesel (the M62 and the TEP70) share: their common cab
// controls, their air system and handbrakes, the ready-to-drive state, the novice hint line,
// the brake valves and cab-signal device of their pneumatic step, the compressor governor and
// the body's shake while the diesel runs up. Load and ready state run on the window thread, the
// steps on the simulation thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/core/running_gear.h"
#include "sim/locos/shared/unit_tables.h"

// Cab controls of the diesel units (the safety-device switch is SafetySwitchControlId, 1505).
inline constexpr std::uint32_t FuelPumpSwitchId = 1;
inline constexpr std::uint32_t DieselStartButtonId = 2;
inline constexpr std::uint32_t WhistleValveId = 3;
inline constexpr std::uint32_t HornValveId = 4;
inline constexpr std::uint32_t CabLightSwitchId = 5;
inline constexpr std::uint32_t TractionSwitchId = 6;

// "data\<series>\" + the locomotive number (the setting "LocNum") + name, name starting with
// its own backslash. The number names one folder of the series: a number that is no single
// folder name (with a separator, or "." or "..") counts as none, so that the setting cannot lead
// the unit's files outside its series' folder.
std::string NumberedUnitFile(std::string_view series, std::string_view name);
// The setting "LocNum" as one folder name of a series: empty when it is no single plain name.
std::string PlainLocNumber();

// The six air volumes 1, 2, 8, 17, 91, 92 with the gauges of 1, 2, 8 and 17, then the rear end
// cock 3 (closed), the driver's valve isolating cock 1 (closed, on the 3D cab) and the
// brake-pipe vent cock 2 (open in one run of 20), the two on the machine-room page 1.
void RegisterDieselAirSystem(std::int16_t endCockX, std::int16_t endCockY, std::int16_t ventCockX,
                             std::int16_t ventCockY, double iconScale);
// A handbrake on page 1 at (x, y) and the scale (1.0 unless given), applied in one run of 3, with its released and
// applied pictures stem + "_0.bmp" and stem + "_1.bmp" (detail 0, the given transparent colour).
void RegisterHandbrakeWithPictures(std::uint8_t id, std::uint16_t x, std::uint16_t y, std::string_view stem,
                                   std::int32_t transparentColor, float scale = 1.0f);
// Handbrakes 1 and 6 on page 1 at (x1, y) and (x6, y), each applied in one run of 3, with the
// handbrake pictures of the data\vl82 folder.
void RegisterDieselHandbrakes(std::uint16_t x1, std::uint16_t x6, std::uint16_t y);

// The next step of the start sequence for the novice (Professional off): the rows are tried in
// order and the last that holds wins, so the earliest missing step shows; then the shared hints.
void BuildDieselHintLine(float dieselLevel);

// Steps 1-5 of the pneumatic pass: the independent valve 254 toward the larger of its handle and
// the automatic brake's demand (the handle's release position also releases the automatic
// brake's cylinder), the driver's valve on the equalising reservoir through cock 1, the brake
// pipe with the rear end cock, and the brake-pipe gauge volume.
void StepDieselBrakeValves();
// The cab-signal device with the check after a stop, switched on by control 1505; the reverser
// is bogie 1's direction, or the given one (-1 reverse, 0 neutral, 1 forward).
void StepDieselSafetyDevice();
void StepDieselSafetyDevice(std::int8_t reverser);
// The compressor governor: on below 7.5 bar in the main reservoir, off above 8.5, else as it was.
std::int8_t CompressorGovernor(std::int8_t on, float mainReservoirPressure);

// The compressor's loop (slot 20, gain 0.5) while it runs with the diesel at full level
// (`running` 1), and the main reservoir's 0.01 bar a pass while it charges.
void StepDieselCompressor(int running, std::int8_t compressorOn, float dieselLevel);
// The fuel pump switch off stops the diesel at once: the stop sound (slot 23) only from full
// running. Returns the level after the pass (0 with the switch off).
float StopDieselWithPumpSwitch(float dieselLevel);
// The whistle and horn valves (controls 3 and 4) to WhistleOn and HornOn and their loops 25, 26.
// Without `fromControls` (a receiver program sets the flags) the loops only follow the flags.
void StepDieselWhistleAndHorn(bool fromControls = true);
// The traction contactors of wheelsets 1-6 (each wheelset's Id): closed only with the safety
// device switch, the traction switch and the diesel all at 1.
void SetDieselTractionContactors(float dieselLevel);
// The bogies' brake volumes 91 and 92 follow the locomotive's brake cylinder (volume 17).
void FeedBogieBrakeCylinders();
// One pass of the outputs: the start shake and, while the circuits are settled, the cab light
// (control 5) at 48/64 of its range stopped, 56/64 running and 40/64 while the diesel runs up,
// less `startingDimming` then.
void StepDieselOutputs(float dieselLevel, double startingDimming = 0.0);

// While the diesel runs up through 0.6 and 0.8 the body shakes: section 1's ShakeOffset takes a
// random step of -1.5, -0.5 or 0.5 hundredths over the level.
void ApplyDieselStartShake(float dieselLevel);
