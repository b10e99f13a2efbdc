#pragma once
// The one table from SDL key scancodes (key positions) to the Windows virtual-key codes that the engine's key
// table and all its clients use.
#include <SDL2/SDL_scancode.h>

namespace vx {

// Virtual-key codes used by name in the engine.
enum : int {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_ESCAPE = 27,
  VK_SNAPSHOT = 44, VK_F10 = 121
};

// The virtual-key code of a key, 0 for keys without one. Both Shift keys give 16 and both Ctrl keys 17; the
// keypad gives its digit codes (96..105) with Num Lock on and the navigation codes with it off.
int ScancodeToVk(SDL_Scancode scancode, bool numLock);

// Keys Windows sends as "system keys" (Alt itself, F10, anything with Alt held); the engine does not enter
// their presses into its key table.
constexpr bool IsSystemKeyPress(int vk, bool altHeld) { return altHeld || vk == VK_MENU || vk == VK_F10; }

}  // namespace vx
