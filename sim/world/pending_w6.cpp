// Empty stand-ins; the train and pause-menu drawing is built by w6.
#include "sim/world/pending_w6.h"

void DrawTrainCars() {}
void DrawTrafficTrains() {}
void DrawPauseMenu(std::int16_t) {}
