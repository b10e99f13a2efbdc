// The 2D panel pages' mouse and key rules. A left-button step acts while the button is held and
// KeyRepeatDelay is 0 when the step begins; every element that reacts sets the delay to 10, and
// all elements under the pointer react (the loops never stop at the first hit).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sim/core/Pneumatic.h"
#include "sim/core/engine_binding.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/main/camera.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/input.h"
#include "sim/main/onscreen.h"
#include "sim/main/panels_2d.h"
#include "sim/main/panels_2d_shared.h"
#include "sim/main/receiver_link.h"
#include "sim/main/saved_run.h"
#include "sim/main/screen_panels.h"

namespace panels {

// Pages count from 1. The 3D cab (0), the walk view (-1) and numbers past the table give null,
// which callers use as the test for "no page shown". The pointer leads into CabPages itself, so
// writes through it change the page.
TCabPage* PageAt(std::int32_t n) {
  if (n < 1 || n > CabPageCount || static_cast<std::size_t>(n) >= CabPages.size()) return nullptr;
  return &CabPages[static_cast<std::size_t>(n)];
}

// A number without a page gives a default Origin and not an error, so callers that need a real
// page must check PageAt themselves.
Origin OriginOf(std::int32_t n) {
  const TCabPage* p = PageAt(n);
  return p ? Origin{static_cast<double>(p->OriginX), static_cast<double>(p->OriginY)} : Origin{};
}

// Returned as doubles so that callers can apply a scale without losing the fraction.
Size PictureSize(std::uint32_t texture) {
  const TextureSize s = GetTableTextureSize(texture);
  return {static_cast<double>(s.Width), static_cast<double>(s.Height)};
}

std::uint32_t CommonTexture(int entry) {
  // An entry outside the table gives texture 0, so callers need no check of their own.
  if (entry < 1 || entry > CommonTextureCount || static_cast<std::size_t>(entry) >= CommonTextures.size()) return 0;
  return CommonTextures[static_cast<std::size_t>(entry)];
}

std::uint32_t ControlPicture(const TCabControl& c) {
  const int p = Load(const_cast<std::int8_t&>(c.Position));
  // The picture table starts at position -2: position 0 is slot 2 and position 9 is slot 11. Other
  // positions give texture 0.
  if (p < -2 || p > 9) return 0;
  return c.PositionTextures[static_cast<std::size_t>(p + 2)];
}

// Picks the picture whose size forms the click area. With no forced position, a closed contact
// takes slot 1 and an open one slot 2. The live-flow picture in slot 0 is not considered, so it
// should match slot 1 in size.
std::uint32_t SwitchHitPicture(const TPanelSwitch& s) {
  int shown = 0;
  if (s.Position > 0)
    shown = s.Position > 2 ? 2 : s.Position;
  else
    shown = Load(ElementById(s.Id).Contact) == 1 ? -1 : 0;
  return s.Textures[static_cast<std::size_t>(shown + 2)];
}

Rect DoorHitRect(const TDoor& d) {
  // The part that slides away when the door opens; 20 pixels always remain to click on. With X1
  // 100, X2 180 and HingeSide 1, an open door is hit from 160 to 180; with HingeSide 0, from 100
  // to 120.
  const double w = static_cast<double>(d.X2) - d.X1 - 20;
  const double open = 1.0 - d.Closed;
  return {d.X1 + w * open * d.HingeSide, static_cast<double>(d.Y1), d.X2 - w * open * (1.0 - d.HingeSide),
          static_cast<double>(d.Y2)};
}

bool ControlUnderPointer(const TCabControl& c, Origin o, TScreenPoint m) {
  const Size s = PictureSize(ControlPicture(c));
  return Inside(o.X + c.X, o.Y + c.Y, s.W * c.Scale, s.H * c.Scale, m);
}

bool HandbrakeUnderPointer(const THandbrake& h, Origin o, TScreenPoint m) {
  const Size s = PictureSize(h.Applied == 1 ? h.TextureOn : h.TextureOff);
  return Inside(o.X + h.X, o.Y + h.Y, s.W * h.Scale, s.H * h.Scale, m);
}

bool SwitchUnderPointer(const TPanelSwitch& sw, Origin o, TScreenPoint m) {
  const Size s = PictureSize(SwitchHitPicture(sw));
  return Inside(o.X + sw.X, o.Y + sw.Y, s.W * sw.Scale, s.H * sw.Scale, m);
}

bool ValveUnderPointer(const TSolenoidValve& v, Origin o, TScreenPoint m) {
  const Size s = PictureSize(CommonTexture(kValveClosed));
  return Inside(o.X + v.X, o.Y + v.Y, s.W * v.Scale, s.H * v.Scale, m);
}

bool DoorUnderPointer(const TDoor& d, Origin o, TScreenPoint m) {
  const Rect r = DoorHitRect(d);
  return InsideCorners(o.X + r.X1, o.Y + r.Y1, o.X + r.X2, o.Y + r.Y2, m);
}

bool PinUnderPointer(const TTerminalPin& p, Origin o, TScreenPoint m) {
  // The area is a square and its edge counts as inside. With radius 10, a pointer 9 right and 9
  // down still hits, though it lies outside the circle that is drawn.
  return std::fabs(m.X - (o.X + p.X)) <= p.Radius && std::fabs(m.Y - (o.Y + p.Y)) <= p.Radius;
}

}  // namespace panels

using namespace panels;

namespace {

// Used for the shared KeyRepeatDelay and also for each cab control's own RepeatTimer.
constexpr std::int32_t kRepeatTicks = 10;

// The right-button drag that turns the view: half a degree per pixel.
struct ViewDrag {
  // Also remembers that the button was down on the previous tick, which is how RightButton notices
  // the release.
  bool Active = false;
  // Pointer position at the press, in halved pixels.
  float StartX = 0, StartY = 0;
  double StartTurn = 0, StartPitch = 0;
};
ViewDrag Drag;

std::int32_t Delay() {
  return Load(KeyRepeatDelay);
}
// Each click step checks the delay only on entry. Setting it inside a loop lets that loop finish,
// but the click steps called later in the same tick find 10 and do nothing, so the order in
// HandlePanelMouse decides which kind of element wins a press.
void SetDelay() {
  Store(KeyRepeatDelay, kRepeatTicks);
}
std::int32_t Page() {
  return Load(CurrentPage);
}
void ShowPage(std::int32_t page) {
  Store(CurrentPage, page);
}
// The parent of the shown page, 0 (the 3D cab) when it is a pop-up.
std::int32_t ParentOrCab(const TCabPage& p) {
  const std::int32_t parent = ParentOf(p);
  return parent < 0 ? 0 : parent;
}

bool KeyHeld(std::int32_t code) {
  // A key function that is not bound counts as "not pressed".
  return Vx.IsKeyPressed && Vx.IsKeyPressed(code) != 0;
}

void PopUpCorner(TScreenPoint m) {
  // Resting the pointer at the left edge in the lowest third opens the pop-up, without a press: on
  // a screen 900 high, X below 2 and Y above 600.
  if (!(m.X < 2 && m.Y > (2 * static_cast<std::int32_t>(ScreenHeight)) / 3)) return;
  for (std::int32_t i = 1; i <= CabPageCount; ++i) {
    TCabPage* p = PageAt(i);
    if (!p || ParentOf(*p) != -1) continue;
    ShowPage(i);
    // Sets the page on the bottom edge: a page 300 high on a screen 900 high starts at 600. The
    // scan does not stop, so with several pop-up pages the last one is shown.
    Store(p->OriginY, static_cast<std::int16_t>(ScreenHeight - p->Height));  // read by the breaker clicks
  }
}

void ValvesStep(TScreenPoint m, bool left, bool ctrl) {
  const std::int32_t page = Page();
  const Origin o = OriginOf(page);
  for (std::int32_t i = 1; i <= SolenoidValveCount && static_cast<std::size_t>(i) < SolenoidValves.size(); ++i) {
    TSolenoidValve& v = SolenoidValves[static_cast<std::size_t>(i)];
    // This step ignores the delay because a valve must follow the button for as long as it is
    // held. A plain press gives 1, which drops to 0 once the button is up or the pointer leaves. A
    // Ctrl press gives 2, which stays until a plain press on the valve turns it into 1. Each tick
    // of holding renews the delay and so keeps the click steps after it quiet.
    if (left && v.Page == page && ValveUnderPointer(v, o, m)) {
      Store(v.ManualOpen, static_cast<std::uint8_t>(ctrl ? 2 : 1));
      SetDelay();
    } else if (Load(v.ManualOpen) < 2) {
      Store(v.ManualOpen, std::uint8_t{0});
    }
  }
}

void ThermalElementsClick(TScreenPoint m, bool left) {
  if (!left || Delay() != 0) return;
  const std::int32_t page = Page();
  // Element corners count from the plan page's origin, whatever page is shown.
  const Origin plan = OriginOf(1);
  for (std::int32_t i = 1; i <= ThermalElementCount && static_cast<std::size_t>(i) < ThermalElements.size(); ++i) {
    TThermalElement& t = ThermalElements[static_cast<std::size_t>(i)];
    // Only an element in state 1 reacts, and it moves on to 2; a second press changes nothing.
    if (t.Page != page || Load(t.State) != 1) continue;
    if (!InsideCorners(plan.X + t.X1, plan.Y + t.Y1, plan.X + t.X2, plan.Y + t.Y2, m)) continue;
    Store(t.State, std::uint8_t{2});
    SetDelay();
  }
}

bool InsideZone(const std::array<std::int16_t, 4>& z, Origin o, TScreenPoint m) {
  return InsideCorners(o.X + z[0], o.Y + z[1], o.X + z[2], o.Y + z[3], m);
}

void Navigation(TScreenPoint m, bool left) {
  if (!left || Delay() != 0) return;
  // The scan goes on against the page just entered, so overlapping hot spots descend further.
  if (Page() != -1) {
    // Pop-up pages also have -1 as their parent, so without the test above the walk view would
    // treat them as its children.
    for (std::int32_t i = 1; i <= CabPageCount; ++i) {
      const TCabPage* p = PageAt(i);
      const std::int32_t current = Page();
      if (!p || ParentOf(*p) != current) continue;
      // Taken afresh on each round, because a hit changes the page and with it the origin for the
      // hot spots that follow.
      const Origin o = OriginOf(current);
      if (!InsideCorners(o.X + p->HotX1, o.Y + p->HotY1, o.X + p->HotX2, o.Y + p->HotY2, m)) continue;
      ShowPage(i);
      SetDelay();
    }
  }
  const Origin plan = OriginOf(1);
  // The page is read again for each zone: a press that has just left page 1 cannot trigger the
  // second zone as well.
  if (Page() == 1 && InsideZone(PlanCabZone1, plan, m)) ShowPage(0);
  // The walk view opens only below 10 km/h.
  if (Page() == 1 && InsideZone(PlanCabZone2, plan, m) && orv::Shared(SpeedKmh) < 10.0) ShowPage(-1);
}

void DoorsStep(TScreenPoint m, bool left) {
  if (!left || Delay() != 0) return;
  const std::int32_t page = Page();
  const Origin o = OriginOf(page);
  for (std::int32_t i = 1; i <= DoorCount && static_cast<std::size_t>(i) < Doors.size(); ++i) {
    TDoor& d = Doors[static_cast<std::size_t>(i)];
    if (d.Page != page || !DoorUnderPointer(d, o, m)) continue;
    SetDelay();
    // The hit area depends on Closed, so after this toggle the next press must land on the new
    // shape.
    d.Closed = d.Closed == 0 ? 1 : 0;
    // The interlock contact copies the door: closed gives 1, open gives 0. Doors with no element
    // id switch nothing.
    if (d.InterlockElementId > 0) Store(ElementById(d.InterlockElementId).Contact, d.Closed);
  }
}

void StepPanelSwitch(TPanelSwitch& s) {
  SetDelay();
  TCircuitElement& e = ElementById(s.Id);
  // A push button closes its contact at every step; this function does not open it again.
  if (s.PushButton == 1) Store(e.Contact, std::uint8_t{1});
  std::uint8_t pos = Load(s.Position);
  // With both forced positions the order is 0, 1, 2, 0. With only the first it is 0, 1, 0, and
  // with only the second 0, 2, 0. With neither, the position stays as it is.
  if (s.UsesPosition1 == 1 && s.UsesPosition2 == 1)
    pos = pos + 1 > 2 ? 0 : static_cast<std::uint8_t>(pos + 1);
  else if (s.UsesPosition1 == 1)
    pos = pos == 0 ? 1 : 0;
  else if (s.UsesPosition2 == 1)
    pos = pos == 0 ? 2 : 0;
  Store(s.Position, pos);
  // A forced first position is a plain switch: its relay click stays silent.
  Store(e.ClickMuted, static_cast<std::uint8_t>(s.UsesPosition1 == 1 ? 1 : 0));
}

void ButtonsAndControls(TScreenPoint m, bool left) {
  if (!left || Delay() != 0) return;
  const std::int32_t page = Page();
  const TCabPage* shown = PageAt(page);
  // Pop-up pages have no wire buttons, so presses in that corner pass on to the elements below.
  if (shown && ParentOf(*shown) != -1) {
    const Size add = PictureSize(CommonTexture(kAddWireButton));
    const Size del = PictureSize(CommonTexture(kDeleteWireButton));
    if (Inside(0, 0, add.W, add.H, m)) {
      SetDelay();
      // Switches add mode on and off: 0 becomes 1, and 1 becomes 0.
      JumperMode = JumperMode + 1 > 1 ? 0 : JumperMode + 1;
    }
    if (InsideCorners(add.W, 0, add.W + del.W, del.H, m)) {
      SetDelay();
      // Only a request: JumperWires carries it out later in the same tick and sets the mode back
      // to 0.
      JumperMode = -1;
    }
  }
  const Origin o = OriginOf(page);
  if (CabPageCount > 0) {
    for (std::int32_t i = 1; i <= CabControlCount && static_cast<std::size_t>(i) < CabControls.size(); ++i) {
      TCabControl& c = CabControls[static_cast<std::size_t>(i)];
      if (c.Page != page || !ControlUnderPointer(c, o, m)) continue;
      SetDelay();
      MouseOverControl = c.ClickSound;
      // Clicks only step upwards and wrap: with a MaxPosition of 3 or -3 the order is 0, 1, 2, 3,
      // 0. A push button (MaxPosition 0) always gets 0 here; its pressed state comes from
      // HandlePanelSwitches.
      int pos = Load(c.Position) + 1;
      if (pos > std::abs(static_cast<int>(c.MaxPosition))) pos = 0;
      Store(c.Position, static_cast<std::int8_t>(pos));
    }
  }
  const int handbrakes = std::clamp<int>(HandbrakeCount, 0, MaxHandbrakes);
  for (int i = 1; i <= handbrakes; ++i) {
    THandbrake& h = Handbrakes[static_cast<std::size_t>(i)];
    if (h.Page != page || !HandbrakeUnderPointer(h, o, m)) continue;
    SetDelay();
    Store(h.Applied, static_cast<std::uint8_t>(h.Applied == 1 ? 0 : 1));
  }
  if (JumperMode != 0) return;  // a wire is being placed or removed
  for (std::int32_t i = 1; i <= PanelSwitchCount && static_cast<std::size_t>(i) < PanelSwitches.size(); ++i) {
    TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
    if (s.Page == page && SwitchUnderPointer(s, o, m)) StepPanelSwitch(s);
  }
}

void BesideThePage(TScreenPoint m, bool left) {
  if (!left || Delay() != 0) return;
  const TCabPage* p = PageAt(Page());
  if (!p) return;
  // A press right of, above or below the page closes it; the left side is not tested. The wire
  // buttons may lie above the page, but they set the delay first, so pressing them does not close
  // it.
  if (m.X > p->OriginX + p->Width || m.Y < p->OriginY || m.Y > p->OriginY + p->Height) {
    SetDelay();
    ShowPage(ParentOrCab(*p));
  }
}

void RightButton(TScreenPoint m, bool right) {
  // Halving the pixels here gives the half degree per pixel: 40 pixels to the right add 20 to the
  // turn, and 40 pixels down take 20 off the pitch.
  const float x = static_cast<float>(m.X) / 2.0f, y = static_cast<float>(m.Y) / 2.0f;
  if (right) {
    if (!Drag.Active) {
      // The first tick of a press stores the start, and later ticks compute the view from it, so
      // no error adds up during a long drag.
      Drag = {true, x, y, CabViewTurn, CabViewPitch};
    } else if (MenuState.load(std::memory_order_relaxed) == 0) {
      CabViewTurn = x + Drag.StartTurn - Drag.StartX;
      CabViewPitch = Drag.StartPitch + Drag.StartY - y;
    }
    return;
  }
  if (!Drag.Active) return;
  Drag.Active = false;
  // Positions are halved, so 0.5 is one whole pixel: only a release on the very pixel of the press
  // counts as a click.
  if (std::fabs(Drag.StartX - x) >= 0.5f || std::fabs(Drag.StartY - y) >= 0.5f) return;  // a drag, no click
  const std::int32_t page = Page();
  // From the cab or the walk view a click resets part of the view offset and opens the plan page.
  // From a page it goes up one level, and from a pop-up to the cab.
  if (page < 1) {
    CabViewY = 0;
    if (CabViewZ > 2.0) CabViewZ = 0;
    if (page == -1) CabViewX = 0;
    if (CabPageCount > 0) ShowPage(1);
  } else if (const TCabPage* p = PageAt(page)) {
    ShowPage(ParentOrCab(*p));
  } else {
    ShowPage(0);
  }
  if (SchemeViewerSheet > 0) SchemeViewerSheet = 0;
}

// The pin under the pointer: the last one in table order on the shown page; 0 for none.
std::int32_t PinUnderPointerIndex(TScreenPoint m) {
  const std::int32_t page = Page();
  const Origin o = OriginOf(page);
  std::int32_t found = 0;
  for (std::int32_t i = 1; i <= TerminalPinCount && static_cast<std::size_t>(i) < TerminalPins.size(); ++i) {
    const TTerminalPin& p = TerminalPins[static_cast<std::size_t>(i)];
    if (p.Page == page && PinUnderPointer(p, o, m)) found = i;
  }
  return found;
}

void JumperWires(TScreenPoint m, bool left) {
  const std::int32_t count = Load(JumperCount);
  if (left && JumperMode == 1) {
    // A press beside every pin leaves the mode at 1, so the user can try again.
    const std::int32_t pin = PinUnderPointerIndex(m);
    // The table holds 30 wires: a 31st is refused like a press beside the pins.
    if (pin > 0 && count < MaxJumperWires) {
      TJumperWire& w = Jumpers[static_cast<std::size_t>(count + 1)];
      // The entry is filled before the count goes up, so a loop up to the count never meets a
      // half-written wire. PinB 0 marks it as still being drawn.
      Store(w.PinA, pin);
      Store(w.PinB, 0);
      Store(w.Page, Page());
      Store(JumperCount, count + 1);
      JumperMode = 2;
    }
  } else if (!left && JumperMode == 2) {
    if (count >= 1 && count <= MaxJumperWires) {
      const std::int32_t pin = PinUnderPointerIndex(m);
      TJumperWire& w = Jumpers[static_cast<std::size_t>(count)];
      // Releasing on a pin completes the wire; releasing elsewhere takes the unfinished entry off
      // the end again.
      if (pin > 0) {
        Store(w.PinB, pin);
      } else {
        Store(w.PinA, 0);
        Store(JumperCount, count - 1);
      }
    }
    JumperMode = 0;
  } else if (JumperMode == -1) {
    // Only the last wire can be removed, so the table never gets a gap. With no wires the request
    // just ends.
    if (count >= 1 && count <= MaxJumperWires) {
      TJumperWire& w = Jumpers[static_cast<std::size_t>(count)];
      const std::int32_t wirePage = Load(w.Page);
      if (wirePage == Page()) {
        Store(w.PinA, 0);
        Store(w.PinB, 0);
        Store(JumperCount, count - 1);
      } else if (wirePage > 0) {
        ShowPage(wirePage);  // the view jumps to the last wire; a second delete removes it
      }
    }
    JumperMode = 0;
  }
}

// The air cocks of the shown page. Their click handling also counts KeyRepeatDelay down, which
// the input step already does once every tick: counted twice, every key and click delay would be
// halved while a page is shown. That second count is taken back, so a delay is 10 ticks anywhere.
void CockClicks() {
  const std::int32_t before = Delay();
  HandleAirCockClick();
  const std::int32_t after = Delay();
  // With 5 before, the call leaves 4 and 5 is put back; with 1 before, it leaves 0 and 1 is put
  // back, hence the test on both values. When both are 0 nothing is added, or the delay would
  // never reach 0.
  if (before > 0 || after > 0) Store(KeyRepeatDelay, after + 1);
}

}  // namespace

void HandlePanelMouse() {
  // Pointer and buttons are read once, so every step of this pass sees the same input. Functions
  // that are not bound count as no press.
  const TScreenPoint m = Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{};
  const bool left = Vx.IsLeftMouseButtonPressed && Vx.IsLeftMouseButtonPressed() != 0;
  const bool right = Vx.IsRightMouseButtonPressed && Vx.IsRightMouseButtonPressed() != 0;

  // Runs first so that the steps below already work on a pop-up that has just opened.
  PopUpCorner(m);
  if (Page() >= 1) ValvesStep(m, left, KeyHeld(vk::Ctrl));
  ThermalElementsClick(m, left);
  Navigation(m, left);
  DoorsStep(m, left);
  ButtonsAndControls(m, left);
  BesideThePage(m, left);
  RightButton(m, right);
  // Tested again because the steps above may have changed the page.
  if (Page() >= 1) {
    JumperWires(m, left);
    CockClicks();
  }
}

void HandlePanelSwitches() {
  const TScreenPoint m = Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{};
  const bool left = Vx.IsLeftMouseButtonPressed && Vx.IsLeftMouseButtonPressed() != 0;
  const bool ctrl = KeyHeld(vk::Ctrl), shift = KeyHeld(vk::Shift);
  const std::int32_t page = Page();
  const Origin o = OriginOf(page);
  // Covers the controls of every page, since keys work whichever page is shown; only the pointer
  // test depends on the page.
  for (std::int32_t i = 1; i <= CabControlCount && static_cast<std::size_t>(i) < CabControls.size(); ++i) {
    TCabControl& c = CabControls[static_cast<std::size_t>(i)];
    const bool pointed = CabPageCount > 0 && c.Page == page && ControlUnderPointer(c, o, m);
    const bool pushButton = c.MaxPosition == 0;
    // While a receiver is present, push buttons are left alone here, with the mouse and with keys.
    if (pointed && pushButton && ReceiverPresent.load(std::memory_order_relaxed) == 0)
      Store(c.Position, static_cast<std::int8_t>(left ? 1 : 0));
    if (c.Key > 0 && pushButton && ReceiverPresent.load(std::memory_order_relaxed) == 0)
      Store(c.Position, static_cast<std::int8_t>(KeyHeld(c.Key) || (left && pointed) ? 1 : 0));
    // Stepping by key uses the control's own timer and not the shared delay, so several controls
    // can move at once. Holding Ctrl blocks it.
    if (c.Key > 0 && !pushButton && c.RepeatTimer == 0 && !ctrl && KeyHeld(c.Key)) {
      const int max = std::abs(static_cast<int>(c.MaxPosition));
      int pos = Load(c.Position);
      // The timer is already lowered at the end of this pass, so a held key steps once every 10
      // ticks.
      c.RepeatTimer = kRepeatTicks;
      if (shift) {
        // The sign of MaxPosition chooses what happens at the ends. With 3, Shift and the key stop
        // at 3 and the key alone stops at 0. With -3 the control wraps: up from 3 to 0 and down
        // from 0 to 3. ClickSound is passed on only for a step that neither stops nor wraps.
        if (++pos > max)
          pos = c.MaxPosition > 0 ? c.MaxPosition : 0;
        else
          MouseOverControl = c.ClickSound;
      } else {
        if (--pos < 0)
          pos = c.MaxPosition > 0 ? 0 : max;
        else
          MouseOverControl = c.ClickSound;
      }
      Store(c.Position, static_cast<std::int8_t>(pos));
    }
    if (c.RepeatTimer > 0) --c.RepeatTimer;
  }
}
