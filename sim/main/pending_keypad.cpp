// Empty stand-ins for the keypad codes and side tracks, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void KeypadCodeEntry() {}
void ShiftTrackSegments(std::int32_t, std::int32_t, float) {}
