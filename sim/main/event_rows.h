#pragma once
// Access to the Active values of the instructor-event rows by row number. Both threads read and
// write them, each value as one atomic word; rows the table does not (yet) hold read as 0 and
// ignore writes.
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

inline bool HasTriggerEventRow(int row) {
  return row >= 1 && row <= TriggerEventCount && static_cast<std::size_t>(row) < TriggerEvents.size();
}

inline std::int16_t TriggerEventActive(int row) {
  if (!HasTriggerEventRow(row)) return 0;
  return std::atomic_ref<std::int16_t>(TriggerEvents[static_cast<std::size_t>(row)].Active)
      .load(std::memory_order_relaxed);
}

inline void SetTriggerEventActive(int row, std::int16_t value) {
  if (!HasTriggerEventRow(row)) return;
  std::atomic_ref<std::int16_t>(TriggerEvents[static_cast<std::size_t>(row)].Active)
      .store(value, std::memory_order_relaxed);
}
