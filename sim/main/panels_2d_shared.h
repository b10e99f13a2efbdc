#pragma once
// Small pieces shared by the panel input and the panel drawing: the pages' origins, the picture
// sizes and the hit boxes, so that both sides agree on what lies under the pointer.
#include <atomic>
#include <cstdint>

#include "engine/include/vextrel_exports.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"

namespace panels {

// Entries of the shared textures the pages use.
inline constexpr int kAddWireButton = 5, kDeleteWireButton = 6, kValveClosed = 9, kDialTexture = 11,
                     kNeedleTexture = 12, kExtinguisher = 13, kBrakeShoe = 14, kValveLatched = 40;

template <class T>
T Load(T& value) {
  return std::atomic_ref<T>(value).load(std::memory_order_relaxed);
}
template <class T>
void Store(T& value, T v) {
  std::atomic_ref<T>(value).store(v, std::memory_order_relaxed);
}

struct Origin {
  double X = 0, Y = 0;
};

// The page's parent as the signed byte it is (-1: a pop-up page opened from the screen corner).
inline std::int32_t ParentOf(const TCabPage& page) {
  return static_cast<std::int8_t>(page.PlanPage);
}

// Page n of the table, or nullptr when it is no registered page (0, the 3D cab, is the placeholder).
TCabPage* PageAt(std::int32_t n);
// The origin of page n; 0, 0 for the 3D cab and unknown pages.
Origin OriginOf(std::int32_t n);

// Width and height of a picture, 0 x 0 for none.
struct Size {
  double W = 0, H = 0;
};
Size PictureSize(std::uint32_t texture);
// An entry of the shared textures; 0 when the list does not reach it.
std::uint32_t CommonTexture(int entry);

// Strictly inside the rectangle at (x, y) of size w x h, as real numbers.
inline bool Inside(double x, double y, double w, double h, TScreenPoint m) {
  return x < m.X && m.X < x + w && y < m.Y && m.Y < y + h;
}
// Strictly between two corners.
inline bool InsideCorners(double x1, double y1, double x2, double y2, TScreenPoint m) {
  return x1 < m.X && m.X < x2 && y1 < m.Y && m.Y < y2;
}

// The picture a control shows at its current position (0 outside -2..9).
std::uint32_t ControlPicture(const TCabControl& c);
// The picture a panel switch's hit box is taken from: its forced position, else closed or open
// by its element's contact.
std::uint32_t SwitchHitPicture(const TPanelSwitch& s);
// The door's hit rectangle in page pixels: a closed door covers it all, an open one the 20-pixel
// strip at its hinge side.
struct Rect {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
Rect DoorHitRect(const TDoor& d);

bool ControlUnderPointer(const TCabControl& c, Origin o, TScreenPoint m);
bool HandbrakeUnderPointer(const THandbrake& h, Origin o, TScreenPoint m);
bool SwitchUnderPointer(const TPanelSwitch& s, Origin o, TScreenPoint m);
bool ValveUnderPointer(const TSolenoidValve& v, Origin o, TScreenPoint m);
bool DoorUnderPointer(const TDoor& d, Origin o, TScreenPoint m);
// The pin lies within its radius of the pointer in both directions.
bool PinUnderPointer(const TTerminalPin& p, Origin o, TScreenPoint m);

}  // namespace panels
