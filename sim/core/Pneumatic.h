#pragma once
// The air-brake system: air volumes whose pressures change by flows through orifices, the air
// cocks on the 2D panel pages, the train's brake pipe along the wagon groups with their air
// distributors, and the driver's and independent brake valves.
//
// There is no time step: every operation moves the pressures for one call, and the callers call
// once per pass of the equipment step. Pressures are written by the simulation thread and read by
// the window thread (gauges, panels); cock states go the other way. Both are shared without locks,
// as single relaxed atomic accesses.
#include <cstdint>

#include "sim/core/reg_table.h"
#include "sim/core/running_gear.h"

// ---- Air cocks ----

struct TAirCock {
  std::uint32_t Id;
  std::int16_t X, Y;  // icon position on its page, page pixels
  std::uint8_t Open;  // 0 closed, 1 open, higher for cocks with more positions
  std::uint8_t Kind;  // icon set: 0 handle at 0 degrees when open, -90 when closed; 1 the reverse
  float IconScale;
  std::uint8_t Page;      // the 2D page showing the cock
  std::uint8_t MaxState;  // highest state; a click after it returns to 0
};
inline RegTable<TAirCock> AirCocks;
inline std::int32_t AirCockCount = 0;
inline constexpr std::int32_t MaxAirCockId = 110'000;
extern std::int32_t AirCockIndex[MaxAirCockId + 1];

// Index of the cock with this id; 0 (the closed placeholder) for unregistered or out-of-range ids.
inline std::int32_t AirCockIndexOf(std::int64_t id) {
  if (id < 0 || id > MaxAirCockId) return 0;
  return AirCockIndex[id];
}
// The state of the cock with this id as the simulation thread sees it (0 for an unknown cock).
std::uint8_t AirCockOpen(std::int64_t id);

// ---- Flows ----

// One step of the equalising flow between A and B through an orifice of size Orifice.
void FlowBetweenAirVolumes(TAirVolume& A, TAirVolume& B, double Orifice);
// One step of venting V to the atmosphere.
void VentAirVolume(TAirVolume& V, double Orifice);
// Keeps Target near SetPressure: fills it from Source (through the cock CockId: 0 none, a negative
// id or a closed cock blocks filling) or vents it.
void RegulateAirPressure(std::int32_t CockId, TAirVolume& Source, TAirVolume& Target, double SetPressure, float Gain);

// Appends a cock and maps its id. Open is taken as a signed byte: 2..127 and -1 (255) become 1,
// other negative values 0.
void RegisterAirCock(std::uint32_t Id, std::int16_t X, std::int16_t Y, std::uint8_t Open, std::uint8_t Kind,
                     std::uint8_t Page, double IconScale, std::uint8_t MaxState);
// The cocks' mouse clicks on the current 2D page; window thread, every process tick.
void HandleAirCockClick();
// Draws the cocks of the current 2D page from the page origin; window thread, every frame.
void DrawAirCocks(std::int16_t OriginX, std::int16_t OriginY);
// The common air volumes 1, 2, 8, 17, 91 and 92 and the gauges of 1, 2, 8 and 17 (chs2k, ep1m).
void AddCommonAirVolumes();

// Icon of the air cocks: an entry of the shared textures.
inline constexpr int AirCockIconTexture = 2;

// ---- Brake pipe and wagon groups ----

// The train's car groups of the brake pipe, 1-based (element 0 kept), built by the start-up.
inline RegTable<TWagon> Wagons;
inline std::int8_t WagonCount = 0;

// The electro-pneumatic command (0 release, 1 lap, 2 brake) and the line's power (1 powered),
// set by the locomotive units.
inline std::int8_t EptCommand = 0;
inline std::int8_t EptPower = 0;
// The cock that vents the locomotive's brake pipe while open (0 none); set by each unit.
inline std::int32_t BrakePipeVentCockId = 0;

// Instructor event rows read by the air brakes.
inline constexpr int EventKranOverReduktor = 25;
inline constexpr int EventEptDown = 29;
inline constexpr int EventProbkaTM = 70;
inline constexpr int EventKranOverZolotnik = 74;

// One pass of the brake pipe of a locomotive-hauled train; EndCockOpen is the state of the
// locomotive's rear end cock (1 open).
void StepBrakePipe(std::uint8_t EndCockOpen);
// One pass of the brake pipe of a multiple unit (the unit charges group 1's pipe itself).
void StepEmuBrakePipe();
// One step of a passenger air distributor with the electro-pneumatic brake; ReleaseCoefficient is
// the orifice of the electro-pneumatic release.
void UpdatePassengerAirDistributor(std::int8_t Power, std::int8_t Command, TWagon& Group, float ReleaseCoefficient);
// One step of a freight air distributor.
void UpdateFreightAirDistributor(TWagon& Group);

// ---- Brake valves ----

// The independent valve's last flow measure, 0 while it is not active (for the release sound).
inline float IndependentValveFlow = 0;
// Gain of the pipe-venting sound while the automatic-stop valve vents; written by the safety
// devices, read by the driver's valve sounds.
inline float EpkSoundGain = 0;

// Handle position codes of the driver's brake valve (handle order 1, 2, 3, 4, 50, 5, 6).
inline constexpr std::uint8_t ValveRelease = 1;
inline constexpr std::uint8_t ValveTrain = 2;
inline constexpr std::uint8_t ValveLap = 3;
inline constexpr std::uint8_t ValveLapWithFeed = 4;
inline constexpr std::uint8_t ValveSlowService = 50;
inline constexpr std::uint8_t ValveService = 5;
inline constexpr std::uint8_t ValveEmergency = 6;

// One step of the driver's brake valve: works the brake pipe through the equalising reservoir and
// drives the valve's air sounds. ValveState becomes 0 (release, train), 1 (lap) or 2 (braking).
void UpdateDriverBrakeValve(std::uint8_t Position, std::uint8_t PipeCockOpen, std::uint8_t SupplyOpen,
                            std::uint8_t& ValveState, TAirVolume& BrakePipe, TAirVolume& MainReservoir,
                            TAirVolume& Equalising);
// One step of the independent brake valve toward the cylinder pressure Target (negative in the
// release position of valve 254).
void UpdateIndependentBrakeValve(std::uint16_t ValveNumber, std::uint8_t Enabled, std::uint8_t Feed, float Target,
                                 TAirVolume& Supply, TAirVolume& Cylinder);

// Empties the cock table, the wagon groups and the shared air-brake values (a fresh load; tests).
void ResetPneumatics();
