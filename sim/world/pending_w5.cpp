// Empty stand-in: w5 builds the rear-view mirrors.
#include "sim/world/pending_w5.h"

void RenderMirrorView() {}
