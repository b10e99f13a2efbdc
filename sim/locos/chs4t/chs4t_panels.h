/*
 * Holds data only: the load walks these tables in order, and the rows refer to one another by
 * number. A page number is the 1-based place of a row in Chs4tPages; element, control and cock ids
 * tie the tables to each other and to the circuits and air system, which the load builds before it
 * registers lamps or thermal elements. Row order is itself data, since many rows borrow their
 * pictures from an earlier one. The second half gives the places the overlay draws at, gathered at
 * compile time into Chs4tOverlayPlaces.
 */
#pragma once
// The ChS4T's 2D panel pages and everything registered on them, in registration order: pages with
// their hot spots, cab controls, panel switches, doors, indicator lamps, thermal elements,
// breakers, air cocks, solenoid valves and the running gear of the plan. One table serves both the
// load (which registers the rows) and the demo world's page pictures (which draw each page under
// its rows), so that click areas and pictures agree. Places are page pixels from the page origin.
#include <array>
#include <cstdint>
#include <string_view>

#include "sim/locos/shared/panel_rows.h"

// ---- Pages ----

inline constexpr int Chs4tPageCount = 18;
// The first row of Chs4tPages. Other tables often write page numbers as bare figures (3, 5, 10,
// 17), so a page inserted before the end renumbers every later page, and the constants, the
// controls, breakers, cocks and overlay places must all follow.
inline constexpr int Chs4tPlanPage = 1;
// The eighth row. Its hot spot lies on page 3 and not on the plan, so it is reached in two steps:
// plan, wall behind cab 1, relays.
inline constexpr int Chs4tRelayPage = 8;
// The ninth row; page 9 also has a door row and four overlay places, all written against this
// picture's 1024 x 768 pixels.
inline constexpr int Chs4tHighVoltagePage = 9;
// The last row. Its first field is 255 and its hot spot is all zeros, so no other page leads to it
// by a click area as the pages on the plan do.
inline constexpr int Chs4tDeskPage = 18;

// Page 18's picture lies in the folder of the locomotive number: "data\chs4t\" + LocNum + File.
inline constexpr std::array<PanelPageRow, Chs4tPageCount> Chs4tPages{{
    {0, 0, 0, 0, 0, "data\\chs4t\\machinnoe.bmp", "", 1240, 480},
    {1, 48, 283, 143, 346, "data\\chs4\\down_of_cab.bmp", "cabin bottom", 1024, 640},
    {1, 171, 241, 187, 378, "data\\chs4t\\zadcab1.bmp", "wall behind a cabin 1", 1840, 1300},
    {1, 227, 241, 256, 378, "data\\chs4t\\stabilizator.bmp", "stabilizer", 1100, 1000},
    {1, 1051, 241, 1067, 378, "data\\chs4t\\zadcab2.bmp", "wall behind a cabin 2", 1024, 2000},
    {1, 363, 262, 440, 364, "data\\chs4t\\pr1.bmp", "case PR1", 1024, 768},
    {1, 812, 262, 859, 364, "data\\chs4t\\pr1.bmp", "case PR2", 1024, 768},
    {3, 627, 653, 905, 1302, "data\\chs4t\\ks_relays.bmp", "f the relay and terminal assembly", 1800, 1900},
    {1, 541, 240, 676, 378, "data\\chs4t\\vvk.bmp", "High-voltage camera", 1024, 768},
    {1, 1003, 242, 1027, 378, "data\\chs4t\\pneumo.bmp", "pneumatic panel", 1100, 1100},
    {1, 347, 286, 363, 378, "data\\chs4\\vent_td.bmp", "fan of the traction engine", 1024, 520},
    {1, 859, 286, 902, 378, "", "fan of the traction engine", 1024, 520},
    {1, 464, 282, 516, 319, "data\\chs4\\vent_reak.bmp", "the fan of smoothing reactors", 1024, 520},
    {1, 735, 282, 789, 319, "", "the fan of smoothing reactors", 1024, 520},
    {1, 277, 271, 325, 366, "data\\chs4\\vu.bmp", "rectifier", 1024, 520},
    {1, 928, 272, 976, 366, "", "rectifier", 1024, 520},
    {1, 676, 263, 710, 378, "data\\chs4t\\201.bmp", "case 201", 1300, 800},
    {255, 0, 0, 0, 0, "\\pult_mouse.bmp", "", 1024, 300},
}};

// The two cabs on the plan (X1, Y1, X2, Y2).
inline constexpr std::array<std::int16_t, 4> Chs4tPlanCabZone1{48, 219, 169, 282};
// This zone fits between its neighbours: the hot spot of page 3 ends at x 187 and that of page 4
// begins at x 227, while the zone runs from 188 to 223. Keep such gaps when moving either, or one
// click would fall in two areas.
inline constexpr std::array<std::int16_t, 4> Chs4tPlanCabZone2{188, 247, 223, 365};

// ---- Cab controls ----

namespace chs4tpanels {
// Views of string literals, which live as long as the program, so rows can copy them freely. The
// same picture serves many controls, and the digit in a name is not the position: control 418
// shows kPak7b at 0 and kPak0b at 1.
inline constexpr std::string_view kPak0a = "data\\chs4t\\pak0a.bmp", kPak1a = "data\\chs4t\\pak1a.bmp",
                                  kPak2a = "data\\chs4t\\pak2a.bmp", kPak7a = "data\\chs4t\\pak7a.bmp",
                                  kPak0b = "data\\chs4t\\pak0b.bmp", kPak1b = "data\\chs4t\\pak1b.bmp",
                                  kPak2b = "data\\chs4t\\pak2b.bmp", kPak4b = "data\\chs4t\\pak4b.bmp",
                                  kPak6b = "data\\chs4t\\pak6b.bmp", kPak7b = "data\\chs4t\\pak7b.bmp",
                                  kPak1c = "data\\chs4t\\pak1c.bmp", kPak2c = "data\\chs4t\\pak2c.bmp";
// A picture from a file; the control and position stay 0 because there is nothing to borrow.
constexpr PanelControlPicture F(std::string_view file) {
  return {file, 0, 0};
}
// A picture borrowed from another control's position, marked by the empty file name. In this table
// the control named is always an earlier row, or the row itself as in 560, so its pictures are
// known by then. Example: 8191 takes positions 0 and 2 of 330, which are kPak0b and kPak1b, and
// adds kPak2b as its own third.
constexpr PanelControlPicture Of(std::uint32_t control, std::int8_t position) {
  return {"", control, position};
}
// A row-switch or feed-switch control with the two pictures of the control registered before it.
constexpr PanelControlRow RowSwitch(std::uint32_t id, std::uint32_t before, std::int16_t x, std::int16_t y) {
  // Fixed here for all such switches: start at 0, last position 1, page 3, scale 0.8. The
  // borrowing forms a chain, 5613 from 5612 and 5612 from 5611, which alone names files; removing
  // or moving one link means giving the next row a new `before`.
  return {id, 0, 0, 1, 3, 1, x, y, 0.8f, 0, true, {{Of(before, 0), Of(before, 1)}}};
}
}  // namespace chs4tpanels

// The 69 controls; rows 68 and 69 (31 and 32) are registered after the panel switches.
inline constexpr int Chs4tControlCount = 69;
// Chs4tLoad registers rows 0 to 66 (69 - 2 = 67 of them), then pages, doors, lamps and panel
// switches, and then rows 67 and 68. A control added at the end of the table would therefore push
// 31 out of the late group; add it before 31, or raise this number.
inline constexpr int Chs4tLateControls = 2;
// Built in a lambda so that the picture names and helpers can be used without leaking into every
// file that includes this header. The count must match the rows: one row too many does not
// compile, but one too few leaves a zeroed row, which the load would register as control 0.
inline constexpr std::array<PanelControlRow, Chs4tControlCount> Chs4tControls = [] {
  using namespace chs4tpanels;
  // Marks a start drawn at load. The draw itself depends on the id in RegisterControl: 201, 35,
  // 36, 31 and 32 are off in one load of twenty, 1503 and 560 are at 1 in one of twenty, and 330
  // in one of forty. A row given R without a case there simply starts at 0.
  constexpr std::int8_t R = PanelRandomStart;
  return std::array<PanelControlRow, Chs4tControlCount>{{
      {368, 0, 0, 2, 18, 0, 435, 6, 0.6f, 0, true, {{F(kPak0b), F(kPak1b), F(kPak2b)}}},
      {396, 0, 73, 1, 18, 1, 346, 6, 0.6f, 368},
      {402, 0, 79, 1, 18, 1, 346, 133, 0.6f, 368},
      {418, 1, 67, 3, 18, 1, 255, 133, 0.6f, 0, true, {{F(kPak7b), F(kPak0b), F(kPak1b), F(kPak2b)}}},
      {420, 1, 82, 3, 18, 1, 255, 6, 0.6f, 418},
      {414, 0, 70, 2, 18, 1, 168, 133, 0.6f, 418},
      {536, 0, 32, 0, 0, 0, 0, 0, 1.0f},
      {538, 0, 66, 0, 0, 0, 0, 0, 1.0f},
      {3401, 1, 0, 2, 0, 0, 0, 0, 1.0f},
      {34021, 0, 0, 1, 0, 0, 0, 0, 1.0f},
      {807, 1, 0, 2, 4, 1, 645, 930, 0.8f, 0, true, {{F(kPak7a), F(kPak0a), F(kPak1a)}}},
      {330, R, 0, 2, 8, 1, 226, 1, 0.95f, 0, true, {{F(kPak0b), F(kPak7b), F(kPak1b)}}},
      {331, 0, 84, -3, 18, 1, 526, 219, 0.6f, 0, true, {{F(kPak0b), F(kPak2b), F(kPak4b), F(kPak6b)}}},
      {458, 0, 88, 0, 0, 0, 0, 0, 1.0f},
      {8191, 0, 0, 2, 3, 1, 395, 203, 0.8f, 0, true, {{Of(330, 0), Of(330, 2), F(kPak2b)}}},
      {608, 0, 72, 2, 18, 1, 346, 219, 0.6f, 368},
      {456, 1, 71, 3, 18, 1, 435, 133, 0.6f, 418},
      {610, 1, 0, 2, 18, 1, 167, 219, 0.6f, 418},
      {609, 1, 0, 2, 18, 1, 254, 219, 0.6f, 418},
      {201, R, 0, 1, 17, 0, 279, 223, 1.0f, 0, true, {{F("data\\chs4t\\201ruk2.bmp"), F("data\\chs4t\\201ruk1.bmp")}}},
      {35, R, 0, 1, 9, 0, 174, 242, 1.0f, 0, false, {{F("data\\chs4\\shunt0.bmp"), F("data\\chs4\\shunt1.bmp")}}},
      {36, R, 0, 1, 9, 0, 828, 222, 1.0f, 0, true, {{Of(35, 0), Of(35, 1)}}},
      {8192, 0, 86, 1, 18, 1, 168, 6, 0.6f, 368},
      {1503, R, 0, 1, 3, 1, 398, 54, 0.8f, 0, true, {{F(kPak0b), F(kPak1b)}}},
      {606, 2, 0, 2, 4, 1, 1055, 440, 1.0f, 0, true, {{F(kPak7b), Of(1503, 0), Of(1503, 1)}}},
      {635, 1, 0, 2, 10, 1, 1041, 410, 0.67f, 0, true, {{Of(606, 0), Of(606, 1), Of(606, 2)}}},
      {1505, 0, 78, 1, 2, 0, 0, 0, 1.0f},
      {1506, 0, 0, 1, 3, 0, 232, 541, 0.7f, 0, true, {{F("data\\loc\\tumb0a.bmp"), F("data\\loc\\tumb1a.bmp")}}},
      {1507, 0, 0, 1, 3, 0, 391, 1061, 0.55f, 0, true, {{Of(1506, 0), Of(1506, 1)}}},
      {850, 0, 0, 0, 5, 0, 955, 428, 1.0f, 0, true, {{F("data\\chs4t\\knopka1.bmp"), F("data\\chs4t\\knopka2.bmp")}}},
      {271, 0, 0, 0, 4, 0, 715, 457, 1.3f, 0, true, {{Of(850, 0), Of(850, 1)}}},
      {860, 0, 0, 0, 5, 0, 808, 92, 0.6f, 0, true, {{Of(271, 0), Of(271, 1)}}},
      {344, 0, 0, 1, 0, 0, 0, 0, 1.0f},
      {346, 0, 0, 1, 0, 0, 0, 0, 1.0f},
      {611, 2, 220, 4, 18, 1, 435, 219, 0.6f, 0, true, {{F(kPak6b), F(kPak7b), F(kPak0b), F(kPak1b), F(kPak2b)}}},
      {426, 0, 89, 2, 18, 1, 82, 133, 0.6f, 368},
      {324, 0, 0, 2, 0, 0, 0, 0, 1.0f},
      {832, 0, 191, 0, 0, 0, 0, 0, 1.0f},
      {318, 0, 8, 0, 0, 0, 0, 0, 1.0f},
      {560,
       R,
       0,
       7,
       3,
       1,
       624,
       424,
       1.0f,
       0,
       false,
       {{F("data\\chs4t\\p560_0.bmp"), F("data\\chs4t\\p560_1.bmp"), Of(560, 0), Of(560, 1), Of(560, 0), Of(560, 1),
         Of(560, 0), Of(560, 1)}}},
      {5611, 0, 0, 1, 3, 1, 1631, 58, 0.8f, 0, true, {{F(kPak0a), F(kPak2a)}}},
      RowSwitch(5612, 5611, 1632, 194),
      RowSwitch(5613, 5612, 1633, 327),
      RowSwitch(5614, 5613, 1759, 59),
      RowSwitch(5615, 5614, 1761, 194),
      RowSwitch(5616, 5615, 1761, 327),
      RowSwitch(5617, 5616, 1762, 460),
      {564, 0, 0, 0, 3, 0, 1236, 488, 1.5f, 0, true, {{Of(850, 0), Of(850, 1)}}},
      {5661, 0, 0, 1, 3, 1, 716, 135, 0.8f, 0, true, {{F(kPak2c), F(kPak1c)}}},
      RowSwitch(5662, 5661, 756, 325),
      RowSwitch(5663, 5662, 798, 135),
      RowSwitch(5664, 5663, 844, 325),
      RowSwitch(5665, 5664, 880, 135),
      RowSwitch(5666, 5665, 924, 325),
      RowSwitch(5667, 5666, 964, 135),
      RowSwitch(5668, 5667, 1008, 325),
      RowSwitch(5669, 5668, 1050, 135),
      RowSwitch(56610, 5669, 1098, 325),
      RowSwitch(56611, 56610, 1140, 135),
      RowSwitch(56612, 56611, 1189, 325),
      RowSwitch(56613, 56612, 1230, 135),
      RowSwitch(56614, 56613, 1279, 325),
      RowSwitch(56615, 56614, 1323, 135),
      RowSwitch(56616, 56615, 1371, 325),
      RowSwitch(56617, 56616, 1416, 135),
      RowSwitch(56618, 56617, 1466, 325),
      {366, 0, 0, 0, 18, 0, 549, 154, 1.0f, 850},
      {31, R, 0, 1, 9, 0, 196, 135, 1.0f, 0, true, {{F("data\\chs4\\otkl_tp0.bmp"), F("data\\chs4\\otkl_tp1.bmp")}}},
      {32, R, 0, 1, 9, 0, 196, 95, 1.0f, 0, true, {{Of(31, 0), Of(31, 1)}}},
  }};
}();

// ---- Panel switches ----

namespace chs4tpanels {
using panelrows::File;
using panelrows::kNone;
using panelrows::Prev;
// The five slots stand for positions -2 to 2, so a position's slot is position + 2: rn-1.bmp is in
// slot 1 and rn2.bmp in slot 4. Position -2 has no picture in any row of the table. Prev(p)
// borrows from the row just above, so the row above must have a picture at p.
inline constexpr std::array<PanelSlotPicture, 5> kPrevAll{kNone, Prev(-1), Prev(0), Prev(1), Prev(2)};
// For switches that stop at position 1, as 40634 does after 40612; there is no picture at 2 to
// borrow.
inline constexpr std::array<PanelSlotPicture, 5> kPrevM1To1{kNone, Prev(-1), Prev(0), Prev(1), kNone};
// For the two-picture switches that follow 37112, with pictures at -1 and 0 only.
inline constexpr std::array<PanelSlotPicture, 5> kPrevM1To0{kNone, Prev(-1), Prev(0), kNone, kNone};
// Leaves out position 1, to match rows whose pictures are at -1, 0 and 2: the relays built by
// Relay() and the fuse 2716.
inline constexpr std::array<PanelSlotPicture, 5> kPrevOff{kNone, Prev(-1), Prev(0), kNone, Prev(2)};
// Only position -1 shows anything; at the other positions the page's own picture is seen.
inline constexpr std::array<PanelSlotPicture, 5> kPrevFlag{kNone, Prev(-1), kNone, kNone, kNone};
// The relay's three pictures go to positions -1, 0 and 2. Each relay of page 6 is followed by its
// twin on page 7, whose id has a 1 in front (710112, 1710112) and which borrows them through
// kPrevOff, so the two rows must stay together.
constexpr std::array<PanelSlotPicture, 5> Relay(std::string_view hod, std::string_view torm, std::string_view otkl) {
  return {kNone, File(hod), File(torm), kNone, File(otkl)};
}
}  // namespace chs4tpanels

// Every row is registered in one pass between the lamps and the two late controls, so a count
// larger than the rows would register zeroed switches too.
inline constexpr int Chs4tSwitchCount = 44;
// Some neighbouring rows share one place, such as 37556 and 37578 at 1438, 1447: two switches on
// one relay picture. Moving one of them means moving the other as well.
inline constexpr std::array<PanelSwitchRow, Chs4tSwitchCount> Chs4tSwitches = [] {
  using namespace chs4tpanels;
  // Order matters beyond the pairs. Row 252112 takes the blinker picture from position 0 of 261612
  // and puts it at position -1, and from there kPrevFlag hands it down row by row to 84412. A row
  // put into that run must have a picture at -1. The last five rows, 2716 to 2030, are also named
  // one by one in Chs4tAddFaultCandidates, so a changed id must change there too.
  return std::array<PanelSwitchRow, Chs4tSwitchCount>{{
      {38034,
       8,
       1,
       1,
       0,
       1030,
       1447,
       1.3f,
       false,
       {kNone, File("data\\chs4t\\rn-1.bmp"), File("data\\chs4t\\rn0.bmp"), File("data\\chs4t\\rn1.bmp"),
        File("data\\chs4t\\rn2.bmp")}},
      {37556, 8, 1, 1, 0, 1438, 1447, 1.3f, false, kPrevAll},
      {37578, 8, 1, 1, 0, 1438, 1447, 1.3f, false, kPrevAll},
      {32934, 8, 1, 1, 0, 586, 609, 0.88f, false, kPrevAll},
      {32956, 8, 1, 1, 0, 586, 609, 0.88f, false, kPrevAll},
      {45212, 8, 1, 1, 0, 1022, 1038, 1.3f, false, kPrevAll},
      {45234, 8, 1, 1, 0, 1022, 1038, 1.3f, false, kPrevAll},
      {40612,
       8,
       1,
       0,
       0,
       596,
       873,
       0.75f,
       true,
       {kNone, File("data\\chs4t\\v3c-1.bmp"), File("data\\chs4t\\v3c0.bmp"), File("data\\chs4t\\v3c1.bmp"), kNone}},
      {40634, 8, 1, 0, 0, 596, 873, 0.75f, true, kPrevM1To1},
      {26212, 17, 1, 0, 0, 680, 660, 0.75f, true, kPrevM1To1},
      {26234, 17, 1, 0, 0, 680, 660, 0.75f, true, kPrevM1To1},
      {37112,
       8,
       0,
       0,
       0,
       868,
       1700,
       0.5f,
       true,
       {kNone, File("data\\chs4t\\tyco-1.bmp"), File("data\\chs4t\\tyco0.bmp"), kNone, kNone}},
      {32612, 8, 0, 0, 0, 764, 1700, 0.5f, true, kPrevM1To0},
      {47812, 8, 0, 0, 0, 761, 1828, 0.5f, true, kPrevM1To0},
      {32812, 8, 0, 0, 0, 863, 1828, 0.5f, true, kPrevM1To0},
      {310232, 6, 0, 0, 0, 501, 253, 1.0f, false, {kNone, File("data\\chs4t\\31_nz.bmp"), kNone, kNone, kNone}},
      {1311032, 7, 0, 0, 0, 501, 253, 1.0f, false, kPrevFlag},
      {710112, 6, 0, 1, 0, 0, 243, 1.0f, false,
       Relay("data\\chs4t\\7101_hod.bmp", "data\\chs4t\\7101_torm.bmp", "data\\chs4t\\7101_otkl.bmp")},
      {1710112, 7, 0, 1, 0, 0, 243, 1.0f, false, kPrevOff},
      {710212, 6, 0, 1, 0, 0, 524, 1.0f, false,
       Relay("data\\chs4t\\7102_hod.bmp", "data\\chs4t\\7102_torm.bmp", "data\\chs4t\\7102_otkl.bmp")},
      {1710212, 7, 0, 1, 0, 0, 524, 1.0f, false, kPrevOff},
      {710312, 6, 0, 1, 0, 220, 524, 1.0f, false,
       Relay("data\\chs4t\\7103_hod.bmp", "data\\chs4t\\7103_torm.bmp", "data\\chs4t\\7103_otkl.bmp")},
      {1710312, 7, 0, 1, 0, 220, 524, 1.0f, false, kPrevOff},
      {711812, 6, 0, 1, 0, 220, 243, 1.0f, false,
       Relay("data\\chs4t\\7118_hod.bmp", "data\\chs4t\\7118_torm.bmp", "data\\chs4t\\7118_otkl.bmp")},
      {1711812, 7, 0, 1, 0, 220, 243, 1.0f, false, kPrevOff},
      {261612, 5, 0, 0, 0, 881, 365, 1.0f, true, {kNone, kNone, File("data\\chs4t\\blinker.bmp"), kNone, kNone}},
      {252112, 5, 0, 0, 0, 876, 310, 1.0f, true, {kNone, Prev(0), kNone, kNone, kNone}},
      {262112, 5, 0, 0, 0, 842, 310, 1.0f, true, kPrevFlag},
      {272112, 5, 0, 0, 0, 806, 310, 1.0f, true, kPrevFlag},
      {252212, 5, 0, 0, 0, 769, 310, 1.0f, true, kPrevFlag},
      {262212, 5, 0, 0, 0, 733, 310, 1.0f, true, kPrevFlag},
      {272212, 5, 0, 0, 0, 881, 257, 1.0f, true, kPrevFlag},
      {145212, 5, 0, 0, 0, 734, 257, 1.0f, true, kPrevFlag},
      {146212, 5, 0, 0, 0, 772, 257, 1.0f, true, kPrevFlag},
      {8212, 5, 0, 0, 0, 783, 200, 1.0f, true, kPrevFlag},
      {9212, 5, 0, 0, 0, 831, 200, 1.0f, true, kPrevFlag},
      {851212, 5, 0, 0, 0, 880, 200, 1.0f, true, kPrevFlag},
      {84412, 5, 0, 0, 0, 731, 365, 1.0f, true, kPrevFlag},
      {20112,
       17,
       0,
       0,
       0,
       579,
       42,
       1.0f,
       false,
       {kNone, File("data\\chs4t\\201nozh1.bmp"), File("data\\chs4t\\201nozh2.bmp"), kNone, kNone}},
      {2716,
       4,
       0,
       1,
       1,
       521,
       637,
       0.9f,
       true,
       {kNone, File("data\\chs4t\\fuse-1.bmp"), File("data\\chs4t\\fuse0.bmp"), kNone, File("data\\chs4t\\fuse2.bmp")}},
      {2060, 17, 0, 1, 1, 889, 540, 1.3f, true, kPrevOff},
      {2050, 17, 0, 1, 1, 980, 538, 1.3f, true, kPrevOff},
      {2040, 17, 0, 1, 1, 1074, 500, 1.5f, true, kPrevOff},
      {2030, 17, 0, 1, 1, 1169, 500, 1.5f, true, kPrevOff},
  }};
}();

// ---- Doors ----

inline constexpr int Chs4tDoorCount = 4;
// The first number is the page the door belongs to: the cases PR1 and PR2 (6 and 7), the
// high-voltage chamber (9) and the stabilizer (4). Chs4tMakeReady readies the doors as a group, so
// a new row needs no change there.
inline constexpr std::array<PanelDoorRow, Chs4tDoorCount> Chs4tDoors{{
    {6, true, 0, 0, 797, 768, 3801, 0, "data\\chs4\\door_pr.tga"},
    {7, true, 0, 0, 797, 768, 3802, 0, ""},
    {9, true, 0, 0, 880, 768, 3730, 1, "data\\chs4\\door4.bmp"},
    {4, false, 452, 587, 1024, 830, 0, 0, "data\\chs4t\\door_stab.bmp", false},
}};

// ---- Indicator lamps (each shows the Flow of its element) ----

struct Chs4tLampRow {
  // Looked up by ElementById while the load registers the lamp, which is handed the address of the
  // element's Flow. The scheme must therefore be built first, as Chs4tLoad does.
  std::uint32_t Element;
  // Number of the page, counted from 1 as in Chs4tPages.
  std::uint8_t Page;
  // Cast to unsigned 16-bit values at registration, so they must not be negative: -1 would become
  // 65535.
  std::int16_t X, Y;
  float Scale;
  std::string_view Pictures;  // base name of "1.bmp", "2.bmp", "3.bmp"; empty: the previous row's
};
// Four fans on pages of their own, then three machines drawn on the plan.
inline constexpr int Chs4tLampCount = 7;
// The fans of the second half, 2440 and 2450, borrow the pictures of the rows just before them,
// 2390 and 2400, so those pairs must stay adjacent. The same four elements cool the motors and
// reactors in Chs4tThermals.
inline constexpr std::array<Chs4tLampRow, Chs4tLampCount> Chs4tLamps{{
    {2390, 11, 143, 260, 1.0f, "data\\chs4\\vent_td"},
    {2440, 12, 143, 260, 1.0f, ""},
    {2400, 13, 307, 207, 1.0f, "data\\chs4\\vent_reak"},
    {2450, 14, 307, 207, 1.0f, ""},
    {2430, 1, 321, 302, 0.65f, "data\\chs4t\\compr"},
    {2480, 1, 842, 302, 0.65f, "data\\chs4t\\compressor"},
    {8120, 1, 978, 338, 1.0f, "data\\chs4t\\vspom"},
}};

// ---- Thermal elements (all on the plan) ----

enum class Chs4tFanByte : std::uint8_t { None, Flow, Potential };
// One heated part: its zone on the plan, how fast it warms and cools, and the state byte that lets
// it cool. FanByte() in the load turns the last two fields into a pointer for the registration.
struct Chs4tThermalRow {
  std::uint32_t Element;
  // Two corners, not a corner and a size: the first row covers 193 to 254 across and 398 to 459
  // down.
  std::int16_t X1, Y1, X2, Y2;
  // A CoolRate of 0 goes with the parts that have no fan of their own here, such as 15, 20 and 22.
  float HeatRate, CoolRate;
  std::uint32_t Fan;  // the element whose byte lets it cool
  // Picks which byte of the Fan element is watched. With None the load passes a null pointer and
  // does not look Fan up, so Fan may be 0 there.
  Chs4tFanByte FanByte;
};
// The first twelve rows are fan-cooled, six and six; the rest name themselves as Fan, or no
// element at all.
inline constexpr int Chs4tThermalCount = 19;
// Rows may share a zone: 5010, 5110 and 5210 all lie on 464, 337 to 518, 378, so one spot on the
// plan stands for three elements, each with its own heat. They also share fan 2400, while 5310 to
// 5510 depend on 2450.
inline constexpr std::array<Chs4tThermalRow, Chs4tThermalCount> Chs4tThermals = [] {
  using B = Chs4tFanByte;
  // Elements 50 to 55 are the ones RegisterRunningGear gives to the wheelsets as 50 + k, so they
  // run in the same order from left to right. The first three cool by fan 2390 and the other three
  // by 2440. Row 153 has zero rates and no fan byte.
  return std::array<Chs4tThermalRow, Chs4tThermalCount>{{
      {50, 193, 398, 254, 459, 2.0f, 2.0f, 2390, B::Flow},
      {51, 334, 398, 396, 459, 2.0f, 2.0f, 2390, B::Flow},
      {52, 485, 398, 546, 459, 2.0f, 2.0f, 2390, B::Flow},
      {53, 697, 398, 758, 459, 2.0f, 2.0f, 2440, B::Flow},
      {54, 843, 398, 904, 459, 2.0f, 2.0f, 2440, B::Flow},
      {55, 986, 398, 1047, 459, 2.0f, 2.0f, 2440, B::Flow},
      {5010, 464, 337, 518, 378, 2.0f, 2.0f, 2400, B::Flow},
      {5110, 464, 337, 518, 378, 2.0f, 2.0f, 2400, B::Flow},
      {5210, 464, 337, 518, 378, 2.0f, 2.0f, 2400, B::Flow},
      {5310, 735, 337, 789, 378, 2.0f, 2.0f, 2450, B::Flow},
      {5410, 735, 337, 789, 378, 2.0f, 2.0f, 2450, B::Flow},
      {5510, 735, 337, 789, 378, 2.0f, 2.0f, 2450, B::Flow},
      {15, 599, 373, 653, 414, 0.05f, 0.0f, 15, B::Potential},
      {20, 281, 307, 321, 360, 0.03f, 0.0f, 20, B::Potential},
      {22, 932, 307, 972, 360, 0.03f, 0.0f, 22, B::Potential},
      {823, 604, 427, 639, 456, 1.0f, 1.0f, 823, B::Potential},
      {2430, 335, 341, 362, 368, 0.12f, 0.0f, 2430, B::Potential},
      {2480, 868, 341, 895, 368, 0.12f, 0.0f, 2480, B::Potential},
      {153, 668, 373, 695, 400, 0.0f, 0.0f, 0, B::None},
  }};
}();

// ---- Breakers ----

inline constexpr int Chs4tBreakerCount = 47;
// The second number is the page: 3, 4, 5 or 17. Breakers are registered early in the load, before
// the pages themselves. Breaker 5650 is named in Chs4tMakeReady as the one to leave as registered,
// so its id must stay the same in both places.
inline constexpr std::array<PanelBreakerRow, Chs4tBreakerCount> Chs4tBreakers{{
    {15010, 3, 1, 0.55f, true, 295, 18},        {15020, 3, 1, 0.55f, true, 330, 18},
    {8260, 3, 3, 0.38f, false, 141, 141, true}, {8230, 3, 2, 0.62f, true, 218, 127},
    {8240, 3, 2, 0.62f, true, 257, 127},        {5650, 3, 2, 0.69f, false, 1595, 441},
    {3000, 3, 2, 0.55f, true, 930, 817},        {4070, 3, 2, 0.55f, true, 967, 817},
    {4090, 3, 2, 0.55f, true, 1002, 817},       {4110, 3, 2, 0.55f, true, 1039, 817},
    {8220, 3, 2, 0.55f, true, 1076, 817},       {3550, 3, 2, 0.55f, true, 1113, 817},
    {3490, 3, 2, 0.55f, true, 1151, 817},       {4620, 3, 2, 0.55f, true, 1188, 817},
    {8130, 3, 2, 0.55f, true, 1227, 817},       {8000, 3, 2, 0.55f, false, 1265, 817},
    {2760, 3, 2, 0.55f, true, 1574, 817},       {2730, 3, 2, 0.55f, true, 1613, 817},
    {2960, 3, 2, 0.55f, true, 1652, 817},       {3010, 3, 2, 0.55f, true, 1692, 817},
    {2110, 3, 2, 0.55f, true, 1731, 817},       {2690, 3, 2, 0.55f, true, 1768, 817},
    {3150, 3, 2, 0.55f, true, 932, 1032},       {3590, 3, 2, 0.55f, true, 967, 1032},
    {4050, 3, 2, 0.55f, true, 1002, 1032},      {4550, 3, 2, 0.55f, true, 1037, 1032},
    {5350, 3, 2, 0.55f, true, 1074, 1032},      {6000, 3, 2, 0.55f, true, 1111, 1032},
    {6030, 3, 2, 0.55f, true, 1148, 1032},      {6040, 3, 2, 0.55f, true, 1187, 1032},
    {8170, 3, 2, 0.55f, true, 1224, 1032},      {8300, 3, 2, 0.55f, true, 1261, 1032},
    {3020, 3, 3, 0.82f, true, 1665, 1128},      {8010, 4, 3, 0.52f, false, 876, 942},
    {8110, 5, 3, 0.85f, true, 187, 42},         {3040, 5, 3, 0.85f, true, 344, 42},
    {3030, 5, 3, 0.62f, true, 110, 432},        {8140, 5, 2, 0.62f, true, 152, 432},
    {8160, 5, 2, 0.62f, true, 192, 432},        {8180, 5, 2, 0.62f, true, 232, 432},
    {2740, 5, 2, 0.62f, true, 274, 432},        {2770, 5, 2, 0.62f, true, 316, 432},
    {2970, 5, 2, 0.62f, true, 355, 432},        {2100, 5, 2, 0.62f, true, 397, 432},
    {2520, 5, 2, 0.62f, true, 439, 432},        {2980, 17, 2, 0.91f, true, 286, 632},
    {2990, 17, 2, 0.91f, true, 363, 632},
}};

// ---- Air cocks and solenoid valves ----

inline constexpr int Chs4tCockCount = 38;
// Cocks on page 0 with place 0, 0 (99911 and 1002) are part of the air system but are shown on no
// page.
inline constexpr std::array<PanelCockRow, Chs4tCockCount> Chs4tCocks = [] {
  // Short names for the four starts, to keep the rows readable; the two "mostly" ones are where a
  // cock may be found the other way round after a load.
  constexpr auto C = PanelCockStart::Closed, O = PanelCockStart::Open, MO = PanelCockStart::MostlyOpen,
                 MC = PanelCockStart::MostlyClosed;
  // The thirteen rows marked C or MC are exactly the cocks that Chs4tMakeReady names in its two
  // lists. When a cock is added with such a start, or its start is changed, those lists have to be
  // looked at again, or making the locomotive ready may treat it as an ordinary open one.
  return std::array<PanelCockRow, Chs4tCockCount>{{
      {9712, 1, 1196, 421, 0.15f, 0, C},  {9713, 1, 42, 421, 0.15f, 0, MC},   {983, 10, 167, 496, 0.35f, 0, MO},
      {9931, 10, 10, 770, 0.35f, 1, C},   {9932, 10, 159, 827, 0.35f, 0, C},  {9881, 10, 106, 587, 0.35f, 0, MO},
      {9882, 10, 224, 694, 0.3f, 0, MO},  {9911, 10, 342, 649, 0.35f, 0, MO}, {9901, 10, 526, 731, 0.35f, 1, MO},
      {9912, 10, 476, 681, 0.35f, 0, MO}, {9902, 10, 634, 792, 0.35f, 0, MO}, {982, 10, 261, 765, 0.35f, 0, MO},
      {985, 10, 807, 563, 0.35f, 1, MO},  {998, 10, 877, 121, 0.25f, 1, MO},  {10041, 10, 789, 306, 0.2f, 1, MO},
      {10042, 10, 916, 292, 0.2f, 1, MO}, {9841, 10, 355, 840, 0.35f, 0, MO}, {9842, 10, 500, 846, 0.35f, 0, MO},
      {9721, 2, 365, 380, 0.5f, 1, C},    {9771, 2, 744, 459, 0.5f, 1, O},    {10011, 2, 841, 409, 0.25f, 1, O},
      {99911, 0, 0, 0, 1.0f, 0, C},       {1002, 0, 0, 0, 1.0f, 0, C},        {1021, 10, 402, 969, 0.2f, 1, MC},
      {987, 10, 862, 1007, 0.35f, 0, MO}, {99912, 10, 904, 151, 0.2f, 1, MC}, {10102, 6, 818, 661, 0.2f, 1, MO},
      {10104, 7, 818, 661, 0.2f, 1, MO},  {996, 1, 472, 247, 0.15f, 0, MO},   {99913, 9, 645, 130, 0.15f, 1, MC},
      {9781, 2, 297, 248, 0.5f, 1, MO},   {9811, 2, 411, 176, 0.3f, 1, MO},   {9812, 2, 317, 414, 0.5f, 1, MO},
      {986, 9, 845, 104, 0.25f, 0, MO},   {9991, 1, 455, 354, 0.15f, 1, MC},  {9993, 1, 769, 354, 0.15f, 1, MC},
      {9951, 2, 125, 402, 0.35f, 1, MO},  {10013, 1, 447, 326, 0.15f, 1, MC},
  }};
}();

// The six valves 28201 to 30202 are on page 0: they work in the air system and have no picture
// place.
inline constexpr int Chs4tValveCount = 21;
// The second number is an air volume, such as 902, and the third a cock from Chs4tCocks, with 0
// for none, as in the last two rows. So 4711 stands behind cock 987 and both of page 6's 3131x
// valves behind 10102. The ids 28201 to 30202 are repeated in Chs4tContactorSwitches, and 3980 and
// 3990 in AddSection as the pantograph volumes; change them together.
inline constexpr std::array<PanelValveRow, Chs4tValveCount> Chs4tValves{{
    {4711, 902, 987, 10, 843, 825, 0, 1.0f, 1.0f},     {3980, 9171, 10041, 10, 823, 248, 0, 1.25f, 5.0f},
    {3990, 9171, 10042, 10, 862, 248, 0, 1.25f, 5.0f}, {1580, 903, 996, 9, 170, 410, 45, 0.9f, 0.5f},
    {1590, 903, 996, 9, 110, 410, -45, 0.9f, 0.5f},    {31311, 903, 10102, 6, 470, 667, 0, 1.1f, 1.0f},
    {31312, 903, 10102, 6, 720, 667, 0, 1.1f, 1.0f},   {31321, 903, 10104, 7, 470, 667, 0, 1.1f, 1.0f},
    {31322, 903, 10104, 7, 720, 667, 0, 1.1f, 1.0f},   {71211, 903, 10102, 6, 15, 410, 0, 1.1f, 1.0f},
    {71221, 903, 10102, 6, 15, 490, 0, 1.1f, 1.0f},    {71212, 903, 10104, 7, 15, 410, 0, 1.1f, 1.0f},
    {71222, 903, 10104, 7, 15, 490, 0, 1.1f, 1.0f},    {28201, 903, 10104, 0, 0, 0, 0, 1.0f, 1.0f},
    {29201, 903, 10104, 0, 0, 0, 0, 1.0f, 1.0f},       {30201, 903, 10104, 0, 0, 0, 0, 1.0f, 1.0f},
    {28202, 903, 10104, 0, 0, 0, 0, 1.0f, 1.0f},       {29202, 903, 10104, 0, 0, 0, 0, 1.0f, 1.0f},
    {30202, 903, 10104, 0, 0, 0, 0, 1.0f, 1.0f},       {-3480, 915, 0, 10, 938, 641, 0, 1.0f, 0.5f},
    {3580, 915, 0, 10, 874, 578, 0, 1.0f, 2.0f},
}};
// The contactor valves' pressure switches (valve, element closed at 2.0).
inline constexpr std::array<std::array<std::uint32_t, 2>, 6> Chs4tContactorSwitches{
    {{28201, 28112}, {29201, 29112}, {30201, 30112}, {28202, 28212}, {29202, 29212}, {30202, 30212}}};

// ---- Running gear on the plan ----

inline constexpr std::string_view Chs4tBogieFile = "data\\chs4t\\bogie.bmp";
// With this width the first bogie, at x 104, reaches to 544 and the second, at 694, to 1134,
// leaving a gap of 150 between them.
inline constexpr std::uint16_t Chs4tBogiePictureWidth = 440, Chs4tBogiePictureHeight = 90;
// A place on a page. The fields are signed, but the load casts bogie places to unsigned values, so
// negative ones are not usable there.
struct Chs4tPoint {
  std::int16_t X, Y;
};
// Only the first bogie is registered with the picture file; the second is given an empty name, so
// the order of the two calls matters.
inline constexpr std::array<Chs4tPoint, 2> Chs4tBogies{{{104, 396}, {694, 396}}};
// Given with the first wheelset only; the other five are registered with an empty name.
inline constexpr std::string_view Chs4tWheelFile = "data\\chs4\\koleso.bmp";
inline constexpr double Chs4tWheelScale = 0.719;
inline constexpr std::int16_t Chs4tWheelsetY = 443;
// The index drives everything else about a wheelset: 0 to 2 belong to bogie 1 and 3 to 5 to bogie
// 2, the thermal element is 50 + index, and the overload settings come from the same row of
// kWheelsets in the load. Reordering these places would move a motor's data to another wheel.
inline constexpr std::array<std::int16_t, 6> Chs4tWheelsetX{175, 324, 473, 766, 914, 1062};
// One handbrake with its two pictures. The load draws the start as minus a number from 0 to 2, so
// 0, the applied state, comes up in one of three.
struct Chs4tHandbrakeRow {
  std::uint8_t Id;
  std::int16_t X, Y;
  // Released becomes the handbrake's TextureOff and Applied its TextureOn; both are loaded with
  // the blue colour key. Unlike other tables, no picture is borrowed, so both names are needed in
  // each row.
  std::string_view Released, Applied;
};
inline constexpr std::array<Chs4tHandbrakeRow, 2> Chs4tHandbrakes{
    {{1, 143, 308, "data\\chs4t\\handbrake1_0.bmp", "data\\chs4t\\handbrake1_1.bmp"},
     {6, 1068, 308, "data\\chs4t\\handbrake2_0.bmp", "data\\chs4t\\handbrake2_1.bmp"}}};
// Side of the picture in pixels: the first handbrake, at x 143, covers up to 191.
inline constexpr std::uint16_t Chs4tHandbrakePictureSize = 48;
// The pantograph symbols (scale 2.0).
inline constexpr std::array<Chs4tPoint, 2> Chs4tPantographIcons{{{329, 160}, {817, 162}}};

// ---- Places the panel overlay draws at (its own pictures, lamps and readings) ----

inline constexpr Chs4tPoint Chs4tDeskIndicator{562, 44};  // desk pop-up: the selector's dial, radius 15
inline constexpr int Chs4tDeskIndicatorRadius = 15;
inline constexpr Chs4tPoint Chs4tDrumPicture{50, 578};  // high-voltage chamber
// From 50, 578 the picture reaches to 136 across and 658 down, nearly the same area as
// Chs4tCrankZone.
inline constexpr std::uint16_t Chs4tDrumPictureWidth = 86, Chs4tDrumPictureHeight = 80;
// Two corners, X1, Y1, X2, Y2. The overlay table needs a size and subtracts: 136 - 50 = 86 wide
// and 657 - 577 = 80 high, the size of the drum picture but one pixel higher up. If the drum is
// moved, move this zone too.
inline constexpr std::array<std::int16_t, 4> Chs4tCrankZone{50, 577, 136, 657};
// Corners again, giving a needle area of 104 x 23 pixels.
inline constexpr std::array<std::int16_t, 4> Chs4tThermometer{441, 565, 545, 588};
inline constexpr Chs4tPoint Chs4tControllerText{140, 635};
inline constexpr double Chs4tControllerTextScale = 0.75;
// Plan: the main switch's bar (open: 23 pixels from x 640; closed: 10 from x 660), the louvres.
inline constexpr Chs4tPoint Chs4tMainSwitchBar{640, 161};
// Both states are measured from the page origin, not from each other: open the bar runs from 640
// to 663, closed from 660 to 670, with one height for both.
inline constexpr std::int16_t Chs4tMainSwitchBarOpen = 23, Chs4tMainSwitchBarClosedX = 660,
                              Chs4tMainSwitchBarClosed = 10, Chs4tMainSwitchBarHeight = 3;
// Loaded as a texture by LoadModelsAndTextures and named again in the overlay places, where it
// stands in for a size: both louvre places give 0 x 0 and this file.
inline constexpr std::string_view Chs4tLouvreFile = "data\\chs4t\\zhalusi.bmp";
inline constexpr std::array<Chs4tPoint, 2> Chs4tLouvres{{{193, 167}, {940, 196}}};
// Has no size of its own here; the overlay table passes it as a click spot on the plan.
inline constexpr Chs4tPoint Chs4tUncouplingSpot{1180, 438};
inline constexpr Chs4tPoint Chs4tChangeCabButton{584, 40};
// Wall behind cab 2: the relay lamps (radius 5) and the energy counter (scale 0.55).
inline constexpr std::array<Chs4tPoint, 2> Chs4tRelayDots{{{753, 156}, {871, 156}}};
inline constexpr int Chs4tRelayDotRadius = 5;
// Belongs to page 5, which the overlay table writes as a bare number.
inline constexpr Chs4tPoint Chs4tEnergyCounter{613, 297};
inline constexpr double Chs4tEnergyCounterScale = 0.55;
// Wall behind cab 1: the two supply dots (a "." at scale 3), switch 560's position, the lamp
// boxes of the automatic driving (48 x 27) and its two rows of eighteen lamps (20 x 23), with
// their captions over them.
inline constexpr std::array<Chs4tPoint, 2> Chs4tSupplyDots{{{243, 494}, {397, 1025}}};
inline constexpr double Chs4tSupplyDotScale = 3.0;
// Lies 20 right and 28 below the place of control 560 in Chs4tControls (624, 424), so the reading
// sits by the switch. Move the two together.
inline constexpr Chs4tPoint Chs4tSwitch560Text{644, 452};
// In the order of the row switches 5611 to 5617, each box about 46 pixels left of its switch and
// 32 to 36 below: 5611 is at 1631, 58 and its box at 1584, 94. A moved switch needs its box moved
// by the same amount.
inline constexpr std::array<Chs4tPoint, 7> Chs4tLampBoxes{
    {{1584, 94}, {1587, 229}, {1588, 362}, {1712, 93}, {1714, 227}, {1716, 360}, {1717, 492}}};
inline constexpr std::int16_t Chs4tLampBoxWidth = 48, Chs4tLampBoxHeight = 27;
// The Y row is the upper one, from 220 to 243, and the Z row the lower, from 272 to 295, which
// leaves 29 pixels between them.
inline constexpr std::int16_t Chs4tLampRowZ = 272, Chs4tLampRowY = 220, Chs4tRowLampWidth = 20, Chs4tRowLampHeight = 23;
// Left edges, one lamp for each of the eighteen switches 5661 to 56618. The steps are 42 to 44
// pixels and uneven, so they are listed and not computed.
inline constexpr std::array<std::int16_t, 18> Chs4tLampRowZx{763,  806,  848,  891,  934,  977,  1020, 1064, 1107,
                                                             1151, 1194, 1238, 1281, 1324, 1368, 1411, 1453, 1496};
// Each lamp is 20 to 23 pixels left of the Z lamp with the same index. The table below walks both
// arrays with one index, so they must keep the same length.
inline constexpr std::array<std::int16_t, 18> Chs4tLampRowYx{740,  784,  827,  870,  913,  956,  1000, 1043, 1086,
                                                             1129, 1173, 1216, 1259, 1302, 1346, 1388, 1431, 1473};
// Each caption starts one pixel left of its row's first lamp and two or three pixels above it.
inline constexpr Chs4tPoint Chs4tLampRowYCaption{739, 217}, Chs4tLampRowZCaption{762, 270};

// 17 places written out, 7 lamp boxes and 2 x 18 row lamps make 60. The 17 must be raised with
// each place added to the list by hand; if the total is too small the build fails, and if it is
// too large empty places are left at the end.
inline constexpr std::size_t Chs4tOverlayPlaceCount = 17 + Chs4tLampBoxes.size() + 2 * Chs4tLampRowZx.size();
// Run at compile time, so a write past the end of the array is a compile error and not a fault at
// run time.
inline constexpr auto Chs4tOverlayPlaces = [] {
  using enum PanelOverlay;
  // Only the first 17 entries are given here; the others start zeroed and are filled below. The
  // last of the 17 covers both captions in one rectangle: 1496 + 20 - 739 = 777 wide and 272 + 23
  // - 217 = 78 high.
  std::array<PanelOverlayPlace, Chs4tOverlayPlaceCount> places{{
      PanelOverlayDisc(Chs4tDeskPage, Chs4tDeskIndicator.X, Chs4tDeskIndicator.Y, Chs4tDeskIndicatorRadius, Picture),
      {Chs4tHighVoltagePage, Chs4tDrumPicture.X, Chs4tDrumPicture.Y, Chs4tDrumPictureWidth, Chs4tDrumPictureHeight,
       Picture},
      {Chs4tHighVoltagePage, Chs4tCrankZone[0], Chs4tCrankZone[1],
       static_cast<std::int16_t>(Chs4tCrankZone[2] - Chs4tCrankZone[0]),
       static_cast<std::int16_t>(Chs4tCrankZone[3] - Chs4tCrankZone[1]), Picture},
      PanelOverlayReading(Chs4tHighVoltagePage, Chs4tControllerText.X, Chs4tControllerText.Y, 5,
                          Chs4tControllerTextScale, DarkReading),
      {Chs4tHighVoltagePage,
       Chs4tThermometer[0],
       Chs4tThermometer[1],
       static_cast<std::int16_t>(Chs4tThermometer[2] - Chs4tThermometer[0]),
       static_cast<std::int16_t>(Chs4tThermometer[3] - Chs4tThermometer[1]),
       Needle,
       {},
       "Температура трансформатора"},
      {Chs4tPlanPage, Chs4tMainSwitchBar.X, Chs4tMainSwitchBar.Y, Chs4tMainSwitchBarOpen, Chs4tMainSwitchBarHeight,
       Picture},
      {Chs4tPlanPage, Chs4tLouvres[0].X, Chs4tLouvres[0].Y, 0, 0, Picture, Chs4tLouvreFile},
      {Chs4tPlanPage, Chs4tLouvres[1].X, Chs4tLouvres[1].Y, 0, 0, Picture, Chs4tLouvreFile},
      PanelOverlayClickSpot(Chs4tPlanPage, Chs4tUncouplingSpot.X, Chs4tUncouplingSpot.Y),
      PanelOverlayChangeCab(Chs4tPlanPage, Chs4tChangeCabButton.X, Chs4tChangeCabButton.Y),
      PanelOverlayDisc(5, Chs4tRelayDots[0].X, Chs4tRelayDots[0].Y, Chs4tRelayDotRadius, Lamp),
      PanelOverlayDisc(5, Chs4tRelayDots[1].X, Chs4tRelayDots[1].Y, Chs4tRelayDotRadius, Lamp),
      PanelOverlayReading(5, Chs4tEnergyCounter.X, Chs4tEnergyCounter.Y, 6, Chs4tEnergyCounterScale, LightReading),
      PanelOverlayReading(3, Chs4tSupplyDots[0].X, Chs4tSupplyDots[0].Y, 1, Chs4tSupplyDotScale, Picture),
      PanelOverlayReading(3, Chs4tSupplyDots[1].X, Chs4tSupplyDots[1].Y, 1, Chs4tSupplyDotScale, Picture),
      PanelOverlayReading(3, Chs4tSwitch560Text.X, Chs4tSwitch560Text.Y, 2, 1.0, LightReading),
      // The rows' captions, written over them from the first lamp to past the last.
      {3, Chs4tLampRowYCaption.X, Chs4tLampRowYCaption.Y,
       static_cast<std::int16_t>(Chs4tLampRowZx.back() + Chs4tRowLampWidth - Chs4tLampRowYCaption.X),
       static_cast<std::int16_t>(Chs4tLampRowZ + Chs4tRowLampHeight - Chs4tLampRowYCaption.Y), Picture},
  }};
  // Index of the first free entry. It must equal the number of places written out above, the same
  // 17 as in the count: a smaller start would overwrite the captions' place, a larger one would
  // run past the end.
  std::size_t k = 17;
  // Fills entries 17 to 23.
  for (const Chs4tPoint& b : Chs4tLampBoxes) places[k++] = {3, b.X, b.Y, Chs4tLampBoxWidth, Chs4tLampBoxHeight, Lamp};
  // Puts the Z lamp and the Y lamp of one index side by side: entries 24 and 25 for the first
  // pair, 58 and 59 for the last, which ends exactly at the array's size.
  for (std::size_t n = 0; n < Chs4tLampRowZx.size(); ++n) {
    places[k++] = {3, Chs4tLampRowZx[n], Chs4tLampRowZ, Chs4tRowLampWidth, Chs4tRowLampHeight, Lamp};
    places[k++] = {3, Chs4tLampRowYx[n], Chs4tLampRowY, Chs4tRowLampWidth, Chs4tRowLampHeight, Lamp};
  }
  return places;
}();
