// The VL80T's driver keys on its real load: the controller and reverser handles, their repeat
// counter and held positions, the click, the bogie directions; the running notch of a controller
// position; and the field factors the traction takes from the reverser position.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "sim/core/engine_binding.h"
#include "sim/main/train_dynamics.h"
#include "tests/locos/shared/key_table.h"
#include "tests/locos/vl80t/vl80t_fixture.h"

namespace vl80ttest {
namespace {

constexpr int kCtrl = 17, kA = 65, kD = 68, kE = 69, kQ = 81, kS = 83, kW = 87;
constexpr int kClickSlot = 29;

std::set<int>& HeldKeys() {
  static std::set<int> keys;
  return keys;
}
std::uint8_t KeyHeld(std::int32_t vk) {
  return HeldKeys().count(vk) ? 1 : 0;
}

class Vl80tInput : public Vl80t {
 protected:
  void SetUp() override {
    Vl80t::SetUp();
    HeldKeys().clear();
    Vx.IsKeyPressed = &KeyHeld;
    ControlRepeatDelay = 0;
    MouseOverControl = 0;
    Load("001");
  }
  void TearDown() override {
    Vx.IsKeyPressed = nullptr;
    HeldKeys().clear();
    ControlRepeatDelay = 0;
    MouseOverControl = 0;
    Vl80t::TearDown();
  }

  // One process tick: the program counts the delay down, then the unit reads the keys.
  static void Tick() {
    if (ControlRepeatDelay > 0) --ControlRepeatDelay;
    Vl80tHandleInput();
  }
  static void Hold(std::initializer_list<int> keys) { HeldKeys() = keys; }
  static std::int8_t& C() { return Control(1214).Position; }
  static std::int8_t& R() { return Control(1212).Position; }
  // The controller position after each of n ticks.
  static std::vector<int> Run(
      int n, std::int8_t (*read)() = [] { return C(); }) {
    std::vector<int> seen;
    for (int i = 0; i < n; ++i) {
      Tick();
      seen.push_back(read());
    }
    return seen;
  }
  // The ticks at which the position changed, with the position reached.
  static std::vector<std::pair<int, int>> Steps(int n, std::int8_t (*read)()) {
    std::vector<std::pair<int, int>> steps;
    int last = read();
    for (int i = 1; i <= n; ++i) {
      Tick();
      if (read() != last) steps.emplace_back(i, read());
      last = read();
    }
    return steps;
  }
  static std::int8_t ReadC() { return C(); }
  static std::int8_t ReadR() { return R(); }
};

TEST(Vl80tNotch, MapsControllerPositions) {
  const struct {
    float position, notch;
  } kCases[] = {{0, 0},   {0.5f, 0},      {1, 0},   {2, 1},   {17, 16},   {17.5f, 16.5f}, {18, 17},   {20, 17},
                {22, 17}, {22.5f, 17.5f}, {23, 18}, {38, 33}, {38.1f, 0}, {100, 0},       {-0.5f, 0}, {-5, 0}};
  for (const auto& c : kCases) EXPECT_FLOAT_EQ(Vl80tGetNotch(c.position), c.notch) << c.position;
  EXPECT_EQ(Vl80tGetNotch(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(Vl80tGetNotch(std::numeric_limits<float>::infinity()), 0.0f);
  EXPECT_EQ(Vl80tGetNotch(-std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(Vl80tNotch, ReverserPositionsWeakenTheField) {
  const float kFactors[] = {1.0f, 0.0f, 1.0f, 0.70f, 0.52f, 0.43f};
  for (int d = -1; d <= 4; ++d) EXPECT_FLOAT_EQ(Vl80tReverserFactors[d + 1], kFactors[d + 1]) << d;
}

TEST_F(Vl80tInput, ControllerStaysWithTheReverserAtNeutral) {
  ASSERT_EQ(R(), 0);
  for (std::initializer_list<int> keys :
       {std::initializer_list<int>{kQ}, {kE}, {kA}, {kCtrl, kQ}, {kCtrl, kE}, {kCtrl, kA}, {kCtrl, kD}}) {
    Hold(keys);
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_EQ(C(), 0) << "key " << *(keys.end() - 1);
  }
  // D at 0 reaches the held position whatever the reverser, silently, and leaves it on release.
  Hold({kD});
  Tick();
  EXPECT_EQ(C(), -1);
  EXPECT_EQ(ControlRepeatDelay, 0);
  EXPECT_EQ(MouseOverControl, 0);
  Hold({});
  Tick();
  EXPECT_EQ(C(), 0);
  EXPECT_EQ(Sound().Slots[kClickSlot].Plays, 0);
}

TEST_F(Vl80tInput, HoldingAStepsUpEveryEightTicksAndSixFallsBack) {
  R() = 1;
  Hold({kA});
  EXPECT_EQ(Steps(48, &ReadC), (std::vector<std::pair<int, int>>{{1, 1}, {9, 2}, {17, 3}, {25, 4}, {33, 5}, {41, 6}}));
  Hold({});
  Tick();
  EXPECT_EQ(C(), 5);
  // Each step asked for a click, heard at the next call.
  EXPECT_EQ(Sound().Slots[kClickSlot].Plays, 6);
}

TEST_F(Vl80tInput, HoldingDStepsDownThenHoldsMinusOne) {
  R() = 1;
  C() = 3;
  Hold({kD});
  EXPECT_EQ(Steps(30, &ReadC), (std::vector<std::pair<int, int>>{{1, 2}, {9, 1}, {17, 0}, {25, -1}}));
  Hold({});
  Tick();
  EXPECT_EQ(C(), 0);
}

TEST_F(Vl80tInput, ReverserMovesOffNeutralOnlyWithTheControllerAtZero) {
  C() = 2;
  Hold({kW});
  Run(30);
  EXPECT_EQ(R(), 0);
  EXPECT_EQ(C(), 2);

  C() = 0;
  EXPECT_EQ(Steps(50, &ReadR), (std::vector<std::pair<int, int>>{{1, 1}, {11, 2}, {21, 3}, {31, 4}}));
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Direction, 4) << b;

  // Among the forward positions the controller does not matter.
  R() = 2;
  C() = 5;
  ControlRepeatDelay = 0;
  Hold({kS});
  Run(30);
  EXPECT_EQ(R(), 1) << "S from 2 stops at 1 while the controller is off 0";
  C() = 0;
  Tick();
  EXPECT_EQ(R(), 0);
  Run(10);
  EXPECT_EQ(R(), -1);
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Direction, -1) << b;
}

TEST_F(Vl80tInput, KeysTogether) {
  R() = 1;
  // A and D: A steps first and takes the counter; at 6 D steps back, so the handle alternates.
  Hold({kA, kD});
  Run(41);
  EXPECT_EQ(C(), 6);
  EXPECT_EQ(Run(17), (std::vector<int>{6, 6, 6, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6}));

  // Q and E: E wins, with a click asked for every tick.
  Hold({kQ, kE});
  C() = 0;
  MouseOverControl = 0;
  for (int i = 0; i < 4; ++i) {
    Tick();
    EXPECT_EQ(C(), 2);
    EXPECT_EQ(MouseOverControl, 1);
  }
  Hold({kCtrl, kQ, kE});
  Tick();
  EXPECT_EQ(C(), 3);

  // The counter is shared: after a reverser step the controller waits ten ticks.
  Hold({});
  C() = 0;
  R() = 1;
  ControlRepeatDelay = 0;
  Hold({kW});
  Tick();
  ASSERT_EQ(R(), 2);
  Hold({kA});
  EXPECT_EQ(Steps(10, &ReadC), (std::vector<std::pair<int, int>>{{10, 1}}));
}

TEST_F(Vl80tInput, JumpsAndTheirClicks) {
  R() = 1;
  const struct {
    std::initializer_list<int> keys;
    int to;
  } kJumps[] = {{{kQ}, 5}, {{kE}, 2}, {{kCtrl, kQ}, 4}, {{kCtrl, kE}, 3}, {{kCtrl, kA}, 1}, {{kCtrl, kD}, 0}};
  for (const auto& j : kJumps) {
    Hold(j.keys);
    MouseOverControl = 0;
    Tick();
    EXPECT_EQ(C(), j.to);
    EXPECT_EQ(MouseOverControl, 1) << j.to;
    EXPECT_EQ(ControlRepeatDelay, 0) << "jumps leave the counter alone";
    Tick();
    EXPECT_EQ(MouseOverControl, 0) << "no click without a change";
  }
  // Ctrl held: no fall-back from the held positions.
  C() = 6;
  Hold({kCtrl});
  Tick();
  EXPECT_EQ(C(), 6);
  // A panel's click is heard in the same call.
  const int plays = Sound().Slots[kClickSlot].Plays;
  Hold({});
  MouseOverControl = 1;
  Vl80tHandleInput();
  EXPECT_EQ(Sound().Slots[kClickSlot].Plays, plays + 1);
}

// Every key of the unit's own input, one tick each from the reverser at 1 (forward, full field)
// and the controller handle at 0 with the counter run out: the key (and Ctrl), what it moves, and
// where from and to. A W row stands for any tick without A or D: the held positions fall back.
TEST_F(Vl80tInput, KeyTable) {
  using orvtest::KeyRow;
  constexpr unsigned plain = orvtest::kPlain, ctrl = orvtest::kWithCtrl;
  const KeyRow rows[] = {
      {kQ, ctrl, ORV_KEY_CONTROL(controller, 1214), 0, 4},   {kE, ctrl, ORV_KEY_CONTROL(controller, 1214), 0, 3},
      {kA, ctrl, ORV_KEY_CONTROL(controller, 1214), 2, 1},   {kD, ctrl, ORV_KEY_CONTROL(controller, 1214), 3, 0},
      {kQ, plain, ORV_KEY_CONTROL(controller, 1214), 0, 5},  {kE, plain, ORV_KEY_CONTROL(controller, 1214), 0, 2},
      {kA, plain, ORV_KEY_CONTROL(controller, 1214), 0, 1},  {kA, plain, ORV_KEY_CONTROL(controller, 1214), 5, 6},
      {kA, plain, ORV_KEY_CONTROL(controller, 1214), 6, 6},  {kD, plain, ORV_KEY_CONTROL(controller, 1214), 3, 2},
      {kD, plain, ORV_KEY_CONTROL(controller, 1214), 0, -1}, {kD, plain, ORV_KEY_CONTROL(controller, 1214), -1, -1},
      {kW, plain, ORV_KEY_CONTROL(controller, 1214), 6, 5},  {kW, plain, ORV_KEY_CONTROL(controller, 1214), -1, 0},
      {kW, plain, ORV_KEY_CONTROL(reverser, 1212), 0, 1},    {kW, plain, ORV_KEY_CONTROL(reverser, 1212), 1, 2},
      {kW, plain, ORV_KEY_CONTROL(reverser, 1212), 4, 4},    {kW, ctrl, ORV_KEY_CONTROL(reverser, 1212), 3, 4},
      {kS, plain, ORV_KEY_CONTROL(reverser, 1212), 2, 1},    {kS, plain, ORV_KEY_CONTROL(reverser, 1212), 1, 0},
      {kS, plain, ORV_KEY_CONTROL(reverser, 1212), 0, -1},   {kS, plain, ORV_KEY_CONTROL(reverser, 1212), -1, -1},
  };
  Vx.IsKeyPressed = &orvtest::KeyHeld;
  orvtest::CheckKeyTable(
      rows,
      [](const KeyRow&) {
        R() = 1;
        C() = 0;
      },
      [] { Tick(); });
}

}  // namespace
}  // namespace vl80ttest
