#pragma once
// The picture of a 2D panel page drawn from the page's registered layout (tools/pagelayout): each
// click area of the page marked as the device it is (a breaker's slot, a switch's plate, a gauge's
// bezel, a cock on its pipe, a cabinet behind its door, the equipment a hot spot opens) and named
// in Russian beside it, the names placed clear of every click area and of one another.
#include <string>
#include <string_view>
#include <vector>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/picture.h"
#include "tools/demoworld/unit_kit.h"
#include "tools/pagelayout/page_layout.h"

namespace demoworld::kit {

// A click area of a page with its place, its name and where the name is written.
struct PanelMark {
  pagelayout::Item Item;
  Rect Box;                        // the click area, in page pixels
  std::string Name;                // UTF-8
  Rect Label;                      // where the name is written (its plate)
  int Pixels = 11;                 // the name's text size
  std::vector<std::string> Lines;  // the name as written: whole on one or two lines, or shortened
};

// The shorter forms of a name that does not fit anywhere whole, longest first.
std::vector<std::string> ShortenedNames(const std::string& name);
// Writes the mark's lines on its plate (the plate's ground is the caller's).
void WriteName(Picture& p, const PanelMark& m);

// Whether two rectangles share a pixel.
bool Overlaps(const Rect& a, const Rect& b);
// Areas that hold other click areas (doors, hot spots, cab zones, overheating spots): names may
// lie over them.
bool HoldsOthers(pagelayout::Kind kind);

// What the engine draws over the plan whatever page is shown (bogies, wheelsets), and what the
// unit's overlay draws over a page at its fixed places (with its needles' readings): no click
// areas, but names keep clear of them.
bool DrawnOverThePlan(pagelayout::Kind kind);
// The place an overlay's live picture takes on its page with what the page draws under it (a
// needle's scale plate, a reading's window, a lamp's socket): names keep clear of all of it.
Rect OverlayGround(const pagelayout::Item& overlay);

// The Russian name a page shows beside an item: the name the unit's diagrams give the device
// (its zone), else the device's kind and number; a hot spot's page by its caption in Russian, a
// cab zone as the cab, a terminal pin by its wire number.
std::string PanelItemName(const pagelayout::Item& item);
// The Russian title of a page, from its caption (the plan: the unit's name).
std::string PanelPageTitle(const pagelayout::Layout& layout, const pagelayout::Page& page);

// Gives every item whose size its picture sets (W, H 0) that size × its scale, from the pictures
// written under `out` (a device without a picture gets GiveUnknownSize's).
void SizePanelItems(const Out& out, pagelayout::Layout& layout);

// A device whose picture has no size (none was found) still gets a place: 24 × 24 pixels scaled.
void GiveUnknownSize(pagelayout::Item& item);

// One page picture and every item drawn on it: pages that share a picture (two sections'
// cabinets, and units that load another unit's pictures) show the places of all of them, each
// place once, the units taken by their type codes in order.
struct PagePicture {
  std::string Key;         // the picture's path under data/, lower case
  pagelayout::Page First;  // the first page showing it
  std::string Title;       // the first page's title
  std::vector<pagelayout::Item> Items;
};
std::vector<PagePicture> PagePictures(std::vector<const pagelayout::Layout*> layouts);
// A closed cabinet door gets windows where its page draws under an overlay (the overlay draws over
// the door too): where such a window of a picture several doors show falls on each of them, the
// page keeps names clear (an overlay "picture" place added to the page's items).
void KeepDoorWindowsClear(const Out& out, std::vector<PagePicture>& pictures);
std::string PictureKey(std::string_view loadName);

// The click areas of the items (of one page picture) and their names' places on a width × height
// page. Items without a size are left out; pressure lines are no click areas.
std::vector<PanelMark> PlaceMarks(const std::vector<pagelayout::Item>& items, int width, int height);

// The page picture: the background (a machine-room plan for the plan page, a painted panel for
// the others), the pressure lines as pipes, every mark's device and its name, and the title where
// it covers nothing.
Picture PanelPagePicture(const pagelayout::Page& page, bool plan, const std::vector<pagelayout::Item>& items,
                         std::string_view title);

}  // namespace demoworld::kit
