// The VL80T's equipment logic and hint line on its real load, element states set by hand between
// passes: the main breakers, the drums and their cams with the drift of the stored position, the
// machines and the start-current relay, the headlight, whistle and horn, sanding, and the hint
// rules.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "sim/core/widgets.h"
#include "sim/main/receiver_link.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/vl80t/vl80t_fixture.h"

namespace vl80ttest {
namespace {

class Vl80tLogic : public Vl80t {
 protected:
  void SetUp() override {
    Vl80t::SetUp();
    Load("001");
    Professional = true;
    for (float& r : Vl80tAuxStart) r = 0;
    ReceiverMode.Set("");
  }
  void TearDown() override {
    for (float& r : Vl80tAuxStart) r = 0;
    HeadlightSwitch = 0;
    WhistleOn = 0;
    HornOn = 0;
    ReceiverMode.Set("");
    HintLine.Set("");
    Vl80t::TearDown();
  }
  static void Live(std::initializer_list<std::uint32_t> ids, std::int8_t v = 1) {
    for (std::uint32_t id : ids) E(id).Potential = v;
  }
  static void Flow(std::initializer_list<std::uint32_t> ids, std::uint8_t v = 1) {
    for (std::uint32_t id : ids) E(id).Flow = v;
  }
  static int Contact(std::uint32_t id) { return E(id).Contact; }
  static void Step(int n = 1) {
    for (int i = 0; i < n; ++i) Vl80tStepEquipment();
  }
};

TEST_F(Vl80tLogic, MainBreakerClosesTripsAndSoundsEachChange) {
  Flow({4101, 4102}, 0);
  Flow({4201});
  Step();
  EXPECT_EQ(Contact(41), 1);
  EXPECT_EQ(Contact(42), 0);
  EXPECT_EQ(Sound().Slots[28].Plays, 1);
  EXPECT_EQ(Sound().Slots[27].Plays, 0);
  for (std::uint32_t id : {44125u, 44178u}) EXPECT_EQ(Contact(id), 1) << id;
  for (std::uint32_t id : {44112u, 44134u, 44169u, 44225u, 44278u}) EXPECT_EQ(Contact(id), 0) << id;
  for (std::uint32_t id : {44212u, 44234u, 44269u}) EXPECT_EQ(Contact(id), 1) << id;

  // Both coils in one pass with the breaker closed: it trips and closes again, both sounds heard.
  Step();
  EXPECT_EQ(Contact(41), 1);
  EXPECT_EQ(Sound().Slots[27].Plays, 1);
  EXPECT_EQ(Sound().Slots[28].Plays, 2);

  Flow({4201}, 0);
  Step();
  EXPECT_EQ(Contact(41), 0);
  EXPECT_EQ(Sound().Slots[27].Plays, 2);
  EXPECT_EQ(Contact(44112), 1);
  // Held: no sound without a change.
  Flow({4101});
  Flow({4201});
  Step(3);
  EXPECT_EQ(Contact(41), 1);
  EXPECT_EQ(Sound().Slots[28].Plays, 3);
  EXPECT_EQ(Sound().Slots[27].Plays, 2);
}

TEST_F(Vl80tLogic, DrumClimbsWithTheDriftOfItsStoredPosition) {
  float& p = LocoSections[1].ControllerPosition;
  Flow({191411});
  Live({2061910, 206178});
  struct Seen {
    int step;
    bool below;  // the stored value lies just below (else just above) the whole number
    float whole;
  };
  int step = 0;
  bool reached19 = false;
  for (const Seen& s : {Seen{25, true, 5.0f}, Seen{110, false, 22.0f}}) {
    for (; step < s.step; ++step) {
      Step();
      if (step + 1 == 95) reached19 = p == 19.0f;
    }
    EXPECT_NE(p, s.whole) << s.step;
    EXPECT_NEAR(p, s.whole, 1e-3) << s.step;
    EXPECT_EQ(p < s.whole, s.below) << s.step;
    if (s.whole == 5.0f) {
      EXPECT_EQ(Contact(417031), 1) << "still below 5";
    }
    if (s.whole == 22.0f) {
      EXPECT_EQ(Contact(4177112), 0) << "just above 22";
    }
  }
  EXPECT_TRUE(reached19) << "the 95th step stores 19 exactly";
  Step(200);
  EXPECT_EQ(p, 38.0f);
  EXPECT_EQ(Contact(4171321), 0);
  EXPECT_EQ(Contact(4171331), 1);
  EXPECT_EQ(Sound().Slots[26].Playing, true);

  // Down from 38: the 95th step stores a value just below 19.
  Live({2061910, 206178}, 0);
  Live({206156, 2061111});
  Step(95);
  EXPECT_LT(p, 19.0f);
  EXPECT_NEAR(p, 19.0f, 1e-3);
  Step(200);
  EXPECT_EQ(p, 0.0f);
  // Section 2's drum stayed where it was.
  EXPECT_EQ(LocoSections[2].ControllerPosition, 0.0f);
}

TEST_F(Vl80tLogic, DrumPathsTogetherCancelButForTheRounding) {
  float& p = LocoSections[1].ControllerPosition;
  Flow({191411});
  Live({2061910, 206178, 206156, 2061111});
  for (float at : {1.0f, 19.0f, 37.0f}) {
    p = at;
    Step();
    EXPECT_EQ(p, at);
  }
  p = 0;
  Step();
  EXPECT_GT(p, 0.0f);
  EXPECT_LT(p, 1e-6f);
  EXPECT_EQ(Contact(4170112), 1) << "the nearest position stays 0";
  EXPECT_EQ(Contact(4171321), 1);
  EXPECT_EQ(Contact(4171331), 1);
}

// The cam contacts read the drum position the servo left in the same pass: one step up from 0
// closes the "above 0" contact at once, one step down from 38 the "below 38" contact.
TEST_F(Vl80tLogic, StepOrderTheDrumServoBeforeItsCams) {
  float& p = LocoSections[1].ControllerPosition;
  Flow({191411});
  Live({2061910, 206178});
  p = 0.0f;
  Step();
  ASSERT_GT(p, 0.0f);
  EXPECT_EQ(Contact(4171321), 1) << p;
  EXPECT_EQ(Contact(4171331), 1) << p;

  Live({206156, 2061111});
  Live({2061910}, 0);
  p = 38.0f;
  Step();
  ASSERT_LT(p, 38.0f);
  EXPECT_EQ(Contact(4171321), 1) << p;
  EXPECT_EQ(Contact(4170321), 1) << p;
}

TEST_F(Vl80tLogic, CamContactsByPosition) {
  const struct {
    float p;
    int fine, between, zero, mid, low, transition, even, a, b, c;
  } kCases[] = {
      // p      4161 4178 4170 4171321 417031 4177 4170191 4174 4171 4173
      {0.0f, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0},  {0.4f, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0},
      {1.0f, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0},  {2.0f, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1},
      {3.0f, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0},  {5.0f, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1},
      {20.0f, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1}, {22.0f, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0},
      {26.0f, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, {38.0f, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1},
  };
  for (const auto& c : kCases) {
    LocoSections[1].ControllerPosition = c.p;
    LocoSections[2].ControllerPosition = c.p;
    Step();
    for (int s = 1; s <= 2; ++s) {
      const auto id = [s](std::uint32_t one, std::uint32_t two) { return s == 1 ? one : two; };
      EXPECT_EQ(Contact(id(4161112, 4161212)), c.fine) << c.p;
      EXPECT_EQ(Contact(id(4178134, 4178234)), c.between) << c.p;
      EXPECT_EQ(Contact(id(4170178, 4170278)), c.zero) << c.p;
      EXPECT_EQ(Contact(id(4171321, 4171322)), c.mid) << c.p;
      EXPECT_EQ(Contact(id(417031, 417032)), c.low) << c.p;
      EXPECT_EQ(Contact(id(4177134, 4177234)), c.transition) << c.p;
      EXPECT_EQ(Contact(id(4170191, 4170291)), c.even) << c.p;
      EXPECT_EQ(Contact(id(4172134, 4172234)), c.a) << c.p;
      EXPECT_EQ(Contact(id(4171134, 4171234)), c.b) << c.p;
      EXPECT_EQ(Contact(id(4173134, 4173234)), c.c) << c.p;
    }
  }
}

// The feeds of the section-1 machines: ramp, three inputs, output.
struct Feed {
  int ramp;
  std::uint32_t in1, in2, out;
};
constexpr Feed kSection1[] = {{1, 182061, 181061, 141201},
                              {3, 182071, 181091, 143101},
                              {5, 182081, 181101, 143201},
                              {7, 182131, 181131, 143301},
                              {9, 182141, 181141, 143401}};

TEST_F(Vl80tLogic, MachinesStartAndTooManyTripTheStartCurrentRelay) {
  Live({1831});
  const auto start = [](const Feed& f) { Live({f.in1, f.in2}); };
  const auto stop = [](const Feed& f) { Live({f.in1, f.in2}, 0); };

  // One machine: one start sound, its element closes on the third pass, runs at 1.
  start(kSection1[1]);
  Step(2);
  EXPECT_EQ(Contact(143101), 0);
  Step();
  EXPECT_EQ(Contact(143101), 1);
  Step(5);
  EXPECT_EQ(Vl80tAuxStart[3], 1.0f);
  EXPECT_EQ(Sound().Slots[21].Plays, 1);
  EXPECT_EQ(Contact(113112), 1);
  stop(kSection1[1]);
  Step();
  EXPECT_EQ(Vl80tAuxStart[3], 0.0f);
  EXPECT_EQ(Contact(143101), 0);

  // Five together trip on the second pass, two together on the third; two three passes apart
  // never do.
  const struct {
    std::initializer_list<int> machines;
    int apart, tripPass;  // 0: never
  } kCases[] = {{{0, 1, 2, 3, 4}, 0, 2}, {{0, 1}, 0, 3}, {{0, 1}, 3, 0}};
  for (const auto& c : kCases) {
    for (const Feed& f : kSection1) stop(f);
    Step();
    int pass = 0, tripped = 0, k = 0;
    for (int m : c.machines) {
      if (k++ == 0 || c.apart == 0) start(kSection1[m]);
    }
    for (pass = 1; pass <= 12; ++pass) {
      if (c.apart > 0 && pass == c.apart + 1) start(kSection1[*(c.machines.begin() + 1)]);
      Step();
      if (Contact(113112) == 0 && tripped == 0) tripped = pass;
    }
    EXPECT_EQ(tripped, c.tripPass) << c.machines.size() << " machines, " << c.apart << " apart";
  }
  EXPECT_EQ(Contact(113212), 1) << "section 2 saw nothing";
}

// The pass in which fan 1 finishes its start (0.8 to 1) and fan 2 goes on with its own (0.4 to
// 0.6): the start-current relay, the headlight and the fan sound read the ramps of this pass, so
// only fan 2's 0.6 counts as starting (0.8 + 0.4 before the pass would open the relay).
TEST_F(Vl80tLogic, StepOrderTheMachinesBeforeTheStartCurrentTheHeadlightAndTheFanSound) {
  LocoSections[1].BatteryVoltage = 56.0;
  Flow({30001});
  Live({1831});
  Live({kSection1[1].in1, kSection1[1].in2, kSection1[2].in1, kSection1[2].in2});
  Vl80tAuxStart[3] = 0.8f;
  Vl80tAuxStart[5] = 0.4f;
  Step();
  ASSERT_FLOAT_EQ(Vl80tAuxStart[3], 1.0f);
  ASSERT_FLOAT_EQ(Vl80tAuxStart[5], 0.6f);
  EXPECT_EQ(Contact(113112), 1);
  const double k = 56.0 / (15 * 0.6 + 56);
  EXPECT_NEAR(HeadlightSwitch, 0.25 * k * k, 1e-6);
  EXPECT_NEAR(Sound().Slots[19].Gain, 0.6 * 0.18 * 1.6, 1e-6);
}

TEST_F(Vl80tLogic, HeadlightDimsWhileMachinesStart) {
  LocoSections[1].BatteryVoltage = 56.0;
  Flow({30001});
  Step();
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.25);
  Live({151521});
  Step();
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.85);
  Live({1831, 182071, 181091});
  Step();
  EXPECT_LT(HeadlightSwitch, 0.85);
  Step(5);
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.85);
  LocoSections[1].BatteryVoltage = 0;
  Step();
  EXPECT_EQ(HeadlightSwitch, 0.0);
  LocoSections[1].BatteryVoltage = 56.0;
  Flow({30001}, 0);
  Step();
  EXPECT_EQ(HeadlightSwitch, 0.0);
}

TEST_F(Vl80tLogic, WhistleHornAndSanding) {
  TAirVolume& main = Air(8);
  for (const auto& [pressure, gain] : {std::pair{2.5f, 0.5f}, {7.0f, 1.0f}}) {
    main.Pressure = pressure;
    Flow({24301, 24401});
    Step();
    EXPECT_EQ(WhistleOn, 1);
    EXPECT_EQ(HornOn, 1);
    EXPECT_FLOAT_EQ(Sound().Slots[22].Gain, gain);
    EXPECT_FLOAT_EQ(Sound().Slots[23].Gain, gain);
    EXPECT_LT(main.Pressure, pressure) << "both vent the main reservoir";
  }
  Flow({24301, 24401}, 0);
  Step();
  EXPECT_EQ(WhistleOn, 0);
  EXPECT_EQ(HornOn, 0);

  Flow({24201, 24102});
  Step();
  EXPECT_EQ(LocoSections[1].Sanding, 1);
  EXPECT_EQ(LocoSections[2].Sanding, 1);
  Flow({24201, 24102}, 0);
  ReceiverMode.Set("d9");
  Step();
  EXPECT_EQ(LocoSections[1].Sanding, 1) << "the receiver's to set in mode d9";
  ReceiverMode.Set("kz");
  Step();
  EXPECT_EQ(LocoSections[1].Sanding, 0);
  EXPECT_EQ(LocoSections[2].Sanding, 0);
}

TEST_F(Vl80tLogic, LineVoltageAndVoltmeter) {
  CatenaryVoltage = 25.0;
  LineVoltageFactor = 0.9f;
  LineVoltageVolts = 24000.0f;
  Live({101});
  Flow({9701});
  Step();
  EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, 22.5f);
  EXPECT_EQ(LocoSections[2].LineVoltage, 0.0f);
  EXPECT_EQ(Vl80tVoltmeterValue, 24000.0f);
  CatenaryVoltage = 0;
  LineVoltageFactor = 1.0f;
  LineVoltageVolts = 0;
}

}  // namespace
}  // namespace vl80ttest

namespace vl80ttest {
namespace {

class Vl80tHints : public Vl80tLogic {
 protected:
  void SetUp() override {
    Vl80tLogic::SetUp();
    for (int n = 160; n <= 190; ++n) LangText[static_cast<std::size_t>(n)] = "T" + std::to_string(n);
    IndependentValvePosition = 0;
    // The common hints that run after the unit's rules leave the line alone: the driver's valve
    // in the train position, the safety device armed and charged, the contact wire live, no
    // signal, limit or impact.
    BrakeValvePosition = 1;
    CatenaryVoltage = 25.0;
    EpkArmed = 1;
    EpkChamberPressure = 5.0;
    VigilanceAlarm = 0;
    CabSignalLamp = 0;
  }
  void TearDown() override {
    for (int n = 160; n <= 190; ++n) LangText[static_cast<std::size_t>(n)].clear();
    Wheelsets[1].MotorCurrent = 0;
    BrakeValvePosition = 0;
    CatenaryVoltage = 0;
    EpkArmed = 0;
    EpkChamberPressure = 8.0;
    Vl80tLogic::TearDown();
  }
  // Everything done that the rules ask for.
  static void AllDone() {
    for (std::uint32_t id : {1212u, 22311u, 1505u, 22413u}) Control(id).Position = 1;
    Switches(1);
    Cock(31).Open = 1;
    for (std::uint32_t id : {41u, 11u, 12u}) E(id).Contact = 1;
    E(271112).Contact = 0;
    Control(1214).Position = 0;
    Wheelsets[1].MotorCurrent = 0;
  }
  // The six machine switches.
  static void Switches(std::int8_t position) {
    for (std::uint32_t id : {22411u, 2249u, 2247u, 2245u, 2243u, 2241u}) Control(id).Position = position;
  }
  static std::string Line() {
    Vl80tBuildHintLine();
    return HintLine.Get();
  }
};

TEST_F(Vl80tHints, LastRuleThatAppliesWins) {
  const struct {
    void (*arrange)();
    const char* line;
  } kCases[] = {
      {[] {}, "T160"},
      {[] { Control(1212).Position = 0; }, "T162 W"},
      {[] { Control(1212).Position = 0, E(41).Contact = 0, Switches(0); }, "T172 Shift+P, K"},
      {[] { E(41).Contact = 0, Switches(0), Control(2243).Position = 1; }, "T190 \xD1"},
      {[] { E(41).Contact = 0; }, "T190 T"},
      {[] { Control(2243).Position = 0; }, "T168 Shift+C"},
      {[] { E(11).Contact = E(12).Contact = 0; }, "T170 Shift+U, Shift+O"},
      {[] { Control(22413).Position = 0, E(11).Contact = 0, E(12).Contact = 0; }, "T177 Shift+5"},
      {[] { Wheelsets[1].MotorCurrent = 750.0f; }, "T160"},
      {[] { Wheelsets[1].MotorCurrent = 750.1f; }, "T176 D"},
      {[] { Cock(31).Open = 0; }, "T167 Shift+L"},
      {[] { E(271112).Contact = 1, Control(1214).Position = 2; }, "T179 D"},
  };
  for (const auto& c : kCases) {
    AllDone();
    c.arrange();
    EXPECT_EQ(Line(), c.line) << "expected " << c.line;
  }
}

}  // namespace
}  // namespace vl80ttest
