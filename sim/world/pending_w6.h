#pragma once
// Stand-ins for the train drawing and pause-menu drawing branch (w6): the train drawing that the
// mirror view calls, and the menu item under the mouse that the menu drawing leaves for the
// input step. Defined in pending_w6.cpp until that branch lands.
#include <cstdint>

// The own train's cars and the second section's body.
void DrawTrainCars();

extern std::int8_t MenuHoverItem;  // 1..MenuItemCount, 0 for none
