// The ChS4 KVR's load with the fake engine: every table in its count and order, the random start
// states its Parts fix, the ready state, and the cab input's two differences from the ChS4.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/core/engine_binding.h"
#include "sim/locos/chs4kvr/chs4kvr.h"
#include "tests/locos/chs4/chs4_load_fixture.h"

namespace orvtest::chs4kvr {
namespace {

// Adds the KVR's load and lookups to the ChS4's load fixture. The load is not part of SetUp, so a
// test can first set WeakComputer or stub the random draws that the load reads.
class Chs4kvrLoadTest : public orvtest::chs4::Chs4LoadTest {
 protected:
  void SetUp() override {
    Chs4LoadTest::SetUp();
    // The drum position is a global that outlives a test (the crank test leaves it at 45), so each
    // test starts again from 15.
    Chs4kvrDrumPhase = 15;
  }
  void KvrLoad() {
    // The data paths are relative, so the working directory is switched for the length of this
    // function.
    ScopedCwd cwd(DistDir());
    RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
    RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
    Chs4kvrLoad();
  }
  static int ControlRow(std::uint32_t id) { return ControlIndexOf(id); }
  // Returns the matches in the order they were loaded and keeps repeats. The drum check relies on
  // the order, and the check for a single cab picture on the repeats.
  std::vector<std::string> TextureNames(const std::string& part) const {
    std::vector<std::string> out;
    for (const std::string& n : orvtest::chs4::Textures().Names)
      if (n.find(part) != std::string::npos) out.push_back(n);
    return out;
  }
};

// Where rows are read by number, the table's count is mostly asserted first, so a short table ends
// the test there instead of giving misleading row failures.
TEST_F(Chs4kvrLoadTest, RegistersEveryTableInFull) {
  KvrLoad();
  EXPECT_EQ(CircuitElementCount, 705);
  EXPECT_EQ(SchemeLineCount, 2087);
  EXPECT_EQ(CircuitLinkCount, 183);
  EXPECT_EQ(SchemeLabelCount, 318);
  EXPECT_EQ(CircuitBlocks[1].FirstIndex, 2);
  EXPECT_EQ(CircuitBlocks[1].LastIndex, 691);
  EXPECT_EQ(E(6).Contact, 0) << "the main switch starts open";

  ASSERT_EQ(FaultCandidateCount, 104);
  EXPECT_EQ(FaultCandidates[101].ElementId, 700u);
  EXPECT_EQ(FaultCandidates[101].Kind, 2);
  EXPECT_EQ(TerminalPinCount, 263);

  EXPECT_EQ(LocoModelCount, 37);
  EXPECT_EQ(LocoTextureCount, 13);
  // The drum picture of position p is entry (p - 10) / 5 + 6: loaded right after the five cab
  // textures, in order.
  const std::vector<std::string> drums = TextureNames("p157_");
  // Positions 10 to 45 in steps of 5 make eight pictures, so the assertion also guards the
  // indexing below. Position 25, for example, is (25 - 10) / 5 = 3, the fourth name.
  ASSERT_EQ(drums.size(), 8u);
  for (int p = 10; p <= 45; p += 5)
    EXPECT_EQ(drums[static_cast<std::size_t>((p - 10) / 5)], "data\\chs4kvr\\p157_" + std::to_string(p) + ".bmp");
  EXPECT_EQ(TextureNames("data\\chs4kvr\\001\\cab.bmp").size(), 1u);

  ASSERT_EQ(CabControlCount, 40);
  // Order matters here as well as presence: 7001 stands directly between 609 and 35, and 31 and 32
  // close the table of 40.
  EXPECT_EQ(ControlRow(7001), ControlRow(609) + 1);
  EXPECT_EQ(ControlRow(35), ControlRow(7001) + 1);
  EXPECT_EQ(ControlRow(31), 39);
  EXPECT_EQ(ControlRow(32), 40);
  EXPECT_EQ(Control(7001).Position, 1);
  EXPECT_EQ(Control(850).Page, 4);
  EXPECT_EQ(Control(860).Page, 4);

  ASSERT_EQ(PanelSwitchCount, 66);
  // The nine rows from 58 on; the last, 58 + 8 = 66, is also the end of the table.
  const std::int32_t order[] = {8212, 851212, 84412, 8221, 85011, 85027, 85032, 85038, 85046};
  for (std::size_t k = 0; k < std::size(order); ++k)
    EXPECT_EQ(PanelSwitches[58 + k].Id, static_cast<std::uint32_t>(order[k])) << "row " << 58 + k;
  EXPECT_EQ(PanelSwitches[57].Id, 701212u);
  EXPECT_EQ(PanelSwitches[48].Page, 4);
  // A click never moves 26312 (inverted) or 37112; 85046 can be switched off and its click closes it.
  EXPECT_EQ(Switch(26312).UsesPosition1, 0);
  EXPECT_EQ(Switch(26312).Inverted, 1);
  EXPECT_EQ(Switch(37112).UsesPosition1, 0);
  EXPECT_EQ(Switch(85046).UsesPosition2, 1);
  EXPECT_EQ(Switch(85046).PushButton, 1);

  ASSERT_EQ(DoorCount, 9);
  EXPECT_EQ(Doors[9].InterlockElementId, 3730u);
  EXPECT_EQ(Doors[8].Page, 4);
  ASSERT_EQ(BreakerCount, 50);
  for (int b = 1; b <= BreakerCount; ++b) EXPECT_EQ(Breakers[static_cast<std::size_t>(b)].Kind, 1) << b;
  EXPECT_EQ(Breakers[1].Id, 15010u);
  EXPECT_EQ(Breaker(8010).Page, 11);

  EXPECT_EQ(ThermalElementCount, 19);
  EXPECT_EQ(WheelsetCount, 6);
  EXPECT_EQ(LocoSections[1].SectionParam2, 809u);
  EXPECT_EQ(LocoSections[1].ChargeElementId, 80312u);
}

TEST_F(Chs4kvrLoadTest, ConstantsAndFilesOfTheUnit) {
  KvrLoad();
  EXPECT_EQ(ControlVoltmeterValue, 50.0);
  EXPECT_FLOAT_EQ(DriverEyeY, 8.0f);
  EXPECT_FLOAT_EQ(DriverEyeZ, 3.75f);
  EXPECT_FLOAT_EQ(WiperLimit, 47.0f);
  EXPECT_EQ(PlanCabZone1[1], 316);
  // Every picture from the KVR's folder but the three fuses and the shared toggles.
  for (const std::string& n : orvtest::chs4::Textures().Names) {
    // The backslash after chs4 keeps the names from the chs4kvr folder out of this match.
    if (n.find("\\chs4\\") != std::string::npos) {
      EXPECT_NE(n.find("fuse"), std::string::npos) << n;
    }
  }
  EXPECT_FALSE(TextureNames("data\\chs4\\fuse0.bmp").empty());
  EXPECT_FALSE(TextureNames("data\\chs4kvr\\cable1.bmp").empty());
  EXPECT_FALSE(TextureNames("data\\chs4kvr\\v40e-1.bmp").empty());
  EXPECT_FALSE(TextureNames("data\\chs4kvr\\tyco-1.bmp").empty());
}

TEST_F(Chs4kvrLoadTest, WeakComputerLoadsTheCabButNoSheet) {
  // Must be set before the load. Only the scheme sheets drop out; the model and texture counts are
  // the same as in the full load.
  WeakComputer = true;
  KvrLoad();
  EXPECT_EQ(SchemeSheetCount, 0);
  EXPECT_EQ(LocoModelCount, 37);
  EXPECT_EQ(LocoTextureCount, 13);
}

TEST_F(Chs4kvrLoadTest, BreakersOfTheRandomSetStartOnAndTheOthersOff) {
  // Every random draw returns the same number: with 1, 24 of the 50 breakers start on, and with 0
  // none does.
  struct Case {
    int draw;
    int on;
  } cases[] = {{1, 24}, {0, 0}};
  for (const Case& c : cases) {
    // Each case needs empty tables and a fresh random stub. The first TearDown closes the SetUp
    // the framework ran, and the framework's own TearDown closes the last SetUp made here, so the
    // calls stay paired.
    TearDown();
    SetUp();
    StubRandom([&](int) { return c.draw; });
    KvrLoad();
    int on = 0;
    for (int b = 1; b <= BreakerCount; ++b) on += Breakers[static_cast<std::size_t>(b)].State == 1;
    EXPECT_EQ(on, c.on) << "every draw " << c.draw;
    // These four start off with either draw, so they are not in the random set.
    for (std::uint32_t id : {6000, 6020, 6030, 8010}) EXPECT_EQ(Breaker(id).State, 0) << id;
  }
}

TEST_F(Chs4kvrLoadTest, ReadyStateLeavesTheHeatingCableAndTwiceIsOnce) {
  StubRandom([](int) { return 0; });  // everything that can start off does
  KvrLoad();
  Control(7001).Position = 1;
  Chs4kvrMakeReady();
  // Flattens the states of breakers, doors, air cocks, controls and panel switches into one list.
  // The table counts do not depend on the states, so two snapshots can be compared entry by entry.
  auto snapshot = [] {
    std::vector<int> s;
    for (int b = 1; b <= BreakerCount; ++b)
      s.insert(s.end(), {Breakers[static_cast<std::size_t>(b)].State, Breakers[static_cast<std::size_t>(b)].Armed});
    for (int d = 1; d <= DoorCount; ++d) s.push_back(Doors[static_cast<std::size_t>(d)].Closed);
    for (int c = 1; c <= AirCockCount; ++c) s.push_back(AirCocks[static_cast<std::size_t>(c)].Open);
    for (int c = 1; c <= CabControlCount; ++c) s.push_back(CabControls[static_cast<std::size_t>(c)].Position);
    for (int p = 1; p <= PanelSwitchCount; ++p) s.push_back(PanelSwitches[static_cast<std::size_t>(p)].Position);
    return s;
  };
  const std::vector<int> once = snapshot();
  // A step that toggled a state instead of setting it would show up in this second call.
  Chs4kvrMakeReady();
  EXPECT_EQ(snapshot(), once);
  EXPECT_EQ(Control(7001).Position, 1);
  // With every draw 0 the load leaves all breakers off, so a State of 1 here is the work of
  // Chs4kvrMakeReady.
  for (int b = 1; b <= BreakerCount; ++b) EXPECT_EQ(Breakers[static_cast<std::size_t>(b)].State, 1) << b;
  for (int d = 1; d <= DoorCount; ++d) EXPECT_EQ(Doors[static_cast<std::size_t>(d)].Closed, 1) << d;
  EXPECT_EQ(Volume(902).Pressure, 9.0f);
  // A cable pulled out stays out.
  Control(7001).Position = 0;
  Chs4kvrMakeReady();
  EXPECT_EQ(Control(7001).Position, 0);
}

// The input is the ChS4's but for the crank, which turns the KVR's own drum, and the desk's byte
// 35, which also sets the horn button 538.
TEST_F(Chs4kvrLoadTest, CrankTurnsItsOwnDrumAndTheDeskSetsTheHorn) {
  KvrLoad();
  // Static so that the lambda below can read it without a capture.
  static bool left = false;
  // No key is ever down, so what changes comes from the mouse or, further down, from the desk's
  // bytes.
  Vx.IsKeyPressed = [](std::int32_t) -> std::uint8_t { return 0; };
  Vx.GetMousePos = [] { return TScreenPoint{70, 600}; };  // the crank's back half on page 9
  Vx.IsLeftMouseButtonPressed = [] { return static_cast<std::uint8_t>(left ? 1 : 0); };
  Cock(996).Open = 0;
  CurrentPage = 9;
  ControlRepeatDelay = 0;
  // The two drums start at different positions, so a crank that turned the ChS4's drum would be
  // noticed. 10 is the lowest of the eight positions, which makes a step back wrap round to the
  // highest.
  Chs4kvrDrumPhase = 10;
  Chs4DrumPosition = 20;
  left = true;
  Chs4kvrHandleInput();
  // Released after one pass, so the calls below that test the desk do not turn the crank again.
  left = false;
  EXPECT_EQ(Chs4kvrDrumPhase.load(), 45) << "back from 10 wraps to 45";
  EXPECT_EQ(Chs4DrumPosition.load(), 20) << "the ChS4's drum stays";

  PanelScanEnabled = 1;
  // All bytes are cleared so that byte 35 alone is set in the pass that follows.
  for (auto& row : PanelInputs)
    for (auto& v : row) v = 0;
  // The bytes lie in rows of eight: 35 is row 4, column 3.
  PanelInputs[35 / 8][35 % 8] = 1;
  Chs4kvrHandleInput();
  EXPECT_EQ(Control(538).Position, 1);
  EXPECT_EQ(Control(34021).Position, 5) << "byte 35 still takes part in the running positions";
  // The button follows the byte in both directions: clearing it must bring 538 back to 0 on the
  // next pass.
  PanelInputs[35 / 8][35 % 8] = 0;
  Chs4kvrHandleInput();
  EXPECT_EQ(Control(538).Position, 0);
  // The scan flag and the engine's input functions are globals, so they are put back here to keep
  // the stubs out of later tests.
  PanelScanEnabled = 0;
  Vx.IsKeyPressed = nullptr;
  Vx.GetMousePos = nullptr;
  Vx.IsLeftMouseButtonPressed = nullptr;
}

}  // namespace
}  // namespace orvtest::chs4kvr
