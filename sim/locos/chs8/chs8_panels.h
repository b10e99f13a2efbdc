/*
 * Describes the locomotive's panels as compile-time tables in which the position of a row carries
 * meaning. The load walks the pages, doors, controls and switches in turn, and the records are
 * numbered in that order; a page number in the other tables is a position in Chs8Pages. Controls
 * and switches can borrow pictures: a control names the control it copies, while a switch refers
 * to the row just before it, so an inserted or moved row can change the pictures of those after
 * it. The overlay list is computed from the coordinate constants, some of which the crank handling
 * repeats as plain numbers.
 */
#pragma once
// The ChS8's 2D panel pages and what its load registers on them, in registration order: pages
// with their hot spots on the plan, cab controls, panel switches and cabinet doors. One table
// serves the load and the demo world's page pictures, so that click areas and pictures agree.
// Data only: no code of the simulator is needed to read it.
#include <array>
#include <cstdint>
#include <string_view>

#include "sim/locos/shared/panel_rows.h"

// Page n is row n of Chs8Pages, counted from 1. A page inserted in the middle shifts the numbers
// used by the controls, switches, doors and overlays, and also the literals elsewhere: 15 and 16
// in the crank handling, 19 in RegisterSwitches.
inline constexpr int Chs8PageCount = 27;
inline constexpr int Chs8PlanPage = 1;
// The last row of the table. It has 255 where the pages opened from the plan have 1, an empty hot
// spot, and a picture 300 high instead of 768.
inline constexpr int Chs8DeskPage = 27;

// Page 27's picture lies in the folder of the locomotive number: "data\chs8\" + LocNum + File.
inline constexpr std::array<PanelPageRow, Chs8PageCount> Chs8Pages{{
    {0, 0, 0, 0, 0, "data\\chs8\\chs8_sections.bmp", "", 1024, 768},
    {1, 22, 197, 91, 273, "data\\chs8\\cabdown.bmp", "", 1024, 768},
    {1, 794, 152, 913, 278, "data\\chs8\\pnevmo1.bmp", "pneumatic panel 1", 1024, 768},
    {1, 111, 532, 230, 658, "data\\chs8\\pnevmo2.bmp", "pneumatic panel 2", 1024, 768},
    {1, 127, 155, 148, 278, "data\\chs8\\zadcab1.bmp", "wall behind a cabin", 1024, 768},
    {1, 875, 535, 896, 658, "data\\chs8\\zadcab2.bmp", "wall behind a cabin", 1024, 768},
    {1, 758, 152, 789, 178, "data\\chs8\\azv_850blok1.bmp", "automatic control units and block 850", 1024, 768},
    {1, 234, 533, 265, 584, "data\\chs8\\azv_850blok2.bmp", "automatic control units and block 850", 1024, 768},
    {1, 185, 155, 217, 268, "data\\chs8\\unipuls1.bmp", "Unipuls", 1024, 768},
    {1, 806, 535, 838, 646, "data\\chs8\\unipuls2.bmp", "Unipuls", 1024, 768},
    {1, 1006, 215, 1017, 278, "data\\chs8\\klem_sborka1.bmp",
     "Terminal assembly \xb9"
     "1",
     1024, 800},
    {1, 6, 595, 17, 658, "data\\chs8\\klem_sborka2.bmp",
     "Terminal assembly \xb9"
     "2",
     1024, 800},
    {1, 758, 209, 797, 278, "data\\chs8\\relays1.bmp", "Relay case", 1024, 768},
    {1, 230, 588, 265, 658, "data\\chs8\\relays2.bmp", "Relay case", 1024, 768},
    {1, 411, 113, 600, 278, "data\\chs8\\vvk.bmp", "The high-voltage", 1024, 768},
    {1, 425, 492, 613, 658, "data\\chs8\\vvk.bmp", "The high-voltage", 1024, 768},
    {1, 988, 159, 1017, 188, "data\\chs8\\pum_skoda.bmp", "PUM Skoda", 1024, 768},
    {1, 6, 539, 35, 568, "data\\chs8\\pum_skoda.bmp", "PUM Skoda", 1024, 768},
    {1, 265, 152, 326, 278, "data\\chs8\\pr1.bmp", "case PR1", 1024, 768},
    {1, 626, 158, 728, 272, "data\\chs8\\pr2.bmp", "case PR2", 1024, 768},
    {1, 679, 538, 771, 653, "data\\chs8\\pr1.bmp", "case PR1", 1024, 768},
    {1, 313, 538, 402, 653, "data\\chs8\\pr2.bmp", "case PR2", 1024, 768},
    {1, 218, 155, 260, 223, "data\\chs8\\reversora.bmp", "Reverser and contactors", 1024, 768},
    {1, 729, 153, 757, 277, "data\\chs8\\reversora.bmp", "Reverser and contactors", 1024, 768},
    {1, 772, 533, 802, 658, "data\\chs8\\reversora.bmp", "Reverser and contactors", 1024, 768},
    {1, 266, 532, 310, 657, "data\\chs8\\reversora.bmp", "Reverser and contactors", 1024, 768},
    {255, 0, 0, 0, 0, "\\pult_mouse.bmp", "", 1024, 300},
}};

// The two cabs on the plan (X1, Y1, X2, Y2).
inline constexpr std::array<std::int16_t, 4> Chs8PlanCabZone1{36, 141, 120, 196};
// Fits between two hot spots of the plan: page 5's ends at X 148 and page 9's begins at X 185,
// while this zone runs from 151 to 183. Widening it by a few pixels would make them overlap.
inline constexpr std::array<std::int16_t, 4> Chs8PlanCabZone2{151, 162, 183, 276};

// ---- Places the panel overlay draws at (its own pictures, lamps and readings) ----

struct Chs8PagePoint {
  // A place in the pixels of a page's picture. For a disc it is the centre, as the separate radius
  // constants show; for the drum picture it is the top left corner.
  std::int16_t X, Y;
};
// The centres are 65 apart and the radius is 17, so the two discs stay well clear of each other.
inline constexpr std::array<Chs8PagePoint, 2> Chs8DeskKnobs{{{558, 104}, {623, 104}}};  // desk pop-up
inline constexpr int Chs8DeskKnobRadius = 17;
// The energy counters of the two sections' terminal assemblies (pages 7 and 8; scale 0.55), and
// the two relay lamps beside each (radius 5).
inline constexpr Chs8PagePoint Chs8EnergyCounter1{485, 377}, Chs8EnergyCounter2{432, 382};
inline constexpr double Chs8EnergyCounterScale = 0.55;
// One pair of places serves both pages 7 and 8, so moving a dot here moves it on both.
inline constexpr std::array<Chs8PagePoint, 2> Chs8RelayDots{{{68, 156}, {185, 155}}};
inline constexpr int Chs8RelayDotRadius = 5;
// The high-voltage chambers (pages 15 and 16): the drum picture with the crank's two zones over
// it, and the controller's set point beside it (scale 0.75).
inline constexpr Chs8PagePoint Chs8DrumPicture{101, 544};
// The picture covers X 101 to 187 and Y 544 to 624, and the middle, 101 + 43 = 144, divides the
// two crank zones. Cranks tests these same numbers as literals, so a moved or resized picture
// needs the same change there. Its comparisons are strict, and a click exactly on column 144 turns
// nothing.
inline constexpr std::int16_t Chs8DrumPictureWidth = 86, Chs8DrumPictureHeight = 80;
// Two pixels to the right of the drum picture, whose right edge is at 187. A wider picture would
// run into the reading.
inline constexpr Chs8PagePoint Chs8SetpointPlace{189, 607};
inline constexpr double Chs8SetpointTextScale = 0.75;
// Pages 17 and 18: the position of the section's switch 5601 / 5602 (scale 1).
inline constexpr Chs8PagePoint Chs8SwitchPositionText{60, 390};
inline constexpr Chs8PagePoint Chs8UncouplingSpot{993, 720}, Chs8ChangeCabButton{480, 360};  // plan

// Gathers the places above into one list, computed during compilation by a lambda that is called
// on the spot. A place drawn by the overlay but not added here would be absent from the list.
inline constexpr auto Chs8OverlayPlaces = [] {
  using enum PanelOverlay;
  // The size is the sum of what follows: 2 knobs, 2 counters, 4 relay dots, 4 places on the
  // chamber pages, 2 switch positions and 2 spots on the plan make 16. One place too many writes
  // past the end and stops the compilation; one too few goes unnoticed and leaves an empty place
  // at the end.
  std::array<PanelOverlayPlace, 16> places{};
  std::size_t k = 0;
  for (const Chs8PagePoint& c : Chs8DeskKnobs)
    places[k++] = PanelOverlayDisc(Chs8DeskPage, c.X, c.Y, Chs8DeskKnobRadius, Picture);
  places[k++] =
      PanelOverlayReading(7, Chs8EnergyCounter1.X, Chs8EnergyCounter1.Y, 6, Chs8EnergyCounterScale, LightReading);
  places[k++] =
      PanelOverlayReading(8, Chs8EnergyCounter2.X, Chs8EnergyCounter2.Y, 7, Chs8EnergyCounterScale, DarkReading);
  // Two pages with two dots each give four lamps.
  for (std::uint8_t page : {7, 8})
    for (const Chs8PagePoint& d : Chs8RelayDots)
      places[k++] = PanelOverlayDisc(page, d.X, d.Y, Chs8RelayDotRadius, Lamp);
  // Both chambers show the drum and its set point at the same coordinates, which lets Cranks use
  // one set of click limits and choose just the drum and the section by page.
  for (std::uint8_t page : {15, 16}) {
    places[k++] = {page, Chs8DrumPicture.X, Chs8DrumPicture.Y, Chs8DrumPictureWidth, Chs8DrumPictureHeight, Picture};
    places[k++] =
        PanelOverlayReading(page, Chs8SetpointPlace.X, Chs8SetpointPlace.Y, 5, Chs8SetpointTextScale, DarkReading);
  }
  // The same place serves both pages, though the switch shown differs: 5601 on page 17 and 5602 on
  // page 18.
  for (std::uint8_t page : {17, 18})
    places[k++] = PanelOverlayReading(page, Chs8SwitchPositionText.X, Chs8SwitchPositionText.Y, 2, 1.0, LightReading);
  places[k++] = PanelOverlayClickSpot(Chs8PlanPage, Chs8UncouplingSpot.X, Chs8UncouplingSpot.Y);
  places[k++] = PanelOverlayChangeCab(Chs8PlanPage, Chs8ChangeCabButton.X, Chs8ChangeCabButton.Y);
  return places;
}();

// ---- Cab controls ----

// How the load draws a control's start (after registering it at its row's Initial).
enum class Chs8ControlStart : std::uint8_t {
  // Stays at the row's Initial; a row that names no start gets this one.
  Fixed,
  // Half of the hits draw 0. Control 3301, which starts at 0, is thus found at 1 in one load of
  // forty.
  OneIn20ToRandom2,  // Random(20) = 0: position Random(2)
  // Control 3471 starts at 1, and a hit that draws 1 changes nothing, so it is found at 0 in one
  // load of ten.
  OneIn5ToRandom2,   // Random(5) = 1: position Random(2)
  // Used by rows whose Initial is 1, since on a row starting at 0 it would have no effect.
  OneIn20To0,        // Random(20) = 0: position 0
  // The reverse case, used by 5601 and 5602, which start at 0.
  OneIn20To1,        // Random(20) = 0: position 1
  // With a maximum of 2, as on 2211 and 2212, a draw of 0 or 1 is kept and 2 to 19 all become 2.
  // Position 2 is therefore found in eighteen loads of twenty.
  Draw20,            // registered at Random(20), which the registration limits to the maximum
  // Control 8193 has a maximum of 1, so both of its positions are equally likely.
  Draw2,             // registered at Random(2)
};

// Pairs the shared panel row with the random start, which is this unit's own addition.
// RegisterControl registers the first and then applies the second.
struct Chs8ControlRow {
  PanelControlRow Row;
  Chs8ControlStart Start = Chs8ControlStart::Fixed;
};

namespace chs8panels {
// A picture loaded from its own file; the two zeros say that no other control is referred to.
constexpr PanelControlPicture P(std::string_view file) {
  return {file, 0, 0};
}
// Borrows the picture of a control's position instead of naming a file. Control 5601 has eight
// positions but two pictures: 2, 4 and 6 point back to position 0, and 3, 5 and 7 to position 1.
// The position pointed to should have a file of its own.
constexpr PanelControlPicture Same(std::uint32_t control, std::int8_t position) {
  return {"", control, position};
}
using S = Chs8ControlStart;
}  // namespace chs8panels

// Must follow the number of rows. Too many rows do not compile, but too few are filled up with
// zeroed rows, which the load would register as controls with id 0. The page, switch and door
// counts behave in the same way.
inline constexpr int Chs8ControlCount = 52;

// Joins string literals during compilation, so the name has to be a literal and not a variable.
#define ORV_CHS8_PIC(name) chs8panels::P("data\\chs8\\" name ".bmp")
// After the id come the initial position, the key code, the maximum position and the page: 4141
// starts at 1, uses key 53 (the 5 key), goes up to 4 and lies on page 27. Pictures stand in order
// of position, whatever number their file name has: position 0 of 3471 shows pak7 and position 1
// shows pak0. Borrowing can be chained, as 3302 names 3301, which names 8072, which names 8071, so
// a source must stand above its borrowers. The desk sets 4561 to 0 or 3, so its maximum may not
// fall below 3.
inline constexpr std::array<Chs8ControlRow, Chs8ControlCount> Chs8Controls{{
    {{8071,
      0,
      0,
      2,
      5,
      1,
      670,
      112,
      0.5f,
      0,
      true,
      {ORV_CHS8_PIC("pak0"), ORV_CHS8_PIC("pak1"), ORV_CHS8_PIC("pak7")}}},
    {{8072, 0, 0, 2, 6, 1, 670, 112, 0.5f, 8071}},
    {{3301, 0, 0, 2, 13, 1, 352, 493, 0.75f, 8072}, chs8panels::S::OneIn20ToRandom2},
    {{3302, 0, 0, 2, 14, 1, 348, 480, 0.75f, 3301}, chs8panels::S::OneIn20ToRandom2},
    {{4561,
      0,
      71,
      3,
      27,
      1,
      440,
      106,
      0.6f,
      0,
      true,
      {ORV_CHS8_PIC("pak0"), ORV_CHS8_PIC("pak1"), ORV_CHS8_PIC("pak2"), ORV_CHS8_PIC("pak3")}}},
    {{3961, 0, 73, 1, 27, 1, 353, 0, 0.6f, 0, true, {ORV_CHS8_PIC("pak0"), ORV_CHS8_PIC("pak1")}}},
    {{3971, 0, 79, 1, 27, 1, 353, 106, 0.6f}},
    {{3681, 0, 80, 1, 27, 1, 439, 0, 0.6f}},
    {{3691, 0, 75, 0, 27, 0, 572, 152, 1.2f, 0, true, {ORV_CHS8_PIC("knopka1"), ORV_CHS8_PIC("knopka2")}}},
    {{6081,
      0,
      72,
      2,
      27,
      1,
      353,
      215,
      0.6f,
      0,
      true,
      {ORV_CHS8_PIC("pak0"), ORV_CHS8_PIC("pak1"), ORV_CHS8_PIC("pak2")}}},
    {{34031, 1, 0, 2, 0, 0, 0, 0, 1.0f}},
    {{340211, 0, 0, 0, 0, 0, 0, 0, 1.0f}},
    {{4181, 0, 82, 2, 27, 1, 267, 0, 0.6f}},
    {{4191, 0, 67, 2, 27, 1, 267, 106, 0.6f}},
    {{1505, 0, 78, 1, 2, 0, 0, 0, 1.0f}},
    {{3471, 1, 89, 2, 2, 1, 459, 75, 0.6f, 0, true, {ORV_CHS8_PIC("pak7"), ORV_CHS8_PIC("pak0"), ORV_CHS8_PIC("pak1")}},
     chs8panels::S::OneIn5ToRandom2},
    {{6131, 0, 0, 1, 5, 1, 9, 263, 0.3f, 0, true, {ORV_CHS8_PIC("pak0"), ORV_CHS8_PIC("pak1")}}},
    {{8192, 0, 86, 1, 0, 1, 0, 0, 1.0f}},
    {{2711, 0, 0, 0, 5, 0, 761, 542, 1.0f, 0, true, {ORV_CHS8_PIC("knopka1"), ORV_CHS8_PIC("knopka2")}}},
    {{2712, 0, 0, 0, 6, 0, 761, 542, 1.0f, 2711}},
    {{8601, 0, 0, 0, 7, 0, 119, 90, 0.6f, 2712}},
    {{8602, 0, 0, 0, 8, 0, 119, 90, 0.6f, 8601}},
    {{2691, 0, 0, 0, 7, 0, 371, 82, 0.6f, 8602}},
    {{2692, 0, 0, 0, 8, 0, 371, 82, 0.6f, 2691}},
    {{26901, 0, 0, 0, 7, 0, 429, 168, 1.0f, 2692}},
    {{26902, 0, 0, 0, 8, 0, 429, 168, 1.0f, 26901}},
    {{5361, 0, 32, 0, 0, 0, 0, 0, 1.0f}},
    {{5401, 0, 66, 0, 0, 0, 0, 0, 1.0f}},
    {{3241, 0, 0, 2, 0, 0, 0, 0, 1.0f}},
    {{2211,
      0,
      0,
      2,
      1,
      0,
      346,
      234,
      1.0f,
      0,
      true,
      {ORV_CHS8_PIC("avar_sw0"), ORV_CHS8_PIC("avar_sw1"), ORV_CHS8_PIC("avar_sw2")}},
     chs8panels::S::Draw20},
    {{2212, 0, 0, 2, 1, 0, 633, 614, 1.0f, 2211}, chs8panels::S::Draw20},
    {{8191,
      0,
      0,
      2,
      5,
      1,
      540,
      268,
      0.5f,
      0,
      true,
      {ORV_CHS8_PIC("pak0"), ORV_CHS8_PIC("pak1"), ORV_CHS8_PIC("pak2")}}},
    {{8193,
      0,
      0,
      1,
      5,
      1,
      497,
      516,
      0.35f,
      0,
      true,
      {chs8panels::P("data\\loc\\tumb1b.bmp"), chs8panels::P("data\\loc\\tumb0b.bmp")}},
     chs8panels::S::Draw2},
    {{1503, 1, 0, 1, 5, 1, 303, 618, 0.5f, 0, true, {ORV_CHS8_PIC("rog1"), ORV_CHS8_PIC("rog2")}},
     chs8panels::S::OneIn20To0},
    {{8321, 0, 191, 0, 0, 0, 0, 0, 1.0f}},
    {{3191, 0, 8, 0, 0, 0, 0, 0, 1.0f}},
    {{8501, 0, 0, 0, 7, 0, 266, 301, 1.0f, 2711}},
    {{8502, 0, 0, 0, 8, 0, 266, 301, 1.0f, 2711}},
    {{4141,
      1,
      53,
      4,
      27,
      1,
      181,
      0,
      0.6f,
      0,
      true,
      {ORV_CHS8_PIC("pak7"), ORV_CHS8_PIC("pak0"), ORV_CHS8_PIC("pak1"), ORV_CHS8_PIC("pak2"), ORV_CHS8_PIC("pak3")}}},
    {{4151, 1, 70, 4, 27, 1, 181, 106, 0.6f}},
    {{22011,
      1,
      0,
      1,
      9,
      1,
      248,
      725,
      0.5f,
      0,
      true,
      {chs8panels::P("data\\loc\\tumb0a.bmp"), chs8panels::P("data\\loc\\tumb1a.bmp")}},
     chs8panels::S::OneIn20To0},
    {{22012, 1, 0, 1, 10, 1, 248, 725, 0.5f, 22011}, chs8panels::S::OneIn20To0},
    {{3311, 0, 84, -3, 0, 1, 0, 0, 1.0f}},
    {{2011, 1, 0, 1, 15, 0, 853, 452, 1.0f, 0, true, {ORV_CHS8_PIC("221_0"), ORV_CHS8_PIC("221_1")}},
     chs8panels::S::OneIn20To0},
    {{2012, 1, 0, 1, 16, 0, 853, 452, 1.0f, 2011}, chs8panels::S::OneIn20To0},
    {{5601,
      0,
      0,
      7,
      17,
      0,
      13,
      360,
      1.0f,
      0,
      false,
      {ORV_CHS8_PIC("p560_0"), ORV_CHS8_PIC("p560_1"), chs8panels::Same(5601, 0), chs8panels::Same(5601, 1),
       chs8panels::Same(5601, 0), chs8panels::Same(5601, 1), chs8panels::Same(5601, 0), chs8panels::Same(5601, 1)}},
     chs8panels::S::OneIn20To1},
    {{5602, 0, 0, 7, 18, 0, 13, 360, 1.0f, 5601}, chs8panels::S::OneIn20To1},
    {{4571, 0, 88, 0, 0, 0, 0, 0, 1.0f}},
    {{3441, 0, 0, 1, 0, 0, 0, 0, 1.0f}},
    {{3461, 0, 0, 1, 0, 0, 0, 0, 1.0f}},
    {{6151,
      2,
      220,
      5,
      27,
      1,
      440,
      215,
      0.6f,
      0,
      true,
      {ORV_CHS8_PIC("pak6"), ORV_CHS8_PIC("pak7"), ORV_CHS8_PIC("pak0"), ORV_CHS8_PIC("pak1"), ORV_CHS8_PIC("pak2"),
       ORV_CHS8_PIC("pak3")}}},
    {{3661, 0, 0, 0, 27, 0, 572, 16, 1.2f}},
}};

// ---- Panel switches ----

inline constexpr int Chs8SwitchCount = 73;
// The eight motor cut-out switches of the PR cases (pages 19 to 22): registration numbers 54 to 61.
inline constexpr int Chs8FirstCutOutSwitch = 54;

namespace chs8panels {
using panelrows::File;
using panelrows::kNone;
using panelrows::Prev;
// A blinker row of pages 7 and 8: the first pair's picture in slot 0, the others' in slot -1.
constexpr PanelSwitchRow Blink(std::int32_t id, std::uint8_t page, std::int16_t x, std::int16_t y) {
  // The five picture places stand for slots -2 to 2, so the second is slot -1. This form fits just
  // after a row that has the blinker in slot 0, as 2616212 does.
  return {id, page, 0, 0, 0, x, y, 1.0f, true, {kNone, Prev(0), kNone, kNone, kNone}};
}
// Fits after a row made by Blink or BlinkNext, where the picture is already in slot -1. The
// reference goes back one row at a time, so a different kind of row put into the run would break
// the chain for the rest.
constexpr PanelSwitchRow BlinkNext(std::int32_t id, std::uint8_t page, std::int16_t x, std::int16_t y) {
  return {id, page, 0, 0, 0, x, y, 1.0f, true, {kNone, Prev(-1), kNone, kNone, kNone}};
}
// A switch showing the pictures of the switch before it.
constexpr PanelSwitchRow Like(std::int32_t id, std::uint8_t page, std::uint8_t on, std::uint8_t off, std::int16_t x,
                              std::int16_t y, float scale) {
  // Each slot refers to the same slot of the row before, so a group has to stay together behind
  // the row that names its files. For 375156, slot 2 leads to 357212 and from there to rn2 in row
  // 357112. In the rows here, on is 1 where slot 1 has a picture and off is 1 where slot 2 has
  // one.
  return {id, page, on, off, 0, x, y, scale, false, {kNone, Prev(-1), Prev(0), Prev(1), Prev(2)}};
}
// Follows 357112, whose files fill slots -1 to 2, so both on and off are 1.
constexpr PanelSwitchRow Rn(std::int32_t id, std::uint8_t page, std::int16_t x, std::int16_t y) {
  return Like(id, page, 1, 1, x, y, 0.5f);
}
// Follows 406112, which has a picture for slot 1 and none for slot 2; off is therefore 0.
constexpr PanelSwitchRow V40(std::int32_t id, std::uint8_t page, std::int16_t x, std::int16_t y) {
  return Like(id, page, 1, 0, x, y, 0.5f);
}
// The opposite of V40: its leading rows, such as 309112 and 71011, have a picture for slot 2 and
// none for slot 1. Position 2 is the open one that a cut-out switch may be found in.
constexpr PanelSwitchRow Rp(std::int32_t id, std::uint8_t page, std::int16_t x, std::int16_t y) {
  return Like(id, page, 0, 1, x, y, 1.0f);
}
// For rows with pictures in slots -1 and 0 alone. With on and off both 0, neither position 1 nor
// position 2 is provided for.
constexpr PanelSwitchRow Shown(std::int32_t id, std::uint8_t page, std::int16_t x, std::int16_t y) {
  return Like(id, page, 0, 0, x, y, 1.0f);
}
}  // namespace chs8panels

#define ORV_CHS8_SW(name) chs8panels::File("data\\chs8\\" name ".bmp")
// Besides the borrowed pictures, the order fixes the cut-out numbers: 53 rows stand before 71011,
// which makes it number 54, and a row added above it means changing Chs8FirstCutOutSwitch. Ids are
// not unique, since 71021, 171021, 71022 and 171022 each appear at two places on their page.
// Different ids may also share one place, as 375156 and 375178 do on page 13.
inline constexpr std::array<PanelSwitchRow, Chs8SwitchCount> Chs8Switches{{
    {2616112, 7, 0, 0, 0, 194, 365, 1.0f, true, {chs8panels::kNone, chs8panels::kNone, ORV_CHS8_SW("blinker")}},
    {2616212, 8, 0, 0, 0, 194, 365, 1.0f, true, {chs8panels::kNone, chs8panels::kNone, chs8panels::Prev(0)}},
    chs8panels::Blink(8512112, 7, 192, 200),
    chs8panels::BlinkNext(8512212, 8, 192, 200),
    chs8panels::BlinkNext(2521134, 7, 189, 310),
    chs8panels::BlinkNext(2521234, 8, 189, 310),
    chs8panels::BlinkNext(2621134, 7, 155, 310),
    chs8panels::BlinkNext(2621234, 8, 155, 310),
    chs8panels::BlinkNext(2622134, 7, 46, 310),
    chs8panels::BlinkNext(2622234, 8, 46, 310),
    chs8panels::BlinkNext(2522134, 7, 81, 310),
    chs8panels::BlinkNext(2522234, 8, 81, 310),
    chs8panels::BlinkNext(2822134, 7, 120, 365),
    chs8panels::BlinkNext(2822234, 8, 120, 365),
    chs8panels::BlinkNext(3022134, 7, 157, 365),
    chs8panels::BlinkNext(3022234, 8, 157, 365),
    chs8panels::BlinkNext(1452112, 7, 47, 257),
    chs8panels::BlinkNext(1452212, 8, 47, 257),
    chs8panels::BlinkNext(1462112, 7, 85, 257),
    chs8panels::BlinkNext(1462212, 8, 85, 257),
    chs8panels::BlinkNext(8002112, 7, 95, 200),
    chs8panels::BlinkNext(8002212, 8, 95, 200),
    chs8panels::BlinkNext(7012112, 7, 50, 200),
    chs8panels::BlinkNext(7012212, 8, 50, 200),
    chs8panels::BlinkNext(2721134, 7, 119, 310),
    chs8panels::BlinkNext(2721234, 8, 119, 310),
    {27101,
     5,
     0,
     1,
     1,
     652,
     606,
     0.65f,
     true,
     {chs8panels::kNone, ORV_CHS8_SW("fuse-1"), ORV_CHS8_SW("fuse0"), chs8panels::kNone, ORV_CHS8_SW("fuse2")}},
    {27102,
     6,
     0,
     1,
     1,
     652,
     606,
     0.65f,
     true,
     {chs8panels::kNone, chs8panels::Prev(-1), chs8panels::Prev(0), chs8panels::kNone, chs8panels::Prev(2)}},
    {357112,
     13,
     1,
     1,
     0,
     8,
     48,
     0.5f,
     false,
     {chs8panels::kNone, ORV_CHS8_SW("rn-1"), ORV_CHS8_SW("rn0"), ORV_CHS8_SW("rn1"), ORV_CHS8_SW("rn2")}},
    chs8panels::Rn(357212, 14, 14, 43),
    chs8panels::Rn(375156, 13, 210, 48),
    chs8panels::Rn(375178, 13, 210, 48),
    chs8panels::Rn(375256, 14, 310, 44),
    chs8panels::Rn(375278, 14, 310, 44),
    chs8panels::Rn(380112, 13, 413, 43),
    chs8panels::Rn(380212, 14, 604, 46),
    chs8panels::Rn(885134, 13, 620, 43),
    chs8panels::Rn(329134, 13, 352, 655),
    chs8panels::Rn(329156, 13, 352, 655),
    chs8panels::Rn(329234, 14, 345, 631),
    chs8panels::Rn(329256, 14, 345, 631),
    {406112,
     13,
     1,
     0,
     0,
     92,
     584,
     0.5f,
     true,
     {chs8panels::kNone, ORV_CHS8_SW("v40e-1"), ORV_CHS8_SW("v40e0"), ORV_CHS8_SW("v40e1"), chs8panels::kNone}},
    chs8panels::V40(406156, 13, 92, 584),
    chs8panels::V40(406178, 13, 92, 584),
    chs8panels::V40(406212, 14, 88, 564),
    chs8panels::V40(406256, 14, 88, 564),
    chs8panels::V40(406278, 14, 88, 564),
    {309112,
     13,
     0,
     1,
     0,
     101,
     215,
     1.0f,
     false,
     {chs8panels::kNone, ORV_CHS8_SW("rp700pcl-1"), ORV_CHS8_SW("rp700pcl0"), chs8panels::kNone,
      ORV_CHS8_SW("rp700pcl2")}},
    chs8panels::Rp(309134, 13, 137, 215),
    chs8panels::Rp(309212, 14, 102, 206),
    chs8panels::Rp(309234, 14, 138, 206),
    chs8panels::Rp(345112, 13, 531, 213),
    chs8panels::Rp(345134, 13, 531, 213),
    {71011,
     19,
     0,
     1,
     0,
     281,
     15,
     1.0f,
     false,
     {chs8panels::kNone, ORV_CHS8_SW("h-t_l_-1"), ORV_CHS8_SW("h-t_l_0"), chs8panels::kNone, ORV_CHS8_SW("h-t_l_2")}},
    {chs8panels::Rp(171011, 20, 281, 15)},
    {chs8panels::Rp(71012, 21, 281, 15)},
    {chs8panels::Rp(171012, 22, 281, 15)},
    {71071,
     19,
     0,
     1,
     0,
     474,
     21,
     1.0f,
     false,
     {chs8panels::kNone, ORV_CHS8_SW("h-t_r_-1"), ORV_CHS8_SW("h-t_r_0"), chs8panels::kNone, ORV_CHS8_SW("h-t_r_2")}},
    {chs8panels::Rp(171071, 20, 474, 21)},
    {chs8panels::Rp(71072, 21, 474, 21)},
    {chs8panels::Rp(171072, 22, 474, 21)},
    {71021,
     19,
     0,
     0,
     0,
     288,
     157,
     1.0f,
     false,
     {chs8panels::kNone, ORV_CHS8_SW("h-t_dl_0"), ORV_CHS8_SW("h-t_dl_-1"), chs8panels::kNone, chs8panels::kNone}},
    chs8panels::Shown(171021, 20, 288, 157),
    chs8panels::Shown(71022, 21, 288, 157),
    chs8panels::Shown(171022, 22, 288, 157),
    {71021,
     19,
     0,
     0,
     0,
     467,
     206,
     1.0f,
     false,
     {chs8panels::kNone, ORV_CHS8_SW("h-t_dr_0"), ORV_CHS8_SW("h-t_dr_-1"), chs8panels::kNone, chs8panels::kNone}},
    chs8panels::Shown(171021, 20, 467, 206),
    chs8panels::Shown(71022, 21, 467, 206),
    chs8panels::Shown(171022, 22, 467, 206),
    {313112,
     23,
     0,
     0,
     0,
     24,
     429,
     1.0f,
     false,
     {chs8panels::kNone, ORV_CHS8_SW("revers_r"), ORV_CHS8_SW("revers_l"), chs8panels::kNone, chs8panels::kNone}},
    chs8panels::Shown(313212, 24, 24, 429),
    chs8panels::Shown(1313112, 25, 24, 429),
    chs8panels::Shown(1313212, 26, 24, 429),
}};
#undef ORV_CHS8_SW
#undef ORV_CHS8_PIC

// The eight motor cut-out switches of the PR cases start open (position 2) in one load of twenty.
constexpr bool Chs8CutOutSwitch(std::int32_t id) {
  // Compares ids rather than registration numbers, so the answer does not depend on the order of
  // the table. Chs8MakeReady lists the same eight ids to undo the open position; keep the two
  // lists alike.
  for (std::int32_t cut : {71011, 171011, 71012, 171012, 71071, 171071, 71072, 171072})
    if (id == cut) return true;
  return false;
}

// ---- Doors ----

inline constexpr int Chs8DoorCount = 16;
// On pages 19 to 22 two leaves share the width, X 0 to 360 and 361 to 720, so no column belongs to
// both. Pages 23 to 26 have a single leaf up to X 532, and on pages 15 and 16 the door covers the
// whole picture. The doors of pages 5 and 6 carry 0 where the others carry an id.
inline constexpr std::array<PanelDoorRow, Chs8DoorCount> Chs8Doors{{
    {5, false, 620, 587, 940, 704, 0, 0, "data\\chs8\\door_stab.bmp", false},
    {6, false, 620, 587, 940, 704, 0, 0, ""},
    {15, true, 0, 0, 1024, 768, 3741, 1, "data\\chs8\\door4.bmp"},
    {16, true, 0, 0, 1024, 768, 3742, 1, "data\\chs8\\door4.bmp"},
    {19, true, 0, 0, 360, 768, 3811, 0, "data\\chs8\\door_pr.tga"},
    {19, true, 361, 0, 720, 768, 5211, 1, ""},
    {20, true, 0, 0, 360, 768, 3812, 0, ""},
    {20, true, 361, 0, 720, 768, 5251, 1, ""},
    {21, true, 0, 0, 360, 768, 38021, 0, ""},
    {21, true, 361, 0, 720, 768, 5212, 1, ""},
    {22, true, 0, 0, 360, 768, 38022, 0, ""},
    {22, true, 361, 0, 720, 768, 5252, 1, ""},
    {23, true, 0, 0, 532, 768, 5201, 0, ""},
    {24, true, 0, 0, 532, 768, 5241, 0, ""},
    {25, true, 0, 0, 532, 768, 5202, 0, ""},
    {26, true, 0, 0, 532, 768, 5242, 0, ""},
}};
