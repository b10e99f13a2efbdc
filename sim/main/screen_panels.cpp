// Screen panels and the mouse pointer (window thread, the frame's 2D block).
#include "sim/main/screen_panels.h"

#include <atomic>
#include <cmath>

#include "sim/core/cab_tables.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/hud_format.h"

namespace {

constexpr double kHiddenWidth = 20.0;

// Without the engine's function the button counts as not held.
bool LeftHeld() {
  return Vx.IsLeftMouseButtonPressed && Vx.IsLeftMouseButtonPressed() != 0;
}

// Keys sit at 16-bit positions relative to their panel.
std::int32_t Sum16(std::int64_t a, std::int64_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(a + b));
}

}  // namespace

// Moves and draws the panels first and handles the keys afterwards, once the hovered panel is
// known. On another page it returns before the reset, so ScreenPanelHover keeps its last value.
void DrawScreenPanels() {
  if (CurrentPage != 0) return;
  ScreenPanelHover = 0;
  const TScreenPoint m = Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{};
  const int count = hud::UsableRows(ScreenPanelCount, ScreenPanels.size());
  for (int i = 1; i <= count; ++i) {
    TScreenPanel& p = ScreenPanels[static_cast<std::size_t>(i)];
    if (p.Mode != 1) continue;
    const std::int32_t top = p.X;  // the panel's top edge
    // The zone follows the current slide, so it grows with the panel. At a screen width of 1920
    // and a slide of 20 it begins right of x = 1890. If two zones overlap, the panel with the
    // higher index wins.
    const bool hovered = m.X > ScreenWidth - (p.Slide + 10) && top - 5 < m.Y && m.Y < top + p.Height + 5;
    if (hovered) ScreenPanelHover = static_cast<std::int8_t>(i);
    const double goal = hovered ? static_cast<double>(p.Width) : kHiddenWidth;
    const double d = goal - p.Slide;
    if (std::fabs(d) > 0) {
      // Covers a share of the remaining way each frame: from 20 towards 220 with a share of 0.1,
      // the slide becomes 40. If a long frame would throw it further off than before, or the
      // result is not finite, it jumps to the goal.
      p.Slide += d * FrameScale / TicksPerSecond;
      if (std::fabs(goal - p.Slide) > std::fabs(d) || !std::isfinite(p.Slide)) p.Slide = goal;
    }
    if (Vx.DrawTexture2D)
      Vx.DrawTexture2D(p.Texture, ScreenWidth - hud::RoundEven(p.Slide), top, p.Width, p.Height, 0, 255, 0xffffff, 0, 0,
                       0);
  }
  if (ScreenPanelHover <= 0 || ScreenPanelHover > count) return;
  const TScreenPanel& panel = ScreenPanels[static_cast<std::size_t>(ScreenPanelHover)];
  const int keys = hud::UsableRows(KlubButtonCount, KlubButtons.size());
  for (int k = 1; k <= keys; ++k) {
    TKlubButton& b = KlubButtons[static_cast<std::size_t>(k)];
    if (b.Code != ScreenPanelHover) continue;
    // Uses the slide just updated, so the keys stay on the panel while it moves.
    const std::int32_t kx = Sum16(ScreenWidth - hud::RoundEven(panel.Slide), b.X);
    const std::int32_t ky = Sum16(panel.X, b.Y);
    if (!(kx < m.X && m.X < kx + b.Width && ky < m.Y && m.Y < ky + b.Height)) continue;
    if (LeftHeld()) {
      hud::Rect(kx, ky, b.Width, b.Height, 0x00ffff, 64, true);
      // Set again on each frame the button is held over the key; this function does not clear it.
      std::atomic_ref<std::uint8_t>(b.Pressed).store(1, std::memory_order_relaxed);
    }
    hud::Rect(kx, ky, b.Width, b.Height, 0xffffff, 128, false);
  }
}

std::array<TScreenPoint, 3> PointerShapeAt(std::int32_t mx, std::int32_t my, std::int32_t w, std::int32_t h) {
  std::array<TScreenPoint, 3> s{{{mx, my}, {mx + 10, my + 10}, {mx, my + 10}}};
  // Middle third of the side. On 1920 x 1080, a mouse at (0, 540) gives (0, 540), (10, 530) and
  // (10, 550), an arrow pointing left.
  const bool sideBand = h / 3 < my && my < 2 * h / 3;
  const bool topBand = w / 3 < mx && mx < 2 * w / 3;
  if (mx < 2 && sideBand) s[1] = {mx + 10, my - 10}, s[2] = {mx + 10, my + 10};
  if (mx > w - 2 && sideBand) s[1] = {mx - 10, my - 10}, s[2] = {mx - 10, my + 10};
  if (my < 2 && topBand) s[1] = {mx + 10, my + 10}, s[2] = {mx - 10, my + 10};
  if (my > h - 2 && topBand) s[1] = {mx + 10, my - 10}, s[2] = {mx - 10, my - 10};
  return s;
}

void DrawMousePointer() {
  const TScreenPoint m = Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{};
  PointerShape = PointerShapeAt(m.X, m.Y, ScreenWidth, ScreenHeight);
  const std::uint8_t alpha = hud::Alpha(PointerAlpha);
  if (Vx.DrawPolygon2D) Vx.DrawPolygon2D(PointerShape.data(), 2, 0x0000ff, alpha);
  for (int i = 0; i < 3; ++i) {
    const TScreenPoint& a = PointerShape[static_cast<std::size_t>(i)];
    // The modulo joins the last corner to the first and closes the outline.
    const TScreenPoint& b = PointerShape[static_cast<std::size_t>((i + 1) % 3)];
    hud::Line(a.X, a.Y, b.X, b.Y, 0xdddddd, alpha, 1.0);
  }
}
