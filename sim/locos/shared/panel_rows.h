#pragma once
// The rows of a unit's 2D panel pages that its load registers and the demo world draws: pages with
// their hot spots, cab controls with their position pictures, panel switches, doors and breakers.
// Data only: no code of the simulator is needed to read it. A unit keeps its own tables of these
// rows (in registration order) and registers them through panel_load.h.
#include <array>
#include <cstdint>
#include <string_view>

struct PanelPageRow {
  std::uint8_t PlanPage;                    // 0 the plan itself, 1.. a hot spot on that page, 255 the desk pop-up
  std::int16_t HotX1, HotY1, HotX2, HotY2;  // the hot spot
  std::string_view File;                    // empty: the previous page's picture
  std::string_view Caption;
  std::uint16_t Width, Height;  // the picture's size (of the page that loads it)
};

// A position picture of a cab control: a file to load, or a position picture of a control
// registered earlier (or of this control, for a position loaded before).
struct PanelControlPicture {
  std::string_view File;
  std::uint32_t Control = 0;
  std::int8_t Position = 0;
};

inline constexpr std::int8_t PanelRandomStart = -128;  // the load draws the start position

struct PanelControlRow {
  std::uint32_t Id;
  std::int8_t Initial;  // PanelRandomStart: drawn by the load
  std::int16_t Key;     // virtual-key code, 0 none
  std::int8_t Max;
  std::uint8_t Page;
  std::uint8_t ClickSound;  // 1: a step asks for the click
  std::int16_t X, Y;
  float Scale;
  std::uint32_t PicturesOf = 0;                   // copies this control's whole picture set; else the list
  bool Keyed = true;                              // the list's files with the colour key 0xff0000
  std::array<PanelControlPicture, 8> Pictures{};  // position 0 first; an empty entry ends it
};

// One of the five picture slots (states -2 .. 2) of a panel switch: a file, or a copy of a slot of
// the switch registered just before (FromPrevious) or of this switch (FromSelf, after its files).
inline constexpr std::int8_t PanelNoSlot = -9;
struct PanelSlotPicture {
  std::string_view File;
  std::int8_t FromPrevious = PanelNoSlot;
  std::int8_t FromSelf = PanelNoSlot;
};

struct PanelSwitchRow {
  std::int32_t Id;  // negative: inverted
  std::uint8_t Page;
  std::uint8_t CanSwitchOn, CanSwitchOff, ClickClosesContact;
  std::int16_t X, Y;
  float Scale;
  bool Keyed;                                // the files with the colour key 0xff0000
  std::array<PanelSlotPicture, 5> Pictures;  // states -2, -1, 0, 1, 2
  bool RandomOpen = false;                   // starts at position 2 in one load of twenty
};

struct PanelDoorRow {
  std::uint8_t Page;
  bool RandomClosed;  // closed in nineteen loads of twenty; else closed
  std::int16_t X1, Y1, X2, Y2;
  std::uint32_t Interlock;  // 0 none
  std::uint8_t HingeSide;
  std::string_view Picture;  // empty: the previous door's; ".tga" through the TGA loader
  bool Keyed = true;         // a BMP picture with the colour key 0xff0000
};

struct PanelBreakerRow {
  std::uint32_t Id;
  std::uint8_t Page;
  std::uint8_t Kind;
  float Scale;
  bool Random;  // on in nineteen loads of twenty; else as On says
  std::int16_t X, Y;
  bool On = false;  // the start of a breaker without a random start
};

// An air cock's start: fixed, or drawn by the load (open but closed one load in twenty, closed
// but open one load in twenty).
enum class PanelCockStart : std::uint8_t { Closed, Open, MostlyOpen, MostlyClosed };
struct PanelCockRow {
  std::uint32_t Id;
  std::uint8_t Page;
  std::int16_t X, Y;
  float Scale;
  std::uint8_t IconTurned;
  PanelCockStart Start;
};

// A solenoid valve: its coil element, also the id of its own air volume (negative: open while the
// coil has no current), fed from Source through Cock (0 none).
struct PanelValveRow {
  std::int32_t Id;
  std::uint32_t Source;
  std::uint32_t Cock;
  std::uint8_t Page;
  std::int16_t X, Y;
  std::int16_t Angle;
  float Scale;
  float OwnVolume;  // the valve's own air volume
};

// A place where a unit's overlay draws a live picture of its own over a page every frame (a drum,
// a needle, a counter, a lamp, a button): no click area the load registers, so the unit lists it
// here, in page pixels, and the overlay draws at these places. The page pictures keep their names
// clear of it and put under it what the live picture needs to be read (a scale under a needle, a
// window under a reading, a socket under a lamp).
enum class PanelOverlay : std::uint8_t {
  Picture,       // a picture of its own (a drum, a dial, a button, a bar): it covers its place
  LightReading,  // a reading in light ink: a dark window under it
  DarkReading,   // a reading in dark ink: a light window under it
  Lamp,          // a lamp the overlay lights (a dot, a box): a dark socket under it while unlit
  Needle,        // a needle swept across its place: a scale under it
};
struct PanelOverlayPlace {
  std::uint8_t Page;
  std::int16_t X, Y, W, H;  // W, H 0: the size of File's picture
  PanelOverlay What;
  std::string_view File = {};
  std::string_view Name = {};  // what a needle reads, for its scale (UTF-8)
};

// The places of the overlays' common pieces. A reading of n characters at a text scale is taken
// as the font's cell (28 rows) high and 10 pixels a character wide, times the scale.
constexpr std::int16_t PanelReadingWidth(int chars, double scale) {
  return static_cast<std::int16_t>(chars * 10 * scale + 0.999);
}
constexpr std::int16_t PanelReadingHeight(double scale) {
  return static_cast<std::int16_t>(28 * scale + 0.999);
}
constexpr PanelOverlayPlace PanelOverlayReading(std::uint8_t page, int x, int y, int chars, double scale,
                                                PanelOverlay what) {
  return {page,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          PanelReadingWidth(chars, scale),
          PanelReadingHeight(scale),
          what};
}
// A reading right-aligned to x.
constexpr PanelOverlayPlace PanelOverlayReadingTo(std::uint8_t page, int x, int y, int chars, double scale,
                                                  PanelOverlay what) {
  return PanelOverlayReading(page, x - PanelReadingWidth(chars, scale), y, chars, scale, what);
}
constexpr PanelOverlayPlace PanelOverlayDisc(std::uint8_t page, int cx, int cy, int r, PanelOverlay what) {
  return {page,
          static_cast<std::int16_t>(cx - r),
          static_cast<std::int16_t>(cy - r),
          static_cast<std::int16_t>(2 * r + 1),
          static_cast<std::int16_t>(2 * r + 1),
          what};
}
// The uncoupling lever's click spot at scale 1: its three strokes (10 pixels, the lever's swing
// and the line width included) and the 20 x 20 pixels round its point where it lights up.
constexpr PanelOverlayPlace PanelOverlayClickSpot(std::uint8_t page, int x, int y) {
  return {page, static_cast<std::int16_t>(x - 10), static_cast<std::int16_t>(y - 12), 23, 25, PanelOverlay::Picture};
}
// The change-cab button: the shared picture at its top-left corner.
constexpr PanelOverlayPlace PanelOverlayChangeCab(std::uint8_t page, int x, int y) {
  return {page, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0,
          0,    PanelOverlay::Picture,        "data\\change_cab.bmp"};
}

namespace panelrows {
inline constexpr PanelSlotPicture kNone{};
constexpr PanelSlotPicture Prev(std::int8_t state) {
  return {"", state, PanelNoSlot};
}
constexpr PanelSlotPicture Self(std::int8_t state) {
  return {"", PanelNoSlot, state};
}
constexpr PanelSlotPicture File(std::string_view f) {
  return {f, PanelNoSlot, PanelNoSlot};
}
}  // namespace panelrows
