#pragma once
// Small shared pieces of the user interface: the pause-menu items, the 2D widgets that the units,
// the head-up display and the panels draw (uncoupling spot, change-cab button, text button, text
// box) and the shared rules of the novice hint line. Window thread, except the hint line, which
// the units build on the simulation thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/include/vextrel_exports.h"
#include "sim/core/reg_table.h"
#include "sim/core/shared_text.h"

inline TFontHandle Font2D = 0;  // the bitmap font of every 2D text

inline constexpr std::size_t MenuCaptionMaxLength = 100;

struct TMenuItem {
  std::string Caption;  // at most 100 characters
  std::uint8_t State;   // 0 a command, 1 an option that is off, 2 an option that is on
};
inline RegTable<TMenuItem> MenuItems;  // 1-based, element 0 kept
inline std::int8_t MenuItemCount = 0;

// The hint shown while Professional is off: written by the units' hint procedures, drawn by the
// head-up display.
inline SharedText HintLine;

// Common texture slot of the change-cab button.
inline constexpr int ChangeCabTexture = 56;

void AddMenuItem(std::string_view Caption, std::uint8_t State);

// The uncoupling spot between locomotive and train; holding the left button on it uncouples.
void DrawClickSpot(std::int16_t X, std::int16_t Y, float Scale);
// The button that moves the driver to the other cab (standing train only); one change per press.
void DrawChangeCabButton(std::int16_t X, std::int16_t Y);
// A framed text (Windows-1251); true while the pointer is on it and the left button is held.
bool DrawTextButton(std::string_view Text, std::int16_t X, std::int16_t Y, TEngineColor TextColor,
                    TEngineColor BoxColor, std::uint8_t TextAlpha, std::int32_t BoxAlpha, double Scale);
// The same picture without mouse handling.
void DrawTextBox(std::string_view Text, std::int16_t X, std::int16_t Y, TEngineColor TextColor, TEngineColor BoxColor,
                 std::uint8_t TextAlpha, std::int32_t BoxAlpha, double Scale);

// The shared hint rules, applied after a unit has written its own hints; each rule that applies
// replaces the line, so the last one wins. WhiteSpeed: speed allowed on a yellow cab signal;
// KeyName: key text the speed hints end with (" E", " D"); SupplyKind: 27 or 25 AC, 3 DC, 0 none;
// Controller: the driver's controller position.
void BuildCommonHints(std::int32_t WhiteSpeed, std::string_view KeyName, std::uint8_t SupplyKind, float Controller);

// Empties the menu list and the hint line and forgets a held change-cab press (tests).
void ResetWidgets();
