// The pause menu: the box is as wide as the widest caption (plus its tick box) and one text
// line high per item, centred on the screen.
#include "sim/world/menu_drawing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "sim/core/engine_binding.h"
#include "sim/core/settings.h"
#include "sim/core/widgets.h"
#include "sim/world/route_diagram.h"
#include "sim/world/shared_resources.h"

namespace {

constexpr TEngineColor kWhite = 0xFFFFFF;
constexpr TEngineColor kFrameTop = 0x888888;
constexpr TEngineColor kFrameBottom = 0x222222;
constexpr TEngineColor kHoverBox = 0x222222;
constexpr TEngineColor kPlainBox = 0x777777;

struct MenuRow {
  std::int32_t Top = 0, Bottom = 0;  // the row's own height from its caption
  std::int32_t TickBox = 0;          // side of the tick box, 0 for a command
};

struct MenuLayout {
  std::int32_t X = 0, Y = 0, W = 0, H = 0;
  std::vector<MenuRow> Rows;  // Rows[i - 1] is item i
};

std::int32_t TextWidth(const std::string& s) {
  return Vx.GetTextWidth(Font2D, s.c_str(), 1.0);
}
std::int32_t TextHeight(const std::string& s) {
  return Vx.GetTextHeight(Font2D, s.c_str(), 1.0);
}

// Items are numbered from 1 and element 0 of MenuItems is not an item, so the highest usable
// number is size minus one. The clamp keeps indexing in range when MenuItemCount is negative or
// larger than the list.
std::int32_t ItemCount() {
  return std::clamp<std::int32_t>(MenuItemCount, 0, static_cast<std::int32_t>(MenuItems.size()) - 1);
}

// Works in two passes because X and Y depend on the final width and height. With three items, a
// line height of 20, a widest caption of 100 with a tick box and an 800x600 screen, W is 100 + 10
// + 20 = 130, H is 60, X is 335 and Y is 270.
MenuLayout MeasureMenu() {
  MenuLayout l;
  const std::int32_t count = ItemCount();
  // Item 1's caption gives the line height of the tick boxes and of the menu.
  const std::int32_t line = count > 0 ? TextHeight(MenuItems[1].Caption) : 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    const TMenuItem& item = MenuItems[static_cast<std::size_t>(i)];
    l.W = std::max(l.W, TextWidth(item.Caption) + 10 + (item.State > 0 ? line : 0));
  }
  l.H = line * count;
  l.X = (static_cast<std::int32_t>(ScreenWidth) - l.W) / 2;
  l.Y = (static_cast<std::int32_t>(ScreenHeight) - l.H) / 2;
  l.Rows.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 1; i <= count; ++i) {
    const TMenuItem& item = MenuItems[static_cast<std::size_t>(i)];
    const std::int32_t h = TextHeight(item.Caption);
    // A row's position comes from its own caption height, so rows join without gaps or overlaps
    // only when the captions are equally high. With Y at 270 and h at 20, item 2 spans 290 to 310.
    l.Rows.push_back({l.Y + (i - 1) * h, l.Y + i * h, item.State > 0 ? line : 0});
  }
  return l;
}

// Strict on all four sides, so a point on the border shared by two rows belongs to neither.
bool Inside(const MenuLayout& l, const MenuRow& r, std::int32_t x, std::int32_t y) {
  return x > l.X && x < l.X + l.W && y > r.Top && y < r.Bottom;
}

}  // namespace

std::int8_t PauseMenuItemAt(std::int32_t x, std::int32_t y) {
  const MenuLayout l = MeasureMenu();
  std::int8_t hit = 0;
  for (std::size_t i = 0; i < l.Rows.size(); ++i)
    if (Inside(l, l.Rows[i], x, y)) hit = static_cast<std::int8_t>(i + 1);
  return hit;
}

void DrawPauseMenu(std::int16_t alpha) {
  const auto a = static_cast<std::uint8_t>(std::clamp<std::int32_t>(alpha, 0, 255));
  const MenuLayout l = MeasureMenu();
  DrawFrame2D(l.X - 5, l.Y - 5, l.W + 10, l.H + 10, kFrameTop, kFrameBottom, a);
  const TScreenPoint mouse = Vx.GetMousePos();
  // Cleared before the loop so that a mouse outside the rows leaves 0 and not the previous frame's
  // item.
  MenuHoverItem = 0;
  for (std::size_t i = 0; i < l.Rows.size(); ++i) {
    const MenuRow& r = l.Rows[i];
    const TMenuItem& item = MenuItems[i + 1];
    const auto x = static_cast<std::int16_t>(l.X + r.TickBox);
    const auto y = static_cast<std::int16_t>(r.Top);
    if (Inside(l, r, mouse.X, mouse.Y)) {
      DrawTextBox(item.Caption, x, y, kWhite, kHoverBox, 255, a, 1.0);
      MenuHoverItem = static_cast<std::int8_t>(i + 1);
    } else {
      DrawTextBox(item.Caption, x, y, kWhite, kPlainBox, a, 0, 1.0);
    }
    // The insets are taken from both sides: a TickBox of 30 gives a 20-pixel square, and state 2
    // adds a 12-pixel one inside it.
    if (item.State > 0) Vx.DrawRectangle2D(l.X + 5, r.Top + 5, r.TickBox - 10, r.TickBox - 10, kWhite, a, 0);
    if (item.State == 2) Vx.DrawRectangle2D(l.X + 9, r.Top + 9, r.TickBox - 18, r.TickBox - 18, kWhite, a, 1);
  }
}
