#include "sim/world/pending_w5.h"

// Built by helper w5 (cab instruments); empty until that work is merged.
void DrawLampGlow(TEngineColor, std::int32_t, float, float, float, float, float, float) {}
