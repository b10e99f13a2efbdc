#pragma once
// Air-brake steps that the two-section electric locomotives driven from section 1's cab share
// (the VL82M and the VL80T): their air volumes 1 (equalising reservoir), 2 (the brake-pipe
// gauge's copy), 8 (main reservoir) and 17 (locomotive brake cylinder), the cocks named by
// KeyCockId and EndCockId, and each section's brake block.
#include <cstdint>

#include "sim/core/running_gear.h"

// The brake valves and the brake pipe, in this order: the independent valve (254) fills and
// empties volume 17 toward the higher of its handle and section 1's distributor cylinder; its
// release position (-1) also empties that cylinder through releaseOrifice; the driver's valve works
// section 1's pipe through the key cock and gives the electro-pneumatic command; section 2's pipe
// takes section 1's (one pipe for the locomotive); the train's pipe; volume 2 shows section 1's
// pipe.
void StepTwoSectionBrakeValves(double releaseOrifice);

// One section's own air distributor: a passenger one with the electro-pneumatic brake (no
// command while the release key is held) or a freight one.
void StepSectionDistributor(TWagon& brake, bool passenger);

// The main reservoir's leak, and its safety valve above 10.0 (sound slot 8, a wide vent).
void VentMainReservoir();

// The air brakes of a one-section passenger locomotive with the common air volumes (the ChS2K
// and the EP1M), in this order: the independent valve (254) toward the higher of its handle and
// the distributor's cylinder, the driver's valve through the key cock, the train's pipe, volume 2
// showing the pipe, the KLUB where installed (switched by the control `safetySwitchId`, with the
// reverser given), the passenger distributor (the electro-pneumatic mode less the release key, 1.3)
// and the bogie cylinders 91 and 92 following volume 17.
void StepPassengerLocoAirBrakes(std::uint32_t safetySwitchId, std::int8_t reverser);
