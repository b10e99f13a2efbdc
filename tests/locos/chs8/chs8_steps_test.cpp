// The ChS8's steps on the loaded unit, each driven by writing the state it reads: the drums and
// their contacts, the set-point, speed and braking relays, the governor, the random events of
// the once-a-second step, the hint line, the cab light, the pantograph arc and the line voltage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/random.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs8/chs8.h"
#include "sim/locos/shared/notching_drum.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/chs8/chs8_load_fixture.h"

namespace orvtest::chs8 {
namespace {

class Chs8Steps : public Chs8LoadTest {
 protected:
  void SetUp() override {
    Chs8LoadTest::SetUp();
    Load();
    Chs8MakeReady();
    Chs8DrumPhase1 = Chs8DrumPhase2 = Chs8LastDrumPhase = 15;
    Chs8Drum1ServoPressure1 = Chs8Drum1ServoPressure2 = Chs8Drum2ServoPressure1 = Chs8Drum2ServoPressure2 = 0;
    Chs8LoadNeedle = 0;
    Chs8VoltmeterValue = 0;
    Chs8UnipulsOn1 = Chs8UnipulsOn2 = 0;
    for (int i = 0; i < 200; ++i) LangText[static_cast<std::size_t>(i)] = "T" + std::to_string(i);
  }
  void TearDown() override {
    SpeedKmh = TrainSpeedKmhSigned = 0;
    CatenaryVoltage = 0;
    LineVoltageFactor = 1.0f;
    ElectricalLoad = 0;
    SchemeSettled.store(1);
    KlubInstalled = 0;
    BrakeValvePosition = 0;
    Professional = false;
    Chs8LoadTest::TearDown();
  }
  static void Pressures(std::int32_t a, std::int32_t b, float pa, float pb) {
    Volume(a).Pressure = pa;
    Volume(b).Pressure = pb;
  }
};

TEST(Chs8Drum, SixteenRulesAndTheNeutralPressure) {
  struct Case {
    std::int32_t at;
    double a, b;
    std::int32_t to, step;
  } cases[] = {
      {10, 3, 1, 15, 1},  {15, 3, 1, 20, 1},  {20, 3, 3, 25, 1},   {25, 3, 3, 30, 1},   {30, 1, 3, 35, 1},
      {35, 1, 3, 40, 1},  {40, 1, 1, 45, 1},  {45, 1, 1, 10, 1},   {10, 1, 3, 45, -1},  {45, 1, 3, 40, -1},
      {40, 3, 3, 35, -1}, {35, 3, 3, 30, -1}, {30, 3, 1, 25, -1},  {25, 3, 1, 20, -1},  {20, 1, 1, 15, -1},
      {15, 1, 1, 10, -1}, {25, 1, 1, 25, 0},  {10, 2.0, 1, 10, 0}, {20, 3, 2.0, 20, 0}, {12, 3, 1, 12, 0},
  };
  for (const Case& c : cases) {
    const NotchingDrumMove m = NextNotchingDrumPosition(c.at, c.a, c.b);
    EXPECT_EQ(m.To, c.to) << c.at << " " << c.a << " " << c.b;
    EXPECT_EQ(m.Step, c.step) << c.at << " " << c.a << " " << c.b;
  }
}

TEST_F(Chs8Steps, DrumTurnsTheSetpointAndClicksOnlyForSectionOne) {
  LocoSections[1].ControllerPosition = 1.0f;
  Chs8DrumPhase1 = 10;
  Pressures(15801, 15901, 1.0f, 3.0f);  // low/high from 10: backward to 45, then 40
  Chs8StepEquipment();
  EXPECT_EQ(Chs8DrumPhase1, 45);
  Chs8StepEquipment();
  EXPECT_EQ(Chs8DrumPhase1, 40);
  Chs8StepEquipment();
  EXPECT_EQ(Chs8DrumPhase1, 40) << "at rest";
  EXPECT_FLOAT_EQ(LocoSections[1].ControllerPosition, 0.5f);
  EXPECT_EQ(Chs8LastDrumPhase, 40);
  EXPECT_DOUBLE_EQ(Chs8Drum1ServoPressure1, 1.0);
  EXPECT_DOUBLE_EQ(Chs8Drum1ServoPressure2, 3.0);

  // The cock shut: the drum and its copies stay whatever the cylinders do.
  AirCocks[static_cast<std::size_t>(AirCockIndexOf(10041))].Open = 0;
  Pressures(15801, 15901, 3.0f, 3.0f);
  Chs8StepEquipment();
  EXPECT_EQ(Chs8DrumPhase1, 40);
  EXPECT_DOUBLE_EQ(Chs8Drum1ServoPressure1, 1.0);

  // Section 2 with its own cock and set point.
  LocoSections[2].ControllerPosition = 0.0f;
  Chs8DrumPhase2 = 15;
  Pressures(15802, 15902, 3.0f, 1.0f);
  Chs8StepEquipment();
  EXPECT_EQ(Chs8DrumPhase2, 20);
  EXPECT_FLOAT_EQ(LocoSections[2].ControllerPosition, 0.25f);
  EXPECT_EQ(Chs8LastDrumPhase, 40) << "section 2's drum has no click of its own";
}

TEST_F(Chs8Steps, DrumContactsFollowTheDrumPosition) {
  const std::vector<std::uint32_t> drum1 = {157112, 157134, 157156, 157178, 1571910, 157111, 157113,
                                            157115, 157117, 157119, 157121, 157123,  157125, 157127};
  const auto closed = [&](std::vector<std::uint32_t> ids) {
    std::vector<int> states;
    for (std::uint32_t id : drum1) {
      bool in = false;
      for (std::uint32_t c : ids) in = in || c == id;
      states.push_back(in ? 1 : 0);
    }
    return states;
  };
  const auto now = [&] {
    std::vector<int> states;
    for (std::uint32_t id : drum1) states.push_back(E(id).Contact);
    return states;
  };
  Chs8DrumPhase1 = 10;
  Chs8StepOutputs();
  EXPECT_EQ(now(), closed({157112, 157156, 157111, 157113, 157115, 157119, 157121, 157125}));
  Chs8DrumPhase1 = 30;
  Chs8StepOutputs();
  const std::vector<int> at30 = closed({157134, 157178, 1571910, 157111, 157113, 157119, 157123, 157127});
  EXPECT_EQ(now(), at30);
  for (std::int32_t off : {12, 50}) {
    Chs8DrumPhase1 = off;
    Chs8StepOutputs();
    EXPECT_EQ(now(), at30) << off;
  }
  Chs8DrumPhase2 = 10;
  Chs8StepOutputs();
  EXPECT_EQ(E(157215).Contact, 1);
  EXPECT_EQ(E(157223).Contact, 0);
}

TEST_F(Chs8Steps, SetpointContacts) {
  struct Case {
    float setpoint;
    int c1511121, c1511178, c1511117, c1511156;
  } cases[] = {{0.0f, 1, 0, 1, 1}, {0.25f, 1, 1, 0, 0}, {32.0f, 0, 1, 0, 0}};
  for (const Case& c : cases) {
    LocoSections[1].ControllerPosition = c.setpoint;
    LocoSections[2].ControllerPosition = c.setpoint;
    AirCocks[static_cast<std::size_t>(AirCockIndexOf(10041))].Open = 0;
    AirCocks[static_cast<std::size_t>(AirCockIndexOf(10042))].Open = 0;
    Chs8StepEquipment();
    EXPECT_EQ(E(1511121).Contact, c.c1511121) << c.setpoint;
    EXPECT_EQ(E(1511178).Contact, c.c1511178) << c.setpoint;
    EXPECT_EQ(E(1511191).Contact, c.c1511178) << c.setpoint;
    EXPECT_EQ(E(1511117).Contact, c.c1511117) << c.setpoint;
    EXPECT_EQ(E(1511113).Contact, c.c1511117) << c.setpoint;
    EXPECT_EQ(E(1511156).Contact, c.c1511156) << c.setpoint;
    EXPECT_EQ(E(1511219).Contact, c.c1511156) << c.setpoint;
    EXPECT_EQ(E(1511221).Contact, c.c1511121) << c.setpoint;
  }
}

TEST_F(Chs8Steps, HintLineLaterRuleWins) {
  Professional = false;
  CabControls[static_cast<std::size_t>(ControlIndexOf(1505))].Position = 0;
  E(60001).Contact = 0;
  E(852134).Contact = 0;
  E(852234).Contact = 0;
  LocoSections[1].ControllerPosition = 0;
  Wheelsets[1].MotorCurrent = 0;
  CatenaryVoltage = 27.5;  // on the live line, with the valve at train position: no common hint
  BrakeValvePosition = 1;
  Chs8BuildHintLine();
  EXPECT_NE(HintLine.Get().find("T172 Shift+P, K"), std::string::npos) << "[" << HintLine.Get() << "]";
  EXPECT_EQ(HintLine.Get().find("Shift+N"), std::string::npos) << HintLine.Get();
}

// One pass of the equipment step with both drums turning from 15 to 20 (set points 0 to 0.25) and
// the main switch open: the hint line reads the set point the drum had before this pass (the
// main-switch hint, not the "take the traction back" hint of a raised set point), the set-point
// contacts read the set points the drums left in this pass.
TEST_F(Chs8Steps, StepOrderTheHintBeforeTheDrumsTheSetpointContactsAfterThem) {
  Professional = false;
  E(60001).Contact = 0;
  E(852134).Contact = 0;
  E(852234).Contact = 0;
  Wheelsets[1].MotorCurrent = 0;
  CatenaryVoltage = 27.5;  // on the live line, with the valve at train position: no common hint
  BrakeValvePosition = 1;
  Cock(10041).Open = 1;
  Cock(10042).Open = 1;
  LocoSections[1].ControllerPosition = 0.0f;
  LocoSections[2].ControllerPosition = 0.0f;
  Pressures(15801, 15901, 3.0f, 1.0f);
  Pressures(15802, 15902, 3.0f, 1.0f);
  Chs8StepEquipment();
  ASSERT_FLOAT_EQ(LocoSections[1].ControllerPosition, 0.25f);
  ASSERT_FLOAT_EQ(LocoSections[2].ControllerPosition, 0.25f);
  EXPECT_NE(HintLine.Get().find("T172 Shift+P, K"), std::string::npos) << "[" << HintLine.Get() << "]";
  EXPECT_EQ(HintLine.Get().find("T175"), std::string::npos) << HintLine.Get();
  for (std::uint32_t id : {1511178u, 1511191u, 1511278u, 1511291u}) EXPECT_EQ(E(id).Contact, 1) << id;
  for (std::uint32_t id : {1511117u, 1511113u, 1511217u, 1511213u}) EXPECT_EQ(E(id).Contact, 0) << id;
}

// The follower of each main switch's contact group reads the group contact of the pass before:
// the switch closing opens 600134 at once, its follower 60021 closes one pass later (and the
// same for section 2).
TEST_F(Chs8Steps, StepOrderTheMainSwitchFollowerReadsItsGroupOfThePassBefore) {
  const struct {
    std::uint32_t switchId, group, follower;
  } kSections[] = {{60001, 600134, 60021}, {60002, 600234, 60022}};
  for (const auto& s : kSections) {
    E(s.switchId).Contact = 0;
    Chs8StepEquipment();
    Chs8StepEquipment();
    ASSERT_EQ(E(s.group).Contact, 1) << s.switchId;
    ASSERT_EQ(E(s.follower).Contact, 0) << s.switchId;
    E(s.switchId).Contact = 1;
    Chs8StepEquipment();
    EXPECT_EQ(E(s.group).Contact, 0) << s.switchId;
    EXPECT_EQ(E(s.follower).Contact, 0) << s.switchId << ": reads the group as the last pass left it";
    Chs8StepEquipment();
    EXPECT_EQ(E(s.follower).Contact, 1) << s.switchId;
  }
}

// The air step's chains in one pass, every cock shut but the chain's own: the relay valve fills,
// the outer cylinder (cock 9931 shut) and the pilot follow it, the middle wheelsets' relay valve
// takes air toward that pilot; the apparatus reservoir fills and its pressure-switch volume takes
// its pressure; the brake pipe vents through the open end cock with no train behind, its gauge
// volume shows the pipe after that, section 2's copy (and its gauge) the pipe before it; the leak
// brings a main reservoir a hair above 10 under it before the safety valve looks; and the feed of
// volume 9031 brings one a hair above 9 under it before the governor looks.
TEST_F(Chs8Steps, StepOrderTheAirChainsReadWhatTheStepBeforeLeftInTheSamePass) {
  for (int i = 1; i <= AirCockCount; ++i) AirCocks[static_cast<std::size_t>(i)].Open = 0;
  for (std::uint32_t id : {9961u, 9951u, 9971u, 9962u, 10221u, 10131u}) Cock(id).Open = 1;
  Cock(static_cast<std::uint32_t>(EndCockId)).Open = 1;
  WagonsAmount = 0;
  Volume(90412).Pressure = 9.0f;
  Volume(3481).Pressure = 3.0f;
  Volume(36101).Pressure = 0.0f;
  for (std::int32_t id : {9501, 91212, 9503, 91234, 950, 9161, 8081, 3771, 3772}) Volume(id).Pressure = 0.0f;
  Volume(902).Pressure = 9.0f;
  TWagon& s1 = LocoSections[1].Brake;
  TWagon& s2 = LocoSections[2].Brake;
  s1.BrakePipe.Pressure = 5.0f;
  s2.BrakePipe.Pressure = 5.0f;
  Chs8StepPneumatics();

  ASSERT_GT(Volume(9501).Pressure, 0.0f);
  EXPECT_FLOAT_EQ(Volume(91212).Pressure, Volume(9501).Pressure) << "the outer cylinder follows the relay valve";
  EXPECT_FLOAT_EQ(Volume(9503).Pressure, Volume(9501).Pressure) << "so does the pilot";
  EXPECT_GT(Volume(91234).Pressure, 0.0f) << "the middle relay valve aims at the pilot of this pass";
  ASSERT_GT(Volume(9161).Pressure, 0.0f);
  EXPECT_FLOAT_EQ(Volume(8081).Pressure, Volume(9161).Pressure);
  ASSERT_LT(s1.BrakePipe.Pressure, 5.0f);
  EXPECT_FLOAT_EQ(Volume(3771).Pressure, s1.BrakePipe.Pressure) << "the gauge volume shows the pipe after it moved";
  EXPECT_FLOAT_EQ(s2.BrakePipe.Pressure, 5.0f) << "section 2 took the pipe before the train's pipe moved it";
  EXPECT_FLOAT_EQ(Volume(3772).Pressure, 5.0f);

  for (int i = 1; i <= AirCockCount; ++i) AirCocks[static_cast<std::size_t>(i)].Open = 0;
  const int blows = sound_.Slots[8].Plays;
  Volume(902).Pressure = std::nextafter(10.0f, 11.0f);
  Chs8StepPneumatics();
  EXPECT_LE(Volume(902).Pressure, 10.0f);
  EXPECT_EQ(sound_.Slots[8].Plays, blows) << "the safety valve reads the main reservoir after the leak";

  Cock(9911).Open = 1;
  Cock(1005).Open = 1;
  Volume(9031).Pressure = 0.0f;
  Volume(902).Pressure = std::nextafter(9.0f, 10.0f);
  E(43012).Contact = 1;
  Chs8StepPneumatics();
  ASSERT_GT(Volume(9031).Pressure, 0.0f);
  EXPECT_EQ(E(43012).Contact, 1) << "the governor reads the main reservoir after the feed of 9031 drew on it";
}

TEST_F(Chs8Steps, GovernorKeepsItsStateBetweenLimits) {
  struct Case {
    bool cock;
    float pressure;
    int before, after;
  } cases[] = {{true, 7.4f, 0, 1}, {true, 8.0f, 0, 0},  {true, 8.0f, 1, 1},
               {true, 9.1f, 1, 0}, {false, 7.0f, 0, 0}, {false, 9.5f, 1, 1}};
  for (const Case& c : cases) {
    AirCocks[static_cast<std::size_t>(AirCockIndexOf(1005))].Open = c.cock ? 1 : 0;
    E(43012).Contact = static_cast<std::uint8_t>(c.before);
    Volume(902).Pressure = c.pressure;
    Chs8StepPneumatics();
    EXPECT_EQ(E(43012).Contact, c.after) << c.cock << " " << c.pressure << " " << c.before;
  }
}

TEST_F(Chs8Steps, AirReversersAndBrakeSwitchesLeaveEqualPressuresAlone) {
  Pressures(31211, 31221, 5.0f, 0.0f);
  Pressures(71211, 71221, 0.0f, 5.0f);
  Chs8StepPneumatics();
  EXPECT_EQ(Bogies[1].Direction, 1);
  EXPECT_EQ(Bogies[1].RheostaticBrake, 1);
  Pressures(31211, 31221, 2.0f, 2.0f);
  Pressures(71211, 71221, 2.0f, 2.0f);
  Chs8StepPneumatics();
  EXPECT_EQ(Bogies[1].Direction, 1);
  EXPECT_EQ(Bogies[1].RheostaticBrake, 1);
  Pressures(31211, 31221, 0.0f, 5.0f);
  Chs8StepPneumatics();
  EXPECT_EQ(Bogies[1].Direction, -1);
}

TEST_F(Chs8Steps, SpeedAndBrakingRelays) {
  Breakers[static_cast<std::size_t>(BreakerIndex[45501])].State = 1;
  Breakers[static_cast<std::size_t>(BreakerIndex[45502])].State = 1;
  struct Case {
    double v;
    int c479112, c479113, c479212, c479213;
  } cases[] = {{20, 0, 1, 0, 1}, {21, 1, 1, 0, 1}, {70, 1, 1, 0, 1}, {71, 1, 0, 0, 1}, {-71, 0, 1, 1, 0}};
  for (const Case& c : cases) {
    TrainSpeedKmhSigned = c.v;
    Chs8StepEverySecond();
    EXPECT_EQ(E(479112).Contact, c.c479112) << c.v;
    EXPECT_EQ(E(479134).Contact, c.c479112) << c.v;
    EXPECT_EQ(E(479113).Contact, c.c479113) << c.v;
    EXPECT_EQ(E(479212).Contact, c.c479212) << c.v;
    EXPECT_EQ(E(479213).Contact, c.c479213) << c.v;
  }
  // Braking-current relays: only in electric braking and above the section's setting.
  Chs8OverloadSetting1 = 1200;
  Wheelsets[1].MotorCurrent = 1500;
  Bogies[1].RheostaticBrake = 0;
  Chs8StepEverySecond();
  EXPECT_EQ(E(65111).Contact, 0) << "traction";
  Bogies[1].RheostaticBrake = 1;
  Chs8StepEverySecond();
  EXPECT_EQ(E(65111).Contact, 1);
  Wheelsets[1].MotorCurrent = 1200;
  Chs8StepEverySecond();
  EXPECT_EQ(E(65111).Contact, 0);
}

TEST_F(Chs8Steps, RandomDrawsOfTheSecondInTheirOrder) {
  Professional = true;
  SpeedKmh = 61;
  StubRandom([](int n) { return n == 1500 || n == 3000 ? 13 : 0; });
  Chs8StepEverySecond();
  EXPECT_EQ(DrawLog(), "1500 " + std::to_string(BreakerCount - 1) + " 3000");
  EXPECT_EQ(E(5261).Contact, 0);
  // Breaker 1 was picked: tripped only when it is of kind 2.
  EXPECT_EQ(Breakers[1].Armed, Breakers[1].Kind == 2 ? 0 : 1);

  Professional = false;
  SpeedKmh = 60;
  StubRandom([](int) { return 13; });
  Chs8StepEverySecond();
  EXPECT_EQ(DrawLog(), "1500");
  EXPECT_EQ(E(5261).Contact, 1);
}

TEST_F(Chs8Steps, UnipulsNeedsItsSwitchAndBothBreakers) {
  E(20801).Potential = 1;
  E(20901).Potential = 1;
  E(7861).Potential = 0;
  Chs8StepEverySecond();
  EXPECT_EQ(Chs8UnipulsOn1, 1);
  EXPECT_EQ(E(220110).Contact, 1) << "with 7861 dead it follows the converter alone";
  E(20901).Potential = 0;
  Chs8StepEverySecond();
  EXPECT_EQ(Chs8UnipulsOn1, 0);
  for (std::uint32_t id : {21151u, 21162u, 22017u, 22018u, 22019u, 22021u, 22031u, 22041u, 22051u, 220110u})
    EXPECT_EQ(E(id).Contact, 0) << id;
}

TEST_F(Chs8Steps, CabLightKeepsItsPlaceWhileTheSchemeSettles) {
  E(63501).Flow = 1;
  LocoSections[1].BatteryVoltage = 48;
  Chs8StepOutputs();
  EXPECT_EQ(CabLightColor, 0x22ff00u);
  EXPECT_DOUBLE_EQ(CabLightIntensity, 3.0);
  E(63501).Flow = 0;
  SchemeSettled.store(0);
  Chs8StepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 3.0);
  SchemeSettled.store(1);
  Chs8StepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.0);
  EXPECT_EQ(CabLightColor, 0x22ff00u) << "colour and place stay";
  E(63601).Flow = 1;
  KlubInstalled = 1;
  Chs8StepOutputs();
  EXPECT_FLOAT_EQ(CabLightY, 7.2f);
  EXPECT_DOUBLE_EQ(CabLightIntensity, 48.0 / 64);
}

TEST_F(Chs8Steps, PantographArcAndLineVoltage) {
  struct Case {
    double r1, r2;
    int arc;
  } cases[] = {{0.705, 0.0, 1}, {0.0, 0.695, 1}, {0.7, 0.7, 0}, {0.72, 0.0, 0}, {1.0, 0.0, 0}};
  for (const Case& c : cases) {
    LocoSections[1].PantographSymbols[0].Raised = c.r1;
    LocoSections[2].PantographSymbols[0].Raised = c.r2;
    Chs8StepOutputs();
    EXPECT_EQ(SceneLightsOff, c.arc) << c.r1 << " " << c.r2;
  }
  CatenaryVoltage = 27.5;
  LineVoltageFactor = 1.0f;
  E(151).Potential = 1;
  E(152).Potential = 0;
  E(8800).Potential = 1;
  Chs8StepOutputs();
  EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, 27.5f);
  EXPECT_FLOAT_EQ(LocoSections[2].LineVoltage, 0.0f);
  EXPECT_FLOAT_EQ(Chs8VoltmeterValue, 27.5f);
  // A sudden loss while the needle lags shows the arc.
  Gauges[17].Needle = 27.5;
  E(151).Potential = 0;
  Chs8StepOutputs();
  EXPECT_FLOAT_EQ(Chs8VoltmeterValue, 0.0f);
  Chs8StepOutputs();
  EXPECT_EQ(SceneLightsOff, 1);
}

// The kV meter takes the line voltage of its own pass, and the arc reads the kV meter of the pass
// before: after a loss of the line the flash shows from the next pass on.
TEST_F(Chs8Steps, StepOrderTheArcReadsTheKvMeterOfThePassBeforeTheMeterTheLineOfItsOwn) {
  LocoSections[1].PantographSymbols[0].Raised = LocoSections[2].PantographSymbols[0].Raised = 1.0;
  CatenaryVoltage = 27.5;
  LineVoltageFactor = 1.0f;
  E(151).Potential = 1;
  E(8800).Potential = 1;
  LocoSections[1].LineVoltage = 0.0f;
  Gauges[17].Needle = 27.5;
  Chs8StepOutputs();
  EXPECT_FLOAT_EQ(Chs8VoltmeterValue, 27.5f) << "the line voltage of this pass";
  EXPECT_EQ(SceneLightsOff, 1) << "the kV meter of the pass before was 0";
  Chs8StepOutputs();
  EXPECT_EQ(SceneLightsOff, 0);
  E(151).Potential = 0;
  Chs8StepOutputs();
  EXPECT_FLOAT_EQ(Chs8VoltmeterValue, 0.0f);
  EXPECT_EQ(SceneLightsOff, 0) << "the kV meter of the pass before still read the line";
  Chs8StepOutputs();
  EXPECT_EQ(SceneLightsOff, 1);
}

TEST_F(Chs8Steps, SmoothedLoadNeverOvershoots) {
  ElectricalLoad = 100;
  Chs8StepOutputs();
  EXPECT_NEAR(Chs8LoadNeedle, 100 * 3 / TicksPerSecond, 1e-9);
  for (int i = 0; i < 2000; ++i) Chs8StepOutputs();
  EXPECT_LE(Chs8LoadNeedle, 100.0);
  EXPECT_NEAR(Chs8LoadNeedle, 100.0, 1e-3);
}

}  // namespace
}  // namespace orvtest::chs8
