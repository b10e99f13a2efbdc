// The VL80T's load: the variant of the locomotive number, the tables it fills and their order,
// the controls, breakers, panel switch, terminal pins and fault candidates, the ready state and
// its row of the unit table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/loco_units.h"
#include "tests/locos/vl80t/vl80t_fixture.h"

namespace vl80ttest {
namespace {

// The 23 circuit elements that breakers switch: the 28 breaker ids less 3141, 3142, 3152, 31101
// and 31102, which have no element of their own. That is why 3151 stands here without a partner.
const std::vector<std::uint32_t> kBreakerElements = {2111,  2112,  2121,  2122,  2131,  2132,  3151, 3161,
                                                     3162,  3171,  3172,  3181,  3182,  3191,  3192, 31111,
                                                     31112, 31121, 31122, 31211, 31212, 31221, 31222};

// A plain TEST, because the folder name comes from the string alone and needs no loaded unit.
TEST(Vl80tFolder, OnlyAPlainNumberNamesAFolder) {
  EXPECT_EQ(Vl80tLocoFolder("001"), "data\\vl80t\\001");
  EXPECT_EQ(Vl80tLocoFolder("1422"), "data\\vl80t\\1422");
  EXPECT_EQ(Vl80tLocoFolder(""), "data\\vl80t\\");
  // Numbers are cut to 50 characters, so 60 sevens give a folder of 50.
  EXPECT_EQ(Vl80tLocoFolder(std::string(60, '7')), "data\\vl80t\\" + std::string(50, '7'));
  // A number holding a path is dropped whole rather than stripped: "../x" does not become "x" but
  // gives the same bare path as the empty number.
  for (const char* outside : {"..", ".", "..\\..\\x", "../x", "a/b", "C:", "\\x"})
    EXPECT_EQ(Vl80tLocoFolder(outside), "data\\vl80t\\") << outside;
}

// Loads the unit eight times in one test. The fixture's Load resets the world first, so the counts
// below are those of a single load and do not add up. Numbers 1422 and 1818 select the variant,
// which adds 9 circuit elements, 2 links, 1 control and 2 fault candidates.
TEST_F(Vl80t, TablesByLocomotiveNumber) {
  struct Case {
    std::string locNum;
    bool present;
    bool variant;
    std::string folder;
  };
  // "abc" shows that a folder name need not be digits. "..\1422" shows that a refused number does
  // not select the variant either, though it ends in an equipped one. An empty and a missing
  // setting give the same result.
  const Case cases[] = {
      {"001", true, false, "data\\vl80t\\001"},  {"1155", true, false, "data\\vl80t\\1155"},
      {"1422", true, true, "data\\vl80t\\1422"}, {"1818", true, true, "data\\vl80t\\1818"},
      {"", true, false, "data\\vl80t\\"},        {"abc", true, false, "data\\vl80t\\abc"},
      {"", false, false, "data\\vl80t\\"},       {"..\\1422", true, false, "data\\vl80t\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("LocNum \"" + c.locNum + "\"" + (c.present ? "" : " missing"));
    // The recorded engine calls outlive a load. Without this the second case would count the first
    // one's LoadModel calls too and miss the 17 expected below.
    engine_.ClearCalls();
    Load(c.locNum, c.present);
    EXPECT_EQ(EquipmentVariant, c.variant ? 1 : 0);
    EXPECT_EQ(CircuitElementCount, c.variant ? 1111 : 1102);
    EXPECT_EQ(CircuitLinkCount, c.variant ? 321 : 319);
    EXPECT_EQ(SchemeLineCount, 3606);
    EXPECT_EQ(CabControlCount, c.variant ? 46 : 45);
    // ControlIndexOf gives 0 for an id that is not registered, so a nonzero index means that
    // control 8192 exists.
    EXPECT_EQ(ControlIndexOf(8192) != 0, c.variant);
    ASSERT_EQ(FaultCandidateCount, c.variant ? 232 : 230);
    EXPECT_EQ(FaultCandidates[1].ElementId, 11u);
    if (c.variant) {
      EXPECT_EQ(FaultCandidates[231].ElementId, 819212u);
      EXPECT_EQ(FaultCandidates[232].ElementId, 819312u);
    }
    EXPECT_EQ(BreakerCount, 28);
    // Breakers start switched off after a load, so the contacts of their elements must be open.
    for (std::uint32_t id : kBreakerElements) {
      EXPECT_EQ(E(id).Load, 100) << id;
      EXPECT_EQ(E(id).Contact, 0) << id;
    }
    EXPECT_EQ(TerminalPinCount, 1024);
    EXPECT_EQ(LocoModelCount, 15);
    EXPECT_EQ(LocoTextureCount, 3);
    EXPECT_EQ(CabPageCount, 17);
    EXPECT_EQ(SchemeSheetCount, 4);
    EXPECT_EQ(IndicatorLampCount, 14);
    const auto models = engine_.Calls("LoadModel");
    // An assertion, since the lines below index up to 16. The order of the calls is checked as
    // well: the two section models come last, at 15 and 16.
    ASSERT_EQ(models.size(), 17u);
    EXPECT_EQ(models[0].args[0], c.folder + "\\kab.dmd");
    EXPECT_EQ(models[14].args[0], c.folder + "\\lights_proj.dmd");
    EXPECT_EQ(models[15].args[0], c.folder + "\\vl80t_a.dmd");
    EXPECT_EQ(models[16].args[0], c.folder + "\\vl80t_b.dmd");
  }
}

// Spells out the steps of the fixture's Load, because the flag has to be set after the reset and
// before Vl80tLoad. Only the sheets drop out: the 3606 scheme lines are the same number as in a
// full load.
TEST_F(Vl80t, WeakComputerRegistersNoSheetButEverythingElse) {
  ResetUnitWorld();
  WeakComputer = true;
  SetLocNum("001");
  RegisterMainProgramElements();
  Vl80tLoad();
  EXPECT_EQ(SchemeSheetCount, 0);
  EXPECT_EQ(SchemeLineCount, 3606);
  EXPECT_EQ(CabPageCount, 17);
  EXPECT_EQ(IndicatorLampCount, 14);
  EXPECT_EQ(CabControlCount, 45);
}

// The unit's tables count from 1 while the expected arrays here count from 0, hence the i - 1 in
// the loops.
TEST_F(Vl80t, SectionsRunningGearPagesSheetsAndLamps) {
  Load("001");
  EXPECT_EQ(CabLightColor, 0xddffffu);
  EXPECT_FLOAT_EQ(DriverEyeX, 0.77f);
  EXPECT_FLOAT_EQ(DriverEyeY, 5.95f);
  EXPECT_FLOAT_EQ(DriverEyeZ, 3.45f);
  EXPECT_FLOAT_EQ(LocoBrakeForceFactor, 14.0f);
  EXPECT_EQ(PlanCabZone1, (std::array<std::int16_t, 4>{36, 141, 120, 196}));
  EXPECT_EQ(PlanCabZone2, (std::array<std::int16_t, 4>{190, 190, 207, 297}));

  // Every sound slot of the unit took its file (the demo world has them all); the loops loop.
  for (int slot : {7, 10, 13, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}) {
    const auto& s = Sound().Slots[static_cast<std::size_t>(slot)];
    EXPECT_FALSE(s.Samples.empty()) << "slot " << slot;
    // Slots 10, 21 and 27 to 29 play once; the other ten loop. Slot 29 is the handle click that
    // the input test counts.
    const bool loops = slot != 10 && slot != 21 && slot < 27;
    EXPECT_EQ(s.Looping, loops) << "slot " << slot;
  }

  ASSERT_EQ(LocoSectionCount, 2);
  const TLocoSection& s1 = LocoSections[1];
  const TLocoSection& s2 = LocoSections[2];
  EXPECT_EQ(s1.SectionParam1, 2);
  // The paired ids of the two sections differ in their last digit: 151131 and 151132, 181111 and
  // 181112, 11 and 12, 24501 and 24502.
  EXPECT_EQ(s1.SectionParam2, 151131u);
  EXPECT_EQ(s2.SectionParam2, 151132u);
  EXPECT_EQ(s1.ChargeElementId, 181111u);
  EXPECT_EQ(s2.ChargeElementId, 181112u);
  EXPECT_EQ(s1.ChargeCapacity, 5760000.0f);
  EXPECT_EQ(s1.SectionParam5, 11u);
  EXPECT_EQ(s2.SectionParam5, 12u);
  EXPECT_EQ(s1.SectionParam6, 0u);
  EXPECT_EQ(s1.PantographVolumeId, 24501u);
  EXPECT_EQ(s2.PantographVolumeId, 24502u);
  EXPECT_EQ(s1.PantographSymbols[0].X, 167);
  EXPECT_EQ(s2.PantographSymbols[0].X, 1734);
  EXPECT_EQ(s2.PantographSymbols[0].Y, 138);
  EXPECT_FLOAT_EQ(s1.PantographSymbols[0].Scale, 1.4f);
  EXPECT_NE(s1.BodyModel, s2.BodyModel);
  // Checked before the equality below, which two zero handles would also meet.
  EXPECT_NE(s1.BodyTexture, 0);
  EXPECT_EQ(s2.BodyTexture, s1.BodyTexture);

  ASSERT_EQ(BogieCount, 4);
  const std::uint16_t bogieX[4] = {151, 587, 1090, 1526};
  for (int b = 1; b <= 4; ++b) {
    const TBogie& g = Bogies[static_cast<std::size_t>(b)];
    EXPECT_EQ(g.X, bogieX[b - 1]);
    EXPECT_EQ(g.Y, 319);
    EXPECT_EQ(g.AxlesPerBogie, 2);
    EXPECT_EQ(g.Section, b <= 2 ? 1 : 2);
    // Bogies start at direction 1 although the reverser handle starts at 0; a step of the handle
    // then writes its position here, as the input test shows.
    EXPECT_EQ(g.Direction, 1);
    EXPECT_EQ(g.Texture, Bogies[1].Texture);
  }
  ASSERT_EQ(WheelsetCount, 8);
  const std::uint16_t x[8] = {203, 379, 639, 816, 1141, 1318, 1578, 1755};
  // Section 2 runs backwards: wheelset 5 has 14402 and wheelset 8 has 14102, the partner of
  // wheelset 1's 14101. The relays follow the same mirrored order, so a change to one list needs
  // the same change in the other.
  const std::uint32_t motors[8] = {14101, 14201, 14301, 14401, 14402, 14302, 14202, 14102};
  const std::int32_t relays[8] = {-1871112, -1872112, -1873112, -1874112, -1874212, -1873212, -1872212, -1871212};
  for (int i = 1; i <= 8; ++i) {
    const TWheelset& w = Wheelsets[static_cast<std::size_t>(i)];
    EXPECT_EQ(w.X, x[i - 1]);
    EXPECT_EQ(w.Y, 367);
    EXPECT_EQ(w.Id, motors[i - 1]);
    // The relay id is stored negated; the lookup at the end of the loop turns the sign back to
    // find the element.
    EXPECT_EQ(w.MotorElementId, relays[i - 1]);
    EXPECT_EQ(w.MotorCode, 880);
    // A range and not a fixed value: 1400 to 1499 passes.
    EXPECT_GE(w.MotorParameter, 1400);
    EXPECT_LE(w.MotorParameter, 1499);
    EXPECT_EQ(w.BrakeVolumeId, 17u);
    // Integer division pairs the wheelsets: 1 and 2 give bogie 1, 3 and 4 give 2, 7 and 8 give 4.
    EXPECT_EQ(w.Bogie, (i + 1) / 2);
    EXPECT_FLOAT_EQ(w.Scale, 0.6f);
    EXPECT_EQ(w.Texture, Wheelsets[1].Texture);
    // The relays are circuit elements (the train dynamics opens them).
    EXPECT_NE(ElementIndexOf(-relays[i - 1]), 0) << relays[i - 1];
  }

  ASSERT_EQ(HandbrakeCount, 2);
  // HandbrakeIndex is looked up by handbrake id, not by table position: ids 1 and 8 lead to
  // entries 1 and 2.
  EXPECT_EQ(HandbrakeIndex[1], 1);
  EXPECT_EQ(HandbrakeIndex[8], 2);
  EXPECT_EQ(Handbrakes[1].X, 155);
  EXPECT_EQ(Handbrakes[2].X, 1770);
  EXPECT_EQ(Handbrakes[2].Y, 264);
  EXPECT_EQ(Handbrakes[1].Page, 1);
  EXPECT_NE(Handbrakes[1].TextureOn, 0);
  EXPECT_NE(Handbrakes[2].TextureOff, Handbrakes[1].TextureOff);

  // Pages: the plan, then the pairs (section 1 on the left of the plan, section 2 mirrored).
  EXPECT_EQ(CabPages[1].PlanPage, 0);
  EXPECT_EQ(CabPages[1].HotX2, 0);
  EXPECT_EQ(CabPages[2].Caption, "automatic control units panel 215");
  EXPECT_EQ(CabPages[3].HotX1, 1771);
  EXPECT_EQ(CabPages[17].HotX1, 1006);
  EXPECT_EQ(CabPages[17].HotY2, 298);
  for (int p = 2; p <= 17; ++p) EXPECT_EQ(CabPages[static_cast<std::size_t>(p)].PlanPage, 1) << p;

  // Sheet names are held as CP1251 bytes, so the Cyrillic literals are converted before the
  // comparison.
  EXPECT_EQ(SchemeSheets[1].Name, ORV_CP1251("1 секция"));
  EXPECT_EQ(SchemeSheets[2].Name, ORV_CP1251("2 секция"));
  EXPECT_EQ(SchemeSheets[4].Name, ORV_CP1251("2 секция"));
  EXPECT_EQ(SchemeSheets[2].Texture, SchemeSheets[1].Texture);
  EXPECT_EQ(SchemeSheets[4].Texture, SchemeSheets[3].Texture);
  EXPECT_NE(SchemeSheets[3].Texture, SchemeSheets[1].Texture);

  // Lamps watch the current of their machines; 231801 and 231802 twice each.
  const std::uint32_t lampElements[14] = {143101, 143102, 143301, 143302, 143401, 143402, 143201,
                                          143202, 141201, 141202, 231801, 231802, 231801, 231802};
  for (int i = 1; i <= 14; ++i) {
    const TIndicatorLamp& l = IndicatorLamps[static_cast<std::size_t>(i)];
    // Addresses are compared, not values. A lamp points straight at its element's Flow, so lamps
    // 11 and 13 both follow 231801, and moving the elements in memory after the load would leave
    // the lamps pointing at the old place.
    EXPECT_EQ(l.State, &E(lampElements[i - 1]).Flow) << i;
  }
  EXPECT_EQ(IndicatorLamps[13].Page, 4);
  EXPECT_EQ(IndicatorLamps[14].Page, 5);
  EXPECT_EQ(IndicatorLamps[9].Alpha, 255);
  EXPECT_EQ(IndicatorLamps[12].Alpha, 160);
  EXPECT_FLOAT_EQ(IndicatorLamps[10].Scale, 0.85f);
  EXPECT_EQ(IndicatorLamps[2].Texture1, IndicatorLamps[1].Texture1);
  EXPECT_NE(IndicatorLamps[9].Texture1, IndicatorLamps[8].Texture1);
  EXPECT_NE(IndicatorLamps[13].Texture1, IndicatorLamps[12].Texture1);
}

// Loads 1422 because control 8192 is registered only with the variant; 001 would give 45 controls.
TEST_F(Vl80t, ControlsBreakersAndPanelSwitch) {
  Load("1422");
  struct Row {
    std::uint32_t id;
    std::int16_t key;
    std::int16_t max;
    std::uint8_t page;
    std::uint16_t x, y;
    std::uint8_t click;
  };
  // Rows stand in registration order. Keys are Windows virtual-key codes: 78 is N and 85 is U,
  // pressed in the drive test as Shift+N and Shift+U. Controls 1212 and 1214 have neither key nor
  // page here, since Vl80tHandleInput moves them.
  const Row rows[] = {
      {1505, 78, 1, 0, 0, 0, 1},       {2235, 85, 1, 0, 0, 0, 1},       {2237, 73, 1, 0, 0, 0, 1},
      {2239, 79, 1, 0, 0, 0, 1},       {2231, 80, 1, 0, 0, 0, 1},       {2233, 75, 0, 0, 0, 0, 1},
      {22311, 74, 1, 0, 0, 0, 1},      {22315, 72, 2, 0, 0, 0, 1},      {2241, 84, 1, 0, 0, 0, 1},
      {2243, 67, 1, 0, 0, 0, 1},       {2245, 70, 1, 0, 0, 0, 1},       {2247, 82, 1, 0, 0, 0, 1},
      {2249, 54, 1, 0, 0, 0, 1},       {22411, 89, 1, 0, 0, 0, 1},      {22413, 53, 1, 0, 0, 0, 1},
      {2259, 220, 2, 0, 0, 0, 1},      {2281, 32, 0, 0, 0, 0, 1},       {2283, 66, 0, 0, 0, 0, 1},
      {2285, 88, 0, 0, 0, 0, 1},       {1212, 0, 0, 0, 0, 0, 0},        {1214, 0, 0, 0, 0, 0, 0},
      {1101, 0, 1, 1, 316, 178, 0},    {1102, 0, 1, 1, 1572, 178, 0},   {22711, 0, 1, 8, 1609, 1696, 0},
      {22721, 0, 1, 9, 1609, 1696, 0}, {22713, 0, 1, 8, 1502, 1696, 0}, {22723, 0, 1, 9, 1502, 1696, 0},
      {22715, 0, 1, 8, 1389, 1696, 0}, {22725, 0, 1, 9, 1389, 1696, 0}, {22717, 0, 1, 8, 1292, 1696, 0},
      {22727, 0, 1, 9, 1292, 1696, 0}, {22719, 0, 1, 8, 1188, 1696, 0}, {22729, 0, 1, 9, 1188, 1696, 0},
      {22611, 0, 1, 12, 1141, 533, 0}, {22621, 0, 1, 13, 1141, 533, 0}, {22613, 0, 1, 12, 1141, 627, 0},
      {22623, 0, 1, 13, 1141, 627, 0}, {22615, 0, 1, 12, 1141, 717, 0}, {22625, 0, 1, 13, 1141, 717, 0},
      {2161, 0, 1, 8, 1132, 833, 0},   {2162, 0, 1, 9, 1132, 833, 0},   {3161, 0, 1, 8, 1538, 855, 0},
      {3162, 0, 1, 9, 1538, 855, 0},   {8192, 86, 2, 0, 0, 0, 0},       {1111, 0, 1, 12, 298, 410, 0},
      {1261, 0, 1, 12, 527, 502, 0},
  };
  ASSERT_EQ(CabControlCount, 46);
  for (int i = 0; i < 46; ++i) {
    const TCabControl& c = CabControls[static_cast<std::size_t>(i + 1)];
    const Row& r = rows[i];
    SCOPED_TRACE("control " + std::to_string(r.id));
    EXPECT_EQ(c.Id, r.id);
    EXPECT_EQ(c.Key, r.key);
    EXPECT_EQ(c.MaxPosition, r.max);
    EXPECT_EQ(c.Page, r.page);
    EXPECT_EQ(c.X, r.x);
    EXPECT_EQ(c.Y, r.y);
    // The flag does not follow from having a key: the first 19 rows have both, while 8192 has key
    // 86 and no click.
    EXPECT_EQ(c.ClickSound, r.click);
  }
  // Start positions: handles and switches at 0, the battery switches and 1111 at 1, the randomly
  // started ones at 0 or 1.
  for (std::uint32_t id : {1212u, 1214u, 2231u, 22413u, 22711u, 22721u, 22713u, 22723u, 3161u, 3162u, 1261u, 8192u})
    EXPECT_EQ(Control(id).Position, 0) << id;
  for (std::uint32_t id : {2161u, 2162u, 1111u}) EXPECT_EQ(Control(id).Position, 1) << id;
  // Either start value passes. The ready state sets these same fourteen ids to 1, and the cold
  // drive clicks them there, so the three lists must agree.
  for (std::uint32_t id :
       {1101u, 1102u, 22715u, 22725u, 22717u, 22727u, 22719u, 22729u, 22611u, 22621u, 22613u, 22623u, 22615u, 22625u})
    EXPECT_TRUE(Control(id).Position == 0 || Control(id).Position == 1) << id;
  // Pictures: loaded once per set and shared; "all of previous" copies every entry.
  EXPECT_NE(Control(1101).PositionTextures[2], 0);
  EXPECT_EQ(Control(1102).PositionTextures[3], Control(1101).PositionTextures[3]);
  EXPECT_EQ(Control(22729).PositionTextures[2], Control(22711).PositionTextures[2]);
  EXPECT_NE(Control(22611).PositionTextures[2], Control(22711).PositionTextures[2]);
  EXPECT_EQ(Control(2162).PositionTextures, Control(2161).PositionTextures);
  EXPECT_EQ(Control(1261).PositionTextures, Control(1111).PositionTextures);
  EXPECT_EQ(Control(8192).PositionTextures[2], 0);

  // Breakers: pairs, section 1 first, all off, all of kind 3.
  const std::uint32_t order[] = {2111,  2112,  2121,  2122,  2131,  2132,  3141,  3142, 3151,  3152,
                                 3161,  3162,  3171,  3172,  3181,  3182,  3191,  3192, 31101, 31102,
                                 31111, 31112, 31121, 31122, 31211, 31212, 31221, 31222};
  for (int i = 0; i < 28; ++i) {
    const TBreaker& b = Breakers[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(b.Id, order[i]);
    EXPECT_EQ(b.State, 0);
    EXPECT_EQ(b.Kind, 3);
    // Pairs alternate between two pages: the first 24 breakers between 2 and 3, the last four
    // between 4 and 5. So 2111 is on page 2, 2112 on 3 and 31211 on 4.
    EXPECT_EQ(b.Page, i < 24 ? 2 + i % 2 : 4 + i % 2) << b.Id;
  }
  // Entry 13 is breaker 3171, order[12]; entry 27 below is 31221, order[26].
  EXPECT_EQ(Breakers[13].X, 392);
  EXPECT_FLOAT_EQ(Breakers[13].Scale, 0.84f);
  EXPECT_EQ(Breakers[27].Y, 1178);
  EXPECT_FLOAT_EQ(Breakers[27].Scale, 0.75f);
  // Breakers and cab controls are two name spaces; five breakers drive no element.
  for (std::uint32_t id : {3141u, 3142u, 3152u, 31101u, 31102u}) EXPECT_FALSE(Declared(id)) << id;

  ASSERT_EQ(PanelSwitchCount, 1);
  const TPanelSwitch& s = PanelSwitches[1];
  EXPECT_EQ(s.Id, 230112u);
  EXPECT_EQ(s.Page, 2);
  EXPECT_EQ(s.X, 1299);
  EXPECT_EQ(s.Y, 189);
  EXPECT_FLOAT_EQ(s.Scale, 0.75f);
  EXPECT_EQ(s.UsesPosition1, 0);
  EXPECT_EQ(s.UsesPosition2, 0);
  EXPECT_EQ(s.PushButton, 1);
  EXPECT_NE(s.Textures[1], 0);
  EXPECT_NE(s.Textures[2], s.Textures[1]);
}

// Controls and handbrakes are first set away from their ready values, so that a ready state which
// wrote nothing would fail. The values it must not touch get marks of their own: 3, 0 and 2.5.
TEST_F(Vl80t, ReadyStateTwiceIsOnce) {
  Load("001");
  for (int h = 1; h <= HandbrakeCount; ++h) Handbrakes[static_cast<std::size_t>(h)].Applied = 1;
  Control(22611).Position = 0;
  Control(1261).Position = 1;
  Control(1214).Position = 3;  // the ready state leaves the handles alone
  Control(2161).Position = 0;  // and the battery switches
  Air(17).Pressure = 2.5f;
  // With no ready state, an unregistered control id reads 0.
  EXPECT_EQ(CabControls[static_cast<std::size_t>(ControlIndexOf(340))].Position, 0);

  auto snapshot = [] {
    std::vector<int> s;
    for (int i = 1; i <= BreakerCount; ++i) s.push_back(Breakers[static_cast<std::size_t>(i)].State);
    // Starts at 0, unlike the other loops, to take in the empty entry, which the ready state also
    // writes.
    for (int i = 0; i <= CabControlCount; ++i) s.push_back(CabControls[static_cast<std::size_t>(i)].Position);
    for (int h = 1; h <= HandbrakeCount; ++h) s.push_back(Handbrakes[static_cast<std::size_t>(h)].Applied);
    // Pressures are compared as whole thousandths, 2.5 as 2500, so a smaller drift between the two
    // calls can go unnoticed.
    for (int v = 1; v <= AirVolumeCount; ++v)
      s.push_back(static_cast<int>(AirVolumes[static_cast<std::size_t>(v)].Pressure * 1000));
    return s;
  };
  Vl80tMakeReady();
  const std::vector<int> once = snapshot();
  Vl80tMakeReady();
  EXPECT_EQ(snapshot(), once);

  for (int i = 1; i <= BreakerCount; ++i) EXPECT_EQ(Breakers[static_cast<std::size_t>(i)].State, 1);
  EXPECT_EQ(Air(8).Pressure, 9.0f);
  // Volume 17, the one the wheelsets name as their brake volume, keeps the 2.5 set above; only
  // volume 8 is checked for a new pressure.
  EXPECT_EQ(Air(17).Pressure, 2.5f);
  for (std::uint32_t id : {1101u, 1102u, 22715u, 22725u, 22717u, 22727u, 22719u, 22729u, 22611u, 22621u, 22613u, 22623u,
                           22615u, 22625u, 1111u})
    EXPECT_EQ(Control(id).Position, 1) << id;
  EXPECT_EQ(Control(1261).Position, 0);
  EXPECT_EQ(Control(1214).Position, 3);
  EXPECT_EQ(Control(2161).Position, 0);
  for (int h = 1; h <= HandbrakeCount; ++h) EXPECT_EQ(Handbrakes[static_cast<std::size_t>(h)].Applied, 0);
  // The writes to the ids 151 and 152 land on the empty entry, which every unregistered id reads.
  EXPECT_EQ(CabControls[static_cast<std::size_t>(ControlIndexOf(340))].Position, 1);
}

// Ties type code 880 to this unit's functions by comparing their addresses; none of them is
// called. The null check must stop the test, as the next lines read through the pointer.
TEST(Vl80tUnitRow, LoadsFreesMakesReadyAndStepsTheAir) {
  const TLocoUnit* row = FindLocoUnit(880);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Load, &Vl80tLoad);
  EXPECT_EQ(row->Free, &Vl80tFree);
  EXPECT_EQ(row->MakeReady, &Vl80tMakeReady);
  EXPECT_EQ(row->StepPneumatics, &Vl80tStepPneumatics);
  EXPECT_STREQ(row->Folder, "vl80t");
}

}  // namespace
}  // namespace vl80ttest
