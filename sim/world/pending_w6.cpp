// Empty stand-ins: helper w6 builds the train and pause-menu drawing.
#include "sim/world/pending_w6.h"

void DrawTrainCars() {}
void DrawTrafficTrains() {}
void DrawPauseMenu(std::int16_t) {}
