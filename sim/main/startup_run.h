#pragma once
// Pieces of the start-up that need no route: the version text and the view constants, the pause
// menu, the console and its values, the brake pipe's car groups and the eye point of a run
// without a locomotive unit. Window thread, before the simulation thread exists.
#include <cstdint>
#include <vector>

// VersionText, the engine's texture compression (setting "TextureCompr" 1), ViewDistance,
// Lighting and FrameScale.
void SetStartValues();

// Freight (setting "Freight") and TrainMass: "FreightWeight" for a freight train, 60 t a car
// for a passenger train.
void SetTrainMass();

// The eight pause-menu items, in their fixed order.
void AddPauseMenuItems();

// The engine console with the command "quit" and the integer values the program reads.
void CreateSimConsole();

// Car counts of the brake pipe's groups for a train of `wagons` cars: none for 0, one group up to
// 7 (passenger) or 14 (freight) cars, else groups of 5 (passenger) or 10 (freight) whose last
// group takes the rest; a freight train of more than 60 cars is grouped by 15.
std::vector<int> WagonGroupSizes(std::int32_t wagons, bool freight);

// Fills Wagons and WagonCount from WagonsAmount, Freight, WagonMass and the settings
// "TMPressure" and "BrakePressureOn100".
void MakeWagonGroups();

// The driver's eye of a run without a locomotive unit (the ChS4's).
void SetFixedEyePoint();
