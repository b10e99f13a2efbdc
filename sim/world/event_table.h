#pragma once
// The instructor event table: 76 rows in a fixed order. Everything refers to an event by its row
// number, so the order is the events' identity. The rows live in TriggerEvents (cab tables).
#include "sim/core/cab_tables.h"

inline constexpr int EventTableRowCount = 76;

// Appends the 76 rows to TriggerEvents, each with Active 0. Called once at start-up, after the
// shared resources are loaded and before the route is read.
void FillEventTable();
