#pragma once
// Helpers shared by the air-brake files.
#include <atomic>
#include <cstdint>

#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"

namespace pneumatic_detail {

// Pressures are read by the window thread while the simulation thread writes them (and a unit's
// ready-to-drive set-up may write them from the window thread): one relaxed atomic word each.
inline double LoadPressure(TAirVolume& v) {
  return std::atomic_ref<float>(v.Pressure).load(std::memory_order_relaxed);
}
inline void StorePressure(TAirVolume& v, double p) {
  std::atomic_ref<float>(v.Pressure).store(static_cast<float>(p), std::memory_order_relaxed);
}


}  // namespace pneumatic_detail
