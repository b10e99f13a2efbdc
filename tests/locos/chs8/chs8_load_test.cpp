// The ChS8's load: what it registers and in which order, its random start states under forced
// draws, its ready state, and its row of the unit table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/loco_units.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/locos/chs8/chs8.h"
#include "sim/locos/shared/unit_tables.h"
#include "tests/locos/chs8/chs8_load_fixture.h"

namespace orvtest::chs8 {
namespace {

// Listed in table order, because the test below compares entry 54 + k with element k; the last,
// 171072, is entry 61.
constexpr std::uint32_t kCutOuts[] = {71011, 171011, 71012, 171012, 71071, 171071, 71072, 171072};
// Fourteen contacts that must agree with doors 3 to 16: 0 while those doors are open, 1 once they
// are closed.
constexpr std::uint32_t kRandomDoorInterlocks[] = {3741, 3742,  3811, 5211, 3812, 5251, 38021,
                                                   5212, 38022, 5252, 5201, 5241, 5202, 5242};

TEST_F(Chs8LoadTest, RegistersEveryTableInFull) {
  Load();
  struct Count {
    const char* what;
    long long found, expected;
  } counts[] = {
      {"pages", CabPageCount, 27},
      {"cab controls", CabControlCount, 52},
      {"panel switches", PanelSwitchCount, 73},
      {"doors", DoorCount, 16},
      {"handbrakes", HandbrakeCount, 2},
      {"sections", LocoSectionCount, 2},
      {"bogies", BogieCount, 4},
      {"wheelsets", WheelsetCount, 8},
      {"lamps", IndicatorLampCount, 3},
      {"thermal elements", ThermalElementCount, 10},
      {"scheme sheets", SchemeSheetCount, 8},
  };
  // Each row is checked without stopping at the first mismatch, and the name printed tells which
  // table is off.
  for (const Count& c : counts) EXPECT_EQ(c.found, c.expected) << c.what;
  EXPECT_EQ(HandbrakeIndex[1], 1);
  EXPECT_EQ(HandbrakeIndex[8], 2);
  // The drawing of one element twice: the PR cases' contact pictures.
  for (std::uint32_t id : {71021u, 171021u, 71022u, 171022u}) EXPECT_EQ(Switches(id).size(), 2u) << id;
  // The motor cut-out switches are entries 54 to 61, the order the once-a-second step relies on.
  for (std::size_t k = 0; k < std::size(kCutOuts); ++k) EXPECT_EQ(PanelSwitches[54 + k].Id, kCutOuts[k]) << k;
  EXPECT_EQ(CabPages[1].PlanPage, 0);
  EXPECT_EQ(CabPages[27].PlanPage, 255);
  EXPECT_EQ(CabPages[15].HotX1, 411);
  EXPECT_EQ(CabPages[15].Caption, "The high-voltage");
}

TEST_F(Chs8LoadTest, ConstantsSectionsAndRunningGear) {
  Load();
  EXPECT_FLOAT_EQ(DriverEyeX, 0.6f);
  EXPECT_FLOAT_EQ(DriverEyeY, 6.3f);
  EXPECT_FLOAT_EQ(DriverEyeZ, 3.75f);
  EXPECT_FLOAT_EQ(WiperLimit, 45.0f);
  EXPECT_EQ(WiperAngle, 45.0);
  EXPECT_EQ(WiperDrawAngle, 45.0);
  EXPECT_FLOAT_EQ(LocoBrakeForceFactor, 12.0f);
  EXPECT_EQ(PlanCabZone1, (std::array<std::int16_t, 4>{36, 141, 120, 196}));
  EXPECT_EQ(PlanCabZone2, (std::array<std::int16_t, 4>{151, 162, 183, 276}));

  // Row k describes LocoSections[k + 1], since the simulation's tables start at 1. The battery and
  // pantograph columns are compared with SectionParam2 and SectionParam5, whose names do not tell
  // their use.
  struct SectionCase {
    std::uint32_t battery, charger, pantograph, volume;
    std::int16_t x, y;
  } sections[] = {{8021, 8211, 11, 39801, 315, 82}, {8022, 8061, 12, 39802, 644, 463}};
  for (std::size_t k = 0; k < 2; ++k) {
    const TLocoSection& s = LocoSections[k + 1];
    const SectionCase& c = sections[k];
    EXPECT_EQ(s.SectionParam1, 2);
    EXPECT_EQ(s.SectionParam2, c.battery);
    EXPECT_EQ(s.ChargeElementId, c.charger);
    EXPECT_FLOAT_EQ(s.ChargeCapacity, 5'760'000.0f);
    EXPECT_EQ(s.SectionParam5, c.pantograph);
    EXPECT_EQ(s.SectionParam6, 0u);
    EXPECT_EQ(s.PantographVolumeId, c.volume);
    EXPECT_EQ(s.PantographSymbols[0].X, c.x);
    EXPECT_EQ(s.PantographSymbols[0].Y, c.y);
    EXPECT_FLOAT_EQ(s.PantographSymbols[0].Scale, 1.6f);
    EXPECT_FLOAT_EQ(s.ControllerPosition, 0.25f);
    EXPECT_FLOAT_EQ(s.Brake.AuxReservoir.Volume, 57.0f);
    EXPECT_FLOAT_EQ(s.Brake.BrakeCylinder.Volume, 19.0f);
  }
  // This array starts at 0 and Bogies at 1, hence the b - 1: bogie 3 reads bogieSections[2] and
  // must belong to section 2.
  const std::uint8_t bogieSections[] = {1, 1, 2, 2};
  for (int b = 1; b <= 4; ++b) {
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Section, bogieSections[b - 1]) << b;
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Direction, 1) << b;
  }
  struct WheelsetCase {
    // The column names differ from the fields they check: motor is compared with Id, relay with
    // MotorElementId and limit with MotorParameter.
    std::uint32_t motor;
    std::int32_t relay;
    std::uint16_t limit;
    std::uint32_t brake;
    std::uint8_t bogie;
  } wheelsets[] = {{511, 25111, 2075, 91212, 1}, {521, 26111, 2050, 91212, 1}, {531, 26121, 2025, 91234, 2},
                   {541, 25121, 2000, 91234, 2}, {542, 25122, 2000, 91256, 3}, {532, 26122, 2025, 91256, 3},
                   {522, 26112, 2050, 91278, 4}, {512, 25112, 2075, 91278, 4}};
  for (std::size_t k = 0; k < 8; ++k) {
    const TWheelset& w = Wheelsets[k + 1];
    EXPECT_EQ(w.MotorCode, 207) << k;
    EXPECT_EQ(w.Id, wheelsets[k].motor) << k;
    EXPECT_EQ(w.MotorElementId, wheelsets[k].relay) << k;
    EXPECT_EQ(w.MotorParameter, wheelsets[k].limit) << k;
    EXPECT_EQ(w.BrakeVolumeId, wheelsets[k].brake) << k;
    EXPECT_EQ(w.Bogie, wheelsets[k].bogie) << k;
  }
}

TEST_F(Chs8LoadTest, PageOfTheDeskLiesInTheNumberFolder) {
  Load();
  bool found = false;
  // The folder 001 matches the LocNum the world reset puts into the settings. The fake engine
  // records the path as it was passed, so either separator is accepted.
  for (const EngineCall& c : engine_.Calls("LoadTextureFromFile"))
    found = found || c.args[0] == "data\\chs8\\001\\pult_mouse.bmp" || c.args[0] == "data/chs8/001/pult_mouse.bmp";
  EXPECT_TRUE(found);
}

TEST_F(Chs8LoadTest, WeakComputerLoadsNoSheet) {
  // Set after SetUp, whose reset clears the flag, and before Load, which must see it. Only the
  // sheets may drop out: the other three counts equal those of a full load.
  WeakComputer = true;
  Load();
  EXPECT_EQ(SchemeSheetCount, 0);
  EXPECT_EQ(CabPageCount, 27);
  EXPECT_EQ(CabControlCount, 52);
  EXPECT_EQ(PanelSwitchCount, 73);
}

// One load under each forced generator: every draw's both outcomes show.
TEST_F(Chs8LoadTest, RandomStartsUnderForcedDraws) {
  // One forced generator and the start state it must give. The three flags stand for whole groups:
  // doors 3 to 16 with their interlocks, both handbrakes, and the eight motor cut-outs. The
  // controls list only the positions worth checking in that case, by control id.
  struct Case {
    const char* name;
    std::function<int(int)> draw;
    bool doorsOpen, handbrakesApplied, cutOutsOpen;
    std::int16_t overload;
    std::vector<std::pair<std::uint32_t, int>> controls;
  } cases[] = {
      {"every draw 0",
       [](int) { return 0; },
       true,
       true,
       false,
       1100,
       {{2211, 0},
        {2212, 0},
        {8193, 0},
        {3301, 0},
        {3302, 0},
        {3471, 1},
        {1503, 0},
        {22011, 0},
        {22012, 0},
        {2011, 0},
        {2012, 0},
        {5601, 1},
        {5602, 1}}},
      {"every draw 1",
       [](int) { return 1; },
       false,
       false,
       true,
       1101,
       {{2211, 1},
        {2212, 1},
        {8193, 1},
        {3301, 0},
        {3302, 0},
        {3471, 1},
        {1503, 1},
        {22011, 1},
        {22012, 1},
        {2011, 1},
        {2012, 1},
        {5601, 0},
        {5602, 0}}},
      {"every draw n - 1",
       [](int n) { return n - 1; },
       false,
       false,
       false,
       1599,
       {{2211, 2}, {2212, 2}, {8193, 1}, {3301, 0}, {3471, 1}, {1503, 1}, {5601, 0}}},
      {"one in 20 and one in 5 hit, Random(2) gives 1",
       [](int n) { return n == 5 || n == 2 ? 1 : 0; },
       true,
       true,
       false,
       1100,
       {{3301, 1}, {3302, 1}, {3471, 1}, {8193, 1}}},
      {"one in 5 hits, Random(2) gives 0",
       [](int n) { return n == 5 ? 1 : 0; },
       true,
       true,
       false,
       1100,
       {{3471, 0}, {3301, 0}}},
  };
  // Uniform answers do not reach every outcome. Control 3301 stays at 0 when every draw gives 0
  // and also when every draw gives 1; it reaches 1 only in the fourth case, where Random(5) and
  // Random(2) give 1 and the other draws 0. Control 3471 leaves 1 only in the last case, so the
  // two mixed generators must stay.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset has to come before StubRandom, because it ends by clearing the stub. It also
    // empties the tables the previous case filled, while the fake engine's prepared results from
    // SetUp stay in force.
    ResetChs8World();
    StubRandom(c.draw);
    Load();
    for (const auto& [id, position] : c.controls) EXPECT_EQ(Control(id).Position, position) << id;
    // Doors 1 and 2 start closed whatever is drawn; only doors 3 to 16 follow the generator.
    for (int d = 1; d <= 2; ++d) EXPECT_EQ(Doors[static_cast<std::size_t>(d)].Closed, 1) << d;
    for (int d = 3; d <= 16; ++d) EXPECT_EQ(Doors[static_cast<std::size_t>(d)].Closed, c.doorsOpen ? 0 : 1) << d;
    for (std::uint32_t id : kRandomDoorInterlocks) EXPECT_EQ(E(id).Contact, c.doorsOpen ? 0 : 1) << id;
    for (int h = 1; h <= 2; ++h)
      EXPECT_EQ(Handbrakes[static_cast<std::size_t>(h)].Applied, c.handbrakesApplied ? 1 : 0) << h;
    // An open cut-out stands at 2 and the others at 0. Using at(0) makes a missing id fail with an
    // exception instead of reading past an empty vector.
    for (std::uint32_t id : kCutOuts) EXPECT_EQ(Switches(id).at(0)->Position, c.cutOutsOpen ? 2 : 0) << id;
    // Each setting is 1100 plus a draw from Random(500): draw 0 gives 1100, draw 1 gives 1101 and
    // draw 499 gives 1599. Both are equal here because the stub answers both draws alike.
    EXPECT_EQ(Chs8OverloadSetting1, c.overload);
    EXPECT_EQ(Chs8OverloadSetting2, c.overload);
    // The overload settings are the load's last draws, after a reseed of their own.
    EXPECT_TRUE(DrawLog().ends_with("R 500 500")) << DrawLog();
  }
}

// Only draws of 500 advance the counter, so the first of them gives 7 and the second 499. The
// results 1107 and 1599 show that each setting takes its own draw and that the first setting is
// drawn first.
TEST_F(Chs8LoadTest, OverloadSettingsAreDrawnApart) {
  int calls = 0;
  StubRandom([&calls](int n) { return n == 500 ? (++calls == 1 ? 7 : 499) : 1; });
  Load();
  EXPECT_EQ(Chs8OverloadSetting1, 1107);
  EXPECT_EQ(Chs8OverloadSetting2, 1599);
}

// The as-found state every draw 0 gives (doors open, handbrakes on, breakers off, the motor
// cut-outs reached by hand) made ready; the cocks the driver keeps stay as they are.
TEST_F(Chs8LoadTest, ReadyStateFromTheWorstStart) {
  StubRandom([](int) { return 0; });
  Load();
  // Draw 0 leaves the cut-outs at 0, so they are moved to 2 by hand to give the ready state
  // something to undo.
  for (std::uint32_t id : kCutOuts)
    for (TPanelSwitch* s : Switches(id)) s->Position = 2;
  Volume(902).Pressure = 0.0f;
  // The kept cocks are set in opposite pairs, 9841 and 10103 open, 9854 and 10104 closed. A ready
  // state that opened or shut all cocks alike would break one of each pair.
  Cock(9841).Open = 1;
  Cock(9854).Open = 0;
  Cock(10103).Open = 1;
  Cock(10104).Open = 0;
  // Unlike the four above, this cock is not kept: it is opened here so that finding it shut
  // afterwards proves the ready state shut it.
  Cock(9851).Open = 1;
  Control(8193).Position = 0;
  // With no breakers registered the loop over them below would pass without checking anything.
  ASSERT_GT(BreakerCount, 0);

  Chs8MakeReady();
  EXPECT_FLOAT_EQ(Volume(902).Pressure, 9.0f);
  for (int b = 1; b <= BreakerCount; ++b) {
    EXPECT_EQ(Breakers[static_cast<std::size_t>(b)].State, 1) << Breakers[static_cast<std::size_t>(b)].Id;
    EXPECT_EQ(Breakers[static_cast<std::size_t>(b)].Armed, 1) << Breakers[static_cast<std::size_t>(b)].Id;
  }
  for (int d = 1; d <= DoorCount; ++d) EXPECT_EQ(Doors[static_cast<std::size_t>(d)].Closed, 1) << d;
  for (std::uint32_t id : kRandomDoorInterlocks) EXPECT_EQ(E(id).Contact, 1) << id;
  for (int h = 1; h <= HandbrakeCount; ++h) EXPECT_EQ(Handbrakes[static_cast<std::size_t>(h)].Applied, 0) << h;
  EXPECT_EQ(Cock(9841).Open, 1);
  EXPECT_EQ(Cock(9854).Open, 0);
  EXPECT_EQ(Cock(10103).Open, 1);
  EXPECT_EQ(Cock(10104).Open, 0);
  const std::uint32_t closed[] = {10038, 9993,   10036, 100317, 100321, 10021,  10022, 100310, 100313,
                                  10033, 100314, 10032, 100320, 10039,  100319, 9851,  9994};
  for (std::uint32_t id : closed) EXPECT_EQ(Cock(id).Open, 0) << id;
  // Sweeps the whole table, so a cock that is neither one of the four kept nor in the closed list
  // must be open. A newly registered cock therefore has to end open or be added to one of those
  // lists.
  for (int i = 1; i <= AirCockCount; ++i) {
    const TAirCock& c = AirCocks[static_cast<std::size_t>(i)];
    bool named = c.Id == 9841 || c.Id == 9854 || c.Id == 10103 || c.Id == 10104;
    for (std::uint32_t id : closed) named = named || c.Id == id;
    if (!named) {
      EXPECT_EQ(c.Open, 1) << c.Id;
    }
  }
  // Several of these start elsewhere under draw 0: 1503 goes from 0 to 1, 2211 from 0 to 2, and
  // 5601 from 1 to 0.
  const std::pair<std::uint32_t, int> controls[] = {{1503, 1}, {8071, 1}, {8072, 1}, {3471, 1}, {22011, 1}, {22012, 1},
                                                    {2211, 2}, {2212, 2}, {2011, 1}, {2012, 1}, {3301, 0},  {3302, 0},
                                                    {5601, 0}, {5602, 0}, {8191, 1}, {8193, 0}};
  for (const auto& [id, position] : controls) EXPECT_EQ(Control(id).Position, position) << id;
  // The ready position is the byte 255, neither of the two start positions 0 and 2. The cast lets
  // a stored -1 compare equal to 255 if the field is signed.
  for (std::uint32_t id : kCutOuts)
    for (TPanelSwitch* s : Switches(id)) EXPECT_EQ(static_cast<std::uint8_t>(s->Position), 255) << id;
}

TEST_F(Chs8LoadTest, ReadyStateTwiceIsReadyStateOnce) {
  Load();
  Chs8MakeReady();
  // Flattens the state into one list of integers in a fixed order, so a single comparison covers
  // controls, switches, cocks, breakers, doors, contacts and the pressure of volume 902. The
  // pressure is kept in whole tenths: 9.0 becomes 90.
  auto snapshot = [] {
    std::vector<int> s;
    for (int i = 1; i <= CabControlCount; ++i) s.push_back(CabControls[static_cast<std::size_t>(i)].Position);
    for (int i = 1; i <= PanelSwitchCount; ++i) s.push_back(PanelSwitches[static_cast<std::size_t>(i)].Position);
    for (int i = 1; i <= AirCockCount; ++i) s.push_back(AirCocks[static_cast<std::size_t>(i)].Open);
    for (int i = 1; i <= BreakerCount; ++i) s.push_back(Breakers[static_cast<std::size_t>(i)].State);
    for (int i = 1; i <= DoorCount; ++i) s.push_back(Doors[static_cast<std::size_t>(i)].Closed);
    for (int i = 1; i <= CircuitElementCount; ++i) s.push_back(CircuitElements[static_cast<std::size_t>(i)].Contact);
    s.push_back(static_cast<int>(AirVolumeById(902).Pressure * 10));
    return s;
  };
  // Taken by value before the second call, so that call cannot alter the reference.
  const std::vector<int> once = snapshot();
  Chs8MakeReady();
  EXPECT_EQ(snapshot(), once);
}

// 812 is the LocomotiveType under which the settings select this unit. The assertion on the
// pointer must stop the test, as the lines after it read through it.
TEST_F(Chs8LoadTest, UnitRow) {
  const TLocoUnit* unit = FindLocoUnit(812);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->Load, &Chs8Load);
  EXPECT_EQ(unit->Free, &Chs8Free);
  EXPECT_EQ(unit->MakeReady, &Chs8MakeReady);
}

}  // namespace
}  // namespace orvtest::chs8
