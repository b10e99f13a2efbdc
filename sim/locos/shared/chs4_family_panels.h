/*
 * Fixed tables place the pages, controls, switches, doors, breakers, cocks, valves, gauges and
 * thermal elements of the panel in page pixels, and a few constexpr functions derive values from
 * them. Tables refer to each other by number: rows name their page by its 1-based position in the
 * page table, valves name cocks by id, and thermal elements name the element that drives their
 * fan. Many rows borrow pictures from an earlier row, so the order of rows is part of the data.
 * Chs4FamilyOverlayPlaces gathers the overlay's separate points into one array, and
 * Chs4PictureSizeOf turns a file name back into a size by searching pages, then lamps, then name
 * families.
 */
#pragma once
// The ChS4's 2D panel pages and everything registered on them (the ChS4 KVR takes the same rows
// from its own folder), in registration order: pages with
// their hot spots on the plan, cab controls, lamps, panel switches, doors, breakers, air cocks,
// solenoid valves, gauges, thermal elements and the running gear of the plan. One table serves
// both the load (which registers the rows) and the demo world's page pictures (which draw each
// page under its rows), so that click areas and pictures agree.
//
// Places are page pixels from the page origin; a picture is drawn with its top-left corner at its
// place, scaled by its scale. The sizes of the unit's own pictures are fixed here too: the demo
// world makes them at these sizes. Data only: no code of the simulator is needed to read it.
#include <array>
#include <cstdint>
#include <string_view>

#include "sim/locos/shared/panel_rows.h"

// ---- Pages ----

inline constexpr int Chs4PageCount = 25;
// Page numbers start at 1, so page n is row n - 1 of Chs4Pages. Inserting a page renumbers all
// later ones, and the page columns of the tables below would have to follow.
inline constexpr int Chs4PlanPage = 1;
// Ninth row of Chs4Pages, the one with vvk.bmp. The overlay's drum, crank zone, controller text
// and thermometer are tied to this number.
inline constexpr int Chs4HighVoltagePage = 9;
// The last row, so it equals Chs4PageCount. Its plan page is 255 and its hot spot is empty, since
// it is not opened from a spot on the plan like the pages before it.
inline constexpr int Chs4DeskPage = 25;

using Chs4PageRow = PanelPageRow;

// Page 25's picture lies in the folder of the locomotive number: "data\chs4\" + LocNum + File.
inline constexpr std::array<Chs4PageRow, Chs4PageCount> Chs4Pages{{
    {0, 0, 0, 0, 0, "data\\chs4\\machinnoe.bmp", "", 1040, 620},
    {1, 0, 386, 82, 430, "data\\chs4\\down_of_cab.bmp", "cabin bottom", 1024, 640},
    {1, 86, 262, 124, 350, "data\\chs4\\stenka_kab1.bmp", "back wall of a cabin 1", 1024, 780},
    {1, 86, 356, 124, 466, "data\\chs4\\zad_kab1.bmp", "wall behind a cabin 1", 1024, 790},
    {1, 152, 262, 214, 350, "data\\chs4\\pr3.bmp", "case PR3", 1024, 780},
    {1, 218, 262, 280, 350, "data\\chs4\\pr1.bmp", "case PR1", 1024, 700},
    {1, 284, 262, 346, 350, "data\\chs4\\pr2.bmp", "case PR2", 1024, 700},
    {1, 152, 356, 214, 410, "data\\chs4\\ks_proh.bmp", "central terminal assembly", 520, 560},
    {1, 350, 262, 520, 350, "data\\chs4\\vvk.bmp", "High-voltage camera", 1024, 680},
    {1, 218, 356, 346, 410, "data\\chs4\\pnevmo.bmp", "pneumatic panel", 1024, 700},
    {1, 904, 262, 946, 466, "data\\chs4\\zad_kab2.bmp", "wall behind a cabin 2", 1024, 700},
    {1, 950, 262, 988, 466, "data\\chs4\\stenka_kab2.bmp", "back wall of a cabin 2", 1024, 780},
    {1, 524, 262, 562, 350, "data\\chs4\\vent_vu.bmp", "fan of the rectifier", 1024, 520},
    {1, 566, 262, 604, 350, "", "fan of the rectifier", 1024, 520},
    {1, 608, 262, 646, 350, "", "fan of the rectifier", 1024, 520},
    {1, 650, 262, 688, 350, "", "fan of the rectifier", 1024, 520},
    {1, 692, 262, 730, 350, "data\\chs4\\vent_td.bmp", "fan of the traction engine", 1024, 520},
    {1, 734, 262, 772, 350, "", "fan of the traction engine", 1024, 520},
    {1, 776, 262, 814, 350, "data\\chs4\\vent_reak.bmp", "the fan of smoothing reactors", 1024, 520},
    {1, 818, 262, 856, 350, "", "the fan of smoothing reactors", 1024, 520},
    {1, 350, 356, 420, 410, "data\\chs4\\energy_meter.bmp", "electric power counters", 1024, 440},
    {1, 424, 356, 490, 410, "data\\chs4\\vu.bmp", "rectifier", 1024, 520},
    {1, 494, 356, 560, 410, "", "rectifier", 1024, 520},
    {1, 860, 262, 900, 350, "data\\chs4\\blok270.bmp", "block 270", 1024, 520},
    {255, 0, 0, 0, 0, "\\pult_mouse.bmp", "", 1024, 200},
}};

// The two cabs on the plan (X1, Y1, X2, Y2).
inline constexpr std::array<std::int16_t, 4> Chs4PlanCabZone1{0, 310, 82, 383};
inline constexpr std::array<std::int16_t, 4> Chs4PlanCabZone2{127, 340, 148, 453};

// Places the panel overlay draws at (its own pictures and texts).
struct Chs4Point {
  // Page pixels from the page origin. Whether the point is a corner, a centre or a right end
  // depends on the constant that uses it.
  std::int16_t X, Y;
};
// With the bar's size of 39 x 3 this covers X 448 to 487 and Y 238 to 241, just above the
// high-voltage chamber's hot spot, which begins at Y 262.
inline constexpr Chs4Point Chs4MainSwitchBar{448, 238};    // plan
// Only a point is kept here; the extent of the click spot comes from PanelOverlayClickSpot.
inline constexpr Chs4Point Chs4UncouplingSpot{1008, 526};  // plan
inline constexpr Chs4Point Chs4ChangeCabButton{480, 90};   // plan
// Top-left corner of the drum picture. At 86 x 80 it reaches to X 136 and Y 658, and the
// controller text starts just right of it at X 140.
inline constexpr Chs4Point Chs4DrumPicture{50, 578};       // high-voltage chamber
// Stored as two corners (X1, Y1, X2, Y2), not as a corner and a size. The zone is 136 - 50 = 86
// wide and 657 - 577 = 80 high, the size of the drum picture, and lies one pixel higher than it.
// Move both together.
inline constexpr std::array<std::int16_t, 4> Chs4CrankZone{50, 577, 136, 657};
// Two corners again: 545 - 441 = 104 wide and 588 - 565 = 23 high. Chs4FamilyOverlayPlaces makes
// the subtraction.
inline constexpr std::array<std::int16_t, 4> Chs4Thermometer{441, 565, 545, 588};
inline constexpr Chs4Point Chs4ControllerText{140, 635};
// The two relay dots carry no page of their own, because the wall with the relay lamps has a
// different page number in each member of the family. The page is passed to
// Chs4FamilyOverlayPlaces.
inline constexpr Chs4Point Chs4RelayDot1{86, 15};  // back wall of cab 1
inline constexpr Chs4Point Chs4RelayDot2{204, 15};
// An anchor at the right, unlike most places here, so the number grows to the left as digits are
// added. It must therefore go through PanelOverlayReadingTo, not PanelOverlayReading.
inline constexpr Chs4Point Chs4EnergyCounterEnd{845, 224};  // energy meters: the counter's right end
// Passed to PanelOverlayDisc with a radius of 15, so the dial is 30 pixels across.
inline constexpr Chs4Point Chs4DeskDial{497, 46};           // desk pop-up
// The drum pictures of the overlay, positions 10, 15, ..., 45.
inline constexpr std::uint16_t Chs4DrumPictureWidth = 86, Chs4DrumPictureHeight = 80;
// Plain pixels on the plan; no scale is applied to the bar in the overlay table.
inline constexpr std::int16_t Chs4MainSwitchBarWidth = 39, Chs4MainSwitchBarHeight = 3;
// Radii, not widths: a relay dot is 10 pixels across.
inline constexpr int Chs4RelayDotRadius = 5, Chs4DeskDialRadius = 15;
// Text scales, handed to the reading helpers together with the number of digits. A change of scale
// alters the room the reading takes, while its anchor point stays.
inline constexpr double Chs4ControllerTextScale = 0.75, Chs4EnergyCounterScale = 1.5;

// Everything the overlays draw at these places, by page (the ChS4 KVR has the wall with the relay
// lamps as page 4 and counts its energy from 100000, one digit more than the ChS4 shows at most).
constexpr std::array<PanelOverlayPlace, 11> Chs4FamilyOverlayPlaces(std::uint8_t relayPage, int counterDigits) {
  using enum PanelOverlay;
  // The array type fixes the count at 11. A twelfth entry does not compile, but a removed one
  // leaves an empty, value-initialised place at the end without any message, so change the count
  // with the list. Corner pairs are turned into a corner and a size here; the difference of two
  // 16-bit values is an int, hence the casts. The energy counter's page is the plain number 21,
  // the row with energy_meter.bmp, and must follow if pages are renumbered.
  return {{
      PanelOverlayDisc(Chs4DeskPage, Chs4DeskDial.X, Chs4DeskDial.Y, Chs4DeskDialRadius, Picture),
      {Chs4HighVoltagePage, Chs4DrumPicture.X, Chs4DrumPicture.Y, Chs4DrumPictureWidth, Chs4DrumPictureHeight, Picture},
      {Chs4HighVoltagePage, Chs4CrankZone[0], Chs4CrankZone[1],
       static_cast<std::int16_t>(Chs4CrankZone[2] - Chs4CrankZone[0]),
       static_cast<std::int16_t>(Chs4CrankZone[3] - Chs4CrankZone[1]), Picture},
      PanelOverlayReading(Chs4HighVoltagePage, Chs4ControllerText.X, Chs4ControllerText.Y, 5, Chs4ControllerTextScale,
                          DarkReading),
      {Chs4HighVoltagePage,
       Chs4Thermometer[0],
       Chs4Thermometer[1],
       static_cast<std::int16_t>(Chs4Thermometer[2] - Chs4Thermometer[0]),
       static_cast<std::int16_t>(Chs4Thermometer[3] - Chs4Thermometer[1]),
       Needle,
       {},
       "Температура трансформатора"},
      {Chs4PlanPage, Chs4MainSwitchBar.X, Chs4MainSwitchBar.Y, Chs4MainSwitchBarWidth, Chs4MainSwitchBarHeight,
       Picture},
      PanelOverlayDisc(relayPage, Chs4RelayDot1.X, Chs4RelayDot1.Y, Chs4RelayDotRadius, Lamp),
      PanelOverlayDisc(relayPage, Chs4RelayDot2.X, Chs4RelayDot2.Y, Chs4RelayDotRadius, Lamp),
      PanelOverlayReadingTo(21, Chs4EnergyCounterEnd.X, Chs4EnergyCounterEnd.Y, counterDigits, Chs4EnergyCounterScale,
                            LightReading),
      PanelOverlayClickSpot(Chs4PlanPage, Chs4UncouplingSpot.X, Chs4UncouplingSpot.Y),
      PanelOverlayChangeCab(Chs4PlanPage, Chs4ChangeCabButton.X, Chs4ChangeCabButton.Y),
  }};
}
// The relay lamps are on page 3, the row with stenka_kab1.bmp. The whole array is computed at
// compile time.
inline constexpr auto Chs4OverlayPlaces = Chs4FamilyOverlayPlaces(3, 7);
// Same places as the ChS4 except for the arguments: here the relay dots go to page 4. Moving a
// shared point above moves it for both members.
inline constexpr auto Chs4kvrOverlayPlaces = Chs4FamilyOverlayPlaces(4, 6);

// ---- Running gear on the plan ----

inline constexpr std::string_view Chs4BogieFile = "data\\chs4\\telega.bmp";
// Full-size extent of a bogie. From X 21 it reaches 441, and from 593 it reaches 1013, so both
// stay inside the 1040 pixels of the plan. The "telega" row of Chs4PictureSizes reads the same
// constants.
inline constexpr std::uint16_t Chs4BogiePictureWidth = 420, Chs4BogiePictureHeight = 100;
// Top-left corners, front to back in table order. The wheel centres at Y 533 fall between the
// picture's top at 472 and its bottom at 572.
inline constexpr std::array<Chs4Point, 2> Chs4Bogies{{{21, 472}, {593, 472}}};
inline constexpr std::string_view Chs4WheelFile = "data\\chs4\\koleso.bmp";
inline constexpr std::uint16_t Chs4WheelPictureSize = 112;  // square; drawn at 0.625, so radius 35
// Tied to the picture size: 112 x 0.625 = 70 pixels across. Changing either one changes the drawn
// wheel, and the thermal boxes of elements 50 to 55 are laid out around it.
inline constexpr double Chs4WheelScale = 0.625;
// Centres are an exception to the top-left rule. With a radius of 35 the first wheel spans X 47 to
// 117 and Y 498 to 568.
inline constexpr std::int16_t Chs4WheelsetY = 533;  // the wheels' centres
// The first three lie under the first bogie and the last three under the second. Chs4Thermals
// repeats these centres as boxes of 44 x 44: 82 becomes X1 60 and X2 104, and 533 becomes Y1 511
// and Y2 555. Move a wheelset and its thermal element together.
inline constexpr std::array<std::int16_t, 6> Chs4WheelsetX{82, 222, 362, 653, 795, 934};
// The id is stored with the place because the two numbers used, 1 and 6, cannot be taken from the
// row's index.
struct Chs4HandbrakePlace {
  std::uint8_t Id;
  std::int16_t X, Y;
};
// At full size the second picture ends at 991 + 48 = 1039, inside the plan's width of 1040.
inline constexpr std::array<Chs4HandbrakePlace, 2> Chs4Handbrakes{{{1, 0, 433}, {6, 991, 433}}};
// Width and height alike; the "handbrake" family in Chs4PictureSizes uses it for both.
inline constexpr std::uint16_t Chs4HandbrakePictureSize = 48;
// The pantograph symbols (scale 2.0), drawn upward from these points.
inline constexpr std::array<Chs4Point, 2> Chs4PantographIcons{{{182, 245}, {757, 245}}};

// ---- Cab controls ----

using Chs4ControlPicture = PanelControlPicture;
// A marker in the start column, not a position. It does not stand for one common draw: 330 has its
// own function in chs4_family_load.h, and Chs4FamilyRegisterControl treats the other marked
// elements differently by group.
inline constexpr std::int8_t Chs4RandomStart = PanelRandomStart;  // the load draws the start position
using Chs4ControlRow = PanelControlRow;

namespace chs4panels {
// These names lie under "data\chs4kvr\", not "data\chs4\", so they are outside the folder exchange
// described for Chs4FamilyFiles and the members share them. The "pak" family gives them their size
// of 40 x 40, since the folder does not count there.
inline constexpr std::string_view kPak0 = "data\\chs4kvr\\pak0.bmp", kPak1 = "data\\chs4kvr\\pak1.bmp",
                                  kPak2 = "data\\chs4kvr\\pak2.bmp", kPak3 = "data\\chs4kvr\\pak3.bmp",
                                  kPak4 = "data\\chs4kvr\\pak4.bmp", kPak5 = "data\\chs4kvr\\pak5.bmp",
                                  kPak6 = "data\\chs4kvr\\pak6.bmp", kPak7 = "data\\chs4kvr\\pak7.bmp";
}  // namespace chs4panels

// The 39 controls; rows 38 and 39 are registered after the panel switches. The desk's controls
// (page 25) stand in one row under the main-switch dial.
inline constexpr int Chs4ControlCount = 39;
// Counted from the end of Chs4Controls, so it means the rows of 31 and 32. A new ordinary control
// has to go before them; appended at the end, it would push 31 out of the late group.
inline constexpr int Chs4LateControls = 2;
// A row may borrow pictures from another element, either as a whole set (396 names 368) or picture
// by picture (606 names 330). The row referred to stands earlier in each case, and chains occur:
// 2704 takes from 2703, that from 2702, that from 2701. Keep lenders before borrowers when moving
// rows. Rows with page 0 have no place on the 25 pages. On the desk most pictures are 40 pixels
// high at Y 130; the 32-pixel button of 366 stands at 134, so its centre is at 150 like theirs.
inline constexpr std::array<Chs4ControlRow, Chs4ControlCount> Chs4Controls{{
    {368, 0, 0, 2, 25, 0, 40, 130, 1.0f, 0, true, {{{chs4panels::kPak0}, {chs4panels::kPak1}, {chs4panels::kPak2}}}},
    {396, 0, 73, 1, 25, 1, 104, 130, 1.0f, 368},
    {402, 0, 79, 1, 25, 1, 168, 130, 1.0f, 368},
    {418, 0, 67, 2, 25, 1, 232, 130, 1.0f, 368},
    {420, 0, 82, 2, 25, 1, 296, 130, 1.0f, 368},
    {414,
     0,
     70,
     -7,
     25,
     1,
     360,
     130,
     1.0f,
     0,
     true,
     {{{chs4panels::kPak0},
       {chs4panels::kPak1},
       {chs4panels::kPak2},
       {chs4panels::kPak3},
       {chs4panels::kPak4},
       {chs4panels::kPak5},
       {chs4panels::kPak6},
       {chs4panels::kPak7}}}},
    {536, 0, 32, 0, 0, 0, 0, 0, 1.0f},
    {538, 0, 66, 0, 0, 0, 0, 0, 1.0f},
    {3401, 1, 0, 2, 0, 0, 0, 0, 1.0f},
    {34021, 0, 0, 0, 0, 0, 0, 0, 1.0f},
    {330,
     Chs4RandomStart,
     0,
     2,
     5,
     1,
     910,
     560,
     1.0f,
     0,
     true,
     {{{"data\\chs4\\pak0.bmp"}, {"data\\chs4\\pak7.bmp"}, {"data\\chs4\\pak1.bmp"}}}},
    {606, 1, 0, 2, 3, 1, 200, 440, 1.0f, 0, true, {{{"", 330, 0}, {"", 330, 2}, {"", 330, 1}}}},
    {635, 0, 0, 2, 12, 1, 300, 420, 1.0f, 606},
    {331,
     0,
     84,
     -3,
     25,
     1,
     424,
     130,
     1.0f,
     0,
     true,
     {{{chs4panels::kPak0}, {chs4panels::kPak2}, {chs4panels::kPak4}, {chs4panels::kPak6}}}},
    {458, 0, 88, 0, 0, 0, 0, 0, 1.0f},
    {8191, 0, 0, 2, 3, 1, 260, 440, 1.0f, 0, true, {{{"", 330, 0}, {"", 330, 2}, {"data\\chs4\\pak2.bmp"}}}},
    {608, 0, 72, 2, 25, 1, 584, 130, 1.0f, 368},
    {456,
     1,
     71,
     3,
     25,
     1,
     648,
     130,
     1.0f,
     0,
     true,
     {{{chs4panels::kPak7}, {chs4panels::kPak0}, {chs4panels::kPak1}, {chs4panels::kPak2}}}},
    {201,
     Chs4RandomStart,
     0,
     1,
     9,
     0,
     100,
     60,
     1.0f,
     0,
     true,
     {{{"data\\chs4\\p201_0.bmp"}, {"data\\chs4\\p201_1.bmp"}}}},
    {610, 1, 0, 2, 25, 1, 776, 130, 1.0f, 456},
    {609, 1, 0, 2, 25, 1, 840, 130, 1.0f, 456},
    {35,
     Chs4RandomStart,
     0,
     1,
     9,
     0,
     200,
     200,
     1.0f,
     0,
     false,
     {{{"data\\chs4\\shunt0.bmp"}, {"data\\chs4\\shunt1.bmp"}}}},
    {36, Chs4RandomStart, 0, 1, 9, 0, 200, 270, 1.0f, 0, true, {{{"", 35, 0}, {"", 35, 1}}}},
    {8193,
     Chs4RandomStart,
     0,
     1,
     3,
     0,
     330,
     436,
     1.0f,
     0,
     true,
     {{{"data\\loc\\tumb1b.bmp"}, {"data\\loc\\tumb0b.bmp"}}}},
    {8192, 0, 86, 1, 25, 1, 712, 130, 1.0f, 368},
    {1503,
     Chs4RandomStart,
     0,
     1,
     4,
     1,
     900,
     300,
     1.0f,
     0,
     true,
     {{{"data\\chs4\\rog2.bmp"}, {"data\\chs4\\rog1.bmp"}}}},
    {1505, 0, 78, 1, 2, 0, 880, 300, 1.0f},
    {850, 0, 0, 0, 3, 0, 400, 444, 1.0f, 0, true, {{{"data\\chs4\\knopka1.bmp"}, {"data\\chs4\\knopka2.bmp"}}}},
    {2701, 0, 0, 1, 24, 0, 200, 200, 1.0f, 0, true, {{{"data\\loc\\tumb0a.bmp"}, {"data\\loc\\tumb1a.bmp"}}}},
    {2702, 0, 0, 1, 24, 0, 260, 200, 1.0f, 0, true, {{{"", 2701, 0}, {"", 2701, 1}}}},
    {2703, 0, 0, 1, 24, 0, 320, 200, 1.0f, 0, true, {{{"", 2702, 0}, {"", 2702, 1}}}},
    {2704, 0, 0, 1, 24, 0, 380, 200, 1.0f, 0, true, {{{"", 2703, 0}, {"", 2703, 1}}}},
    {860, 0, 0, 0, 3, 0, 460, 444, 1.0f, 0, true, {{{"data\\chs4kvr\\knopka1.bmp"}, {"data\\chs4kvr\\knopka2.bmp"}}}},
    {344, 0, 0, 1, 0, 0, 0, 0, 1.0f},
    {346, 0, 0, 1, 0, 0, 0, 0, 1.0f},
    {611,
     2,
     220,
     4,
     25,
     1,
     904,
     130,
     1.0f,
     0,
     true,
     {{{chs4panels::kPak6}, {chs4panels::kPak7}, {chs4panels::kPak0}, {chs4panels::kPak1}, {chs4panels::kPak2}}}},
    {366, 0, 0, 0, 25, 0, 968, 134, 1.0f, 850},
    {31,
     Chs4RandomStart,
     0,
     1,
     9,
     0,
     600,
     200,
     1.0f,
     0,
     true,
     {{{"data\\chs4\\otkl_tp0.bmp"}, {"data\\chs4\\otkl_tp1.bmp"}}}},
    {32, Chs4RandomStart, 0, 1, 9, 0, 680, 200, 1.0f, 0, true, {{{"", 31, 0}, {"", 31, 1}}}},
}};

// ---- Indicator lamps ----

struct Chs4LampRow {
  // For a fan lamp this is the same number that Chs4Thermals uses in its Fan column, as with 2390.
  std::uint32_t Element;  // the element whose Potential is shown (the last row: its Flow)
  // The fans have a page each, 13 to 20; the two compressors are on the plan and the last lamp is
  // on page 10.
  std::uint8_t Page;
  std::int16_t X, Y;
  // Includes the folder but neither the digit nor the extension. Because an empty name leans on
  // the row before it, a row that names pictures must stay directly ahead of those that share
  // them.
  std::string_view Pictures;  // base name of "1.bmp", "2.bmp", "3.bmp"; empty: the previous row's
  // Multiplies the picture's size: the compressors' 48 pixels at 0.6 give 28.8 on the plan.
  float Scale;
};
// Has to match the number of rows. Too small a count fails to compile, while too large a one adds
// zeroed rows at the end.
inline constexpr int Chs4LampCount = 11;
// Rows 2420, 2460 and 2470 all reach back to the "vent_vu" name of 2410, through one another.
// Sorting by element would break these groups.
inline constexpr std::array<Chs4LampRow, Chs4LampCount> Chs4Lamps{{
    {2410, 13, 480, 228, "data\\chs4\\vent_vu", 1.0f},
    {2420, 14, 480, 228, "", 1.0f},
    {2460, 15, 480, 228, "", 1.0f},
    {2470, 16, 480, 228, "", 1.0f},
    {2390, 17, 480, 228, "data\\chs4\\vent_td", 1.0f},
    {2440, 18, 480, 228, "", 1.0f},
    {2400, 19, 480, 228, "data\\chs4\\vent_reak", 1.0f},
    {2450, 20, 480, 228, "", 1.0f},
    {2430, 1, 628, 366, "data\\chs4\\compr", 0.6f},
    {2480, 1, 708, 366, "data\\chs4\\compressor", 0.6f},
    {8120, 10, 880, 200, "data\\chs4\\vspom", 1.0f},
}};
// The lamps' pictures: the fans' 64 x 64, the compressors' and the auxiliary compressor's 48 x 48.
inline constexpr std::uint16_t Chs4FanLampPictureSize = 64, Chs4SmallLampPictureSize = 48;

// ---- Panel switches ----

inline constexpr std::int8_t Chs4NoSlot = PanelNoSlot;
using Chs4SlotPicture = PanelSlotPicture;
using Chs4SwitchRow = PanelSwitchRow;

namespace chs4panels {
using panelrows::File;
using panelrows::kNone;
using panelrows::Prev;
using panelrows::Self;
// The five slots stand for positions -2 to 2, so the slot index is the position plus 2. This set
// takes positions -1, 0 and 1 from the row before, and the outer two have no picture.
inline constexpr std::array<Chs4SlotPicture, 5> kPrevM1To1{kNone, Prev(-1), Prev(0), Prev(1), kNone};
// As above, with position 2 as well. It suits only a row whose predecessor has four pictures, as
// 38034 has for 37556 and 37578.
inline constexpr std::array<Chs4SlotPicture, 5> kPrevM1To2{kNone, Prev(-1), Prev(0), Prev(1), Prev(2)};
// No picture for position 1. It follows rows whose own files leave the same gap, 710212 and the
// fuse 27101.
inline constexpr std::array<Chs4SlotPicture, 5> kPrevOff{kNone, Prev(-1), Prev(0), kNone, Prev(2)};
// One picture, for position -1 only. The previous row must show something at -1: after
// "blinker.bmp", which sits at position 0 of 261612, the row of 252112 first carries it over to -1
// with Prev(0), and only then can the rest use this set.
inline constexpr std::array<Chs4SlotPicture, 5> kPrevFlag{kNone, Prev(-1), kNone, kNone, kNone};
// Two files serve four positions: 0 shows the picture of 2, and 1 shows the picture of -1. The
// references stay within the row, so rows with this set do not depend on their neighbours.
inline constexpr std::array<Chs4SlotPicture, 5> kWire{kNone, File("data\\chs4\\wire-1.bmp"), Self(2), Self(-1),
                                                      File("data\\chs4\\wire2.bmp")};
// Used by 27101 alone; the fuses after it borrow through kPrevOff and so must follow it without a
// break.
inline constexpr std::array<Chs4SlotPicture, 5> kFuse{
    kNone, File("data\\chs4\\fuse-1.bmp"), File("data\\chs4\\fuse0.bmp"), kNone, File("data\\chs4\\fuse2.bmp")};
}  // namespace chs4panels

// Keep equal to the number of rows below; surplus count would become zeroed switches, not an
// error.
inline constexpr int Chs4SwitchCount = 63;
// Borrowing goes to the row directly before, so a row inserted in the middle of a run changes the
// pictures of the whole rest of the run. Some rows share a place on purpose of the data: 37556 and
// 37578 both stand at 760, 300 on page 4. An id may also occur twice, as 4311 does on pages 3 and
// 12, so an id alone does not identify a row.
inline constexpr std::array<Chs4SwitchRow, Chs4SwitchCount> Chs4Switches{{
    {38034,
     5,
     1,
     1,
     0,
     780,
     470,
     1.0f,
     false,
     {chs4panels::kNone, chs4panels::File("data\\chs4\\rn-1.bmp"), chs4panels::File("data\\chs4\\rn0.bmp"),
      chs4panels::File("data\\chs4\\rn1.bmp"), chs4panels::File("data\\chs4\\rn2.bmp")}},
    {37556, 4, 1, 1, 0, 760, 300, 1.0f, false, chs4panels::kPrevM1To2},
    {37578, 4, 1, 1, 0, 760, 300, 1.0f, false, chs4panels::kPrevM1To2},
    {40612,
     4,
     1,
     0,
     0,
     840,
     300,
     1.0f,
     true,
     {chs4panels::kNone, chs4panels::File("data\\chs4\\v3c-1.bmp"), chs4panels::File("data\\chs4\\v3c0.bmp"),
      chs4panels::File("data\\chs4\\v3c1.bmp"), chs4panels::kNone}},
    {40656, 4, 1, 0, 0, 840, 300, 1.0f, true, chs4panels::kPrevM1To1},
    {81012, 5, 1, 0, 0, 850, 470, 1.0f, true, chs4panels::kPrevM1To1},
    {-26278, 5, 1, 0, 0, 910, 470, 1.0f, true, chs4panels::kPrevM1To1},
    {26212, 5, 1, 0, 0, 910, 470, 1.0f, true, chs4panels::kPrevM1To1},
    {26234, 5, 1, 0, 0, 910, 470, 1.0f, true, chs4panels::kPrevM1To1},
    {80312, 10, 1, 0, 0, 880, 80, 1.0f, true, chs4panels::kPrevM1To1},
    {-26312,
     5,
     1,
     0,
     0,
     780,
     560,
     1.0f,
     true,
     {chs4panels::kNone, chs4panels::File("data\\chs4\\tlb0.bmp"), chs4panels::File("data\\chs4\\tlb-1.bmp"),
      chs4panels::File("data\\chs4\\tlb1.bmp"), chs4panels::kNone}},
    {37112,
     5,
     1,
     0,
     0,
     850,
     560,
     1.0f,
     true,
     {chs4panels::kNone, chs4panels::File("data\\chs4\\tlb-1.bmp"), chs4panels::File("data\\chs4\\tlb0.bmp"),
      chs4panels::File("data\\chs4\\tlb1.bmp"), chs4panels::kNone}},
    {710212,
     6,
     0,
     1,
     0,
     100,
     100,
     1.0f,
     false,
     {chs4panels::kNone, chs4panels::File("data\\chs4\\td_otkl-1.bmp"), chs4panels::File("data\\chs4\\td_otkl0.bmp"),
      chs4panels::kNone, chs4panels::File("data\\chs4\\td_otkl2.bmp")},
     true},
    {710112, 6, 0, 1, 0, 100, 160, 1.0f, false, chs4panels::kPrevOff, true},
    {710312, 6, 0, 1, 0, 100, 220, 1.0f, false, chs4panels::kPrevOff, true},
    {1710212, 7, 0, 1, 0, 100, 100, 1.0f, false, chs4panels::kPrevOff, true},
    {1710112, 7, 0, 1, 0, 100, 160, 1.0f, false, chs4panels::kPrevOff, true},
    {1710312, 7, 0, 1, 0, 100, 220, 1.0f, false, chs4panels::kPrevOff, true},
    {4311,
     3,
     0,
     0,
     0,
     760,
     300,
     1.0f,
     false,
     {chs4panels::File("data\\chs4\\limb.bmp"), chs4panels::kNone, chs4panels::kNone, chs4panels::kNone,
      chs4panels::kNone}},
    {4311,
     12,
     0,
     0,
     0,
     760,
     300,
     1.0f,
     false,
     {chs4panels::Prev(-2), chs4panels::kNone, chs4panels::kNone, chs4panels::kNone, chs4panels::kNone}},
    {22112,
     5,
     1,
     0,
     0,
     300,
     470,
     1.0f,
     false,
     {chs4panels::kNone, chs4panels::File("data\\chs4\\sm-1.bmp"), chs4panels::File("data\\chs4\\sm0.bmp"),
      chs4panels::File("data\\chs4\\sm1.bmp"), chs4panels::kNone}},
    {22212, 5, 1, 0, 0, 356, 470, 1.0f, false, chs4panels::kPrevM1To1},
    {22312, 5, 1, 0, 0, 412, 470, 1.0f, false, chs4panels::kPrevM1To1},
    {22412, 5, 1, 0, 0, 468, 470, 1.0f, false, chs4panels::kPrevM1To1},
    {22512, 5, 1, 0, 0, 524, 470, 1.0f, false, chs4panels::kPrevM1To1},
    {22612, 5, 1, 0, 0, 580, 470, 1.0f, false, chs4panels::kPrevM1To1},
    {25112, 5, 1, 0, 0, 636, 470, 1.0f, false, chs4panels::kPrevM1To1},
    {25212, 5, 1, 0, 0, 692, 470, 1.0f, false, chs4panels::kPrevM1To1},
    {310232,
     6,
     0,
     0,
     0,
     300,
     100,
     1.0f,
     false,
     {chs4panels::kNone, chs4panels::File("data\\chs4\\nozh1.bmp"), chs4panels::kNone, chs4panels::kNone,
      chs4panels::kNone}},
    {1311032, 7, 0, 0, 0, 300, 100, 1.0f, false, chs4panels::kPrevFlag},
    {27101, 10, 0, 1, 1, 940, 80, 1.0f, true, chs4panels::kFuse},
    {2030, 5, 0, 1, 1, 300, 330, 1.0f, true, chs4panels::kPrevOff},
    {2040, 5, 0, 1, 1, 340, 330, 1.0f, true, chs4panels::kPrevOff},
    {2050, 5, 0, 1, 1, 380, 330, 1.0f, true, chs4panels::kPrevOff},
    {2060, 5, 0, 1, 1, 420, 330, 1.0f, true, chs4panels::kPrevOff},
    {2080, 5, 0, 1, 1, 460, 330, 1.0f, true, chs4panels::kPrevOff},
    {2090, 5, 0, 1, 1, 500, 330, 1.0f, true, chs4panels::kPrevOff},
    {2100, 5, 0, 1, 1, 540, 330, 1.0f, true, chs4panels::kPrevOff},
    {2110, 5, 0, 1, 1, 580, 330, 1.0f, true, chs4panels::kPrevOff},
    {2120, 5, 0, 1, 1, 620, 330, 1.0f, true, chs4panels::kPrevOff},
    {2130, 5, 0, 1, 1, 660, 330, 1.0f, true, chs4panels::kPrevOff},
    {2140, 5, 0, 1, 1, 700, 330, 1.0f, true, chs4panels::kPrevOff},
    {2150, 5, 0, 1, 1, 740, 330, 1.0f, true, chs4panels::kPrevOff},
    {2160, 5, 0, 1, 1, 780, 330, 1.0f, true, chs4panels::kPrevOff},
    {2190, 5, 0, 1, 1, 820, 330, 1.0f, true, chs4panels::kPrevOff},
    {2180, 5, 0, 1, 1, 860, 330, 1.0f, true, chs4panels::kPrevOff},
    {2170, 5, 0, 1, 1, 900, 330, 1.0f, true, chs4panels::kPrevOff},
    {261612,
     3,
     0,
     0,
     0,
     250,
     300,
     1.0f,
     true,
     {chs4panels::kNone, chs4panels::kNone, chs4panels::File("data\\chs4\\blinker.bmp"), chs4panels::kNone,
      chs4panels::kNone}},
    {252112,
     3,
     0,
     0,
     0,
     290,
     300,
     1.0f,
     true,
     {chs4panels::kNone, chs4panels::Prev(0), chs4panels::kNone, chs4panels::kNone, chs4panels::kNone}},
    {262112, 3, 0, 0, 0, 330, 300, 1.0f, true, chs4panels::kPrevFlag},
    {272112, 3, 0, 0, 0, 370, 300, 1.0f, true, chs4panels::kPrevFlag},
    {252212, 3, 0, 0, 0, 410, 300, 1.0f, true, chs4panels::kPrevFlag},
    {262212, 3, 0, 0, 0, 450, 300, 1.0f, true, chs4panels::kPrevFlag},
    {272212, 3, 0, 0, 0, 490, 300, 1.0f, true, chs4panels::kPrevFlag},
    {145212, 3, 0, 0, 0, 530, 300, 1.0f, true, chs4panels::kPrevFlag},
    {146212, 3, 0, 0, 0, 570, 300, 1.0f, true, chs4panels::kPrevFlag},
    {8212, 3, 0, 0, 0, 610, 300, 1.0f, true, chs4panels::kPrevFlag},
    {851212, 3, 0, 0, 0, 650, 300, 1.0f, true, chs4panels::kPrevFlag},
    {8221, 4, 0, 1, 1, 720, 400, 1.0f, true, chs4panels::kWire},
    {85011, 4, 0, 1, 1, 720, 440, 1.0f, true, chs4panels::kWire},
    {85027, 4, 0, 1, 1, 720, 480, 1.0f, true, chs4panels::kWire},
    {85032, 4, 0, 1, 1, 720, 520, 1.0f, true, chs4panels::kWire},
    {85038, 4, 0, 1, 1, 720, 560, 1.0f, true, chs4panels::kWire},
}};

// Picture sizes of the controls' and switches' families (width, height), as the demo world makes
// them; the hit box of a control or switch is its picture times its scale.
struct Chs4PictureSize {
  // Compared with the start of the bare file name. "td_otkl0.bmp" therefore belongs to "td_otkl"
  // and not to "otkl_tp", although both contain "otkl".
  std::string_view Prefix;  // file names starting with it (after the folder)
  // Unscaled pixels. One size covers the whole family, so its pictures for different positions
  // exchange without shifting.
  std::uint16_t Width, Height;
};
// The folder plays no part, so "knopka1.bmp" is 32 x 32 under both "data\chs4\" and
// "data\chs4kvr\". Bogie, wheel, handbrake and drum sizes come from the constants above, which
// keeps the overlay and the pictures in step.
inline constexpr std::array<Chs4PictureSize, 21> Chs4PictureSizes{{
    {"pak", 40, 40},
    {"p201_", 48, 48},
    {"shunt", 80, 40},
    {"rog", 40, 56},
    {"knopka", 32, 32},
    {"tumb", 24, 40},
    {"otkl_tp", 48, 64},
    {"rn", 48, 48},
    {"v3c", 40, 40},
    {"tlb", 32, 48},
    {"td_otkl", 56, 40},
    {"limb", 96, 96},
    {"sm", 40, 48},
    {"nozh", 48, 72},
    {"fuse", 24, 56},
    {"blinker", 20, 20},
    {"wire", 64, 20},
    {"handbrake", Chs4HandbrakePictureSize, Chs4HandbrakePictureSize},
    {"telega", Chs4BogiePictureWidth, Chs4BogiePictureHeight},
    {"koleso", Chs4WheelPictureSize, Chs4WheelPictureSize},
    {"p157_", Chs4DrumPictureWidth, Chs4DrumPictureHeight},
}};

// ---- Doors ----

using Chs4DoorRow = PanelDoorRow;
// The array's fixed length; raise it with each added door.
inline constexpr int Chs4DoorCount = 13;
// Boxes are given by two corners. In these rows the flag is true exactly where an element number
// such as 3281 is given, and the others have 0. The last door covers 0, 0 to 1024, 680, the entire
// picture of page 9, so a change of that page's size must be repeated here.
inline constexpr std::array<Chs4DoorRow, Chs4DoorCount> Chs4Doors{{
    {5, true, 270, 455, 622, 530, 3281, 0, "data\\chs4\\door_pr.tga"},
    {5, true, 622, 455, 980, 530, 3282, 1, ""},
    {5, false, 270, 318, 980, 396, 0, 0, ""},
    {6, true, 80, 80, 420, 300, 3801, 0, ""},
    {7, true, 80, 80, 420, 300, 3802, 0, ""},
    {10, false, 600, 560, 1000, 690, 0, 0, "data\\chs4\\door2.bmp"},
    {11, false, 500, 100, 700, 500, 0, 0, "data\\chs4\\door3.bmp"},
    {11, false, 720, 100, 920, 500, 0, 1, ""},
    {4, false, 740, 620, 1000, 780, 0, 0, ""},
    {12, false, 700, 440, 1000, 760, 0, 0, ""},
    {3, false, 700, 560, 1000, 760, 0, 0, ""},
    {8, false, 20, 470, 500, 550, 0, 0, ""},
    {9, true, 0, 0, 1024, 680, 3730, 1, "data\\chs4\\door4.bmp"},
}};

// ---- Breakers ----

using Chs4BreakerRow = PanelBreakerRow;
// 15010 and 15020 first, then the others by id. Click area 64 x 159 times the scale.
inline constexpr int Chs4BreakerCount = 50;
// The scale sets the spacing. On page 3 a box at 0.68 is about 43.5 x 108, so columns 52 apart
// leave a gap, and the row at Y 40 ends near 148, before the next one at 160. That row ends near
// 268, above the panel switches at 300. Check these sums before enlarging a breaker.
inline constexpr std::array<Chs4BreakerRow, Chs4BreakerCount> Chs4Breakers{{
    {15010, 4, 2, 0.75f, true, 780, 40},  {15020, 4, 2, 0.75f, true, 840, 40},  {2660, 5, 1, 0.5f, true, 300, 600},
    {2670, 5, 1, 0.5f, true, 350, 600},   {2680, 5, 1, 0.5f, true, 400, 600},   {2720, 12, 2, 0.5f, false, 60, 40},
    {2730, 12, 2, 0.5f, false, 110, 40},  {2740, 3, 1, 0.6f, false, 250, 40},   {2750, 3, 1, 0.6f, false, 302, 40},
    {2760, 3, 1, 0.6f, false, 354, 40},   {2770, 3, 1, 0.6f, false, 406, 40},   {2780, 3, 1, 0.6f, false, 458, 40},
    {2790, 3, 1, 0.6f, false, 510, 40},   {2800, 3, 1, 0.6f, false, 562, 40},   {2960, 12, 2, 0.5f, false, 160, 40},
    {2980, 12, 2, 0.5f, false, 210, 40},  {3000, 12, 2, 0.5f, false, 260, 40},  {3020, 12, 2, 0.5f, false, 310, 40},
    {3030, 12, 2, 0.5f, false, 360, 40},  {3040, 12, 1, 0.4f, false, 410, 40},  {3360, 3, 2, 0.68f, true, 614, 40},
    {3370, 12, 2, 0.5f, true, 460, 40},   {3480, 3, 2, 0.68f, true, 666, 40},   {3550, 12, 2, 0.5f, true, 510, 40},
    {3590, 3, 2, 0.68f, true, 718, 40},   {3950, 3, 2, 0.68f, true, 770, 40},   {4050, 3, 2, 0.68f, true, 822, 40},
    {4070, 3, 2, 0.68f, true, 250, 160},  {4080, 3, 2, 0.68f, true, 302, 160},  {4090, 12, 2, 0.5f, false, 60, 170},
    {4100, 12, 2, 0.5f, false, 110, 170}, {4110, 12, 2, 0.5f, true, 160, 170},  {4550, 12, 2, 0.5f, true, 210, 170},
    {5350, 12, 2, 0.5f, true, 260, 170},  {6000, 3, 2, 0.68f, true, 354, 160},  {6010, 3, 2, 0.68f, true, 406, 160},
    {6020, 3, 2, 0.68f, false, 458, 160}, {6030, 3, 2, 0.68f, true, 510, 160},  {6040, 3, 2, 0.68f, false, 562, 160},
    {6050, 3, 2, 0.68f, true, 614, 160},  {6270, 12, 2, 0.5f, false, 310, 170}, {6280, 12, 2, 0.5f, false, 360, 170},
    {6290, 12, 2, 0.5f, false, 410, 170}, {8000, 3, 2, 0.68f, false, 666, 160}, {8010, 12, 1, 0.63f, false, 460, 170},
    {8110, 5, 1, 0.5f, true, 450, 600},   {8130, 3, 2, 0.68f, true, 718, 160},  {8230, 12, 2, 0.5f, true, 510, 170},
    {8240, 3, 1, 0.68f, true, 770, 160},  {8300, 3, 2, 0.68f, true, 822, 160},
}};
// Before scaling: at 0.75 the box becomes 48 x 119.25.
inline constexpr std::uint16_t Chs4BreakerBoxWidth = 64, Chs4BreakerBoxHeight = 159;

// ---- Air cocks ----

using Chs4CockStart = PanelCockStart;
// A row describes both the cock in the air system and its icon on a page. The valves point to
// these rows by id.
struct Chs4CockRow {
  std::uint32_t Id;
  std::uint8_t Page;
  // Applied to the 64-pixel icon: 0.25 gives 16 pixels, 0.15 gives 9.6.
  float Scale;
  Chs4CockStart Start;
  // Holds just 0 or 1 in the table; it concerns the icon and is separate from the start position.
  std::uint8_t IconTurned;
  // Top-left corner, so a smaller icon needs a shifted place to look centred. On page 2 a 32-pixel
  // icon at Y 300 and a 16-pixel one at Y 308 both have their centre at 316.
  std::int16_t X, Y;
};
// The icon is the shared cock picture (64 x 64) times the scale.
inline constexpr std::uint16_t Chs4CockIconSize = 64;
inline constexpr int Chs4CockCount = 37;
// Page 10 is a grid with steps of 90 across and 120 down from 80, 80. The icons at 0.15 are moved
// 4 pixels right and down from their grid point, for example 534, 204 instead of 530, 200, to sit
// about mid-cell.
inline constexpr std::array<Chs4CockRow, Chs4CockCount> Chs4Cocks{{
    {9712, 1, 0.15f, Chs4CockStart::Closed, 0, 1018, 494},
    {9713, 1, 0.15f, Chs4CockStart::MostlyClosed, 0, 996, 494},
    {983, 10, 0.25f, Chs4CockStart::MostlyOpen, 0, 80, 80},
    {9931, 10, 0.25f, Chs4CockStart::Closed, 1, 170, 80},
    {9932, 10, 0.25f, Chs4CockStart::Closed, 0, 260, 80},
    {9881, 10, 0.25f, Chs4CockStart::MostlyOpen, 0, 350, 80},
    {9882, 10, 0.25f, Chs4CockStart::MostlyOpen, 0, 440, 80},
    {9911, 10, 0.25f, Chs4CockStart::MostlyOpen, 0, 530, 80},
    {9901, 10, 0.25f, Chs4CockStart::MostlyOpen, 1, 620, 80},
    {9912, 10, 0.25f, Chs4CockStart::MostlyOpen, 0, 80, 200},
    {9902, 10, 0.25f, Chs4CockStart::MostlyOpen, 0, 170, 200},
    {982, 10, 0.25f, Chs4CockStart::MostlyOpen, 0, 260, 200},
    {985, 10, 0.25f, Chs4CockStart::MostlyOpen, 0, 350, 200},
    {998, 10, 0.25f, Chs4CockStart::MostlyOpen, 0, 440, 200},
    {10041, 10, 0.15f, Chs4CockStart::MostlyOpen, 1, 534, 204},
    {10042, 10, 0.15f, Chs4CockStart::MostlyOpen, 0, 624, 204},
    {9841, 10, 0.25f, Chs4CockStart::MostlyOpen, 0, 80, 320},
    {9842, 10, 0.25f, Chs4CockStart::MostlyOpen, 0, 170, 320},
    {9721, 2, 0.5f, Chs4CockStart::Closed, 1, 200, 300},
    {9771, 2, 0.5f, Chs4CockStart::Open, 1, 300, 300},
    {10011, 2, 0.25f, Chs4CockStart::Open, 1, 400, 308},
    {99911, 10, 0.25f, Chs4CockStart::MostlyClosed, 1, 260, 320},
    {1002, 10, 0.15f, Chs4CockStart::MostlyClosed, 1, 354, 324},
    {1021, 10, 0.15f, Chs4CockStart::MostlyClosed, 0, 444, 324},
    {987, 10, 0.25f, Chs4CockStart::MostlyOpen, 1, 530, 320},
    {99912, 10, 0.15f, Chs4CockStart::MostlyClosed, 1, 624, 324},
    {10102, 6, 0.2f, Chs4CockStart::MostlyOpen, 1, 600, 120},
    {10104, 7, 0.2f, Chs4CockStart::MostlyOpen, 1, 600, 120},
    {996, 1, 0.13f, Chs4CockStart::MostlyOpen, 0, 816, 372},
    {99913, 9, 0.15f, Chs4CockStart::MostlyClosed, 1, 520, 384},
    {9781, 2, 0.5f, Chs4CockStart::MostlyOpen, 1, 500, 300},
    {9811, 2, 0.3f, Chs4CockStart::MostlyOpen, 1, 600, 306},
    {9812, 2, 0.5f, Chs4CockStart::MostlyOpen, 1, 680, 300},
    {986, 9, 0.25f, Chs4CockStart::MostlyOpen, 0, 470, 380},
    {9991, 1, 0.13f, Chs4CockStart::MostlyClosed, 1, 840, 440},
    {9993, 1, 0.13f, Chs4CockStart::MostlyClosed, 1, 860, 440},
    {9951, 2, 0.35f, Chs4CockStart::MostlyOpen, 1, 780, 305},
}};

// ---- Solenoid valves ----

struct Chs4ValveRow {
  std::int32_t Id;  // the coil element, also the valve's own air volume
  // Number of the supplying air volume. The 903 used here is also shown by a gauge in
  // Chs4PageGauges.
  std::uint32_t Source;
  // Id of a row in Chs4Cocks. Each number used below exists there, and a cock may serve several
  // valves: 10102 stands before four of them. Renumbering a cock means changing this column too.
  std::uint32_t Cock;
  std::uint8_t Page;
  // Turn of the picture in degrees; signed, as -45 is used.
  std::int16_t Angle;
  float Scale;
  std::int16_t X, Y;
};
// The picture is the shared valve picture (32 x 32) times the scale.
inline constexpr std::uint16_t Chs4ValvePictureSize = 32;
inline constexpr int Chs4ValveCount = 14;
// Pages 6 and 7 mirror each other: the page 7 id is the page 6 id plus 10000, at the same place,
// with cock 10104 for 10102. So 3121 at 520, 200 has its partner in 13121. Change such rows in
// pairs.
inline constexpr std::array<Chs4ValveRow, Chs4ValveCount> Chs4Valves{{
    {4711, 902, 987, 10, 0, 0.8f, 720, 420},
    {4712, 902, 987, 10, 0, 0.8f, 770, 420},
    {3980, 9171, 10041, 10, 180, 0.8f, 720, 500},
    {3990, 9171, 10042, 10, 180, 0.8f, 770, 500},
    {1580, 903, 996, 9, 45, 0.9f, 160, 520},
    {1590, 903, 996, 9, -45, 0.9f, 210, 520},
    {3121, 903, 10102, 6, 0, 1.0f, 520, 200},
    {3122, 903, 10102, 6, 0, 1.0f, 570, 200},
    {13121, 903, 10104, 7, 0, 1.0f, 520, 200},
    {13122, 903, 10104, 7, 0, 1.0f, 570, 200},
    {7121, 903, 10102, 6, 0, 1.0f, 520, 260},
    {7122, 903, 10102, 6, 0, 1.0f, 570, 260},
    {17121, 903, 10104, 7, 0, 1.0f, 520, 260},
    {17122, 903, 10104, 7, 0, 1.0f, 570, 260},
}};

// ---- Manometers of the high-voltage chamber (gauges 5 and 6; the shared dial, 128 x 128) ----

struct Chs4PageGauge {
  // Air volume whose pressure the dial shows.
  std::int32_t Volume;
  std::int16_t X, Y;
  // Applied to the 128-pixel dial: 0.43 gives about 55 pixels and 0.4 about 51.
  float Scale;
};
// The order matters, since these are gauges 5 and 6 in turn and the gauge numbers follow the order
// of registration.
inline constexpr std::array<Chs4PageGauge, 2> Chs4PageGauges{{{906, 341, 5, 0.43f}, {903, 834, 155, 0.4f}}};
inline constexpr std::uint16_t Chs4DialPictureSize = 128;

// ---- Thermal elements (all on the plan) ----

struct Chs4ThermalRow {
  std::uint32_t Element;
  // Separate rates for warming and cooling. Zero is a valid value: 153 has both at zero, and
  // several others have no cooling rate.
  float HeatRate, CoolRate;
  // May be the element itself, as for 15 or 2430, which are then governed by their own Potential.
  std::uint32_t Fan;  // the element whose Potential is the fan's state; 0 none
  // Two corners on the plan, not a corner and a size.
  std::int16_t X1, Y1, X2, Y2;
};
inline constexpr int Chs4ThermalCount = 19;
// The first six boxes sit on the wheels, three for fan 2390 and three for 2440, split as the
// bogies are. The next six share fans 2400 and 2450 in the same way, in boxes 42 wide at steps of
// 46. These fan numbers are elements of Chs4Lamps.
inline constexpr std::array<Chs4ThermalRow, Chs4ThermalCount> Chs4Thermals{{
    {50, 2.0f, 2.0f, 2390, 60, 511, 104, 555},     {51, 2.0f, 2.0f, 2390, 200, 511, 244, 555},
    {52, 2.0f, 2.0f, 2390, 340, 511, 384, 555},    {53, 2.0f, 2.0f, 2440, 631, 511, 675, 555},
    {54, 2.0f, 2.0f, 2440, 773, 511, 817, 555},    {55, 2.0f, 2.0f, 2440, 912, 511, 956, 555},
    {8012, 2.0f, 2.0f, 2400, 152, 414, 194, 466},  {8034, 2.0f, 2.0f, 2400, 198, 414, 240, 466},
    {8056, 2.0f, 2.0f, 2400, 244, 414, 286, 466},  {8156, 2.0f, 2.0f, 2450, 290, 414, 332, 466},
    {8134, 2.0f, 2.0f, 2450, 336, 414, 378, 466},  {81120, 2.0f, 2.0f, 2450, 382, 414, 424, 466},
    {15, 0.05f, 0.0f, 15, 428, 414, 508, 466},     {20, 0.03f, 0.0f, 20, 512, 414, 556, 466},
    {22, 0.03f, 0.0f, 22, 560, 414, 600, 466},     {823, 1.0f, 1.0f, 823, 764, 414, 800, 466},
    {2430, 0.12f, 0.0f, 2430, 604, 410, 680, 466}, {2480, 0.12f, 0.0f, 2480, 684, 410, 760, 466},
    {153, 0.0f, 0.0f, 0, 804, 414, 836, 466},
}};

// ---- The size of each of the unit's own pictures ----

struct Chs4Size {
  // The zero defaults double as the answer for an unknown name, so a caller can tell a miss by a
  // zero width.
  std::uint16_t Width = 0, Height = 0;
};

// The size at which the demo world makes a picture the load names ("data\chs4\pr3.bmp",
// "data\chs4kvr\pak3.bmp", "data\chs4\vent_vu2.bmp" ...): pages by their file, lamps by their
// base name, the rest by the family their file name starts with; 0 x 0 for names it does not know
// (the door pictures, stretched over their doors, and the desk picture of page 25 come out at
// the sizes of their own rows).
constexpr Chs4Size Chs4PictureSizeOf(std::string_view file) {
  // Whole names are compared, folder included. The desk row, marked by 255, holds only the end of
  // its path because the folder varies with the locomotive, so it is matched by ending. Pages
  // without a file are skipped; otherwise an empty name would get the size of the first such page.
  for (const Chs4PageRow& p : Chs4Pages)
    if (!p.File.empty() && (file == p.File || (p.PlanPage == 255 && file.ends_with(p.File))))
      return {p.Width, p.Height};
  // Runs after the pages, so "vent_vu.bmp" has already been returned as a 1024 x 520 page, while
  // "vent_vu1.bmp" gets here as a lamp.
  for (const Chs4LampRow& l : Chs4Lamps) {
    // The 5 is the length of a digit plus ".bmp". The exact length is needed because one base name
    // begins another: "compressor1.bmp" also starts with "compr", but is 5 characters too long for
    // it and is left for its own row. Rows with an empty name must be passed over, since any name
    // starts with an empty one.
    if (l.Pictures.empty() || !file.starts_with(l.Pictures) || file.size() != l.Pictures.size() + 5) continue;
    const std::uint16_t side =
        l.Page == 13 || l.Page == 17 || l.Page == 19 ? Chs4FanLampPictureSize : Chs4SmallLampPictureSize;
    // Lamps are square. Testing three pages is enough, as pages 14 to 16, 18 and 20 have empty
    // names and never get this far; a fan row with its own file on a new page would need adding to
    // the test.
    return {side, side};
  }
  // Either kind of slash ends the folder part.
  const std::size_t slash = file.find_last_of("\\/");
  // Without a slash the name is used whole; the check keeps npos out of the substr arithmetic.
  const std::string_view base = slash == std::string_view::npos ? file : file.substr(slash + 1);
  Chs4Size size;
  // Starts at zero so that a first match of any length is taken.
  std::size_t longest = 0;
  // The longest matching prefix wins, whatever the order of the table. No prefix there begins
  // another at present, but a later "pak_x" beside "pak" would still resolve properly.
  for (const Chs4PictureSize& s : Chs4PictureSizes)
    if (base.starts_with(s.Prefix) && s.Prefix.size() > longest) {
      // Length and size are updated together, so the size kept is that of the longest match so
      // far. "data\chs4\rn-1.bmp" is cut to "rn-1.bmp", matches "rn" and yields 48 x 48.
      longest = s.Prefix.size();
      size = {s.Width, s.Height};
    }
  // Still 0 x 0 if no family matched, as for "door2.bmp".
  return size;
}
