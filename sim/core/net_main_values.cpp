/*
 * Defines the shared running values, all zero until first written.
 */
#include "sim/core/net_main_values.h"

std::int32_t TailSegment = 0;
double TrainSpeed = 0.0;
std::int32_t ClockSecond = 0;
