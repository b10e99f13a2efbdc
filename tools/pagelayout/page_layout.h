#pragma once
// The 2D panel pages of a locomotive unit as its Load registers them: every page with its picture
// file and size, and every element a driver clicks or reads on a page (controls, switches,
// breakers, cocks, valves, gauges, lamps, doors, handbrakes, hot spots of the pages below,
// overheating spots, terminal pins, the plan's cab zones) with its box in page pixels. The
// pagelayout tool writes one file per unit from the unit's real Load; the demo world draws each
// page picture from it, so a place and its drawing cannot drift apart.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pagelayout {

enum class Kind : std::uint8_t {
  Control,     // a cab control on a page (a switch, button, lever of its pictures)
  Switch,      // a panel switch (a relay, contactor, knife switch, button held by hand)
  Breaker,     // a circuit breaker
  Cock,        // an air cock
  Valve,       // a solenoid valve
  Gauge,       // a manometer
  Lamp,        // an animated picture (a lamp, a converter, a fan)
  Door,        // a cabinet door
  Handbrake,   // a handbrake wheel
  HotSpot,     // the place of a page opened from this one
  Thermal,     // an overheating spot (a resistor grid, a motor)
  Pin,         // a terminal pin
  CabZone,     // a cab on the plan (1 the driver's, 2 the second)
  Line,        // a pressure line (drawn as a pipe; not a click area)
  Gear,        // a bogie the engine draws over the plan (no click area; names avoid it)
  Wheel,       // a wheelset with its brake shoes the engine draws over the plan (likewise)
  Pantograph,  // a section's pantograph symbol the engine draws over the plan (likewise)
  Overlay,     // a live picture the unit's overlay draws over a page at a fixed place (likewise); Text its
               // sort: "picture", "light-reading", "dark-reading", "lamp", "needle"
  Tick,        // a reading of an overlay's needle: the needle at that reading from X, Y to X + W, Y + H;
               // Id the reading
};

std::string_view KindName(Kind kind);

struct Page {
  int Number = 0;
  int Plan = 0;      // the page holding its hot spot; 0 the 3D cab; 255 a pop-up
  std::string File;  // as the load names it ("data\\chs8\\vvk.bmp")
  int Width = 0, Height = 0;
};

struct Item {
  Kind What = Kind::Control;
  int Page = 0;
  int X = 0, Y = 0, W = 0, H = 0;  // W, H 0: the size of File's picture × Scale (unknown to the load);
                                   // a wheel's X, Y its centre then
  std::uint32_t Id = 0;            // the element, control, cock or handbrake number; the page for a hot spot
  float Scale = 1.0f;
  std::string File;  // the picture the engine draws there (as the load names it), if any; a hot spot's page's
  std::string Text;  // a hot spot's page caption (UTF-8); a cab zone's number; a wheel's brake shoe picture
  int Max = 0;       // a control's highest position (0 a push button); a push switch 1
  // The device's name as the unit's own diagrams give it (UTF-8): the named zone its element is
  // drawn in; empty where the unit names it nowhere (the page then names it by kind and number).
  std::string Name;
};

// An item with its place, id and scale (and the picture and text it may have).
Item MakeItem(Kind what, int page, int x, int y, int w, int h, std::uint32_t id, float scale = 1.0f,
              std::string file = {}, std::string text = {});

struct Layout {
  std::uint16_t TypeCode = 0;
  std::vector<Page> Pages;
  std::vector<Item> Items;
};

// One line a record, tab-separated, UTF-8.
std::string Write(const Layout& layout);
// False with a message for a line that is not a record of Write.
bool Read(std::string_view text, Layout& layout, std::string& error);

}  // namespace pagelayout
