#pragma once
// Process-wide state of the simulator shared by all modules.
#include "sim/core/settings.h"
#include "sim/core/Track.h"
#include "sim/core/circuits.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/resources.h"
#include "sim/core/circuit_file.h"
#include "sim/core/net_main_values.h"
#include "sim/core/net_signals.h"
#include "sim/core/net_client.h"
#include "sim/core/LptDevice.h"
#include "sim/core/LPTIO.h"
