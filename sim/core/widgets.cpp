/*
 * Draws the 2D widgets and handles their mouse input in the same call: a widget reads the pointer,
 * acts on a hit and then paints itself for that frame. Functions reached through Vx are tested
 * before use, so an absent one drops its part of the work. Between calls only the menu list, the
 * hint line and the held state of the change-cab button remain.
 */
#include "sim/core/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/sim_state.h"

namespace {

constexpr TEngineColor kWhite = 0xFFFFFF;

std::int32_t Nearest(double v) {
  return static_cast<std::int32_t>(std::nearbyint(v));
}

// Takes 64 bits so that callers can add to a 32-bit opacity without overflow before the clamp.
std::uint8_t Opacity(std::int64_t alpha) {
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(alpha, 0, 255));
}

TScreenPoint MousePos() {
  // Without a pointer function the position lies outside the range of 16-bit widget coordinates,
  // so nothing is hovered.
  return Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{-100000, -100000};
}

bool LeftHeld() {
  return Vx.IsLeftMouseButtonPressed && Vx.IsLeftMouseButtonPressed() != 0;
}

// The left button was held at the last change-cab test: a press changes the cab once.
bool g_changeCabHeld = false;

struct TextBoxSize {
  std::int32_t W = 0, H = 0;
};

TextBoxSize MeasureTextBox(const std::string& text, double scale) {
  TextBoxSize s;
  if (Vx.GetTextWidth) s.W = Vx.GetTextWidth(Font2D, text.c_str(), scale);
  // Padding for the box, in width only: at scale 1 a text 120 wide gets a box of 127.
  s.W += Nearest(7 * scale);
  if (Vx.GetTextHeight) s.H = Vx.GetTextHeight(Font2D, text.c_str(), scale);
  return s;
}

void DrawBoxAndText(const std::string& text, std::int32_t x, std::int32_t y, TextBoxSize size, TEngineColor textColor,
                    TEngineColor boxColor, std::uint8_t textAlpha, std::uint8_t boxAlpha, double scale) {
  if (Vx.DrawRectangle2D) Vx.DrawRectangle2D(x, y, size.W, size.H, boxColor, boxAlpha, 1);
  // The text offset grows with the scale: (4, 0) from the box corner at scale 1, (15, 14) at scale
  // 2.
  if (Vx.DrawText2D)
    Vx.DrawText2D(Font2D, x - 7 + Nearest(11 * scale), y - 14 + Nearest(14 * scale), text.c_str(), textColor, textAlpha,
                  scale);
}

}  // namespace

void AddMenuItem(std::string_view Caption, std::uint8_t State) {
  // 127 is the largest value the int8_t MenuItemCount can hold.
  if (!RoomForOneMore(MenuItemCount, 127, "menu items")) return;
  TMenuItem& item = MenuItems.Append();
  item.Caption.assign(Caption.substr(0, MenuCaptionMaxLength));
  item.State = State;
  ++MenuItemCount;
}

void DrawClickSpot(std::int16_t X, std::int16_t Y, float Scale) {
  double width = Nearest(2.0 * Scale);
  TEngineColor color = 170;
  std::int32_t offset = 0;
  const TScreenPoint m = MousePos();
  if (std::abs(m.X - X) < 10.0 * Scale && std::abs(m.Y - Y) < 10.0 * Scale) {
    width = Nearest(3.0 * Scale);
    color = 255;
    if (LeftHeld()) {
      // With a maximum slack of 1.00, a slack of 0.90 uncouples but 0.97 does not, unless the gap
      // is below 7. A refused press shifts the lines by 1 instead of 7, times Scale.
      if (CouplerSlackMax - 0.05f > CouplerSlack || CouplingGap < 7.0) {
        offset = Nearest(7.0 * Scale);
        TrainCoupled = 0;
      } else {
        offset = Nearest(1.0 * Scale);
      }
    }
  }
  // Tested only now, so uncoupling works even when the lines cannot be drawn.
  if (!Vx.DrawLine2D) return;
  const std::int32_t s = Nearest(10.0 * Scale);
  Vx.DrawLine2D(X, Y, X + s, Y, color, 255, width, 0);
  Vx.DrawLine2D(X + offset, Y + s, X, Y, color, 255, width, 0);
  Vx.DrawLine2D(X + s, Y, X + s - offset, Y - s, color, 255, width, 0);
}

void DrawChangeCabButton(std::int16_t X, std::int16_t Y) {
  // The size test keeps the index inside the table; otherwise texture 0 is used.
  const std::uint32_t texture =
      CommonTextureCount >= ChangeCabTexture && CommonTextures.size() > static_cast<std::size_t>(ChangeCabTexture)
          ? CommonTextures[ChangeCabTexture]
          : 0;
  const TextureSize size = GetTableTextureSize(texture);
  const TScreenPoint m = MousePos();
  const bool held = LeftHeld();
  // The edges do not count, so a texture of size 0 can never be hit.
  const bool inside = m.X > X && m.X < X + size.Width && m.Y > Y && m.Y < Y + size.Height;
  std::uint8_t alpha = 64;
  if (inside && SpeedKmh < 1.0) {
    alpha = 255;
    // Frames come many times per press: only the press itself changes the cab.
    if (held && !g_changeCabHeld) {
      ActiveCab = ActiveCab == 0 ? 1 : 0;
      CurrentPage = 0;
    }
  }
  // Updated on every call, also with the pointer elsewhere, so a button pressed outside and
  // dragged onto the picture changes nothing.
  g_changeCabHeld = held;
  if (Vx.DrawTexture2D) Vx.DrawTexture2D(texture, X, Y, size.Width, size.Height, 0, alpha, kWhite, 0, 0, 0);
}

bool DrawTextButton(std::string_view Text, std::int16_t X, std::int16_t Y, TEngineColor TextColor,
                    TEngineColor BoxColor, std::uint8_t TextAlpha, std::int32_t BoxAlpha, double Scale) {
  const std::string text(Text);
  const TextBoxSize size = MeasureTextBox(text, Scale);
  const TScreenPoint m = MousePos();
  const bool over = m.X >= X && m.X <= X + size.W && m.Y >= Y && m.Y <= Y + size.H;
  if (over) {
    // Hovering raises the box by as much as the text gains: text 180 and box 100 give 254 and 174.
    DrawBoxAndText(text, X, Y, size, TextColor, BoxColor, 254,
                   Opacity(static_cast<std::int64_t>(BoxAlpha) + (254 - TextAlpha)), Scale);
    // True on every frame of a held press, so a caller that wants one action per press must track
    // the press itself.
    return LeftHeld();
  }
  DrawBoxAndText(text, X, Y, size, TextColor, BoxColor, TextAlpha, Opacity(BoxAlpha), Scale);
  return false;
}

void DrawTextBox(std::string_view Text, std::int16_t X, std::int16_t Y, TEngineColor TextColor, TEngineColor BoxColor,
                 std::uint8_t TextAlpha, std::int32_t BoxAlpha, double Scale) {
  const std::string text(Text);
  DrawBoxAndText(text, X, Y, MeasureTextBox(text, Scale), TextColor, BoxColor, TextAlpha, Opacity(BoxAlpha), Scale);
}

void ResetWidgets() {
  // List and count are cleared together because AddMenuItem advances them as a pair.
  MenuItems.Clear();
  MenuItemCount = 0;
  HintLine.Clear();
  g_changeCabHeld = false;
}
