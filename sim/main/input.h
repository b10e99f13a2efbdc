#pragma once
// The input step of the process tick (window thread, 40 times a second): the pause menu and
// quitting, the view in the cab and outside, the field of view, scrolling of diagram sheets and
// 2D pages, the instructor and debug keys, the brake valves, the wiper and the vigilance
// buttons, and the hand-off to the 2D panel input and to the locomotive's own input. Keys and
// buttons are read as held states; repeated actions are paced by KeyRepeatDelay (10 ticks).
#include <cstdint>

#include "sim/main/input_state.h"

// Windows virtual-key codes the input reads (the engine maps its keys to them).
namespace vk {
inline constexpr std::int32_t Backspace = 8, Tab = 9, Enter = 13, Shift = 16, Ctrl = 17, Esc = 27, Insert = 45;
inline constexpr std::int32_t Left = 37, Up = 38, Right = 39, Down = 40;
inline constexpr std::int32_t Digit0 = 48, L = 76, M = 77, Z = 90, Apps = 93;
inline constexpr std::int32_t NumPlus = 107, NumMinus = 109, NumSlash = 111;
inline constexpr std::int32_t F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
                              F11 = 122;
inline constexpr std::int32_t Semicolon = 186, Equals = 187, Minus = 189, Slash = 191, LeftBracket = 219,
                              Backslash = 220, RightBracket = 221, Quote = 222;
}  // namespace vk

// One tick of input; the first work of the process tick.
void ProcessInput();
