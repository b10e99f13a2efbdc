#pragma once
// Helpers shared by the air-brake files.
#include <atomic>
#include <cstdint>

#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"

namespace pneumatic_detail {

// Pressures are read by the window thread while the simulation thread writes them.
inline void StorePressure(TAirVolume& v, double p) {
  std::atomic_ref<float>(v.Pressure).store(static_cast<float>(p), std::memory_order_relaxed);
}

// The Active word of an instructor event row; rows not registered read as 0.
inline std::int16_t EventWord(int row) {
  if (row < 1 || row > TriggerEventCount || static_cast<std::size_t>(row) >= TriggerEvents.size()) return 0;
  return std::atomic_ref<std::int16_t>(TriggerEvents[static_cast<std::size_t>(row)].Active)
      .load(std::memory_order_relaxed);
}
inline void SetEventWord(int row, std::int16_t value) {
  if (row < 1 || row > TriggerEventCount || static_cast<std::size_t>(row) >= TriggerEvents.size()) return;
  std::atomic_ref<std::int16_t>(TriggerEvents[static_cast<std::size_t>(row)].Active)
      .store(value, std::memory_order_relaxed);
}

}  // namespace pneumatic_detail
