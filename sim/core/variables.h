#pragma once
// Process-wide state of the simulator shared by all modules.
#include "sim/core/settings.h"
#include "sim/core/random.h"
#include "sim/core/sim_state.h"
#include "sim/core/Track.h"
#include "sim/core/circuits.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/resources.h"
#include "sim/core/circuit_file.h"
#include "sim/core/sound.h"
#include "sim/core/Pneumatic.h"
