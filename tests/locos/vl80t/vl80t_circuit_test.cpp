// The VL80T's circuit description under the program's own equipment step, with the logic's
// stand-in writing the contacts the logic writes: from a locomotive made ready to driving with
// both drums on the move, phase by phase, with the invariants of normal running after every pass
// and the schedule's sufficiency at the end of every phase.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sim/core/jumper_wires.h"
#include "sim/main/equipment_step.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/vl80t/vl80t_fixture.h"
#include "tests/locos/vl80t/vl80t_logic_stand_in.h"

namespace vl80ttest {
namespace {

// The 23 elements that are also breakers.
const std::vector<std::uint32_t> kBreakerElements = {2111,  2112,  2121,  2122,  2131,  2132,  3151, 3161,
                                                     3162,  3171,  3172,  3181,  3182,  3191,  3192, 31111,
                                                     31112, 31121, 31122, 31211, 31212, 31221, 31222};
const std::uint32_t kMotors[8] = {14101, 14201, 14301, 14401, 14102, 14202, 14302, 14402};

class Vl80tCircuits : public Vl80t {
 protected:
  void SetUp() override {
    Vl80t::SetUp();
    Load("001");
    PutOnLine(25.0);
    ChargeBatteries();
    Vl80tMakeReady();
    for (int b = 1; b <= 4; ++b) Bogies[static_cast<std::size_t>(b)].Direction = 0;
  }
  void TearDown() override {
    Jumpers = {};
    JumperCount = 0;
    ClearFaults();
    Vl80t::TearDown();
  }

  // Passes of the equipment step with the stand-in before each; what must hold in normal
  // running holds after every one.
  void Pass(int n = 1) {
    for (int i = 0; i < n; ++i) {
      logic.BeforePass();
      RunEquipmentStep();
      // The pantographs rise with their valves' air (the train dynamics closes 11 and 12).
      E(11).Contact = Air(24501).Pressure > 2.0f ? 1 : 0;
      E(12).Contact = Air(24502).Pressure > 2.0f ? 1 : 0;
      ExpectInvariants();
    }
  }

  void ExpectInvariants() {
    for (std::uint32_t id : kBreakerElements)
      ASSERT_NE(int{E(id).Flow}, 1) << where << ": breaker element " << id << " carries return current";
    ASSERT_EQ(int{CircuitElements[0].Potential}, 0) << where << ": record 0 energised";
    ASSERT_EQ(int{CircuitElements[0].Flow}, 0) << where << ": record 0 carries current";
    ASSERT_EQ(int{E(41).Contact}, int{E(42).Contact}) << where << ": the main breakers of the two sections differ";
  }

  // The fixed schedule reached the state that unlimited relaxation reaches from the same
  // contacts.
  void ExpectScheduleSufficient() {
    const orvbench::ScheduleCheck check = orvbench::CheckCircuitSchedule();
    EXPECT_TRUE(check.Sufficient()) << where << ": " << check.Text();
  }

  static bool Current(std::uint32_t id) { return E(id).Flow == 1; }
  static bool Live(std::uint32_t id) { return E(id).Potential == 1; }

  // Which of the watched elements carry current, as a line of the phase table.
  static std::string Watched() {
    std::ostringstream s;
    for (std::uint32_t id : {24501u, 24502u, 4201u, 4202u, 4101u, 4102u, 12501u, 12502u, 12401u, 12402u, 12701u, 12702u,
                             191411u, 191412u, 20601u, 20602u})
      s << id << (Current(id) ? "+ " : "- ");
    for (std::uint32_t m : kMotors) s << m << (Current(m) ? "+ " : "- ");
    return s.str();
  }

  Vl80tLogicStandIn logic;
  std::string where;
};

TEST_F(Vl80tCircuits, FromReadyToBothDrumsDriving) {
  where = "ready";
  Pass(10);
  // The batteries feed the section buses; nothing draws yet.
  EXPECT_TRUE(Live(1501));
  EXPECT_TRUE(Live(1502));
  EXPECT_FALSE(Live(3155));
  EXPECT_FALSE(Current(24501)) << Watched();
  ExpectScheduleSufficient();

  where = "control circuits";
  Control(22413).Position = 1;
  Pass(3);
  EXPECT_TRUE(Live(3155));
  EXPECT_TRUE(Current(13301));
  EXPECT_TRUE(Current(30101));  // breaker 1 off
  EXPECT_TRUE(Current(30201));  // breaker 2 off
  EXPECT_FALSE(Current(24501)) << Watched();

  where = "pantographs";
  Control(2235).Position = 1;
  Control(2239).Position = 1;
  Pass(3);
  EXPECT_TRUE(Current(24501)) << Watched();
  EXPECT_TRUE(Current(24502)) << Watched();
  Pass(20);
  EXPECT_EQ(E(11).Contact, 1);
  EXPECT_EQ(E(12).Contact, 1);
  EXPECT_TRUE(Live(261));
  EXPECT_FALSE(Live(101));
  ExpectScheduleSufficient();

  where = "main breakers";
  Control(2231).Position = 1;
  Pass(3);
  EXPECT_TRUE(Current(4101)) << Watched();
  EXPECT_TRUE(Current(4102)) << Watched();
  EXPECT_FALSE(Current(4201)) << Watched();
  Control(2233).Position = 1;  // K held: its wire, the close relay, then the closing coil
  Pass(3);
  EXPECT_TRUE(Current(4201)) << Watched();
  EXPECT_TRUE(Current(4202)) << Watched();
  Pass(8);
  Control(2233).Position = 0;
  Pass(12);
  EXPECT_EQ(E(41).Contact, 1) << Watched();
  EXPECT_EQ(E(42).Contact, 1) << Watched();
  EXPECT_FALSE(Current(4201)) << Watched();
  EXPECT_FALSE(Current(4202)) << Watched();
  EXPECT_TRUE(Live(101));
  EXPECT_TRUE(Live(1811)) << "the transformer's relay closes in the second after";
  EXPECT_FALSE(Current(30101));
  ExpectScheduleSufficient();

  where = "phase splitter";
  Control(2241).Position = 1;
  Pass(3);
  EXPECT_TRUE(Current(12501)) << Watched();
  EXPECT_TRUE(Current(12502)) << Watched();
  Pass(12);
  EXPECT_GE(int{E(1831).Flow}, 1);
  EXPECT_GE(int{E(1832).Flow}, 1);
  EXPECT_TRUE(Current(231801));
  EXPECT_TRUE(Current(231802));
  EXPECT_FALSE(Current(30301));
  ExpectScheduleSufficient();

  where = "compressors";
  Control(2243).Position = 1;
  Pass(6);
  EXPECT_TRUE(Current(12401)) << Watched();
  EXPECT_TRUE(Current(12402)) << Watched();
  EXPECT_EQ(E(141201).Contact, 1);
  EXPECT_TRUE(Current(141201));
  EXPECT_TRUE(Current(30501));

  where = "fans";
  for (std::uint32_t sw : {2245u, 2247u, 2249u, 22411u}) {
    Control(sw).Position = 1;
    Pass(10);
  }
  EXPECT_TRUE(Current(12701)) << Watched();
  EXPECT_TRUE(Current(12702)) << Watched();
  for (std::uint32_t fan : {143101u, 143201u, 143301u, 143401u, 143102u, 143202u, 143302u, 143402u})
    EXPECT_TRUE(Current(fan)) << fan;
  EXPECT_EQ(E(113112).Contact, 1);
  EXPECT_EQ(E(41).Contact, 1);
  ExpectScheduleSufficient();

  where = "servo supply and reverser";
  Control(22311).Position = 1;
  Control(1212).Position = 1;
  for (int b = 1; b <= 4; ++b) Bogies[static_cast<std::size_t>(b)].Direction = 1;
  Pass(12);
  for (std::uint32_t m : kMotors) EXPECT_FALSE(Current(m)) << m;
  EXPECT_FALSE(Current(191411)) << Watched();

  where = "automatic run up";
  Control(1214).Position = 6;
  Pass(4);
  EXPECT_TRUE(Current(20601)) << Watched();
  EXPECT_TRUE(Current(20602)) << Watched();
  EXPECT_TRUE(Current(191411)) << Watched();
  EXPECT_TRUE(Current(191412)) << Watched();
  for (std::uint32_t m : kMotors) EXPECT_TRUE(Current(m)) << m << ": " << Watched();
  Pass(40);
  const float climbed = LocoSections[1].ControllerPosition;
  EXPECT_GT(climbed, 5.0f);
  EXPECT_EQ(LocoSections[2].ControllerPosition, climbed);
  ExpectScheduleSufficient();

  where = "fixed";
  Control(1214).Position = 4;
  Pass(8);
  const float held = LocoSections[1].ControllerPosition;
  EXPECT_FLOAT_EQ(held, std::nearbyint(held)) << "the drum finishes its step";
  Pass(10);
  EXPECT_EQ(LocoSections[1].ControllerPosition, held);
  EXPECT_FALSE(Current(191411)) << Watched();
  EXPECT_TRUE(Current(20601)) << Watched();
  for (std::uint32_t m : kMotors) EXPECT_TRUE(Current(m)) << m;
  ExpectScheduleSufficient();

  where = "reverser off";
  // The motors carry current only through the reverser handle's contacts (off at 0).
  Control(1212).Position = 0;  // the reverser relay, the traction relay, the line contactors drop
  Pass(5);
  for (std::uint32_t m : kMotors) EXPECT_FALSE(Current(m)) << m << ": " << Watched();
  Control(1212).Position = 1;
  Pass(5);
  for (std::uint32_t m : kMotors) EXPECT_TRUE(Current(m)) << m << ": " << Watched();
  EXPECT_EQ(LocoSections[1].ControllerPosition, held);

  where = "one step up";
  Control(1214).Position = 5;
  Pass(30);
  EXPECT_FLOAT_EQ(LocoSections[1].ControllerPosition, held + 1.0f);
  Control(1214).Position = 4;
  Pass(15);
  Control(1214).Position = 5;
  Pass(30);
  EXPECT_FLOAT_EQ(LocoSections[1].ControllerPosition, held + 2.0f);

  where = "one step down";
  Control(1214).Position = 3;
  Pass(15);
  Control(1214).Position = 2;
  Pass(30);
  EXPECT_FLOAT_EQ(LocoSections[1].ControllerPosition, held + 1.0f);
  EXPECT_FALSE(Current(20601)) << Watched();
  for (std::uint32_t m : kMotors) EXPECT_TRUE(Current(m)) << m;

  where = "fast down";
  Control(1214).Position = -1;
  Pass(5);
  EXPECT_TRUE(Current(191411)) << Watched();
  for (std::uint32_t m : kMotors) EXPECT_FALSE(Current(m)) << m;
  Pass(200);
  EXPECT_EQ(LocoSections[1].ControllerPosition, 0.0f);
  EXPECT_EQ(LocoSections[2].ControllerPosition, 0.0f);
  EXPECT_FALSE(Current(191411)) << Watched();
  Control(1214).Position = 0;
  Pass(3);
  EXPECT_EQ(E(41).Contact, 1);
  ExpectScheduleSufficient();

  // An overcurrent relay of any wheelset (the train dynamics opens its contact) breaks the hold
  // wire of both main breakers and picks up the overload signal relay 27101, which holds only
  // while the contact is open; P and K close the breakers again.
  where = "overcurrent";
  EXPECT_FALSE(Current(27101)) << Watched();
  EXPECT_EQ(E(271112).Contact, 0);
  for (std::uint32_t relay : {1871112u, 1873212u}) {
    E(relay).Contact = 0;
    Pass(2);
    EXPECT_TRUE(Current(27101)) << relay;
    EXPECT_EQ(E(271112).Contact, 1) << relay;
    EXPECT_FALSE(Current(4101)) << relay << ": " << Watched();
    EXPECT_FALSE(Current(4102)) << relay << ": " << Watched();
    Pass(2);
    EXPECT_EQ(E(41).Contact, 0) << relay;
    EXPECT_EQ(E(42).Contact, 0) << relay;
    E(relay).Contact = 1;
    Pass(2);
    EXPECT_FALSE(Current(27101)) << relay;
    EXPECT_TRUE(Current(4101)) << relay << ": " << Watched();
    EXPECT_EQ(E(41).Contact, 0) << relay << ": open until closed again";
    Control(2233).Position = 1;
    Pass(8);
    Control(2233).Position = 0;
    Pass(4);
    EXPECT_EQ(E(41).Contact, 1) << relay << ": " << Watched();
    EXPECT_EQ(E(42).Contact, 1) << relay << ": " << Watched();
  }
  ExpectScheduleSufficient();
}

}  // namespace
}  // namespace vl80ttest
