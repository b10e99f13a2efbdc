#pragma once
// Instructor-event rows the process tick reads or writes, by name; the accessors are in
// sim/core/cab_tables.h.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sim/core/cab_tables.h"

// Rows the process tick reads or writes (the row number is the event's code).
inline constexpr int EventNoCode = 21;      // "no_code"
inline constexpr int EventCodeRed = 22;     // "code_red"
inline constexpr int EventCodeYellow = 23;  // "code_yellow"
inline constexpr int EventCodeGreen = 24;   // "code_green"
inline constexpr int EventJoltDown = 36;    // "tolk_nz"
inline constexpr int EventJoltUp = 37;      // "tolk_vp"
inline constexpr int EventJoltSide = 38;    // "bok_tolk"

