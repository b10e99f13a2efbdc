/*
 * Hands a unit's sound table to the slot loader row by row.
 */
#include "sim/locos/shared/sound_slots.h"

#include "sim/core/sound.h"

void LoadUnitSoundSlots(std::span<const UnitSoundSlot> slots) {
  for (const UnitSoundSlot& s : slots) LoadSoundSlot(s.File, s.Slot, s.Loop);
}
