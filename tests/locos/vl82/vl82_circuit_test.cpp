// The VL82M's circuit description under the program's own equipment step: the contacts that the
// unit's logic sets are set here by hand, everything else is the evaluation's.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/jumper_wires.h"
#include "sim/main/equipment_step.h"
#include "sim/main/startup_loco.h"
#include "tests/locos/vl82/vl82_fixture.h"

namespace vl82test {
namespace {

// The resistor contactor coils of section 1 in the order of their wires 3139..3160, and their
// section-2 twins.
const std::uint32_t kResistorCoils1[22] = {12101,  12201,  12301,  12401,  125010, 126010, 12701,  128010,
                                           12901,  121001, 121101, 121201, 121301, 121401, 121501, 121601,
                                           121701, 121801, 121901, 122001, 122101, 122201};
const std::uint32_t kResistorCams[22] = {76175,   78177,   80179,   82181,   84183,   86185,   88187,   90189,
                                         92191,   94193,   96195,   98197,   100199,  1021101, 1041103, 1061105,
                                         1081107, 1101109, 1121111, 1141113, 1161115, 1181117};
std::uint32_t Section2Coil(std::uint32_t c) {
  return c % 1000 == 10 ? c + 10 : c + 1;  // 125010 -> 125020, 12101 -> 12102
}

class Vl82Circuits : public Vl82 {
 protected:
  void SetUp() override {
    Vl82::SetUp();
    Load("001");
    PutOnLine(27.5);
    ChargeBatteriesAndSwitchOnBreakers();
    for (std::uint32_t c : {15011u, 15012u, 17181u, 17182u, 21u, 22u, 1101u, 1102u, 1512u}) Control(c).Position = 1;
    for (std::uint32_t c : {461u, 462u}) Control(c).Position = 0;
    // What the logic leaves at a stand with the main switches off and the controller at 0.
    SetNotch(0);
    for (std::uint32_t c : {4112u, 4178u, 4212u, 4278u}) E(c).Contact = 1;
    for (std::uint32_t c : {4156u, 4256u}) E(c).Contact = 0;
    // Both auxiliary reservoirs charged: the earthing contacts 51 and 52 open, and the
    // interlocks the logic copies from them.
    Air(3).Pressure = Air(4).Pressure = 5.0f;
    for (std::uint32_t c : {5112u, 5134u, 5212u, 5234u}) E(c).Contact = 1;
    for (std::uint32_t c : {5156u, 5178u, 5256u, 5278u}) E(c).Contact = 0;
  }
  void TearDown() override {
    Jumpers = {};
    JumperCount = 0;
    ClearFaults();
    Vl82::TearDown();
  }

  static void Pass(int n = 1) {
    for (int i = 0; i < n; ++i) RunEquipmentStep();
  }
  static bool Live(std::uint32_t id) { return E(id).Potential == 1; }
  static bool Current(std::uint32_t id) { return E(id).Flow == 1; }
};

TEST_F(Vl82Circuits, StartUpCheckNamesTheRedeclaredSupply) {
  CheckCircuitElementIds();
  EXPECT_EQ(RepeatedElementId, 100u);
  EXPECT_EQ(ExceededElementId, 0u);
}

TEST_F(Vl82Circuits, PantographValvesFollowTheirCabSwitches) {
  Control(22314).Position = 1;
  Control(22310).Position = 1;
  Pass(6);
  EXPECT_TRUE(Live(3177));
  EXPECT_TRUE(Current(24502));
  EXPECT_FALSE(Current(24501));
  Control(22310).Position = 0;
  Control(22312).Position = 1;
  Pass(3);
  EXPECT_TRUE(Current(24501));
  EXPECT_FALSE(Current(24502));
  // Section 1's earthing interlock of section 2 open: section 2's valve cannot be fed.
  Control(22310).Position = 1;
  E(5112).Contact = 0;
  Pass(3);
  EXPECT_FALSE(Current(24502));
  EXPECT_TRUE(Current(24501));
}

TEST_F(Vl82Circuits, OnCoilOnlyWithTheReverserOffNeutral) {
  for (int reverser : {1, 0, 2}) {
    SCOPED_TRACE("reverser " + std::to_string(reverser));
    Control(340).Position = static_cast<std::int8_t>(reverser);
    E(11).Contact = 1;     // pantograph 1 raised
    E(51521).Contact = 1;  // AC line
    E(31431).Contact = 0;
    Air(71).Pressure = 7.0f;  // the main-switch pressure switch closes
    Control(22314).Position = 1;
    Control(22316).Position = 1;  // the on button, held
    bool fed = false;
    for (int i = 0; i < 10; ++i) {
      Pass();
      fed = fed || Current(4201);
    }
    EXPECT_EQ(fed, reverser != 1);
    EXPECT_EQ(Live(319), reverser != 1);
    Control(22316).Position = 0;
    Pass(3);
  }
}

TEST_F(Vl82Circuits, NotchesPickTheirResistorCoilsInBothSections) {
  for (int notch = -1; notch <= 38; ++notch) {
    SCOPED_TRACE("notch " + std::to_string(notch));
    SetNotch(notch);
    Pass(3);
    for (int k = 0; k < 22; ++k) {
      const Cam* cam = nullptr;
      for (const Cam& c : Cams())
        if (c.id == kResistorCams[k]) cam = &c;
      const bool expected = notch >= 0 && CamClosed(*cam, notch);
      EXPECT_EQ(Current(kResistorCoils1[k]), expected) << kResistorCoils1[k];
      EXPECT_EQ(Current(Section2Coil(kResistorCoils1[k])), expected) << Section2Coil(kResistorCoils1[k]);
    }
  }
}

TEST_F(Vl82Circuits, CouplingOpenWithPantographOneDownLeavesBus31Dead) {
  E(11).Contact = 0;
  E(12).Contact = 1;
  Control(1512).Position = 0;
  Pass(3);
  EXPECT_TRUE(Live(32));
  EXPECT_FALSE(Live(31));
  EXPECT_FALSE(Live(7112));
  EXPECT_FALSE(Live(7212));  // both main-switch chains hang on bus 31
  Control(1512).Position = 1;
  Pass(3);
  EXPECT_TRUE(Live(31));
}

TEST_F(Vl82Circuits, SwitchFourSixOneJoinsTheSectionsDcNodes) {
  E(11).Contact = 1;
  // Relay contacts held by their panel pictures: 7213 closed (position 1), 7113 open (position 2).
  for (int i = 1; i <= PanelSwitchCount; ++i) {
    TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
    if (s.Id == 7213) s.Position = 1;
    if (s.Id == 7113) s.Position = 2;
  }
  Pass(3);
  EXPECT_TRUE(Live(30182));
  EXPECT_FALSE(Live(30181));
  Control(461).Position = 1;
  Pass(3);
  EXPECT_TRUE(Live(30181));
}

TEST_F(Vl82Circuits, UndeclaredFaultAndDeadPinJumperChangeNothing) {
  E(11).Contact = 1;
  Control(22314).Position = 1;
  Pass(5);
  const auto snapshot = [] {
    std::vector<std::pair<int, int>> s;
    for (int i = 1; i <= CircuitElementCount; ++i)
      s.emplace_back(CircuitElements[static_cast<std::size_t>(i)].Potential,
                     CircuitElements[static_cast<std::size_t>(i)].Flow);
    return s;
  };
  const auto before = snapshot();

  ScheduleFault(1222121, 0, 0);
  Pass(3);
  EXPECT_EQ(snapshot(), before);

  // A jumper from a pin on undeclared 3198 to a pin on the return node, both on page 4.
  int dead = 0, ret = 0;
  for (int i = 1; i <= TerminalPinCount; ++i) {
    const TTerminalPin& p = TerminalPins[static_cast<std::size_t>(i)];
    if (p.Page != 4) continue;
    if (p.ElementId == 3198 && dead == 0) dead = i;
    if (p.ElementId == 999 && ret == 0) ret = i;
  }
  ASSERT_NE(dead, 0);
  ASSERT_NE(ret, 0);
  Jumpers[1] = {dead, ret, 4};
  JumperCount = 1;
  Pass(3);
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace vl82test
