// Empty stand-in for the VL80T unit's controller notch, not built yet; see sim/main/train_dynamics.h.
#include "sim/main/train_dynamics.h"

float Vl80tGetNotch(float) { return 0.0f; }
