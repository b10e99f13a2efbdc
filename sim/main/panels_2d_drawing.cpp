// Drawing of the shown 2D page: the plan page with the undercarriage and pantographs as the
// background, then the page and every element on it in its present state, with the hover colour
// and hints that tell the driver what can be clicked. Same positions and hit boxes as the input.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/engine_binding.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "sim/main/panels_2d_shared.h"
#include "sim/world/cab_instruments.h"

using namespace panels;

namespace {

// Packs red into the lowest byte, green into the next and blue into the third, so Rgb(255, 255, 0)
// is 0x00FFFF. Nothing is masked: a part above 255 would run into the next colour.
constexpr TEngineColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}
constexpr TEngineColor kWhite = Rgb(255, 255, 255);
constexpr TEngineColor kYellow = Rgb(255, 255, 0);
constexpr TEngineColor kRed = Rgb(255, 0, 0);
constexpr TEngineColor kGrey = Rgb(85, 85, 85);
constexpr TEngineColor kBlack = 0;

// Taken to the nearest integer, halves to the even neighbour; symmetric range, so the result
// can be negated.
std::int32_t Nearest(double v) {
  // Comes first because std::clamp does not tame NaN, and converting NaN to an integer is
  // undefined. Infinities also end as 0 here, not at the ends of the range.
  if (!std::isfinite(v)) return 0;
  // Clamped while still a double, so the cast cannot overflow: 2.5 gives 2, 3.5 gives 4 and 1e12
  // gives INT32_MAX.
  return static_cast<std::int32_t>(std::clamp(std::nearbyint(v), -double{INT32_MAX}, double{INT32_MAX}));
}

TEngineColor Hover(bool under) {
  return under ? kYellow : kWhite;
}

void Sprite(std::uint32_t texture, double x, double y, std::int32_t w, std::int32_t h, std::int32_t angle,
            std::uint8_t alpha, TEngineColor color, bool flipY = false) {
  // Only the position is rounded here. Width and height arrive as whole pixels, so callers round
  // them after scaling.
  Vx.DrawTexture2D(texture, Nearest(x), Nearest(y), w, h, angle, alpha, color, 0, 0, flipY ? 1 : 0);
}
// A picture at its size times scale.
void ScaledSprite(std::uint32_t texture, double x, double y, double scale, std::int32_t angle, std::uint8_t alpha,
                  TEngineColor color) {
  // The size is rounded after scaling: a picture 33 wide at scale 0.5 is 16.5 and is drawn 16
  // wide. The hit tests multiply the same size and scale but keep the fraction.
  const Size s = PictureSize(texture);
  Sprite(texture, x, y, Nearest(s.W * scale), Nearest(s.H * scale), angle, alpha, color);
}

// A hint box at a point given relative to the pointer.
void Hint(const std::string& text, std::int32_t x, std::int32_t y) {
  // The clamp keeps a far-off point from wrapping round when it is narrowed to 16 bits. The "+ 0"
  // turns the limits into plain int, so std::clamp sees one type for its three arguments.
  DrawTextBox(text, static_cast<std::int16_t>(std::clamp(x, INT16_MIN + 0, INT16_MAX + 0)),
              static_cast<std::int16_t>(std::clamp(y, INT16_MIN + 0, INT16_MAX + 0)), kBlack, kWhite, 255, 200, 0.5);
}

// The entry is used as an index without a range check, so it must exist in LangText. The result
// refers to the table's own string, not to a copy.
const std::string& Lang(int entry) {
  return LangText[static_cast<std::size_t>(entry)];
}

void DrawLamps(std::int32_t page, Origin o) {
  // The loop counts from 1, so slot 0 is never drawn, and the clamp keeps a wrong count inside the
  // fixed table.
  const int count = std::clamp<int>(IndicatorLampCount, 0, MaxIndicatorLamps);
  for (int i = 1; i <= count; ++i) {
    TIndicatorLamp& l = IndicatorLamps[static_cast<std::size_t>(i)];
    if (l.Page != page) continue;
    // While lit, Phase runs 10, 13, 16, 19, 22, 25, 28 and then, as 31 is over 30, back to 10. At
    // 25 the quotient 2.5 rounds to the even 2, which gives the second picture its fourth frame.
    // When the watched byte is not 1, Phase stands still and the lamp keeps its present picture.
    const int k = Nearest(l.Phase / 10.0);
    const std::uint32_t texture = k <= 1 ? l.Texture1 : (k == 2 ? l.Texture2 : l.Texture3);
    // The first picture sets the size for all three, so a lamp does not jump in size as it blinks.
    const Size first = PictureSize(l.Texture1);
    Sprite(texture, o.X + l.X, o.Y + l.Y, Nearest(first.W * l.Scale), Nearest(first.H * l.Scale), 0, l.Alpha, kWhite);
    // One phase step per frame drawn while the watched byte is 1: pictures 1, 1, 2, 2, 2, 2, 3.
    if (l.State && Load(*l.State) == 1) l.Phase = static_cast<std::uint8_t>(l.Phase + 3 > 30 ? 10 : l.Phase + 3);
  }
}

void DrawControls(std::int32_t page, Origin o, TScreenPoint m) {
  if (CabPageCount <= 0) return;
  for (std::int32_t i = 1; i <= CabControlCount && static_cast<std::size_t>(i) < CabControls.size(); ++i) {
    const TCabControl& c = CabControls[static_cast<std::size_t>(i)];
    if (c.Page != page) continue;
    // The picture follows the control's position, and the hover test measures that same picture,
    // so the tint matches the area a click reaches. Where two controls overlap, the later one in
    // the table is drawn on top.
    ScaledSprite(ControlPicture(c), o.X + c.X, o.Y + c.Y, c.Scale, 0, 255, Hover(ControlUnderPointer(c, o, m)));
  }
}

void DrawHandbrakes(std::int32_t page, Origin o, TScreenPoint m) {
  const int count = std::clamp<int>(HandbrakeCount, 0, MaxHandbrakes);
  for (int i = 1; i <= count; ++i) {
    const THandbrake& h = Handbrakes[static_cast<std::size_t>(i)];
    if (h.Page != page) continue;
    // One flag picks both the picture and the hint text, so the two cannot disagree within a
    // frame.
    const bool applied = h.Applied == 1;
    const bool under = HandbrakeUnderPointer(h, o, m);
    if (under) Hint(Lang(applied ? 93 : 94), m.X, m.Y);
    ScaledSprite(applied ? h.TextureOn : h.TextureOff, o.X + h.X, o.Y + h.Y, h.Scale, 0, 255, Hover(under));
  }
}

void DrawSwitches(std::int32_t page, Origin o, TScreenPoint m) {
  // Refreshed only while the circuits are settled, so a switch never shows a half-computed state.
  const bool settled = SchemeSettled.load(std::memory_order_acquire) == 1;
  for (std::int32_t i = 1; i <= PanelSwitchCount && static_cast<std::size_t>(i) < PanelSwitches.size(); ++i) {
    TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
    if (s.Page != page) continue;
    // While the circuits are being computed, the block is skipped and DisplayState keeps the value
    // of the last settled frame, which is then drawn.
    if (settled) {
      TCircuitElement& e = ElementById(s.Id);
      // Without a forced position, -1 stands for a closed contact and 0 for an open one.
      int shown = Load(e.Contact) == 1 ? -1 : 0;
      // Positions 1 and 2 are forced and show themselves; 0 and 255 show the contact.
      if (s.Position == 1 || s.Position == 2) shown = s.Position;
      // The -2 picture is an optional variant of the closed contact for when Flow is at least 1. A
      // switch with no texture in slot 0 stays at -1, and a forced position never gets here with
      // -1.
      if (shown == -1 && s.Textures[0] != 0 && Load(e.Flow) >= 1) shown = -2;
      s.DisplayState = static_cast<std::int8_t>(shown);
    }
    // States -2 to 2 map to texture slots 0 to 4, so an open contact (0) uses slot 2 and forced
    // position 2 uses slot 4. The clamp guards that index.
    const int state = std::clamp<int>(s.DisplayState, -2, 2);
    ScaledSprite(s.Textures[static_cast<std::size_t>(state + 2)], o.X + s.X, o.Y + s.Y, s.Scale, 0, 255,
                 Hover(SwitchUnderPointer(s, o, m)));
  }
}

void DrawValves(std::int32_t page, Origin o, TScreenPoint m) {
  // The closed picture gives the size for the open and latched ones too. ValveUnderPointer
  // measures the same picture, so the click area stays put when the valve changes state.
  const Size size = PictureSize(CommonTexture(kValveClosed));
  for (std::int32_t i = 1; i <= SolenoidValveCount && static_cast<std::size_t>(i) < SolenoidValves.size(); ++i) {
    const TSolenoidValve& v = SolenoidValves[static_cast<std::size_t>(i)];
    if (v.Page != page) continue;
    // A latched valve (ManualOpen 2) has its own picture whatever Open says. Otherwise the entry
    // after kValveClosed is taken for an open valve, so those two entries must stay neighbours in
    // the common texture table.
    const std::uint32_t texture = v.ManualOpen == 2
                                      ? CommonTexture(kValveLatched)
                                      : CommonTexture(kValveClosed + (Load(const_cast<std::uint8_t&>(v.Open)) ? 1 : 0));
    Sprite(texture, o.X + v.X, o.Y + v.Y, Nearest(size.W * v.Scale), Nearest(size.H * v.Scale), v.Angle, 255,
           Hover(ValveUnderPointer(v, o, m)));
  }
}

void DrawPins(std::int32_t page, Origin o, TScreenPoint m) {
  for (std::int32_t i = 1; i <= TerminalPinCount && static_cast<std::size_t>(i) < TerminalPins.size(); ++i) {
    const TTerminalPin& p = TerminalPins[static_cast<std::size_t>(i)];
    // A pin is marked only while the pointer is on it; the rest of the time nothing is drawn for
    // it.
    if (p.Page != page || !PinUnderPointer(p, o, m)) continue;
    Vx.DrawCircle2D_Fill(Nearest(o.X + p.X), Nearest(o.Y + p.Y), p.Radius, kRed, 150);
    if (InfoOverlay == 1) Hint(std::to_string(p.ElementId), m.X + 5, m.Y + 5);
  }
}

bool PinScreenPoint(std::int32_t pin, Origin o, std::int32_t& x, std::int32_t& y) {
  // Pin 0, used for "no pin", and numbers outside the table return false and leave x and y
  // untouched, so the caller must not use them then.
  if (pin < 1 || pin > TerminalPinCount || static_cast<std::size_t>(pin) >= TerminalPins.size()) return false;
  const TTerminalPin& p = TerminalPins[static_cast<std::size_t>(pin)];
  x = Nearest(o.X + p.X);
  y = Nearest(o.Y + p.Y);
  return true;
}

void DrawWires(std::int32_t page, Origin o, TScreenPoint m) {
  // The count is read once and limited to the table, so the loop and the "last wire" test below
  // work with the same number.
  const std::int32_t count = std::clamp(Load(JumperCount), 0, MaxJumperWires);
  for (std::int32_t i = 1; i <= count; ++i) {
    TJumperWire& w = Jumpers[static_cast<std::size_t>(i)];
    if (Load(w.Page) != page) continue;
    // Red marks the last wire of the whole table, which is the one a delete removes. If that wire
    // belongs to another page, all wires seen here are grey.
    const TEngineColor color = i == count ? kRed : kGrey;
    std::int32_t ax = 0, ay = 0, bx = 0, by = 0;
    if (!PinScreenPoint(Load(w.PinA), o, ax, ay)) continue;
    const std::int32_t pinB = Load(w.PinB);
    if (pinB == 0) {
      Vx.DrawLine2D(ax, ay, m.X, m.Y, color, 255, 5.0, 0);  // being drawn: to the pointer
    } else if (PinScreenPoint(pinB, o, bx, by)) {
      Vx.DrawLine2D(ax, ay, bx, by, color, 255, 5.0, 0);
      Vx.DrawLine2D(ax, ay, bx, by, kWhite, 255, 2.0, 0);
    }
  }
}

void DrawManometers(std::int32_t page, Origin o) {
  const std::uint32_t dial = CommonTexture(kDialTexture), needle = CommonTexture(kNeedleTexture);
  for (std::int32_t i = 1; i <= GaugeCount && static_cast<std::size_t>(i) < Gauges.size(); ++i) {
    const TGauge& g = Gauges[static_cast<std::size_t>(i)];
    if (g.Page != page || g.Page == 0 || g.Kind != 2) continue;
    // The dial goes first so that the needle lies on top; both share one position and scale.
    ScaledSprite(dial, o.X + g.X, o.Y + g.Y, g.Scale, 0, 255, kWhite);
    // 26 degrees per unit, from -130 at 0 to +130 at 10.
    ScaledSprite(needle, o.X + g.X, o.Y + g.Y, g.Scale, -Nearest(130.0 - 26.0 * g.Needle), 255, kWhite);
  }
}

void DrawPressureLines(std::int32_t page, Origin o) {
  if (InfoOverlay != 1) return;
  for (std::int32_t i = 1; i <= PressureLineCount && static_cast<std::size_t>(i) < PressureLines.size(); ++i) {
    const TPressureLine& l = PressureLines[static_cast<std::size_t>(i)];
    if (l.Page != page || l.Page == 0 || !l.Pressure) continue;
    const double pressure = Load(*l.Pressure);
    // Opacity shows the pressure: 5 at a full scale of 10 is 127.5, rounded to 128. Pressures
    // above full scale stay at 255 and negative ones at 0. A full scale of 0 gives infinity or
    // NaN, which Nearest turns into 0.
    const int a = std::clamp(Nearest(255.0 * pressure / l.FullScale), 0, 255);
    const std::int32_t x1 = Nearest(o.X + l.X1), y1 = Nearest(o.Y + l.Y1);
    const std::int32_t x2 = Nearest(o.X + l.X2), y2 = Nearest(o.Y + l.Y2);
    Vx.DrawLine2D(x1, y1, x2, y2, l.Color, static_cast<std::uint8_t>(a), l.Width, 0);
    // Lines up to 5 wide get a thin core that is 64 more opaque, for example 192 over 128. At zero
    // pressure the core still shows at 64, so an empty pipe can be traced.
    if (l.Width <= 5) Vx.DrawLine2D(x1, y1, x2, y2, l.Color, static_cast<std::uint8_t>(std::min(a + 64, 255)), 1.0, 0);
  }
}

void DrawDoors(std::int32_t page, Origin o, TScreenPoint m) {
  for (std::int32_t i = 1; i <= DoorCount && static_cast<std::size_t>(i) < Doors.size(); ++i) {
    const TDoor& d = Doors[static_cast<std::size_t>(i)];
    if (d.Page != page) continue;
    // Closed is 1 or 0, so each formula below picks between a full-width door and a strip 20
    // pixels wide. With X1 100 and X2 180, a closed door is drawn at 100 and is 80 wide. An open
    // one is 20 wide, at 160 when HingeSide is 1 and at 100 when it is 0. DoorHitRect gives the
    // same spans to the clicks.
    const double open = 1.0 - d.Closed;
    const double x = d.X1 + (static_cast<double>(d.X2) - d.X1 - 20) * open * d.HingeSide;
    const double w = (static_cast<double>(d.X2) - d.X1) * d.Closed + 20 * open;
    Sprite(d.Texture, o.X + x, o.Y + d.Y1, Nearest(w), Nearest(static_cast<double>(d.Y2) - d.Y1), 0, 254,
           Hover(DoorUnderPointer(d, o, m)), true);
  }
}

void DrawWireButtons(bool popUp, TScreenPoint m) {
  // The buttons sit in the screen's top left corner, delete directly right of add, whatever the
  // page's origin. ButtonsAndControls tests the same two boxes, so both places must change
  // together.
  const std::uint32_t add = CommonTexture(kAddWireButton), del = CommonTexture(kDeleteWireButton);
  const Size a = PictureSize(add), d = PictureSize(del);
  const std::int32_t aw = Nearest(a.W), ah = Nearest(a.H);
  // In add mode the button stays yellow wherever the pointer is, even on a pop-up page, as a sign
  // that the next press on a pin starts a wire. Otherwise a pop-up shows neither button.
  if ((!popUp && Inside(0, 0, a.W, a.H, m)) || JumperMode == 1) {
    Sprite(add, 0, 0, aw, ah, 0, 255, kYellow);
    Hint(Lang(95), m.X + 10, m.Y - 10);
  } else if (!popUp) {
    Sprite(add, 0, 0, aw, ah, 0, 196, kWhite);
  }
  if (popUp) return;
  if (InsideCorners(a.W, 0, a.W + d.W, d.H, m)) {
    Sprite(del, a.W, 0, Nearest(d.W), Nearest(d.H), 0, 255, kYellow);
    Hint(Lang(96), m.X + 10, m.Y - 10);
  } else {
    Sprite(del, a.W, 0, Nearest(d.W), Nearest(d.H), 0, 196, kWhite);
  }
}

void HighlightZone(double x1, double y1, double x2, double y2, TScreenPoint m, const std::string& hint) {
  // The zone is given by two corners while the rectangle call takes a size, hence the subtractions
  // below. Nothing is drawn unless the pointer is inside.
  if (!InsideCorners(x1, y1, x2, y2, m)) return;
  Vx.DrawRectangle2D(Nearest(x1), Nearest(y1), Nearest(x2 - x1), Nearest(y2 - y1), kYellow, 100, 1);
  Hint(hint, m.X + 10, m.Y + 10);
}

void DrawHotSpots(std::int32_t page, Origin o, TScreenPoint m) {
  for (std::int32_t i = 1; i <= CabPageCount; ++i) {
    const TCabPage* p = PageAt(i);
    // A hot spot is stored with the page it leads to but measured from its parent's origin, so the
    // scan looks for children of the shown page. The hint is the child's caption.
    if (!p || ParentOf(*p) != page) continue;
    HighlightZone(o.X + p->HotX1, o.Y + p->HotY1, o.X + p->HotX2, o.Y + p->HotY2, m, p->Caption);
  }
  // The two cab zones exist on the plan page only. Language entries 97 and 98 name them in order.
  if (page != 1) return;
  const std::array<std::int16_t, 4>* zones[] = {&PlanCabZone1, &PlanCabZone2};
  for (int k = 0; k < 2; ++k) {
    const auto& z = *zones[k];
    HighlightZone(o.X + z[0], o.Y + z[1], o.X + z[2], o.Y + z[3], m, Lang(97 + k));
  }
}

}  // namespace

void DrawPanelPage() {
  const std::int32_t page = Load(CurrentPage);
  const TCabPage* shown = PageAt(page);
  // The 3D cab (0) and the walk view (-1) have no entry in the page table, so they end here.
  if (!shown) return;
  const TScreenPoint m = Vx.GetMousePos();
  // A parent of -1 marks a pop-up page, which is drawn without the plan behind it.
  const bool popUp = ParentOf(*shown) == -1;
  if (!popUp) {
    // The plan page with its undercarriage and pantographs is the background of every page.
    if (const TCabPage* plan = PageAt(1)) {
      Sprite(plan->Texture, plan->OriginX, plan->OriginY, plan->Width, plan->Height, 0, 255, kWhite);
      DrawWheelsets2D(plan->OriginX, plan->OriginY);
      const int sections = std::clamp<int>(LocoSectionCount, 0, MaxLocoSections);
      for (int k = 1; k <= sections; ++k) {
        const TLocoSection& s = LocoSections[static_cast<std::size_t>(k)];
        // SectionParam5 goes with the first pantograph symbol and SectionParam6 with the second. A
        // symbol also needs an X above 0 to be drawn.
        const bool fitted[2] = {s.SectionParam5 > 0, s.SectionParam6 > 0};
        for (int n = 0; n < 2; ++n) {
          const TPantographSymbol& p = s.PantographSymbols[static_cast<std::size_t>(n)];
          if (!fitted[n] || p.X <= 0) continue;
          DrawPantographIcon2D(static_cast<std::int16_t>(plan->OriginX + p.X),
                               static_cast<std::int16_t>(plan->OriginY + p.Y), p.Raised, p.Scale);
        }
      }
    }
  }
  // Page 1 has already been drawn as the background; drawing it again would cover the
  // undercarriage and pantographs.
  if (page > 1) Sprite(shown->Texture, shown->OriginX, shown->OriginY, shown->Width, shown->Height, 0, 255, kWhite);
  const Origin o = OriginOf(page);
  // From here on, later calls paint over earlier ones: doors come after the elements they can
  // hide, and hot spots come last so that their highlight and hint stay on top.
  DrawLamps(page, o);
  DrawControls(page, o, m);
  DrawHandbrakes(page, o, m);
  DrawSwitches(page, o, m);
  DrawValves(page, o, m);
  DrawPins(page, o, m);
  DrawWires(page, o, m);
  DrawManometers(page, o);
  DrawPressureLines(page, o);
  DrawAirCocks(shown->OriginX, shown->OriginY);
  DrawPanelBreakers(shown->OriginX, shown->OriginY);
  DrawDoors(page, o, m);
  DrawWireButtons(popUp, m);
  DrawHotSpots(page, o, m);
}

void DrawPanelBreakers(std::int16_t originX, std::int16_t originY) {
  const std::int32_t page = Load(CurrentPage);
  const TScreenPoint m = Vx.GetMousePos();
  for (std::int32_t i = 1; i <= BreakerCount && static_cast<std::size_t>(i) < Breakers.size(); ++i) {
    const TBreaker& b = Breakers[static_cast<std::size_t>(i)];
    if (b.Page != page) continue;
    // The state is read once, so the chosen picture and the tripped test below refer to the same
    // value even if it changes meanwhile.
    const std::uint8_t state = Load(const_cast<std::uint8_t&>(b.State));
    int entry = 0;
    // Each kind has an off and an on picture side by side: state 1 of kind 2 gives entry 16. Other
    // kinds and states leave entry at 0 and draw nothing.
    if (b.Kind == 1 && state <= 1) entry = 3 + state;
    if (b.Kind == 2 && state <= 1) entry = 15 + state;
    if (b.Kind == 3 && state <= 1) entry = 23 + state;
    if (entry == 0) continue;
    const double x = originX + b.X, y = originY + b.Y;
    // At scale 0.5 the box is 32 by 79.5, drawn 80 high.
    const double w = 64.0 * b.Scale, h = 159.0 * b.Scale;  // a fixed box whatever the picture's size
    const TEngineColor color = Hover(Inside(x, y, w, h, m));
    Sprite(CommonTexture(entry), x, y, Nearest(w), Nearest(h), 0, 255, color);
    if (b.Kind == 2 && state == 1 && Load(const_cast<std::uint8_t&>(b.Armed)) == 0)
      Sprite(CommonTexture(17), x, y, Nearest(w), Nearest(h), 0, 255, color);  // tripped
  }
}

void DrawWheelsets2D(std::int16_t originX, std::int16_t originY) {
  const std::int32_t page = Load(CurrentPage);
  if (page < 1) return;
  const std::uint32_t shoe = CommonTexture(kBrakeShoe);
  const Size shoeSize = PictureSize(shoe);
  const std::int32_t sw = Nearest(shoeSize.W), sh = Nearest(shoeSize.H);
  const int wheelsets = std::clamp<int>(WheelsetCount, 0, MaxWheelsets);
  for (int k = 1; k <= wheelsets; ++k) {
    const TWheelset& w = Wheelsets[static_cast<std::size_t>(k)];
    const std::int32_t r = w.Radius;
    const std::int32_t cx = originX + w.X, cy = originY + w.Y;
    // A quarter turn per metre rolled; whole turns are taken off first (the rolled distance only
    // grows, and the same picture results).
    Sprite(w.Texture, cx - r, cy - r, 2 * r, 2 * r, -Nearest(std::fmod(90.0 * w.Rotation, 360.0)), 255, kWhite);
    // Dark grey shoes redden with heat; as a packed colour the red byte carries into the green.
    const std::int64_t n = std::max<std::int64_t>(Nearest(2.0 * orv::Shared(w.ShoeHeat)), 0);
    // The sum is made in 64 bits and then cut to a colour. A heat of 100 adds 200, so red becomes
    // 250; a heat of 103 adds 206, so red passes 255, falls to 0 and green rises to 51.
    const auto shoeColor = static_cast<TEngineColor>(Rgb(50, 50, 50) + n);
    // Either cause is enough to show the shoes applied: more than 0.2 in the wheelset's brake air
    // volume, or an applied handbrake assigned to this wheelset number.
    bool braked = false;
    const std::int32_t volume = AirVolumeIndexOf(w.BrakeVolumeId);
    if (w.BrakeVolumeId > 0 && volume > 0 && static_cast<std::size_t>(volume) < AirVolumes.size())
      braked = Load(AirVolumes[static_cast<std::size_t>(volume)].Pressure) > 0.2f;
    if (k <= MaxHandbrakeId) {
      // The index is checked against the live handbrake count before use, so a wheelset without a
      // handbrake is simply skipped.
      const int h = HandbrakeIndex[static_cast<std::size_t>(k)];
      if (h >= 1 && h <= std::min<int>(HandbrakeCount, MaxHandbrakes) &&
          Handbrakes[static_cast<std::size_t>(h)].Applied == 1)
        braked = true;
    }
    // Applied shoes move 4 pixels towards the wheel. With centre 100, radius 30 and a shoe 10
    // wide, the left shoe goes from 60 to 64 and the right one from 130 to 126.
    const std::int32_t shift = braked ? 4 : 0;
    Sprite(shoe, cx - r - sw + shift, cy - sh / 2, sw, sh, 0, 255, shoeColor);
    Sprite(shoe, cx + r - shift, cy - sh / 2, sw, sh, 180, 255, shoeColor);
  }
  // Bogies come after the wheelsets so that their frames cover the wheels.
  const int bogies = std::clamp<int>(BogieCount, 0, MaxBogies);
  for (int k = 1; k <= bogies; ++k) {
    const TBogie& b = Bogies[static_cast<std::size_t>(k)];
    const Size s = PictureSize(b.Texture);
    Sprite(b.Texture, originX + b.X, originY + b.Y, Nearest(s.W), Nearest(s.H), 0, 255, kWhite);
  }
  if (orv::Shared(OverheatLevel) <= 90) return;  // moved by the simulation thread
  const TScreenPoint m = Vx.GetMousePos();
  const std::uint32_t extinguisher = CommonTexture(kExtinguisher);
  const Size e = PictureSize(extinguisher);
  for (std::int32_t i = 1; i <= ThermalElementCount && static_cast<std::size_t>(i) < ThermalElements.size(); ++i) {
    const TThermalElement& t = ThermalElements[static_cast<std::size_t>(i)];
    if (t.Page != page) continue;
    // The corners count from the given origin, which DrawPanelPage takes from the plan page.
    // ThermalElementsClick also uses the plan's origin, so the extinguisher appears where a click
    // is tested.
    if (!InsideCorners(originX + t.X1, originY + t.Y1, originX + t.X2, originY + t.Y2, m)) continue;
    Sprite(extinguisher, m.X, m.Y, Nearest(e.W), Nearest(e.H), 0, 255, kWhite);
  }
}

void DrawMoodFace(std::int32_t x, std::int32_t y, std::int32_t mood) {
  TEngineColor color = Rgb(0, 255, 0);
  std::uint8_t alpha = 128;
  // How far the mouth's ends rise above its middle line. Screen y grows downwards, so with y = 100
  // the line is at 103 and the ends are at 101 for a smile, 103 for a flat mouth and 104 for a
  // frown.
  std::int32_t bend = 2;
  if (mood == 2) {
    color = Rgb(255, 255, 0);
    alpha = 160;
    bend = 0;
  } else if (mood == 3) {
    color = Rgb(255, 51, 51);
    alpha = 255;
    bend = -1;
  }
  Vx.DrawCircle2D_Fill(x, y, 8, color, alpha);
  Vx.DrawCircle2D_Fill(x - 3, y - 3, 2, kBlack, alpha);
  Vx.DrawCircle2D_Fill(x + 3, y - 3, 2, kBlack, alpha);
  Vx.DrawLine2D(x - 3, y + 3, x + 3, y + 3, kBlack, alpha, 2.0, 0);
  Vx.DrawLine2D(x - 3, y + 3, x - 5, y + 3 - bend, kBlack, alpha, 2.0, 0);
  Vx.DrawLine2D(x + 3, y + 3, x + 5, y + 3 - bend, kBlack, alpha, 2.0, 0);
}
