// The ChS4's load: what it registers and in which order, its random start states with every draw
// and reseed at its place, the edge cases of its switches, air system and breakers, its cab
// models, sounds and release, and its row of the unit table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "common/paths.h"
#include "sim/core/loco_units.h"
#include "sim/main/equipment_step.h"
#include "sim/main/panels_2d.h"
#include "sim/main/train_dynamics.h"
#include "tests/locos/chs4/chs4_load_fixture.h"

namespace orvtest::chs4 {
namespace {

TEST_F(Chs4LoadTest, RegistersEveryTableInFull) {
  // These are exact totals, so a registration added to or dropped from the load or its circuit
  // files shows up here and the number has to be changed along with it.
  Load();
  struct Count {
    const char* what;
    long long found, expected;
  } counts[] = {
      {"elements (with 100 and 999)", CircuitElementCount, 684},
      {"links", CircuitLinkCount, 176},
      {"diagram lines", SchemeLineCount, 2068},
      {"labels", SchemeLabelCount, 318},
      {"fault candidates", FaultCandidateCount, 103},
      {"terminal pins", TerminalPinCount, 418},
      {"breakers", BreakerCount, 50},
      {"air cocks", AirCockCount, 37},
      {"air volumes (with the valves' own)", AirVolumeCount, 32},
      {"solenoid valves", SolenoidValveCount, 14},
      {"gauges", GaugeCount, 10},
      {"cab controls", CabControlCount, 39},
      {"pages", CabPageCount, 25},
      {"lamps", IndicatorLampCount, 11},
      {"panel switches", PanelSwitchCount, 63},
      {"doors", DoorCount, 13},
      {"thermal elements", ThermalElementCount, 19},
      {"scheme sheets", SchemeSheetCount, 2},
      {"sections", LocoSectionCount, 1},
      {"bogies", BogieCount, 2},
      {"wheelsets", WheelsetCount, 6},
      {"handbrakes", HandbrakeCount, 2},
      {"loco textures", LocoTextureCount, 8},
      {"loco models", LocoModelCount, 1},
  };
  for (const Count& c : counts) EXPECT_EQ(c.found, c.expected) << c.what;
  // Contact 0 alone would also pass for a missing element, since an unknown id leads to record 0;
  // the check of the Id below rules that out.
  EXPECT_EQ(E(6).Contact, 0) << "the main switch starts open";
  EXPECT_EQ(E(6).Id, 6u);
}

TEST_F(Chs4LoadTest, ConstantsOfTheUnit) {
  Load();
  EXPECT_EQ(ControlVoltmeterValue, 50.0);
  EXPECT_FLOAT_EQ(DriverEyeX, 0.6f);
  EXPECT_FLOAT_EQ(DriverEyeY, 7.8f);
  EXPECT_FLOAT_EQ(DriverEyeZ, 3.6f);
  EXPECT_FLOAT_EQ(WiperLimit, 50.0f);
  EXPECT_EQ(WiperAngle, 50.0);
  EXPECT_EQ(WiperDrawAngle, 50.0);
  EXPECT_FLOAT_EQ(LocoBrakeForceFactor, 12.0f);
  // Arrays are compared whole, so all four values of a zone have to agree at once.
  EXPECT_EQ(PlanCabZone1, (std::array<std::int16_t, 4>{0, 310, 82, 383}));
  EXPECT_EQ(PlanCabZone2, (std::array<std::int16_t, 4>{127, 340, 148, 453}));
  EXPECT_EQ(EndCockId, 9712);
  EXPECT_EQ(BrakePipeVentCockId, 9713);
  EXPECT_EQ(KeyCockId, 9721);

  // Sections count from 1, and this unit has a single one. The ids stored in it are links to
  // elements and air volumes, which later steps look up by number, so they have to match what the
  // circuit and air tables register.
  const TLocoSection& s = LocoSections[1];
  EXPECT_EQ(s.SectionParam1, 2);
  EXPECT_EQ(s.SectionParam2, 809u) << "battery element";
  EXPECT_EQ(s.ChargeElementId, 80312u) << "charger";
  EXPECT_FLOAT_EQ(s.ChargeCapacity, 5'760'000.0f);
  EXPECT_EQ(s.SectionParam5, 1u);
  EXPECT_EQ(s.SectionParam6, 2u);
  EXPECT_EQ(s.PantographVolumeId, 3980u);
  EXPECT_EQ(s.PantographVolumeId2, 3990u);
  EXPECT_EQ(s.PantographSymbols[0].X, 182);
  EXPECT_EQ(s.PantographSymbols[0].Y, 245);
  EXPECT_EQ(s.PantographSymbols[1].X, 757);
  EXPECT_EQ(s.PantographSymbols[1].Y, 245);
  EXPECT_FLOAT_EQ(s.PantographSymbols[1].Scale, 2.0f);
  EXPECT_FLOAT_EQ(s.ControllerPosition, 0.25f);
  EXPECT_FLOAT_EQ(s.Brake.AuxReservoir.Volume, 57.0f);
  EXPECT_FLOAT_EQ(s.Brake.BrakeCylinder.Volume, 15.0f);
  // The load sets the volumes of the auxiliary reservoir and the brake cylinder; the brake pipe's
  // 15 comes from the reset and guards against the load writing to the wrong chamber.
  EXPECT_FLOAT_EQ(s.Brake.BrakePipe.Volume, 15.0f) << "the other chambers keep their volumes";
}

TEST_F(Chs4LoadTest, RunningGearAndThermalElements) {
  Load();
  EXPECT_EQ(Bogies[1].X, 21);
  EXPECT_EQ(Bogies[2].X, 593);
  EXPECT_EQ(Bogies[2].Y, 472);
  EXPECT_EQ(Bogies[1].AxlesPerBogie, 3);
  EXPECT_EQ(Bogies[1].Direction, 1);
  EXPECT_NE(Bogies[1].Texture, 0);
  EXPECT_EQ(Bogies[2].Texture, Bogies[1].Texture) << "bogie 2 takes bogie 1's picture";
  // The parameter falls by 20 from one wheelset to the next, 1860 down to 1760, so the sixth motor
  // has the lowest value. The first three wheelsets brake from volume 9111 and belong to bogie 1,
  // the last three from 9116 and bogie 2.
  struct Row {
    std::uint16_t x, word;
    std::uint32_t motor;
    std::int32_t overload;
    std::uint32_t brake;
    std::uint8_t bogie;
  } rows[] = {{82, 1860, 50, 250112, 9111, 1},  {222, 1840, 51, 260112, 9111, 1}, {362, 1820, 52, 270112, 9111, 1},
              {653, 1800, 53, 270212, 9116, 2}, {795, 1780, 54, 260212, 9116, 2}, {934, 1760, 55, 250212, 9116, 2}};
  // The rows count from 0 and the wheelsets from 1, hence k + 1 in the lookups and in the failure
  // texts.
  for (int k = 0; k < 6; ++k) {
    const TWheelset& w = Wheelsets[static_cast<std::size_t>(k + 1)];
    EXPECT_EQ(w.X, rows[k].x) << k + 1;
    EXPECT_EQ(w.Y, 533) << k + 1;
    EXPECT_EQ(w.MotorCode, 202) << k + 1;
    EXPECT_EQ(w.MotorParameter, rows[k].word) << k + 1;
    EXPECT_EQ(w.Id, rows[k].motor) << k + 1;
    EXPECT_EQ(w.MotorElementId, rows[k].overload) << k + 1;
    EXPECT_EQ(w.BrakeVolumeId, rows[k].brake) << k + 1;
    EXPECT_EQ(w.Bogie, rows[k].bogie) << k + 1;
    EXPECT_FLOAT_EQ(w.Scale, 0.625f);
    EXPECT_EQ(w.Texture, Wheelsets[1].Texture);
    EXPECT_EQ(w.Radius, 35) << "the wheel picture (112) at 0.625, halved";
  }
  EXPECT_EQ(Handbrakes[1].X, 0);
  EXPECT_EQ(Handbrakes[2].X, 991);
  EXPECT_EQ(Handbrakes[2].Y, 433);
  // This table leads from a wheelset to its handbrake: wheelset 1 to the first, wheelset 6 to the
  // second.
  EXPECT_EQ(HandbrakeIndex[1], 1);
  EXPECT_EQ(HandbrakeIndex[6], 2);
  // The two pictures have to differ, or an applied handbrake would look like a released one.
  EXPECT_NE(Handbrakes[1].TextureOn, Handbrakes[1].TextureOff);
  EXPECT_EQ(Handbrakes[2].TextureOn, Handbrakes[1].TextureOn);
  EXPECT_EQ(Handbrakes[2].TextureOff, Handbrakes[1].TextureOff);

  // Rows of the thermal table: element, heat, cool, fan.
  const TThermalElement& motor = ThermalElements[1];
  EXPECT_EQ(motor.ElementId, 50u);
  // Fan is compared as an address: it points at the first byte of the element's live Potential, so
  // the thermal step sees the fan start or stop without a lookup. This holds as long as the
  // element table does not move.
  EXPECT_EQ(motor.Fan, reinterpret_cast<std::uint8_t*>(&E(2390).Potential));
  EXPECT_EQ(ThermalElements[6].Fan, reinterpret_cast<std::uint8_t*>(&E(2440).Potential));
  EXPECT_EQ(ThermalElements[12].ElementId, 81120u);
  EXPECT_FLOAT_EQ(ThermalElements[13].HeatRate, 0.05f);
  EXPECT_FLOAT_EQ(ThermalElements[13].CoolRate, 0.0f);
  EXPECT_EQ(ThermalElements[16].Fan, reinterpret_cast<std::uint8_t*>(&E(823).Potential));
  EXPECT_EQ(ThermalElements[19].ElementId, 153u);
  // Without a fan the pointer is null, so code that reads it has to test it first.
  EXPECT_EQ(ThermalElements[19].Fan, nullptr);
  EXPECT_EQ(ElementIndexOf(153), 0) << "153 is no element of the ChS4: its lookups give record 0";
  for (int i = 1; i <= 19; ++i) EXPECT_EQ(ThermalElements[static_cast<std::size_t>(i)].Page, 1);
}

TEST_F(Chs4LoadTest, DrumPicturesAreLocoTexturesOneToEight) {
  Load();
  std::vector<std::string> drum;
  // The load names many other pictures; the filter keeps the drum's, in the order they were
  // loaded.
  for (const std::string& n : Textures().Names)
    if (n.find("p157_") != std::string::npos) drum.push_back(n);
  ASSERT_EQ(drum.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    // The number in the name is the drum position itself: k = 0 gives 10 and k = 7 gives 45, the
    // same eight places the hand crank steps through.
    EXPECT_EQ(drum[static_cast<std::size_t>(k)], "data\\chs4\\p157_" + std::to_string(10 + 5 * k) + ".bmp");
    EXPECT_NE(LocoTextures[static_cast<std::size_t>(k + 1)], 0);
  }
  // Loaded in that order, one after the other.
  EXPECT_EQ(LocoTextures[8], LocoTextures[1] + 7);
}

TEST_F(Chs4LoadTest, SheetsUnlessTheComputerIsWeak) {
  Load();
  ASSERT_EQ(SchemeSheetCount, 2);
  const auto& names = Textures().Names;
  // Names are searched exactly as the load passed them, with backslashes and in Windows-1251,
  // before any path is resolved.
  EXPECT_NE(std::find(names.begin(), names.end(), "data\\chs4\\chs4_silov.bmp"), names.end());
  // The second sheet's name carries a Cyrillic IE (0xC5 in Windows-1251), and the file the
  // circuit generator wrote under its UTF-8 name resolves from it.
  const std::string second =
      "data\\chs4\\chs4_52\xC5"
      "4.bmp";
  EXPECT_NE(std::find(names.begin(), names.end(), second), names.end());
  // Load has gone back to the old folder by now, so the distribution's folder has to be entered
  // again before names can be resolved.
  ScopedCwd cwd(DistDir());
  EXPECT_TRUE(orv::ResolvePath(second).has_value()) << "no " << orv::Cp1251ToUtf8(second) << " in dist";
  EXPECT_TRUE(orv::ResolvePath("data\\chs4\\chs4_silov.bmp").has_value());
}

TEST_F(Chs4LoadTest, WeakComputerRegistersNoSheetAndEverythingElse) {
  // Has to be set after SetUp, whose reset clears the flag, and before Load, which reads it.
  WeakComputer = true;
  Load();
  EXPECT_EQ(SchemeSheetCount, 0);
  EXPECT_EQ(SchemeLineCount, 2068);
  EXPECT_EQ(CabPageCount, 25);
  EXPECT_EQ(LocoTextureCount, 8);
}

// ---- Random start states ----

TEST_F(Chs4LoadTest, EveryDrawAndReseedAtItsPlace) {
  // With 1 as each answer no draw asks for a further one, so this is the plain sequence. "R" is a
  // reseed and a number is the bound that was asked for.
  StubRandom([](int) { return 1; });
  Load();
  // Joins n copies with single blanks, in the form DrawLog uses.
  auto times = [](int n, const char* d) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(s.empty() ? "" : " ") + d;
    return s;
  };
  // The order is part of the behaviour: with a fixed seed, one draw added, dropped or moved
  // changes the start states drawn after it. The counts depend on the tables too; a further random
  // breaker, for instance, turns 26 into 27.
  const std::string expected = std::string("R 20") +      // the fan relay's delay
                               " R " + times(31, "20") +  // the cocks not fixed open or closed
                               " " + times(26, "20") +    // the random breakers
                               " R 5 R 5 5 5" +           // the pin groups, usual wiring
                               " R" +                     // before the constants
                               " 20 20 20 20 R 2 20" +    // 201, 35, 36, 330 (then reseed), 8193, 1503
                               " " + times(6, "20") +     // the traction motors' isolators
                               " 20 20" +                 // pantograph isolators 31, 32
                               " " + times(5, "20") +     // the interlocked doors
                               " R 3 3";                  // the handbrakes
  EXPECT_EQ(DrawLog(), expected);
}

TEST_F(Chs4LoadTest, EmergencyNotchingSwitchDrawsTwiceOnZero) {
  // Random(20) = 0 for 330 asks Random(2) too; the reseed follows it.
  StubRandom([](int n) { return n == 2 ? 1 : 0; });
  Load();
  // In the plain sequence "R" follows the four 20s at once; here a 2 stands between them. Just
  // this stretch is compared, because zeros may change the log elsewhere.
  EXPECT_NE(DrawLog().find("20 20 20 20 2 R 2 20"), std::string::npos) << DrawLog();
}

TEST_F(Chs4LoadTest, RandomStartStatesByDraw) {
  struct Case {
    // The columns follow from the draws. Control 330 takes Random(2) if Random(20) gave 0 and is 0
    // otherwise: the first row gives 1, the third gives 0 although its draw2 is 1. Control 8193
    // takes draw2 directly. Doors, 201, 35 and the isolators are off or open at 0. A handbrake is
    // applied when Random(3) gives 0. Cock 9713 opens at 1 but not at 0 or 7, while 983 is shut at
    // 0 alone.
    const char* name;
    int draw20, draw2, draw3;
    // expectations
    int control201, control35, control330, control8193, control1503, control31, control32;
    int door1Closed, switch710212;
    int handbrakeApplied, cock9713, cock983;
  } cases[] = {
      {"every draw 0", 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 2, 1, 0, 0},
      {"Random(20) 1", 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1},
      {"Random(20) 7", 7, 1, 2, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two loads in a row would add their records together, so the world is cleared first. The stub
    // comes after that, because the reset removes it.
    ResetChs4World();
    StubRandom([c](int n) { return n == 20 ? c.draw20 : n == 2 ? c.draw2 : n == 3 ? c.draw3 : 0; });
    Load();
    EXPECT_EQ(Control(201).Position, c.control201);
    EXPECT_EQ(Control(35).Position, c.control35);
    EXPECT_EQ(Control(36).Position, c.control35);
    EXPECT_EQ(Control(330).Position, c.control330);
    EXPECT_EQ(Control(8193).Position, c.control8193);
    EXPECT_EQ(Control(1503).Position, c.control1503);
    EXPECT_EQ(Control(31).Position, c.control31);
    EXPECT_EQ(Control(32).Position, c.control32);
    EXPECT_EQ(Doors[1].Closed, c.door1Closed);
    // Door and interlock are separate records that the load has to set alike; doors 1 and 13 are
    // checked as the ends of the list.
    EXPECT_EQ(E(3281).Contact, c.door1Closed) << "an open door opens its interlock";
    EXPECT_EQ(Doors[13].Closed, c.door1Closed);
    EXPECT_EQ(E(3730).Contact, c.door1Closed);
    EXPECT_EQ(Doors[3].Closed, 1) << "door 3 is always closed";
    // Position 2 comes with a draw of 0, the other draws leave the switch at 0; both switches are
    // held to one column.
    EXPECT_EQ(Switch(710212).Position, c.switch710212);
    EXPECT_EQ(Switch(1710312).Position, c.switch710212);
    EXPECT_EQ(Handbrakes[1].Applied, c.handbrakeApplied);
    EXPECT_EQ(Handbrakes[2].Applied, c.handbrakeApplied);
    EXPECT_EQ(Cock(9713).Open, c.cock9713) << "mostly closed";
    EXPECT_EQ(Cock(983).Open, c.cock983) << "mostly open";
    EXPECT_EQ(Cock(9712).Open, 0) << "the end cock starts closed";
    EXPECT_EQ(Cock(9771).Open, 1) << "9771 starts open";
  }
}

TEST_F(Chs4LoadTest, BreakersAllOffOnZeroDrawsAndOnlyTheRandomOnesOtherwise) {
  // Two constant draws bring out both sides: 0 switches all 50 breakers off, while 1 switches on
  // the 26 that depend on a draw and leaves the other 24 off.
  for (int draw : {0, 1}) {
    SCOPED_TRACE(draw);
    ResetChs4World();
    StubRandom([draw](int) { return draw; });
    Load();
    int on = 0;
    for (int i = 1; i <= BreakerCount; ++i) {
      const TBreaker& b = Breakers[static_cast<std::size_t>(i)];
      on += b.State;
      // Armed does not depend on the draw; a breaker that is off is armed as well.
      EXPECT_EQ(b.Armed, 1);
    }
    EXPECT_EQ(on, draw == 0 ? 0 : 26);
    EXPECT_EQ(Breaker(6020).State, 0) << "6020 starts off in every run";
    EXPECT_EQ(Breaker(8010).State, 0);
    EXPECT_EQ(Breaker(8130).State, draw == 0 ? 0 : 1);
  }
}

TEST_F(Chs4LoadTest, BreakersInTheirOrderAndPlaces) {
  Load();
  EXPECT_EQ(Breakers[1].Id, 15010u);
  EXPECT_EQ(Breakers[2].Id, 15020u);
  // Records 1 and 2 hold the highest ids, so rising order begins at record 3 and the comparison
  // starts with the pair 3 and 4.
  for (int i = 4; i <= BreakerCount; ++i)
    EXPECT_LT(Breakers[static_cast<std::size_t>(i - 1)].Id, Breakers[static_cast<std::size_t>(i)].Id);
  // Thirteen places so that page 12 can be an index. The four counts add up to 24 + 2 + 4 + 20 =
  // 50, the whole table, which leaves no breaker for another page.
  int perPage[13] = {};
  for (int i = 1; i <= BreakerCount; ++i) ++perPage[Breakers[static_cast<std::size_t>(i)].Page];
  EXPECT_EQ(perPage[3], 24);
  EXPECT_EQ(perPage[4], 2);
  EXPECT_EQ(perPage[5], 4);
  EXPECT_EQ(perPage[12], 20);
  EXPECT_EQ(Breaker(2800).Kind, 1);
  EXPECT_FLOAT_EQ(Breaker(2800).Scale, 0.6f);
  EXPECT_EQ(Breaker(8240).Kind, 1);
  EXPECT_FLOAT_EQ(Breaker(8010).Scale, 0.63f);
  EXPECT_FLOAT_EQ(Breaker(3040).Scale, 0.4f);
  EXPECT_FLOAT_EQ(Breaker(15010).Scale, 0.75f);
  // 28 breakers drive an element (Load 100), the other 22 only the placeholder.
  int bound = 0;
  for (int i = 1; i <= BreakerCount; ++i)
    if (ElementIndexOf(Breakers[static_cast<std::size_t>(i)].Id) != 0) {
      ++bound;
      EXPECT_EQ(E(Breakers[static_cast<std::size_t>(i)].Id).Load, 100);
    }
  EXPECT_EQ(bound, 28);
}

// ---- Controls, pages, lamps, switches, doors ----

TEST_F(Chs4LoadTest, ControlsWithKeysRangesAndPictures) {
  Load();
  struct Row {
    std::uint32_t id;
    // A negative max marks a control that goes round: -7 gives 414 the positions 0 to 7 and -3
    // gives 331 the positions 0 to 3, whereas a positive one stops at its ends. Key 0 means that
    // the general key handler does not move the control; 368 and 3401 are moved by the unit's own
    // input.
    int key, max, page, click, position;
  } rows[] = {{368, 0, 2, 25, 0, 0},   {396, 73, 1, 25, 1, 0}, {414, 70, -7, 25, 1, 0}, {536, 32, 0, 0, 0, 0},
              {3401, 0, 2, 0, 0, 1},   {606, 0, 2, 3, 1, 1},   {331, 84, -3, 25, 1, 0}, {456, 71, 3, 25, 1, 1},
              {611, 220, 4, 25, 1, 2}, {1505, 78, 1, 2, 0, 0}, {850, 0, 0, 3, 0, 0},    {366, 0, 0, 25, 0, 0}};
  for (const Row& r : rows) {
    const TCabControl& c = Control(r.id);
    EXPECT_EQ(c.Id, r.id);
    EXPECT_EQ(c.Key, r.key) << r.id;
    EXPECT_EQ(c.MaxPosition, r.max) << r.id;
    EXPECT_EQ(c.Page, r.page) << r.id;
    EXPECT_EQ(c.ClickSound, r.click) << r.id;
    EXPECT_EQ(c.Position, r.position) << r.id;
  }
  // Registration order: 38 and 39 after the others.
  EXPECT_EQ(CabControls[1].Id, 368u);
  EXPECT_EQ(CabControls[37].Id, 366u);
  EXPECT_EQ(CabControls[38].Id, 31u);
  EXPECT_EQ(CabControls[39].Id, 32u);

  auto pictures = [](std::uint32_t id) { return Control(id).PositionTextures; };
  // The first slot stands for position -2, so position 0 is slot 2 and 414's position 7 is slot 9.
  auto at = [](std::uint32_t id, int position) {
    return Control(id).PositionTextures[static_cast<std::size_t>(position + 2)];
  };
  // Whole copies take the set as it was.
  EXPECT_EQ(pictures(396), pictures(368));
  EXPECT_EQ(pictures(635), pictures(606));
  EXPECT_EQ(pictures(366), pictures(850));
  // 606: 330's positions 0, 2, 1; 8191: 330's 0 and 2, then its own.
  EXPECT_EQ(at(606, 0), at(330, 0));
  // Positions 1 and 2 are exchanged against 330: what 330 shows at 2, 606 shows at 1. Copying the
  // set whole would show the wrong handle.
  EXPECT_EQ(at(606, 1), at(330, 2));
  EXPECT_EQ(at(606, 2), at(330, 1));
  EXPECT_EQ(at(8191, 1), at(330, 2));
  EXPECT_NE(at(8191, 2), 0);
  EXPECT_NE(at(8191, 2), at(330, 1));
  EXPECT_EQ(at(32, 1), at(31, 1));
  EXPECT_EQ(at(2704, 0), at(2701, 0));
  // 414's eight pictures, 0 to 7.
  for (int p = 0; p < 8; ++p) EXPECT_NE(at(414, p), 0) << p;
  EXPECT_NE(at(414, 7), at(456, 0)) << "456 loads pak7 again: a handle of its own";
}

TEST_F(Chs4LoadTest, PagesWithCaptionsAndTheDeskFromTheLocomotiveNumber) {
  Load();
  // PlanPage is not the page's own number: page 2 has 1, and page 25 has 255.
  EXPECT_EQ(CabPages[1].PlanPage, 0);
  EXPECT_EQ(CabPages[2].PlanPage, 1);
  EXPECT_EQ(CabPages[25].PlanPage, 255);
  EXPECT_EQ(CabPages[9].Caption, "High-voltage camera");
  EXPECT_EQ(CabPages[20].Caption, "the fan of smoothing reactors");
  // Pages that look alike share one picture handle: 13 to 16, 17 with 18, 19 with 20, 22 with 23.
  // Page 24 has a picture of its own.
  for (int page : {14, 15, 16}) EXPECT_EQ(CabPages[static_cast<std::size_t>(page)].Texture, CabPages[13].Texture);
  EXPECT_EQ(CabPages[18].Texture, CabPages[17].Texture);
  EXPECT_EQ(CabPages[20].Texture, CabPages[19].Texture);
  EXPECT_EQ(CabPages[23].Texture, CabPages[22].Texture);
  EXPECT_NE(CabPages[24].Texture, CabPages[23].Texture);
  const auto& names = Textures().Names;
  EXPECT_NE(std::find(names.begin(), names.end(), "data\\chs4\\001\\pult_mouse.bmp"), names.end());
}

TEST_F(Chs4LoadTest, LampsWatchTheirElements) {
  Load();
  // A lamp holds the address of a byte in its element and so follows the circuit without being
  // updated. Since a pointer to the wrong field would still compile and light up at times, the
  // exact address is compared.
  EXPECT_EQ(IndicatorLamps[1].State, reinterpret_cast<std::uint8_t*>(&E(2410).Potential));
  EXPECT_EQ(IndicatorLamps[10].State, reinterpret_cast<std::uint8_t*>(&E(2480).Potential));
  EXPECT_EQ(IndicatorLamps[11].State, &E(8120).Flow) << "the auxiliary compressor shows its current";
  EXPECT_EQ(IndicatorLamps[4].Texture1, IndicatorLamps[1].Texture1);
  // The first group of lamps shares a picture; with lamp 5 another one begins.
  EXPECT_NE(IndicatorLamps[5].Texture1, IndicatorLamps[4].Texture1);
  EXPECT_FLOAT_EQ(IndicatorLamps[9].Scale, 0.6f);
  EXPECT_EQ(IndicatorLamps[9].Page, 1);
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(IndicatorLamps[static_cast<std::size_t>(i)].Alpha, 255);
}

TEST_F(Chs4LoadTest, SwitchPicturesAndFlags) {
  Load();
  const TPanelSwitch& s26278 = Switch(26278);
  // The flag turns the meaning of position 1 round; what it does to the contact is tried out
  // further down through the equipment step.
  EXPECT_EQ(s26278.Inverted, 1);
  EXPECT_EQ(Switch(26312).Inverted, 1);
  EXPECT_EQ(Switch(26212).Inverted, 0);
  // Slots of the states -2..2.
  auto slot = [](const TPanelSwitch& s, int state) { return s.Textures[static_cast<std::size_t>(state + 2)]; };
  EXPECT_EQ(slot(Switch(37578), 2), slot(Switch(38034), 2)) << "as previous, through 37556";
  EXPECT_EQ(slot(s26278, 1), slot(Switch(40612), 1));
  // Id 4311 is present on pages 3 and 12, so the page has to be given; without it the lookup would
  // return the same record twice and the comparison would prove nothing.
  EXPECT_EQ(slot(Switch(4311, 12), -2), slot(Switch(4311, 3), -2));
  EXPECT_EQ(slot(Switch(252112), -1), slot(Switch(261612), 0)) << "the blinker's picture";
  EXPECT_EQ(slot(Switch(851212), -1), slot(Switch(261612), 0));
  // The wires: -1 and 1 one picture, 0 and 2 the other.
  const TPanelSwitch& wire = Switch(85038);
  EXPECT_NE(slot(wire, -1), 0);
  EXPECT_EQ(slot(wire, 1), slot(wire, -1));
  EXPECT_EQ(slot(wire, 0), slot(wire, 2));
  EXPECT_NE(slot(wire, 0), slot(wire, -1));
  EXPECT_NE(slot(Switch(8221), 2), slot(wire, 2)) << "each wire loads its own pictures";
  const TPanelSwitch& fuse = Switch(27101);
  // With position 1 unused and position 2 used, a click takes the fuse from 0 straight to 2 and
  // back; the click cycle below runs through this.
  EXPECT_EQ(fuse.UsesPosition1, 0);
  EXPECT_EQ(fuse.UsesPosition2, 1);
  EXPECT_EQ(fuse.PushButton, 1);
  EXPECT_EQ(slot(Switch(2170), 2), slot(fuse, 2));
  // The doors' pictures: the TGA, then copies, then the BMPs.
  EXPECT_EQ(Doors[3].Texture, Doors[1].Texture);
  EXPECT_NE(Doors[6].Texture, Doors[5].Texture);
  EXPECT_EQ(Doors[12].Texture, Doors[7].Texture);
  EXPECT_NE(Doors[13].Texture, Doors[12].Texture);
}

// ---- Edge cases through the equipment step and the panel input ----

TEST_F(Chs4LoadTest, InvertedSwitchOpensItsElementAtOne) {
  Load();
  TPanelSwitch& s = Switch(26278);
  // The position is written directly, and the contact does not change until the equipment step
  // carries it over. For an inverted switch 1 opens the element and 2 closes it.
  s.Position = 1;
  RunEquipmentStep();
  EXPECT_EQ(E(26278).Contact, 0);
  s.Position = 2;
  RunEquipmentStep();
  EXPECT_EQ(E(26278).Contact, 1);
}

TEST_F(Chs4LoadTest, MainSwitchChamberClosesElementSixAtTwoBar) {
  Load();
  EXPECT_EQ(Volume(6).SwitchElementId, 6u);
  EXPECT_EQ(Volume(377).SwitchElementId, 37712u);
  EXPECT_FLOAT_EQ(Volume(906).SwitchPressure, 6.9f);
  // The limit of 2.0 belongs to the closed side, so 1.99 leaves the main switch open and exactly
  // 2.0 closes it.
  Volume(6).Pressure = 1.99f;
  RunEquipmentStep();
  EXPECT_EQ(E(6).Contact, 0);
  Volume(6).Pressure = 2.0f;
  RunEquipmentStep();
  EXPECT_EQ(E(6).Contact, 1);
}

TEST_F(Chs4LoadTest, BreakerElementStaysOpenUntilTheEquipmentStep) {
  // An answer of 1 makes sure that 15010 starts on; with free draws the precondition below would
  // hold in some runs and not in others.
  StubRandom([](int) { return 1; });
  Load();
  ASSERT_EQ(Breaker(15010).State, 1);
  EXPECT_EQ(E(15010).Contact, 0);
  // The load sets the breaker's State, and the first equipment step carries it to the contact.
  // Code that reads the element between the two sees an open breaker.
  RunEquipmentStep();
  EXPECT_EQ(E(15010).Contact, 1);
}

TEST_F(Chs4LoadTest, NoAirEmptiesEveryVolume) {
  // Read during the load, so it has to be set before it; setting it afterwards would leave the
  // pressures already filled in.
  NoAir = 1;
  Load();
  for (int i = 1; i <= AirVolumeCount; ++i)
    EXPECT_EQ(AirVolumes[static_cast<std::size_t>(i)].Pressure, 0.0f) << AirVolumes[static_cast<std::size_t>(i)].Id;
}

TEST_F(Chs4LoadTest, AirSystemRows) {
  Load();
  EXPECT_FLOAT_EQ(Volume(902).Pressure, 9.0f);
  EXPECT_FLOAT_EQ(Volume(902).Volume, 1000.0f);
  EXPECT_FLOAT_EQ(Volume(9111).Pressure, 3.0f);
  EXPECT_FLOAT_EQ(Volume(3980).Volume, 5.0f);
  EXPECT_FLOAT_EQ(Volume(3990).Volume, 5.0f);
  EXPECT_FLOAT_EQ(Volume(1580).Volume, 1.0f);
  // The table holds 32 volumes, of which the 14 solenoid valves bring one each: 32 - 14 = 18 is
  // the last that the unit registers itself.
  EXPECT_EQ(AirVolumes[18].Id, 6) << "the main switch's chamber is the last of the unit's own";
  EXPECT_EQ(SolenoidValves[3].Id, 3980);
  EXPECT_EQ(SolenoidValves[3].FromVolumeId, 9171u);
  // The air goes to the volume behind a cock and not straight to 3980, so a shut cock keeps the
  // pantograph down even with the valve open.
  EXPECT_EQ(SolenoidValves[3].ToVolumeId, 10041u) << "the cock in front of the valve";
  EXPECT_EQ(SolenoidValves[3].Angle, 180);
  EXPECT_EQ(SolenoidValves[6].Angle, -45);
  // The gauges point at live fields, in the order the cab drawing numbers them.
  float* expected[] = {&Volume(902).Pressure, &Volume(9111).Pressure,     &Volume(9091).Pressure,
                       &Volume(377).Pressure, &Volume(906).Pressure,      &Volume(903).Pressure,
                       &Bogies[1].Setpoint,   &Wheelsets[1].MotorCurrent, &Wheelsets[6].MotorCurrent,
                       &Chs4LineVoltmeter};
  for (int g = 1; g <= 10; ++g) EXPECT_EQ(Gauges[static_cast<std::size_t>(g)].Value, expected[g - 1]) << g;
  EXPECT_EQ(Gauges[5].Page, 9);
  EXPECT_EQ(Gauges[5].X, 341);
  EXPECT_EQ(Gauges[6].Y, 155);
  EXPECT_FLOAT_EQ(Gauges[6].Scale, 0.4f);
  EXPECT_EQ(Gauges[7].Kind, 1);
  EXPECT_FLOAT_EQ(Gauges[10].Rate, 3.0f);
  EXPECT_FLOAT_EQ(Gauges[1].Rate, 15.0f);
  EXPECT_EQ(Cock(9721).Page, 2);
  EXPECT_FLOAT_EQ(Cock(9721).IconScale, 0.5f);
  EXPECT_EQ(Cock(9721).Kind, 1);
  EXPECT_EQ(Cock(9721).MaxState, 1);
}

TEST_F(Chs4LoadTest, EachPantographRisesFromItsOwnValve) {
  Load();
  struct Case {
    float p3980, p3990;
    double command1, command2;
  } cases[] = {{2.5f, 0.0f, 1.0, 0.0}, {0.0f, 2.5f, 0.0, 1.0}, {1.99f, 2.0f, 0.0, 1.0}};
  // Both pressures are written in each case, so nothing carries over from the one before. The
  // third case sits on the limit: 1.99 gives no command for pantograph 1, while 2.0 raises
  // pantograph 2.
  for (const Case& c : cases) {
    Volume(3980).Pressure = c.p3980;
    Volume(3990).Pressure = c.p3990;
    StepTrainDynamics();
    EXPECT_EQ(LocoSections[1].PantographCommand1, c.command1) << c.p3980 << " / " << c.p3990;
    EXPECT_EQ(LocoSections[1].PantographCommand2, c.command2) << c.p3980 << " / " << c.p3990;
  }
}

// A click of the left button on a point of the shown page, as the panel input sees it.
struct Pointer {
  // The engine's input hooks are plain function pointers and cannot carry a test object, so point
  // and button live in statics, which outlast a single test.
  static TScreenPoint& At() {
    static TScreenPoint p{};
    return p;
  }
  static bool& Left() {
    static bool left = false;
    return left;
  }
  static TScreenPoint Pos() { return At(); }
  static std::uint8_t Button() { return Left() ? 1 : 0; }
  static std::uint8_t NoKey(std::int32_t) { return 0; }
};

TEST_F(Chs4LoadTest, FuseClickCycle) {
  Load();
  // The hooks replace the fake engine's input after the load, and right button and keys report
  // nothing, so the left button is the one input that can act.
  Vx.GetMousePos = &Pointer::Pos;
  Vx.IsLeftMouseButtonPressed = &Pointer::Button;
  Vx.IsRightMouseButtonPressed = [] { return std::uint8_t{0}; };
  Vx.IsKeyPressed = &Pointer::NoKey;
  CurrentPage = 10;
  const TPanelSwitch& fuse = Switch(27101);
  // One full click: the pointer goes 5 pixels inside the switch, the repeat pause is cleared, one
  // call sees the button down and a second sees it up. Without that second call the next click
  // would look like a button still held.
  auto click = [&fuse] {
    Pointer::At() = {fuse.X + 5, fuse.Y + 5};
    Pointer::Left() = true;
    KeyRepeatDelay = 0;
    HandlePanelMouse();
    Pointer::Left() = false;
    HandlePanelMouse();
  };
  ASSERT_EQ(fuse.Position, 0);
  click();
  EXPECT_EQ(fuse.Position, 2);
  // The two directions differ. Going to 2 opens the contact at the next equipment step, while
  // going back to 0 closes it within the click; the last step then has to leave it closed.
  RunEquipmentStep();
  EXPECT_EQ(E(27101).Contact, 0) << "position 2 opens the fuse";
  click();
  EXPECT_EQ(fuse.Position, 0);
  EXPECT_EQ(E(27101).Contact, 1) << "the click itself closes the element again";
  RunEquipmentStep();
  EXPECT_EQ(E(27101).Contact, 1);
  // The point is static, so it is put back for whichever test runs next.
  Pointer::At() = {};
}

// Static for the same reason as the pointer: the key hook takes a function without an object.
std::set<std::int32_t>& HeldKeys() {
  static std::set<std::int32_t> keys;
  return keys;
}
std::uint8_t KeyIsHeld(std::int32_t vk) {
  return HeldKeys().count(vk) ? 1 : 0;
}

TEST_F(Chs4LoadTest, KeysStepTheDesksControlsWithinTheirRanges) {
  Load();
  Vx.IsKeyPressed = &KeyIsHeld;
  Vx.GetMousePos = &Pointer::Pos;
  Vx.IsLeftMouseButtonPressed = &Pointer::Button;
  // Far outside the window, so that no switch lies under the pointer and the keys alone act.
  Pointer::At() = {-100, -100};
  // One step of the panel key handler with these keys held, the repeat pause run out.
  auto step = [](std::uint32_t id, std::initializer_list<std::int32_t> keys) {
    HeldKeys() = keys;
    Control(id).RepeatTimer = 0;
    HandlePanelSwitches();
    HeldKeys().clear();
    HandlePanelSwitches();
    return int{Control(id).Position};
  };
  constexpr std::int32_t kShift = 16;
  // Shift raises and the bare key lowers. Controls that go round step from their last position to
  // 0 and back: 414 from 7 to 0 with Shift and from 0 to 7 without. The others stay at their end,
  // as 396 does at 1 and at 0.
  struct Case {
    std::uint32_t id;
    int from;
    bool shift;
    int to;
  } cases[] = {
      {414, 7, true, 0}, {414, 0, false, 7},  // F wraps round its eight positions
      {331, 3, true, 0}, {331, 0, false, 3},  // T round four
      {396, 1, true, 1}, {396, 0, false, 0},  // I stops at its ends
      {418, 1, true, 2}, {420, 2, false, 1}, {608, 2, true, 2},  {456, 3, true, 3},
      {611, 4, true, 4}, {611, 2, false, 1}, {8192, 0, true, 1}, {1505, 1, false, 0},
  };
  for (const Case& c : cases) {
    Control(c.id).Position = static_cast<std::int8_t>(c.from);
    // Taken from the control's record, so the table stays true if a key is assigned differently.
    const std::int32_t key = Control(c.id).Key;
    EXPECT_EQ(step(c.id, c.shift ? std::initializer_list<std::int32_t>{kShift, key}
                                 : std::initializer_list<std::int32_t>{key}),
              c.to)
        << c.id << " from " << c.from << (c.shift ? " with Shift" : "");
  }
  // Space, B and X are push buttons: 1 only while their key is held.
  for (std::uint32_t id : {536u, 538u, 458u}) {
    HeldKeys() = {Control(id).Key};
    HandlePanelSwitches();
    EXPECT_EQ(Control(id).Position, 1) << id;
    HeldKeys().clear();
    HandlePanelSwitches();
    EXPECT_EQ(Control(id).Position, 0) << id;
  }
}

// ---- Models, sounds, release ----

TEST_F(Chs4LoadTest, CabModelsFromTheNumberFolderAndTheirRelease) {
  Load();
  // Handles count up with the calls, so the thirteenth model has handle 13 and the fourteenth,
  // Cab_chs_pss.dmd, is the 14 found in LocoModels[1].
  const auto models = engine_.Calls("LoadModel");
  ASSERT_EQ(models.size(), 14u);
  EXPECT_EQ(models[0].args[0], "Data\\chs4\\001\\cab_chs4_stenki.dmd");
  EXPECT_EQ(models[10].args[0], "Data\\chs4\\001\\chs4.dmd");
  EXPECT_EQ(models[13].args[0], "Data\\chs4\\001\\Cab_chs_pss.dmd");
  EXPECT_EQ(Chs4CabWallsModel, 1u);
  EXPECT_EQ(Chs4RsBacklightModel, 13u);
  EXPECT_EQ(LocoModels[1], 14) << "the one entry of LocoModels";
  const auto tga = engine_.Calls("LoadTGATexture");
  ASSERT_EQ(tga.size(), 2u) << "the desk, and the door picture of the cases";
  EXPECT_EQ(tga[0].args[0], "Data\\chs4\\001\\cab_pult.tga");
  EXPECT_EQ(tga[1].args[0], "data\\chs4\\door_pr.tga");
  const auto& names = Textures().Names;
  // The name reaches the engine with two backslashes in a row; a test further down shows that it
  // still resolves to the file.
  EXPECT_NE(std::find(names.begin(), names.end(), "Data\\chs4\\001\\\\lamp_ept_t.bmp"), names.end());
  for (int i = 0; i < Chs4LampTextureCount; ++i) EXPECT_NE(Chs4LampTextures[static_cast<std::size_t>(i)], 0u);

  // Drops the load's calls, so that the list below holds the release alone.
  engine_.ClearCalls();
  Chs4Free();
  const std::vector<std::string> order = engine_.CallNames();
  ASSERT_EQ(order.size(), 14u);
  // The order is fixed: ten models, two textures, one more model, one more texture. Among the
  // FreeModel calls that last model is number eleven, index 10, and it is the body.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], "FreeModel") << i;
  EXPECT_EQ(order[10], "FreeTexture");
  EXPECT_EQ(order[11], "FreeTexture");
  EXPECT_EQ(order[12], "FreeModel");
  EXPECT_EQ(order[13], "FreeTexture");
  const auto freed = engine_.Calls("FreeModel");
  EXPECT_EQ(freed[0].args[0], std::to_string(Chs4CabWallsModel));
  EXPECT_EQ(freed[10].args[0], std::to_string(Chs4BodyModel));
}

TEST_F(Chs4LoadTest, MissingNumberFolderLeavesHandlesZeroAndTheLoadGoesOn) {
  engine_.SetResult("LoadModel", TModelHandle{0});
  // The fixture's callback raises the model handle after each call; without this empty one the
  // second model would already load.
  engine_.OnCall("LoadModel", [] {});
  Vx.LoadTextureFromFile = [](const char* name, std::uint8_t, std::int32_t) -> TTextureHandle {
    Textures().Names.push_back(name);
    return 0;
  };
  Load();
  EXPECT_EQ(Chs4CabWallsModel, 0u);
  EXPECT_EQ(Chs4BodyTexture, 0u);
  EXPECT_EQ(LocoModels[1], 0);
  // A failed picture leaves the handle at 0 but the page is still registered, so page numbers do
  // not shift when a file is absent.
  EXPECT_EQ(CabPages[25].Texture, 0) << "page 25 exists without a picture";
  EXPECT_EQ(CabPageCount, 25);
  // A picture or model the engine cannot load is the engine's to log: none goes on the list.
  for (int i = 1; i <= MissingFileCount; ++i) {
    const std::string& m = MissingFiles[static_cast<std::size_t>(i)];
    EXPECT_EQ(m.find(".bmp"), std::string::npos) << m;
    EXPECT_EQ(m.find(".dmd"), std::string::npos) << m;
  }
}

TEST_F(Chs4LoadTest, LongLocomotiveNumberIsCutWithItsFolder) {
  SettingsItems[1].Value = std::string(70, 'x');
  Chs4LoadCabModels();
  const std::string folder = ("Data\\chs4\\" + std::string(70, 'x')).substr(0, 60);
  EXPECT_EQ(engine_.Calls("LoadModel")[0].args[0], folder + "\\cab_chs4_stenki.dmd");
  EXPECT_EQ(Chs4NumberedFolder("data\\chs4\\").size(), 60u);
}

TEST_F(Chs4LoadTest, ANumberThatIsNoFolderNameNamesNoFolder) {
  // The number may not lead the unit's files out of its series' folder.
  for (const char* number : {"..", ".", "..\\..\\lang", "001\\..\\..", "a/b", "c:x", ""}) {
    SettingsItems[1].Value = number;
    EXPECT_EQ(Chs4NumberedFolder("data\\chs4\\"), "data\\chs4\\") << number;
  }
  SettingsItems[1].Value = "001";
  EXPECT_EQ(Chs4NumberedFolder("data\\chs4\\"), "data\\chs4\\001");
}

TEST_F(Chs4LoadTest, DoubledSeparatorOfTheLampResolves) {
  // A temporary folder with just this one file keeps the test apart from the distribution: if the
  // doubled separator did not resolve, no other copy could hide it.
  TempDir dir;
  dir.Write("Data/chs4/001/lamp_ept_t.bmp", "BM");
  ScopedCwd cwd(dir.Path());
  Chs4LoadCabModels();
  const auto& names = Textures().Names;
  const auto lamp = std::find(names.begin(), names.end(), "Data\\chs4\\001\\\\lamp_ept_t.bmp");
  ASSERT_NE(lamp, names.end());
  EXPECT_TRUE(orv::ResolvePath(*lamp).has_value());
}

TEST_F(Chs4LoadTest, SoundSlotsAndTheMainSwitchOffSound) {
  // Called without entering the distribution's folder, so the files are not found. Slots and loop
  // flags are set all the same, which is what this test reads.
  Chs4LoadSounds();
  const std::pair<int, const char*> looped[] = {{7, "Data\\sound\\chs4\\ezda.wav"},
                                                {13, "brake_scr"},
                                                {18, "ventTD"},
                                                {19, "ventVU"},
                                                {22, "svistok"},
                                                {24, "VspomKompr"},
                                                {25, "trans"},
                                                {26, "kompressor"},
                                                {27, "tifon"},
                                                {28, "ted"}};
  for (const auto& [slot, name] : looped) EXPECT_TRUE(sound_.Slots[static_cast<std::size_t>(slot)].Looping) << name;
  for (int slot : {10, 20, 21, 23, 29}) EXPECT_FALSE(sound_.Slots[static_cast<std::size_t>(slot)].Looping) << slot;
  // No sound files here: each one the unit names is on the missing-file list, in its order.
  ASSERT_EQ(MissingFileCount, 15);
  EXPECT_NE(MissingFiles[1].find("Data\\sound\\chs4\\ezda.wav"), std::string::npos) << MissingFiles[1];
  EXPECT_NE(MissingFiles[15].find("Data\\sound\\chs4\\tumbler.wav"), std::string::npos) << MissingFiles[15];

  // The slot starts as if it were playing. SetSlotState acts on a change, so the first request for
  // 1 does nothing, and a sound is heard once the state has gone to 0 and back to 1. The main
  // switch's off sound thus stays silent at the start.
  EXPECT_EQ(SlotStates[21].load(), 1.0f);
  const int plays = sound_.Slots[21].Plays;
  SetSlotState(1, 21, 1.0);
  EXPECT_EQ(sound_.Slots[21].Plays, plays) << "the first request to play is taken as already playing";
  SetSlotState(0, 21, 1.0);
  SetSlotState(1, 21, 1.0);
  EXPECT_EQ(sound_.Slots[21].Plays, plays + 1);
}

TEST_F(Chs4LoadTest, EveryPictureAndSoundOfTheLoadIsInTheDemoWorld) {
  // The cab's models and textures in the number folder are the cab drawing's; all else the load
  // names must be there.
  {
    // The inner braces end the stay in the distribution's folder before the real load, which
    // enters it by itself. The names gathered here are the ones to leave out afterwards.
    ScopedCwd cwd(DistDir());
    Chs4LoadCabModels();
  }
  const std::set<std::string> cab(Textures().Names.begin(), Textures().Names.end());
  // Empties the list of names as well, which is why the cab's names were copied into a set first.
  ResetChs4World();
  Load();
  ScopedCwd cwd(DistDir());
  int checked = 0;
  for (const std::string& name : Textures().Names) {
    // The full load names the cab's files again, and the set sorts them out.
    if (cab.count(name) != 0) continue;
    ++checked;
    EXPECT_TRUE(orv::ResolvePath(name).has_value()) << orv::Cp1251ToUtf8(name);
  }
  // Guards against an empty pass: if the filter took away too much, the loop would check nothing
  // and still succeed.
  EXPECT_GT(checked, 120);
  for (const EngineCall& call : engine_.Calls("LoadTGATexture")) {
    if (call.args[0].find("door_pr") == std::string::npos) continue;
    EXPECT_TRUE(orv::ResolvePath(call.args[0]).has_value());
  }
  for (int i = 1; i <= MissingFileCount; ++i) ADD_FAILURE() << "missing: " << MissingFiles[static_cast<std::size_t>(i)];
  // A slot can exist without sound, so the samples themselves are checked for all fifteen slots.
  for (int slot : {7, 10, 13, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29})
    EXPECT_FALSE(sound_.Slots[static_cast<std::size_t>(slot)].Samples.empty()) << "slot " << slot;
}

TEST_F(Chs4LoadTest, RegisteredAsTypeFiveTwoThreeWithLoadAndFree) {
  const TLocoUnit* unit = FindLocoUnit(523);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->Load, &Chs4Load);
  EXPECT_EQ(unit->Free, &Chs4Free);
  EXPECT_STREQ(unit->Folder, "chs4");
  ::testing::internal::CaptureStderr();
  // A type code belongs to one unit. The attempt leaves out Free and Folder because it is meant to
  // be turned down on the code alone, and the captured stderr keeps the message out of the test's
  // output.
  EXPECT_FALSE(RegisterLocoUnit({.TypeCode = 523, .Load = &Chs4Load})) << "a second registration is refused";
  ::testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace orvtest::chs4
