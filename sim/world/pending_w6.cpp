// Empty stand-ins: the train-drawing branch (w6) builds the train drawing, the route strip and
// the pause menu.
#include "sim/world/pending_w6.h"

void DrawTrainCars() {}
void DrawRouteMap(std::int16_t, std::int16_t, std::int16_t) {}
void DrawPauseMenu(std::int16_t) {}
