// The M62's keys and its desk: controller and reverser steps and their repeat, the headlight
// switch, and on a fake port the desk's reverser, diesel, motor isolation, notch table and lamps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/core/LptDevice.h"
#include "tests/locos/m62/m62_fixture.h"
#include "tests/locos/shared/key_table.h"

namespace m62test {
namespace {

constexpr int kShift = 16, kA = 65, kD = 68, kE = 69, kH = 72, kQ = 81, kS = 83, kW = 87;

using dieseltest::Notch;

void Hold(std::initializer_list<int> keys, int ticks) {
  dieseltest::Hold(keys, ticks, &M62HandleInput);
}

TEST_F(M62, ControllerKeysStepWithAndWithoutTheRepeatDelay) {
  struct Case {
    int key, ticks;
    float from, to;
  };
  const Case cases[] = {
      {kA, 1, 0, 1},   {kA, 10, 0, 1},  {kA, 11, 0, 2},  {kA, 40, 0, 4},   {kA, 200, 0, 15},
      {kQ, 1, 0, 1},   {kQ, 10, 0, 10}, {kQ, 30, 0, 15}, {kD, 11, 15, 13}, {kD, 200, 15, 0},
      {kE, 5, 15, 10}, {kE, 30, 15, 0}, {kQ, 3, 14, 15}, {kE, 3, 1, 0},
  };
  for (const Case& c : cases) {
    LocoSections[1].ControllerPosition = c.from;
    KeyRepeatDelay = 0;
    Hold({c.key}, c.ticks);
    EXPECT_EQ(Notch(), c.to) << "key " << c.key << " for " << c.ticks << " ticks from " << c.from;
  }
}

TEST_F(M62, ReverserOnlyWithTheControllerAtZero) {
  Hold({kW}, 1);
  EXPECT_EQ(Bogies[1].Direction, 1);
  EXPECT_EQ(Bogies[2].Direction, 1);
  EXPECT_EQ(KeyRepeatDelay, 10);
  Hold({kW}, 30);
  EXPECT_EQ(Bogies[1].Direction, 1) << "stops at forward";
  // Forward to reverse takes two presses of S, through neutral.
  KeyRepeatDelay = 0;
  Hold({kS}, 1);
  EXPECT_EQ(Bogies[1].Direction, 0);
  Hold({kS}, 10);
  EXPECT_EQ(Bogies[1].Direction, -1);
  EXPECT_EQ(Bogies[2].Direction, -1);

  // With a notch taken, neither key does anything, not even to the delay.
  KeyRepeatDelay = 0;
  LocoSections[1].ControllerPosition = 1;
  Hold({kW}, 1);
  EXPECT_EQ(Bogies[1].Direction, -1);
  EXPECT_EQ(KeyRepeatDelay, 0);
}

TEST_F(M62, WWinsOverSInTheSameTick) {
  Hold({kW, kS}, 1);
  EXPECT_EQ(Bogies[1].Direction, 1);
}

TEST_F(M62, HeadlightSwitchHasOneStep) {
  Hold({kShift, kH}, 1);
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.25);
  Hold({kShift, kH}, 20);
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.25) << "no higher step on this locomotive";
  Hold({kH}, 1);
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.0);
}

TEST_F(M62, ExhaustSmokeFollowsTheDiesel) {
  M62DieselLevel = 1.0f;
  LocoSections[1].ControllerPosition = 15;
  Hold({}, 1);
  EXPECT_EQ(SmokeStartAlpha[1], 250);
  EXPECT_EQ(SmokeColors[1], 0x0F0F0Fu) << "dark smoke at the top notch";
  M62DieselLevel = 0.0f;
  Hold({}, 1);
  EXPECT_EQ(SmokeStartAlpha[1], 0) << "no new puffs from a stopped diesel";
}

// A port that takes every write and reads all status lines open.
// Every key of the keyboard branch, one tick from a given state: the key (and Shift), what it
// moves, and where from and to. The repeat delay is run out unless the row names one: Q and E
// step whatever the delay. The reverser is forward and the controller at 0 unless the row moves
// them. (The cab's switches and buttons are cab controls of the shared handling.)
TEST_F(M62, KeyTable) {
  using orvtest::KeyRow;
  constexpr unsigned plain = orvtest::kPlain, shift = orvtest::kWithShift;
  const KeyRow rows[] = {
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0, 0.25},
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.25, 0.25},
      {kH, plain, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.25, 0},
      {kW, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 0, 1},
      {kW, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 1, 1},
      {kS, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 1, 0},
      {kS, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 0, -1},
      {kS, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), -1, -1},
      {kA, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 0, 1},
      {kA, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 14, 15},
      {kA, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 15, 15},
      {kA, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 5, 5, 5},
      {kQ, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 5, 6, 10},
      {kQ, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 15, 15},
      {kD, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 1, 0},
      {kD, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 0, 0},
      {kD, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 5, 5, 5},
      {kE, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 5, 4, 10},
      {kE, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 0, 0},
  };
  orvtest::CheckKeyTable(
      rows,
      [](const KeyRow&) {
        Bogies[1].Direction = 1;
        LocoSections[1].ControllerPosition = 0.0f;
      },
      [] { InputTick(); });
}

class FakeDeskPort final : public LptBackend {
 public:
  bool ReadPairs(TLptPair* pairs, int count) override {
    for (int i = 0; i < count; ++i) pairs[i].Value = 0x7F;
    return true;
  }
  bool WritePairs(const TLptPair*, int) override { return true; }
};

class M62Desk : public M62 {
 protected:
  void SetUp() override {
    M62::SetUp();
    std::string error;
    ASSERT_TRUE(AttachPanelDesk(std::make_unique<FakeDeskPort>(), 0x20, error)) << error;
  }
  void TearDown() override {
    FreePanel();
    M62::TearDown();
  }
  static void Input(int input, int row, bool closed) { PanelInputs[input][row] = closed ? 1 : 0; }
  static std::uint8_t Lamp(int lamp) { return PanelLampStates[static_cast<std::size_t>(lamp)]; }
};

TEST_F(M62Desk, ReverserAndDieselFromTheDesk) {
  Input(0, 2, true);
  InputTick();
  EXPECT_EQ(Bogies[1].Direction, 1);
  EXPECT_EQ(Bogies[2].Direction, 1);
  Input(0, 6, true);  // both closed: reverse wins
  InputTick();
  EXPECT_EQ(Bogies[1].Direction, -1);
  EXPECT_EQ(Bogies[2].Direction, -1);
  EXPECT_EQ(Level(), 0.0f);
  Input(2, 2, true);
  InputTick();
  EXPECT_EQ(Level(), 1.0f) << "the desk starts the diesel at once";
  Input(2, 2, false);
  InputTick();
  EXPECT_EQ(Level(), 0.0f);
}

TEST_F(M62Desk, DieselInputOpenForcesNotchZeroAndIgnoresIsolation) {
  for (int k = 1; k <= 6; ++k) Wheelsets[static_cast<std::size_t>(k)].Id = 7;
  Input(2, 1, true);
  LocoSections[1].ControllerPosition = 9;
  InputTick();
  EXPECT_EQ(Notch(), 0.0f);
  EXPECT_EQ(Wheelsets[4].Id, 7u);
  HeldKeys() = {kA};
  InputTick();
  EXPECT_EQ(Notch(), 0.0f) << "the keyboard is off in desk mode";
}

TEST_F(M62Desk, NotchTable) {
  struct Case {
    bool a, b, c, d;
    float notch;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 1},  {1, 1, 0, 0, 2},  {1, 0, 0, 0, 3},  {0, 1, 1, 0, 4},  {0, 0, 1, 0, 5},  {1, 1, 1, 0, 6},
      {1, 0, 1, 0, 7},  {0, 1, 0, 1, 8},  {0, 0, 0, 1, 9},  {1, 1, 0, 1, 10}, {1, 0, 0, 1, 11}, {0, 1, 1, 1, 12},
      {0, 0, 1, 1, 13}, {1, 1, 1, 1, 14}, {1, 0, 1, 1, 15}, {0, 1, 0, 0, 1},
  };
  Input(2, 2, true);
  for (const Case& c : cases) {
    Input(2, 1, c.a);
    Input(2, 4, c.b);
    Input(2, 0, c.c);
    Input(2, 6, c.d);
    InputTick();
    EXPECT_EQ(Notch(), c.notch) << c.a << c.b << c.c << c.d;
  }
}

TEST_F(M62Desk, MotorIsolation) {
  Input(2, 2, true);
  Input(2, 1, true);  // notch 3
  Input(0, 3, true);  // isolates motor 3
  Input(2, 3, true);  // isolates motor 6
  InputTick();
  const std::uint32_t expected[] = {1, 1, 0, 1, 1, 0};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(Wheelsets[static_cast<std::size_t>(k)].Id, expected[k - 1]) << k;
  EXPECT_EQ(Notch(), 3.0f);
  // An isolated motor stays without current while the others pull.
  SetControl(TractionSwitchId, 1);
  SetControl(SafetySwitchControlId, 1);
  Bogies[1].Direction = 1;
  for (int pass = 0; pass < 20; ++pass) M62StepDieselGenerator();
  EXPECT_GT(Wheelsets[1].MotorCurrent, 0.0f);
  EXPECT_EQ(Wheelsets[3].MotorCurrent, 0.0f);
  EXPECT_EQ(Wheelsets[6].MotorCurrent, 0.0f);
  for (const auto& [input, row] : {std::pair{0, 0}, {0, 1}, {0, 4}, {0, 5}}) Input(input, row, true);
  InputTick();
  EXPECT_EQ(Notch(), 0.0f) << "all six isolated: no notch whatever the inputs say";
}

// Lamp 4 pulses on for the first part of each two-second cycle, longer for a better code.
TEST_F(M62Desk, CabSignalLampPulse) {
  struct Case {
    std::int32_t code;
    int onTicks;
  };
  for (const Case c : {Case{1, 3}, {2, 4}, {3, 8}, {0, 0}, {5, 0}}) {
    CabSignalCode = c.code;
    M62Lamp4Timer = 0;
    int on = 0;
    for (int i = 0; i < 20; ++i) {
      InputTick();
      on += Lamp(4);
    }
    EXPECT_EQ(on, c.onTicks) << "code " << c.code;
    EXPECT_EQ(M62Lamp4Timer, 0.0) << "the cycle ends after 20 passes of 0.1";
  }
}

TEST_F(M62Desk, SpeedLampPulse) {
  Wheelsets[1].WheelSpeedKmh = 2.9f;
  for (int i = 0; i < 40; ++i) {
    InputTick();
    ASSERT_EQ(Lamp(5), 0) << "below 3 km/h the lamp stays dark";
  }
  // At 50 km/h the window is 0.03333 x 45 = 1.5 of the 4-second cycle.
  Wheelsets[1].WheelSpeedKmh = -50.0f;
  M62Lamp5Timer = 0;
  std::vector<int> lit;
  for (int i = 1; i <= 20; ++i) {
    InputTick();
    if (Lamp(5)) lit.push_back(i);
  }
  ASSERT_FALSE(lit.empty());
  EXPECT_EQ(lit.front(), 1);
  EXPECT_EQ(lit.back(), 14);
  EXPECT_EQ(lit.size(), 14u);
}

}  // namespace
}  // namespace m62test
