#include "sim/world/pending_w6.h"

// Stand-ins: helper w6 builds the train drawing and the pause-menu drawing.
void DrawTrainCars() {}

std::int8_t MenuHoverItem = 0;
