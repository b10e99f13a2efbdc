/*
 * Defines the signal table, all dark with a zero count.
 */
#include "sim/core/net_signals.h"

std::array<TSvetofor, MaxSignals + 1> Signals{};
std::int16_t SignalCount = 0;
