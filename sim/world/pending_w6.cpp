#include "sim/world/pending_w6.h"

// Stand-in: helper w6 builds the train drawing.
void DrawTrainCars() {}
