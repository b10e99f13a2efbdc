#pragma once
// Stand-in for the pause-menu drawing branch (w6): the item under the mouse that the menu
// drawing leaves for the input step. Defined in pending_w6.cpp until that branch lands.
#include <cstdint>

extern std::int8_t MenuHoverItem;  // 1..MenuItemCount, 0 for none
