#include "sim/core/sound.h"

// The sound slots are not built yet: playing a slot does nothing.
void PlaySlot(std::int32_t /*slot*/, float /*gain*/) {}
