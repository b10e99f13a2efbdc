// The VL80T's once-a-second and output steps and its receiver exchange on its real load: the
// governor's hysteresis, the desk on the receiver keeping the reservoir charged, the bogie
// reversers, the random breaker trip, the cab light and the pantograph arc; the "kz" and "d9"
// texts with their replies, and every received field held to its target's range.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>

#include "sim/core/random.h"
#include "sim/main/receiver_link.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/vl80t/vl80t_fixture.h"

namespace vl80ttest {
namespace {

// Runs the steps on the unit loaded as "001" for a professional driver. The steps read and write
// process-wide globals, so whatever a test changes stays for the next one unless TearDown or the
// test itself puts it back.
class Vl80tSteps : public Vl80t {
 protected:
  void SetUp() override {
    Vl80t::SetUp();
    Load("001");
    Professional = true;
  }
  void TearDown() override {
    // The breaker test's stub captures local variables by reference. Those are gone once its body
    // returns, so the stub must be removed before anything draws a random number again.
    SetRandomStub({.Draw = {}, .Reseed = {}});
    ReceiverPresent = 0;
    SchemeSettled = 1;
    WeakComputer = 0;
    SceneLightsOff = 0;
    CabLightIntensity = 0;
    for (std::size_t k = 1; k <= 8; ++k) Wheelsets[k].MotorCurrent = 0;
    Vl80t::TearDown();
  }
};

TEST_F(Vl80tSteps, GovernorKeepsItsStateBetweenTheLimits) {
  // Both limits are exclusive: at exactly 7.5 or 9.0 the contact keeps what it had, so those
  // pressures appear with both earlier states. Only 7.4 closes an open contact and only 9.01 opens
  // a closed one.
  const struct {
    float pressure;
    std::uint8_t before, after;
  } kCases[] = {{7.4f, 0, 1}, {7.5f, 0, 0}, {7.5f, 1, 1}, {9.0f, 1, 1}, {9.0f, 0, 0}, {9.01f, 1, 0}};
  for (const auto& c : kCases) {
    Air(8).Pressure = c.pressure;
    // Both contacts are seeded with the earlier state before the step, because between the limits
    // the result depends on it and not on the pressure.
    E(230112).Contact = E(230212).Contact = c.before;
    Vl80tStepEverySecond();
    EXPECT_EQ(E(230112).Contact, c.after) << c.pressure;
    EXPECT_EQ(E(230212).Contact, c.after) << c.pressure;
  }
}

TEST_F(Vl80tSteps, CompressorsChargeUnlessADeskKeepsTheReservoirFull) {
  Air(8).Pressure = 8.0f;
  // With both potentials at 1, one call adds 2/45, about 0.044, so 8.0 becomes 8.044.
  E(141201).Potential = 1;
  E(141202).Potential = 1;
  Vl80tStepEverySecond();
  EXPECT_FLOAT_EQ(Air(8).Pressure, 8.0f + 2.0f / 45.0f);
  ReceiverPresent = 1;
  // The potentials are still 1 here, yet the result is exactly 9.0: with the receiver present the
  // pressure is set, and no compressor share is added on top.
  Air(8).Pressure = 3.0f;
  Vl80tStepEverySecond();
  EXPECT_EQ(Air(8).Pressure, 9.0f);
}

TEST_F(Vl80tSteps, ReversersFollowTheBogiesAndStayInNeutral) {
  // Joins the contacts into one string of digits, so that a failure shows the whole group at once.
  const auto contacts = [](std::initializer_list<std::uint32_t> ids) {
    std::string s;
    for (std::uint32_t id : ids) s += static_cast<char>('0' + E(id).Contact);
    return s;
  };
  // Bogie 3 alone is given a direction. Direction 1 closes the 641 group and leaves the 642 group
  // open, and -1 swaps them.
  Bogies[3].Direction = 1;
  Vl80tStepEverySecond();
  EXPECT_EQ(contacts({641212, 641256, 641234, 641278}), "1111");
  EXPECT_EQ(contacts({642212, 642234, 642256, 642278}), "0000");
  // Direction 0 must leave the contacts where the last nonzero direction put them; a step that
  // treated 0 as a direction of its own would change the string.
  Bogies[3].Direction = 0;
  Vl80tStepEverySecond();
  EXPECT_EQ(contacts({641212, 641256, 641234, 641278}), "1111");
  Bogies[3].Direction = -1;
  Vl80tStepEverySecond();
  EXPECT_EQ(contacts({641212, 641256, 641234, 641278}), "0000");
  EXPECT_EQ(contacts({642212, 642234, 642256, 642278}), "1111");
}

TEST_F(Vl80tSteps, RandomTripOnlyForTheProfessional) {
  std::vector<std::int32_t> asked;
  std::int32_t pick = 0;
  // The stub records the range of each draw. The draw out of 1000 answers 13, which lets the trip
  // go ahead, and a draw of another range answers pick, which chooses the breaker.
  SetRandomStub({.Draw =
                     [&](std::int32_t n) {
                       asked.push_back(n);
                       return n == 1000 ? 13 : pick;
                     },
                 .Reseed = {}});
  for (int i = 1; i <= BreakerCount; ++i) Breakers[static_cast<std::size_t>(i)].State = 1;
  Professional = false;
  Vl80tStepEverySecond();
  EXPECT_EQ(asked, std::vector<std::int32_t>{1000}) << "drawn in both modes";
  for (int i = 1; i <= BreakerCount; ++i) EXPECT_EQ(Breakers[static_cast<std::size_t>(i)].State, 1);

  Professional = true;
  // The draw counts from 0 and the breakers from 1, so a pick of 4 trips breaker 5.
  pick = 4;
  // Cleared so that the comparison below sees the draws of this step alone, in their order: first
  // the chance, then the breaker.
  asked.clear();
  Vl80tStepEverySecond();
  EXPECT_EQ(asked, (std::vector<std::int32_t>{1000, BreakerCount}));
  EXPECT_EQ(Breakers[5].State, 0);
  // A breaker that trips through its arming loses only that.
  Breakers[5].State = 1;
  Breakers[5].Kind = 2;
  Vl80tStepEverySecond();
  EXPECT_EQ(Breakers[5].State, 1);
  EXPECT_EQ(Breakers[5].Armed, 0);
}

TEST_F(Vl80tSteps, CabLightDimsWithStartingMachinesAndKeepsItsPlace) {
  // The expected intensities are the battery voltage over a divisor that depends on which element
  // carries current: 56 / 6 = 9.33 with 33101, and 56 / 50 = 1.12 with 37401. The lamp's place
  // changes with the element too.
  LocoSections[1].BatteryVoltage = 56.0;
  E(33101).Flow = 1;
  Vl80tStepOutputs();
  EXPECT_NEAR(CabLightIntensity, 9.33, 0.01);
  EXPECT_EQ(CabLightY, 6.2f);
  E(33101).Flow = 0;
  E(37401).Flow = 1;
  Vl80tStepOutputs();
  EXPECT_NEAR(CabLightIntensity, 1.12, 0.001);
  EXPECT_EQ(CabLightX, 1.27f);
  // An auxiliary start value of 0.5 raises the divisor from 50 to 57.5, so the light drops from
  // 1.12 to about 0.97.
  Vl80tAuxStart[3] = 0.5f;
  Vl80tStepOutputs();
  EXPECT_NEAR(CabLightIntensity, 56.0 / 57.5, 1e-6);
  Vl80tAuxStart[3] = 0;
  // Brings the intensity back to 1.12, the value that has to survive the unsettled step below.
  Vl80tStepOutputs();
  // Untouched while the circuits propagate; dark without current, in its last place.
  SchemeSettled = 0;
  E(37401).Flow = 0;
  Vl80tStepOutputs();
  EXPECT_NEAR(CabLightIntensity, 1.12, 0.001);
  SchemeSettled = 1;
  Vl80tStepOutputs();
  EXPECT_EQ(CabLightIntensity, 0.0);
  EXPECT_EQ(CabLightX, 1.27f);
  EXPECT_EQ(CabLightZ, 3.6f);
}

TEST_F(Vl80tSteps, PantographArcsNearTheWireWhileTheOtherIsDown) {
  // An arc needs one pantograph near the wire and the other down. At 0.7 it shows without current,
  // at 0.73 only with current in the motors, and fully raised at 1.0 it does not show. With both
  // at 0.7 there is none.
  const struct {
    double r1, r2;
    float i1;
    std::uint8_t arc;
  } kCases[] = {{0.7, 0.7, 0, 0},  {0.7, 0.0, 0, 1},    {0.0, 0.7, 0, 1},
                {0.73, 0.0, 0, 0}, {0.73, 0.0, 150, 1}, {1.0, 0.0, 0, 0}};
  for (const auto& c : kCases) {
    LocoSections[1].PantographSymbols[0].Raised = c.r1;
    LocoSections[2].PantographSymbols[0].Raised = c.r2;
    Wheelsets[1].MotorCurrent = c.i1;
    Vl80tStepOutputs();
    EXPECT_EQ(SceneLightsOff, c.arc) << c.r1 << " " << c.r2 << " " << c.i1;
  }
  WeakComputer = 1;
  // The step writes 0 or 1 in the cases above, and the last case's pantographs would give 0, so a
  // 7 that is still there proves that the step did not write at all.
  SceneLightsOff = 7;
  Vl80tStepOutputs();
  EXPECT_EQ(SceneLightsOff, 7) << "kept on a weak computer";
}

// ---- The receiver ----

class Vl80tReceiver : public Vl80tSteps {
 protected:
  void SetUp() override {
    Vl80tSteps::SetUp();
    ResetReceiverLink();
    // An exchange acts on the copy of the d9 text kept by the call before it, so a copy left by
    // another test would be carried out in this test's first exchange.
    ReceiverD9Text.clear();
    ReceiverLatch = 0;
    BrakeValveSamples = {};
    BrakeValveSampleIndex = 0;
  }
  void TearDown() override {
    ResetReceiverLink();
    ReceiverD9Text.clear();
    ReceiverLatch = 0;
    BrakeValveSamples = {};
    BrakeValveSampleIndex = 0;
    BrakeValvePosition = 0;
    VigilanceButton1 = VigilanceButton2 = 0;
    Vl80tSteps::TearDown();
  }
  // A text of the mode with every field "0" up to its length, then the given digits at their
  // positions (1-based); separators at the odd positions.
  static std::string Text(const char* mode, std::size_t length, std::initializer_list<std::pair<int, char>> fields) {
    std::string t(length, '_');
    t[0] = mode[0], t[1] = mode[1];
    // Positions 1 and 2 hold the mode and 3 a separator, so the first field is at 4. A length of
    // 38 gives 18 fields, the last at 38.
    for (std::size_t p = 4; p <= length; p += 2) t[p - 1] = '0';
    // Positions are not checked against the length, so a given field must lie within it.
    for (const auto& [p, c] : fields) t[static_cast<std::size_t>(p - 1)] = c;
    return t;
  }
  // Sets the text and its mode together, so that the mode agrees with the first two characters of
  // the text.
  static void Receive(const std::string& text) {
    ReceiverText.Set(text);
    ReceiverMode.Set(text.substr(0, 2));
  }
};

TEST_F(Vl80tReceiver, KzHandlesAndSwitchesHeldToTheirRanges) {
  // The reverser digit 2 means -1, other digits stand for one value each up to 3, which gives 2,
  // and 5 and above give 4. The controller is the digit less one, so 0 gives -1 and 7 gives 6,
  // where it also stops. The valve stops at 6 and the independent valve at 4. A character that is
  // no digit reads as 0, so x gives -1.
  const struct {
    char reverser, controller, valve, independent;
    int r, c, v;
    float i;
  } kCases[] = {
      {'0', '0', '0', '0', 0, -1, 0, 0}, {'1', '7', '6', '4', 1, 6, 6, 4}, {'2', '1', '3', '2', -1, 0, 3, 2},
      {'3', '2', '1', '1', 2, 1, 1, 1},  {'5', '3', '2', '3', 4, 2, 2, 3}, {'6', '9', '9', '9', 4, 6, 6, 4},
      {'9', 'x', '7', '5', 4, -1, 6, 4},
  };
  for (const auto& c : kCases) {
    Receive(Text("kz", 38, {{32, c.reverser}, {34, c.controller}, {36, c.valve}, {38, c.independent}, {4, '9'}}));
    Vl80tApplyKzText();
    EXPECT_EQ(Control(1212).Position, c.r) << c.reverser;
    EXPECT_EQ(Control(1214).Position, c.c) << c.controller;
    EXPECT_EQ(BrakeValvePosition, c.v) << c.valve;
    EXPECT_EQ(IndependentValvePosition, c.i) << c.independent;
    EXPECT_EQ(Control(2231).Position, 1) << "a switch stops at its highest position";
  }
}

TEST_F(Vl80tReceiver, KzOptionalFieldsOnlyWhenTheTextReachesThem) {
  // Both start at 1, because a field taken as "0" from beyond the end of the text would clear
  // them. A text of 38 ends before the first optional field at 40.
  Control(1505).Position = 1;
  VigilanceButton1 = 1;
  Receive(Text("kz", 38, {}));
  Vl80tApplyKzText();
  EXPECT_EQ(Control(1505).Position, 1);
  EXPECT_EQ(VigilanceButton1, 1);
  EXPECT_EQ(ReceiverReply.Get(), "zs=0_0_0_0_0_0_0_0_0.00_0.00_0.00_0.00_0_0_0_0_0_0_0");

  // The 7 at position 42 shows that a button field is held to its range: the second button ends at
  // 1, not 7. The zeros in the same text clear the two values that the shorter text left alone.
  Receive(Text("kz", 52, {{40, '0'}, {42, '7'}, {44, '0'}, {52, '1'}}));
  Vl80tApplyKzText();
  EXPECT_EQ(VigilanceButton1, 0);
  EXPECT_EQ(VigilanceButton2, 1);
  EXPECT_EQ(Control(1505).Position, 0);
  EXPECT_EQ(Cock(31).Open, 1);

  // Too short, or another locomotive's mode: nothing applied, the reply kept.
  ReceiverReply.Set("kept");
  // One character short of the 38 that the mode needs. The 7 at position 34 would move the
  // controller to 6, so the -1 checked at the end shows that the text was dropped.
  Receive(Text("kz", 37, {{34, '7'}}));
  Vl80tApplyKzText();
  // Long enough for each field, so only the mode can be the reason for refusing it.
  Receive(Text("k2", 60, {{34, '7'}}));
  Vl80tApplyKzText();
  SchemeSettled = 1;
  ReceiverPresent = 1;
  Vl80tExchangeReceiverText();
  EXPECT_EQ(ReceiverReply.Get(), "kept");
  EXPECT_EQ(Control(1214).Position, -1);
}

TEST_F(Vl80tReceiver, ReplyRoundsHalvesToEvenWithAPointInAnyLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string at once, because the next setlocale call may overwrite the buffer the
  // pointer refers to.
  const std::string saved = previous ? previous : "C";
  // The locale may not be installed. The test then runs in the current one, and the flag printed
  // on failure tells which case it was.
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  CabSignalLamp = 5;
  VigilanceRepeat = 2;
  // Halves show the rounding: 2.5 goes to 2 and 3.5 to 4, while -0.5 goes to 0 and must not print
  // a minus sign.
  Wheelsets[1].WheelSpeedKmh = 2.5f;
  Gauges[5].Needle = 3.5;
  Gauges[7].Needle = -0.5;
  Gauges[1].Needle = 5.25;
  Gauges[3].Needle = 10;
  E(30601).Flow = 1;
  // The 12.5 shows only in the d9 reply, as its twentieth field, and rounds down to the even 12.
  LocoSections[1].ControllerPosition = 12.5f;
  Receive(Text("kz", 38, {}));
  Vl80tApplyKzText();
  EXPECT_EQ(ReceiverReply.Get(), "zs=5_0_0_2_4_0_0_0_5.25_0.00_10.00_0.00_0_0_1_0_0_0_0") << comma;
  Receive(Text("d9", 50, {}));
  Vl80tExchangeReceiverText();
  EXPECT_EQ(ReceiverReply.Get(), "zs=5_0_0_2_4_0_0_0_5.25_0.00_10.00_0.00_0_0_1_0_0_0_0_12");
  // The checks above are EXPECTs, which do not end the test on failure, so the locale is put back
  // in either case.
  std::setlocale(LC_NUMERIC, saved.c_str());
  CabSignalLamp = 0;
  VigilanceRepeat = 0;
  Wheelsets[1].WheelSpeedKmh = 0;
  LocoSections[1].ControllerPosition = 0;
  E(30601).Flow = 0;
}

TEST_F(Vl80tReceiver, D9ActsOnArrivalAndFromTheNextCallThroughItsCopy) {
  Receive(Text("d9", 50, {{10, '0'}, {12, '1'}, {22, '1'}, {46, '1'}, {20, '1'}, {28, '1'}, {38, '1'}}));
  Vl80tExchangeReceiverText();
  // On arrival: the brakes, buttons, direction, sand and switches; not yet the circuits.
  for (std::size_t b = 1; b <= 4; ++b) EXPECT_EQ(Bogies[b].Direction, -1) << b;
  EXPECT_EQ(Cock(31).Open, 1);
  EXPECT_EQ(WhistleOn, 0);
  EXPECT_EQ(ReceiverLatch, 0);
  EXPECT_EQ(ReceiverD9Text, ReceiverText.Get());
  const std::string reply = ReceiverReply.Get();
  // Nineteen separators make twenty fields.
  EXPECT_EQ(std::count(reply.begin(), reply.end(), '_'), 19) << reply;

  // No new text has come. This call carries out the copy kept by the first one, and only now do
  // the whistle, the contacts and the latch change.
  Vl80tExchangeReceiverText();
  EXPECT_EQ(WhistleOn, 1);
  EXPECT_EQ(E(11).Contact, 1);
  EXPECT_EQ(ReceiverLatch, 1);
  EXPECT_EQ(E(41).Contact, 1);
  EXPECT_EQ(E(42).Contact, 1);
  for (std::uint32_t id : {124134u, 124156u, 51178u, 51278u, 490112u, 490256u}) EXPECT_EQ(E(id).Contact, 1) << id;
  for (std::uint32_t id : {124134u, 124156u, 51178u, 51278u, 125134u}) EXPECT_EQ(E(id).ClickGain, 0) << id;

  // A release in the same text as a set wins; a later text without a release keeps the latch.
  Receive(Text("d9", 50, {{46, '1'}, {20, '0'}}));
  // Two calls are needed: the first takes the text in and the second acts on its copy.
  Vl80tExchangeReceiverText();
  Vl80tExchangeReceiverText();
  EXPECT_EQ(ReceiverLatch, 0);
  EXPECT_EQ(E(41).Contact, 0);
  // Position 46 is 0 here and 20 no longer asks for the release, so nothing sets the latch again
  // and it stays at 0.
  Receive(Text("d9", 50, {{20, '1'}, {10, '9'}}));
  Vl80tExchangeReceiverText();
  Vl80tExchangeReceiverText();
  EXPECT_EQ(ReceiverLatch, 0);
  for (std::size_t b = 1; b <= 4; ++b) EXPECT_EQ(Bogies[b].Direction, 4) << "held to the reverser's range";
  WhistleOn = 0;
}

TEST_F(Vl80tReceiver, D9DrivesTheDrumAndAveragesTheBrakeValve) {
  Receive(Text("d9", 50, {{24, '1'}, {26, '1'}, {50, '4'}}));
  Vl80tExchangeReceiverText();
  for (int tick = 0; tick < 40; ++tick) Vl80tExchangeReceiverText();
  EXPECT_NEAR(LocoSections[1].ControllerPosition, 1.5, 1e-4);
  EXPECT_EQ(LocoSections[2].ControllerPosition, LocoSections[1].ControllerPosition);
  // The valve position is averaged over the ring of samples, so the calls go on until the digit 4
  // is all that the average holds.
  for (int tick = 0; tick < 61; ++tick) Vl80tExchangeReceiverText();
  EXPECT_EQ(BrakeValvePosition, 4) << "a full ring of one digit";

  // Position 24 at 0 with 26 still at 1 runs the drum down instead of up, by 0.04 a call.
  Receive(Text("d9", 50, {{24, '0'}, {26, '1'}, {50, '9'}}));
  Vl80tExchangeReceiverText();
  // Read after the arrival call, because the new text moves the drum only from the call after it.
  const float before = LocoSections[1].ControllerPosition;
  Vl80tExchangeReceiverText();
  EXPECT_NEAR(LocoSections[1].ControllerPosition, before - 0.04f, 1e-5);
  for (int tick = 0; tick < 61; ++tick) Vl80tExchangeReceiverText();
  EXPECT_EQ(BrakeValvePosition, 6) << "held to the valve's emergency position";
  // The TearDowns of Vl80tSteps and Vl80tReceiver do not touch the drum, so it is put back here.
  LocoSections[1].ControllerPosition = LocoSections[2].ControllerPosition = 0;
}

}  // namespace
}  // namespace vl80ttest
