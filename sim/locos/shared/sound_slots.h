#pragma once
// A unit's own sounds, loaded at its Load into the slots left to the units from one table of the
// unit's. Window thread.
#include <cstdint>
#include <span>

struct UnitSoundSlot {
  const char* File;
  std::int32_t Slot;
  bool Loop;
};

// Each file into its slot, in the table's order.
void LoadUnitSoundSlots(std::span<const UnitSoundSlot> slots);
