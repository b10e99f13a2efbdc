#pragma once
// Process-wide state of the simulator shared by all modules.
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
