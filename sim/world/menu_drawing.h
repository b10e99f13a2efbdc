#pragma once
// The pause menu drawn over the paused picture: a centred framed list of MenuItems, option
// items with a tick box, the item under the mouse highlighted. Window thread.
#include <cstdint>

// Number of the menu item under the mouse at the last DrawPauseMenu (1..MenuItemCount), 0 for
// none. The input step reads it when the user clicks in the menu.
inline std::int8_t MenuHoverItem = 0;

// Draws the menu with the given opacity (0..255) for the box and the normal texts, the
// hovered item at full opacity, and sets MenuHoverItem. Between the frame's Begin2D and End2D.
void DrawPauseMenu(std::int16_t alpha);

// The menu item whose row holds the screen point (x, y) strictly inside, 0 for none; where
// rows overlap the last one wins. The same test DrawPauseMenu makes with the mouse position.
std::int8_t PauseMenuItemAt(std::int32_t x, std::int32_t y);
