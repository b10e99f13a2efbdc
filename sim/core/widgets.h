#pragma once
// Cab screen widgets shared by the panels and the menus.
#include <cstdint>
#include <string_view>

#include "engine/include/vextrel_exports.h"

// A filled box with a text on it (Windows-1251), without mouse handling.
void DrawTextBox(std::string_view Text, std::int16_t X, std::int16_t Y, TEngineColor TextColor, TEngineColor BoxColor,
                 std::uint8_t TextAlpha, std::int32_t BoxAlpha, double Scale);
