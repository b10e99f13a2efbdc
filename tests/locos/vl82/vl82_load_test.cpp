// The VL82M's load: the variant of the locomotive number, the tables it fills and their order,
// the breakers, terminal pins and fault candidates, and its row of the unit table.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/loco_units.h"
#include "tests/locos/vl82/vl82_fixture.h"

namespace vl82test {
namespace {

// Parsing skips leading blanks, takes a sign and stops at the first character that does not fit,
// so "42abc" gives 42 and "4.2" gives 4. The prefixes 0x, 0X, $ and x switch to hexadecimal, where
// 2A is 2 × 16 + 10 = 42.
TEST(Vl82Number, ReadsLikeTheLoad) {
  struct Case {
    const char* text;
    std::int64_t value;
  };
  // Text without a usable digit gives 0 rather than an error, including a bare "0x". A value too
  // large is held at 999999999 instead of wrapping round, as the eleven-digit row shows.
  const Case cases[] = {
      {"42", 42},   {"042", 42},  {"  49", 49}, {"42abc", 42},
      {"0x2A", 42}, {"0X2a", 42}, {"$2a", 42},  {"x2A", 42},
      {"-42", -42}, {"+49", 49},  {"", 0},      {"abc", 0},
      {"0x", 0},    {"001", 1},   {"4.2", 4},   {"99999999999", 999999999},
  };
  for (const Case& c : cases) EXPECT_EQ(Vl82LocoNumber(c.text), c.value) << '"' << c.text << '"';
}

// One load per case, each from empty tables, so nothing of the variant before can leak into the
// next. Numbers 0 and 1 get the electro-pneumatic brake here, 42 and 49 do not, and the spelling
// does not matter: "0x2A" is read as 42.
TEST_F(Vl82, VariantFollowsTheLocomotiveNumber) {
  struct Case {
    const char* locNum;
    bool ept;
  };
  const Case cases[] = {{"001", true}, {"042", false}, {"49", false}, {"42abc", false}, {"0x2A", false}, {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("LocNum \"") + c.locNum + "\"");
    Load(c.locNum);
    EXPECT_EQ(EptEquipped, c.ept ? 1 : 0);
    // The description's own elements, after the main program's 100 and 999.
    EXPECT_EQ(CircuitElementCount - 2, c.ept ? 1224 : 1215);
    EXPECT_EQ(CircuitLinkCount, c.ept ? 328 : 326);
    // Stops the case if the count is wrong, since the checks below read blocks 1 to 3. The tables
    // are counted from 1.
    ASSERT_EQ(CircuitBlockCount, 3);
    EXPECT_EQ(CircuitBlocks[1].FirstIndex, 2);
    EXPECT_EQ(CircuitBlocks[1].LastIndex, 280);
    EXPECT_EQ(CircuitBlocks[2].FirstIndex, 730);
    EXPECT_EQ(CircuitBlocks[2].LastIndex, 734);
    // The brake variant has 1224 - 1215 = 9 more elements, and they lie before the third block, so
    // its limits move by the same nine: 1174 becomes 1183 and 1178 becomes 1187. Blocks 1 and 2
    // come earlier and stay put.
    EXPECT_EQ(CircuitBlocks[3].FirstIndex, c.ept ? 1183 : 1174);
    EXPECT_EQ(CircuitBlocks[3].LastIndex, c.ept ? 1187 : 1178);
    EXPECT_EQ(CabControlCount, c.ept ? 47 : 46);
    // An index of 0 means that no control has this id; 8192 is the one control that makes 47 out
    // of 46.
    EXPECT_EQ(ControlIndexOf(8192) != 0, c.ept);
    EXPECT_EQ(Declared(8963), c.ept);
    EXPECT_EQ(Declared(819412), c.ept);

    // The distributors: the passenger one takes the EPT mode, the freight one never touches it.
    Cock(111).Open = 1;
    // Cleared just before the step, so a mode other than 0 afterwards can only have been written
    // by the step itself.
    LocoSections[1].Brake.EptMode = 0;
    Vl82StepPneumatics();
    EXPECT_EQ(LocoSections[1].Brake.EptMode != 0, c.ept);
  }
}

// Other code finds entries of these tables by position, counted from 1, so the sizes and the order
// are fixed here along with the contents. A new entry in the load changes the numbers below.
TEST_F(Vl82, TablesInTheirOrder) {
  Load("001");
  EXPECT_EQ(LocoModelCount, 15);
  EXPECT_EQ(LocoTextureCount, 3);
  EXPECT_EQ(LocoSectionCount, 2);
  EXPECT_EQ(BogieCount, 4);
  EXPECT_EQ(WheelsetCount, 8);
  EXPECT_EQ(HandbrakeCount, 2);
  EXPECT_EQ(CabPageCount, 13);
  EXPECT_EQ(SchemeSheetCount, 4);
  EXPECT_EQ(IndicatorLampCount, 8);
  EXPECT_EQ(GaugeCount, 12);
  EXPECT_EQ(PanelSwitchCount, 45);
  EXPECT_EQ(AirVolumeCount, 14);
  EXPECT_EQ(AirCockCount, 21);
  EXPECT_EQ(SolenoidValveCount, 2);

  // Models and textures from the numbered folder, in their table order.
  const auto models = engine_.Calls("LoadModel");
  // The 15 table models are followed by the two section bodies, so indices 0 to 16 are read below;
  // with fewer calls the test has to stop here.
  ASSERT_GE(models.size(), 17u);
  EXPECT_EQ(models[0].args[0], "data\\vl82\\001\\cab.dmd");
  EXPECT_EQ(models[14].args[0], "data\\vl82\\001\\strelka_amp2.dmd");
  EXPECT_EQ(models[15].args[0], "data\\vl82\\001\\vl82a.dmd");
  EXPECT_EQ(models[16].args[0], "data\\vl82\\001\\vl82b.dmd");

  // Sections: batteries, chargers, pantographs and their icons; section 2 wears section 1's texture.
  const TLocoSection& s1 = LocoSections[1];
  const TLocoSection& s2 = LocoSections[2];
  // Ids that belong to a section end in its number: 15011 for section 1, 15012 for section 2.
  EXPECT_EQ(s1.SectionParam2, 15011u);
  EXPECT_EQ(s2.SectionParam2, 15012u);
  EXPECT_EQ(s1.ChargeElementId, 142101u);
  EXPECT_EQ(s2.ChargeElementId, 142102u);
  EXPECT_EQ(s1.ChargeCapacity, 5760000.0f);
  EXPECT_EQ(s1.SectionParam5, 11u);
  EXPECT_EQ(s2.SectionParam5, 12u);
  EXPECT_EQ(s1.SectionParam6, 0u);
  EXPECT_EQ(s1.PantographVolumeId, 24501u);
  EXPECT_EQ(s2.PantographVolumeId, 24502u);
  EXPECT_EQ(s2.PantographSymbols[0].X, 716);
  EXPECT_EQ(s2.PantographSymbols[0].Y, 483);
  EXPECT_FLOAT_EQ(s1.PantographSymbols[0].Scale, 1.75f);
  EXPECT_NE(s1.BodyTexture, 0);
  EXPECT_EQ(s2.BodyTexture, s1.BodyTexture);
  EXPECT_NE(s1.BodyModel, s2.BodyModel);
  EXPECT_EQ(s1.ControllerPosition, 20.0f);
  EXPECT_EQ(s2.ControllerPosition, 20.0f);

  // Wheelsets: motors, overcurrent relays (opening), bogies; bogies carry two axles.
  const std::uint32_t motors[8] = {14101, 14201, 14301, 14401, 14402, 14302, 14202, 14102};
  // The minus sign marks an opening contact and is not part of the element id. Both wheelsets of a
  // bogie share one relay: wheelsets 1 and 2 have -1817111, wheelsets 3 and 4 have -1817211.
  const std::int32_t relays[8] = {-1817111, -1817111, -1817211, -1817211, -1817221, -1817221, -1817121, -1817121};
  for (int i = 1; i <= 8; ++i) {
    const TWheelset& w = Wheelsets[static_cast<std::size_t>(i)];
    EXPECT_EQ(w.Id, motors[i - 1]) << i;
    EXPECT_EQ(w.MotorElementId, relays[i - 1]) << i;
    EXPECT_EQ(w.MotorCode, 882);
    EXPECT_EQ(w.MotorParameter, 700);
    EXPECT_EQ(w.BrakeVolumeId, 17u);
    // Integer division pairs the axles: wheelsets 1 and 2 give bogie 1, 3 and 4 give bogie 2, and
    // 8 gives 9 / 2 = 4.
    EXPECT_EQ(w.Bogie, (i + 1) / 2);
    // The relay id loses its sign before the cast; a negative number cast to unsigned would turn
    // into a huge id that no element has.
    EXPECT_TRUE(Declared(motors[i - 1]) && Declared(static_cast<std::uint32_t>(-relays[i - 1]))) << i;
  }
  for (int b = 1; b <= 4; ++b) {
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].AxlesPerBogie, 2);
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Section, b <= 2 ? 1 : 2);
  }

  // Both handbrakes start applied.
  EXPECT_EQ(Handbrakes[1].Applied, 1);
  EXPECT_EQ(Handbrakes[2].Applied, 1);
  EXPECT_EQ(HandbrakeIndex[1], 1);
  EXPECT_EQ(HandbrakeIndex[8], 2);
  EXPECT_NE(Handbrakes[2].TextureOn, Handbrakes[2].TextureOff);

  // Lamps on the potential of the fans and compressors, on the current of the auxiliary compressors.
  EXPECT_EQ(IndicatorLamps[1].State, reinterpret_cast<std::uint8_t*>(&E(142101).Potential));
  // The lamp holds the address of a byte inside the element, not a copy of its value, so it
  // follows the circuit without being updated. That is why pointers are compared here.
  EXPECT_EQ(IndicatorLamps[6].State, reinterpret_cast<std::uint8_t*>(&E(1412102).Potential));
  EXPECT_EQ(IndicatorLamps[8].State, &E(1412202).Flow);

  // Page captions in the program's text.
  EXPECT_EQ(CabPages[2].Caption, ORV_CP1251("cabin №1, АЗВ"));
  EXPECT_EQ(CabPages[13].Caption, "The high-voltage");
  EXPECT_EQ(CabPages[8].PlanPage, 1);

  EXPECT_EQ(CabLightColor, 0xddffffu);
  EXPECT_FLOAT_EQ(DriverEyeY, 5.9f);
  EXPECT_FLOAT_EQ(LocoBrakeForceFactor, 14.0f);
  EXPECT_EQ(PlanCabZone2[3], 243);
}

TEST_F(Vl82, WeakComputerRegistersNoSheetButTheSameDrawing) {
  Load("001");
  const std::int32_t lines = SchemeLineCount;
  EXPECT_EQ(lines, 4448);
  // The load is spelled out instead of calling Load, because Load resets the world first and would
  // set WeakComputer back to false. The flag has to be set between the reset and the unit's load.
  ResetUnitWorld();
  WeakComputer = true;
  SetLocNum("001");
  RegisterMainProgramElements();
  Vl82Load();
  EXPECT_EQ(SchemeSheetCount, 0);
  // Leaving out the sheets must not leave out the drawing: the number of lines has to equal that
  // of the normal load.
  EXPECT_EQ(SchemeLineCount, lines);
}

TEST_F(Vl82, CabControlsWithKeysPicturesAndClicks) {
  Load("001");
  struct Key {
    std::uint32_t id;
    std::int16_t key, max;
    std::uint8_t click;
  };
  // Each row gives id, virtual key code, highest position and click flag. Letter codes equal their
  // capitals, so 85 is U and 78 is N. Controls 340 and 341 carry key 0 because the unit's own
  // input reads their keys.
  const Key keys[] = {{22314, 85, 1, 1},  {1505, 78, 1, 0}, {22316, 75, 0, 1}, {2286, 32, 0, 0},
                      {22517, 220, 2, 1}, {8192, 86, 2, 1}, {340, 0, 2, 0},    {341, 0, 4, 0}};
  for (const Key& k : keys) {
    const TCabControl& c = Control(k.id);
    EXPECT_EQ(c.Key, k.key) << k.id;
    EXPECT_EQ(c.MaxPosition, k.max) << k.id;
    EXPECT_EQ(c.ClickSound, k.click) << k.id;
    EXPECT_EQ(c.Page, 0) << k.id;
  }
  EXPECT_EQ(Control(340).Position, 1);  // the reverser starts in neutral
  // The first 26 places hold the controls on page 0 that are worked by key or handle, and the
  // picture controls begin at 27. Index 47 is filled only in the variant with the
  // electro-pneumatic brake.
  EXPECT_EQ(CabControls[1].Id, 22314u);
  EXPECT_EQ(CabControls[26].Id, 341u);
  EXPECT_EQ(CabControls[27].Id, 22712u);
  EXPECT_EQ(CabControls[47].Id, 15012u);
  // Picture controls: two pictures, the second of a pair copies the first's.
  EXPECT_EQ(Control(22718).Position, 0);
  // Checked against 0 first; otherwise the two comparisons below would also pass with both
  // controls left without pictures.
  EXPECT_NE(Control(461).PositionTextures[2], 0);
  EXPECT_EQ(Control(462).PositionTextures[2], Control(461).PositionTextures[2]);
  EXPECT_EQ(Control(462).PositionTextures[3], Control(461).PositionTextures[3]);
  EXPECT_EQ(Control(1512).Page, 8);
  EXPECT_EQ(Control(15012).X, 787);
}

// The start positions are drawn anew in each load, so one load proves nothing. The test adds up
// many loads and accepts a range around the expected share instead of an exact count.
TEST_F(Vl82, RandomStartsOneTimeInTwenty) {
  // Over every control that starts at random: mostly 1, but 0 now and then; 461 and 462 the reverse.
  const std::uint32_t mostlyOn[] = {22712, 22722, 22714, 22724, 22716, 22726, 227110, 227210, 17181,
                                    17182, 1101,  1102,  1512,  21,    22,    15011,  15012};
  int on = 0, draws = 0, off46 = 0;
  // Forty loads of 17 controls make 680 draws. At one 0 in twenty about 646 of them should be 1.
  constexpr int kLoads = 40;
  for (int i = 0; i < kLoads; ++i) {
    Load("001");
    for (std::uint32_t id : mostlyOn) {
      on += Control(id).Position;
      ++draws;
    }
    off46 += (Control(461).Position == 0) + (Control(462).Position == 0);
  }
  // The lower limit is 680 × 88 / 100 = 598, well under the expected 646. The upper one asks for
  // at least one 0 among the 680, which a true chance of one in twenty practically never misses.
  EXPECT_GT(on, draws * 88 / 100);
  EXPECT_LT(on, draws);
  // For 461 and 462 position 0 is the usual one: 80 draws, about 76 zeros expected, more than 64
  // required.
  EXPECT_GT(off46, 2 * kLoads * 80 / 100);
}

TEST_F(Vl82, PanelSwitchesAndTheirPictures) {
  Load("001");
  // The selector indicators first, then the relays (page 4 before page 5), the governor last.
  EXPECT_EQ(PanelSwitches[1].Id, 7112u);
  EXPECT_EQ(PanelSwitches[6].Id, 70212u);
  EXPECT_EQ(PanelSwitches[6].Page, 13);
  EXPECT_EQ(PanelSwitches[7].Id, 205112u);
  EXPECT_EQ(PanelSwitches[8].Id, 205212u);
  EXPECT_EQ(PanelSwitches[9].Id, 267112u);
  EXPECT_EQ(PanelSwitches[45].Id, 23012u);
  EXPECT_EQ(PanelSwitches[45].PushButton, 1);
  int relays = 0;
  for (int i = 1; i <= PanelSwitchCount; ++i) {
    const TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
    EXPECT_TRUE(Declared(s.Id)) << s.Id;
    // Using both positions is what tells a relay from the selector indicators and the governor.
    // With 6 indicators in front and the governor last, 45 - 6 - 1 = 38 relays remain.
    if (s.UsesPosition1 == 1 && s.UsesPosition2 == 1) ++relays;
  }
  EXPECT_EQ(relays, 38);
  // Set A shows relay1_0 closed, set B relay1_-1 closed: the two sets swap their first two pictures.
  const TPanelSwitch& a = PanelSwitches[7];
  // The governor holds the last place, so the entry before it, number 44, is the last relay and
  // stands for set B.
  const TPanelSwitch& b = PanelSwitches[static_cast<std::size_t>(PanelSwitchCount - 1)];
  const auto loaded = engine_.Calls("LoadTextureFromFile");
  // Turns a texture handle back into its file name. The recording engine gives out handles from
  // 201 in the order of loading, so handle 203 is the third recorded call. An unknown handle gives
  // an empty text, which fails the comparison.
  const auto file = [&](std::uint16_t handle) {
    for (std::size_t i = 0; i < loaded.size(); ++i)
      if (201 + static_cast<int>(i) == handle) return loaded[i].args[0];
    return std::string();
  };
  EXPECT_EQ(file(a.Textures[1]), "data\\vl82\\relay1_0.bmp");
  EXPECT_EQ(file(a.Textures[3]), "data\\vl82\\relay1_2.bmp");
  EXPECT_EQ(file(b.Textures[1]), "data\\vl82\\relay1_-1.bmp");
  EXPECT_EQ(file(b.Textures[4]), "data\\vl82\\relay1_2.bmp");
  // Equal handles show that the second indicator reuses the picture already loaded for the first
  // one; a second load would have received a new number.
  EXPECT_EQ(PanelSwitches[2].Textures[1], PanelSwitches[1].Textures[1]);
  EXPECT_EQ(PanelSwitches[1].Textures[2], 0);
}

TEST_F(Vl82, BreakersTurnTheirElementsIntoBreakerElements) {
  // Seeded before the load because the load draws random start values; with a fixed seed every run
  // sees the same ones.
  SetRandomSeed(7);
  Load("001");
  ASSERT_EQ(BreakerCount, 44);
  EXPECT_EQ(Breakers[1].Id, 2111u);
  EXPECT_EQ(Breakers[2].Id, 2112u);
  EXPECT_EQ(Breakers[2].Page, 3);
  EXPECT_EQ(Breakers[33].Id, 21321u);
  EXPECT_EQ(Breakers[44].Id, 21272u);
  int elements = 0;
  for (int i = 1; i <= BreakerCount; ++i) {
    const TBreaker& b = Breakers[static_cast<std::size_t>(i)];
    EXPECT_EQ(b.Kind, 3);
    // Entries 1 to 32 belong to the larger panels and 33 to 44 to the tambour panels, which have
    // their own height and scale. The start state is fixed just for the latter.
    if (i > 32) {
      EXPECT_EQ(b.State, 0) << b.Id;  // the tambour panels start off
      EXPECT_EQ(b.Y, 86);
      EXPECT_FLOAT_EQ(b.Scale, 0.6f);
    } else {
      EXPECT_EQ(b.Y, 169);
      EXPECT_FLOAT_EQ(b.Scale, 0.69f);
    }
    // Not every breaker on the panels has an element in the circuit description: 33 do, and the 11
    // ids listed at the end do not, which makes up the 44.
    if (Declared(b.Id)) {
      ++elements;
      EXPECT_EQ(E(b.Id).Load, 100) << b.Id;
      EXPECT_EQ(E(b.Id).Contact, 0) << b.Id;
    }
  }
  EXPECT_EQ(elements, 33);
  for (std::uint32_t id : {2181u, 2182u, 2192u, 21101u, 21102u, 21161u, 21162u, 21171u, 21172u, 21142u, 21182u})
    EXPECT_FALSE(Declared(id)) << id;
}

TEST_F(Vl82, TerminalPinsPageByPage) {
  Load("001");
  ASSERT_EQ(TerminalPinCount, 1528);
  // Pins for each pair of pages, one page per section. They add up to 764, and twice that is the
  // 1528 checked above.
  const int perPage[] = {73, 102, 69, 142, 217, 161};
  std::vector<int> counts(14, 0);
  for (int i = 1; i <= TerminalPinCount; ++i) {
    const TTerminalPin& p = TerminalPins[static_cast<std::size_t>(i)];
    // These limits must hold before the counting below, because the page number is used as an
    // index into a vector of 14 entries.
    ASSERT_GE(p.Page, 2);
    ASSERT_LE(p.Page, 13);
    ++counts[p.Page];
    EXPECT_EQ(p.Radius, 7);
  }
  // Pair k covers pages 2 + 2k and 3 + 2k, so k = 4 stands for pages 10 and 11 with 217 pins each.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(counts[static_cast<std::size_t>(2 + 2 * k)], perPage[k]) << "page " << 2 + 2 * k;
    EXPECT_EQ(counts[static_cast<std::size_t>(3 + 2 * k)], perPage[k]) << "page " << 3 + 2 * k;
  }
  // Telling rows: the first pins of pages 2, 10 and 12.
  struct Row {
    int index, x, y;
    std::uint32_t element;
    int page;
  };
  // Number of pins before page 10: 2 × 386 = 772, so its first pin is number 773. Page 12 begins
  // after another 434, at number 1207.
  const int page10 = 2 * (73 + 102 + 69 + 142);
  const int page12 = page10 + 2 * 217;
  const Row rows[] = {
      {1, 187, 575, 150111, 2},         {2, 221, 571, 150111, 2},          {3, 189, 597, 150121, 2},
      {4, 223, 595, 150121, 2},         {74, 187, 575, 150112, 3},         {page10 + 1, 544, 35, 311, 10},
      {page10 + 2, 575, 35, 311, 10},   {page10 + 3, 544, 57, 312, 10},    {page10 + 4, 574, 56, 312, 10},
      {page10 + 218, 544, 35, 311, 11}, {page12 + 1, 253, 15, 152731, 12}, {page12 + 2, 291, 16, 152731, 12}};
  for (const Row& r : rows) {
    const TTerminalPin& p = TerminalPins[static_cast<std::size_t>(r.index)];
    EXPECT_EQ(p.X, r.x) << r.index;
    EXPECT_EQ(p.Y, r.y) << r.index;
    EXPECT_EQ(p.ElementId, r.element) << r.index;
    EXPECT_EQ(p.Page, r.page) << r.index;
  }
  // A section-2 page: the same places, ids ending in 1 moved to section 2 except train wires and 999.
  const int page4 = 2 * 73, page5 = page4 + 102;
  // Pin k of page 4 is compared with pin k of page 5, that is 147 with 249 at the start. Both
  // pages must list their pins in the same order.
  for (int k = 1; k <= 102; ++k) {
    const TTerminalPin& a = TerminalPins[static_cast<std::size_t>(page4 + k)];
    const TTerminalPin& b = TerminalPins[static_cast<std::size_t>(page5 + k)];
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    const std::uint32_t id = a.ElementId;
    // Train wires run through both sections under one id, so 311 stays 311 although it ends in 1,
    // while an id such as 150111 becomes 150112 for section 2.
    const bool trainWire = (id >= 311 && id <= 319) || (id >= 3110 && id <= 3199) || (id >= 31100 && id <= 31114);
    EXPECT_EQ(b.ElementId, id == 999 || trainWire || id % 10 != 1 ? id : id + 1) << id;
  }
  // The pins name 352 ids; 114 of them (and the return node) are no element.
  std::set<std::uint32_t> ids, undeclared;
  // Many pins share an element, so sets are used to count each id once: 1528 pins come down to 352
  // ids.
  for (int i = 1; i <= TerminalPinCount; ++i) {
    const std::uint32_t id = TerminalPins[static_cast<std::size_t>(i)].ElementId;
    ids.insert(id);
    if (!Declared(id)) undeclared.insert(id);
  }
  EXPECT_EQ(ids.size(), 352u);
  EXPECT_EQ(undeclared.size(), 114u);
  for (std::uint32_t id : {314u, 3118u, 3198u, 31114u, 15181u, 150171u, 152792u})
    EXPECT_TRUE(undeclared.count(id)) << id;
}

TEST_F(Vl82, FaultCandidatesInTheirOrder) {
  Load("001");
  ASSERT_EQ(FaultCandidateCount, 77);
  EXPECT_EQ(FaultCandidates[1].ElementId, 11u);
  EXPECT_EQ(FaultCandidates[1].Kind, 0);
  EXPECT_EQ(FaultCandidates[28].ElementId, 3182u);
  EXPECT_EQ(FaultCandidates[28].Kind, 2);
  EXPECT_EQ(FaultCandidates[77].ElementId, 12u);
  EXPECT_EQ(FaultCandidates[77].Kind, 2);
  int kind2 = 0, declared = 0;
  for (int i = 1; i <= FaultCandidateCount; ++i) {
    const TFaultCandidate& f = FaultCandidates[static_cast<std::size_t>(i)];
    kind2 += f.Kind == 2 ? 1 : 0;
    declared += Declared(f.ElementId) ? 1 : 0;
  }
  EXPECT_EQ(kind2, 10);
  // One of the 77 candidates names an id without a circuit element, so code that applies a fault
  // has to reckon with a failed lookup.
  EXPECT_EQ(declared, 76);
  EXPECT_FALSE(Declared(1222121));
}

TEST_F(Vl82, ElementOneHundredIsDeclaredAgain) {
  Load("001");
  // The main program's 100 and 999 take indices 1 and 2, and the description starts at 3 with
  // another 100. The lookup must return the later entry, although the first one stays in the
  // table.
  EXPECT_EQ(ElementIndexOf(100), 3);
  EXPECT_EQ(CircuitElements[1].Id, 100u);
  EXPECT_EQ(CircuitElements[3].ParentId, 100);
  EXPECT_EQ(ElementIndexOf(999), 2);
}

// Needs no load and no fixture: the row is found by type code, and the function addresses show
// that the dispatcher would call this unit.
TEST(Vl82Unit, RowOfTypeCode882) {
  const TLocoUnit* row = FindLocoUnit(882);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Load, &Vl82Load);
  EXPECT_EQ(row->StepPneumatics, &Vl82StepPneumatics);
}

}  // namespace
}  // namespace vl82test
