#pragma once
// The locomotive constants the start-up derives from LocomotiveType and the setting "LocNum":
// section length and mass, the multiple units' least train, the locomotive's data folder and
// which cab safety device it carries.
#include <cstdint>

// Sets LocoSectionLength, LocoSectionMass (and for the multiple units corrects
// WagonsWithCondition and WagonsAmount), LocoFolder, KlubInstalled and Klub2Installed.
// A code of no unit leaves length, mass and folder as they are and both device flags 0.
void SetLocoConstants();

// Which safety device the locomotive of this type and number carries: 0 none, 1 the first
// variant, 2 the second.
int SafetyDeviceOf(std::uint16_t typeCode, std::int32_t number);

// WagonMass (TrainMass per car, halves to even, else 60; at least 1) and WagonLength (14 m
// freight, 25 m passenger), from the settings as read.
void SetTrainConstants();

// The cab-signalling carrier frequency at the start segment (on the driven track, limited to it as
// the placement limits it): 50 Hz under catenary codes below 10, else 25; a professional run
// sometimes (one in five) gets 75.
void SetAlsnFrequency(std::int32_t startSegment);

// Puts section 1 at the start point of `segment` (limited to 1 .. TrackSegmentCount) of the
// driven track, then 10 m back against the direction of travel; sets CurrentSegment, the
// section's heading and pitch, ViewHeading and its drawn position. Needs a loaded track.
void PlaceLeadSection(std::int32_t segment);

// Scatters the rain drops over the 1000 x 750 windscreen: each new drop is drawn again once for
// every earlier drop it lies within 6 of; sizes 2..4; radius and angle (degrees) about the
// wiper pivot at (500, 0).
void PlaceRainDrops();

// Circuit ids the element check found: one registered at two positions, one above 9900000
// (the last finding of each; 0 when none). Shown in the debug line.
inline std::uint32_t RepeatedElementId = 0;
inline std::uint32_t ExceededElementId = 0;

// The element check after the unit's Load: sets the two ids above.
void CheckCircuitElementIds();
