#pragma once
// Process-wide state of the simulator shared by all modules.
#include "sim/core/settings.h"
#include "sim/core/Track.h"
