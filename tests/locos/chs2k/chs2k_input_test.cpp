// The ChS2K's keys: reverser, handle, field weakening, the main-breaker switch and the common
// switches.
#include <gtest/gtest.h>

#include <atomic>

#include "tests/locos/chs2k/chs2k_fixture.h"

namespace chs2ktest {
namespace {

template <class T>
double Take(const T& x) {
  return static_cast<double>(x);
}
template <class T>
double Take(const std::atomic<T>& x) {
  return static_cast<double>(x.load());
}
template <class T>
void Put(T& x, double v) {
  x = static_cast<T>(v);
}
template <class T>
void Put(std::atomic<T>& x, double v) {
  x.store(static_cast<T>(v));
}

constexpr int kShift = 0x10, kA = 0x41, kD = 0x44, kE = 0x45, kF = 0x46, kI = 0x49, kP = 0x50, kQ = 0x51, kS = 0x53,
              kW = 0x57;

TEST_F(Chs2k, TheReverserMovesOnlyWithTheHandleNeutralAtZero) {
  Hold({kW});
  Ticks(1);
  EXPECT_EQ(Bogies[1].Direction, 1);
  Ticks(30);
  EXPECT_EQ(Bogies[1].Direction, 1) << "at most forward";
  Release();
  Ticks(10);

  P() = 0.25f;
  Hold({kS});
  Ticks(12);
  EXPECT_EQ(Bogies[1].Direction, 1) << "locked off position 0";
  P() = 0.0f;
  Chs2kHandleCommand = 1;
  KeyRepeatDelay = 0;
  Release();
  Hold({kS, kA});
  Ticks(1);
  EXPECT_EQ(Bogies[1].Direction, 1) << "the handle was not neutral";
  Release();
  Ticks(12);
  Hold({kS});
  Ticks(12);
  EXPECT_EQ(Bogies[1].Direction, -1);
}

TEST_F(Chs2k, TheHandleFollowsTheKeysAndShiftFreezesIt) {
  Hold({kA});
  Ticks(1);
  EXPECT_EQ(Chs2kHandleCommand, 0) << "no handle with the reverser at 0";
  Hold({kShift, kE});
  Ticks(1);
  EXPECT_EQ(Chs2kAutoMode, -2) << "Shift+E whatever the reverser";
  Release();

  Bogies[1].Direction = 1;
  struct Case {
    int key;
    std::int8_t command, mode;
  };
  for (const Case c : {Case{kA, 1, 0}, {kQ, 2, 1}, {kD, -1, 0}, {kE, -2, -1}}) {
    Hold({c.key});
    Ticks(1);
    EXPECT_EQ(Chs2kHandleCommand, c.command) << c.key;
    EXPECT_EQ(Chs2kAutoMode, c.mode) << c.key;
    Release();
  }
  Ticks(1);
  EXPECT_EQ(Chs2kHandleCommand, 0);
  EXPECT_EQ(Chs2kAutoMode, -1) << "the mode outlives the key";

  Hold({kA});
  Ticks(1);
  Hold({kShift});
  Ticks(3);
  EXPECT_EQ(Chs2kHandleCommand, 1);
  Release();
  Hold({kShift});
  Ticks(1);
  EXPECT_EQ(Chs2kHandleCommand, 1) << "Shift alone keeps the handle too";
}

TEST_F(Chs2k, FieldWeakeningUpOnlyOnARunningNotch) {
  Bogies[1].Direction = 1;
  struct Case {
    float p;
    float step;
  };
  for (const Case c : {Case{20, 1}, {34, 1}, {46, 1}, {21, 0}, {20.25f, 0}, {0, 0}}) {
    P() = c.p;
    LocoSections[1].FieldWeakeningStep = 0;
    KeyRepeatDelay = 0;
    Hold({kShift, kA});
    Ticks(1);
    Release();
    EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, c.step) << c.p;
  }
  P() = 20;
  LocoSections[1].FieldWeakeningStep = 0;
  KeyRepeatDelay = 0;
  Hold({kShift, kA});
  Ticks(100);
  EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 5.0f);
  Release();
  P() = 27.5f;
  Hold({kShift, kD});
  Ticks(21);
  EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 2.0f) << "down anywhere, one step per delay";
}

TEST_F(Chs2k, TheBreakerSwitchSpringsBackFromClosing) {
  Hold({kShift, kP});
  Ticks(1);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 1);
  Ticks(7);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 1);
  Ticks(1);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 2);
  Ticks(20);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 2) << "held in closing while P is down";
  Release();
  Ticks(1);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 2) << "not before the delay has run out";
  Ticks(8);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 1);
  Hold({kP});
  Ticks(1);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 0);
  EXPECT_EQ(MouseOverControl, 1) << "each move asks for the click";
}

TEST_F(Chs2k, CommonSwitchesStayInTheirRanges) {
  Hold({kF});
  Ticks(40);
  EXPECT_EQ(Chs2kFanSwitch, -1);
  Release();
  Hold({kShift, kF});
  Ticks(40);
  EXPECT_EQ(Chs2kFanSwitch, 1);
  Release();
  Hold({kShift, kI});
  Ticks(40);
  EXPECT_EQ(Chs2kPantograph1Switch, 1);
  Release();
  Hold({kI});
  Ticks(40);
  EXPECT_EQ(Chs2kPantograph1Switch, 0);
  // The click requested by a move is played on the next pass.
  Release();
  const int before = sound_.Slots[21].Plays;
  MouseOverControl = 1;
  Ticks(1);
  EXPECT_EQ(sound_.Slots[21].Plays, before + 1);
  EXPECT_EQ(MouseOverControl, 0);
}

// Every key of the cab, one pass from a given state with the repeat delay run out: the key (and
// Shift), what it moves, and where from and to. The handle rows have the reverser forward.
TEST_F(Chs2k, KeyTable) {
  constexpr int kB = 0x42, kC = 0x43, kH = 0x48, kO = 0x4F, kR = 0x52, kV = 0x56, kX = 0x58, kSpace = 0x20;
  using Get = double (*)();
  using Set = void (*)(double);
  struct Row {
    int key;
    bool shift;
    const char* what;
    Get get;
    Set set;
    double from, to;
  };
#define ORV_VAR(name, expr) #name, [] { return Take(expr); }, [](double v) { Put(expr, v); }
  const Row rows[] = {
      {kW, false, ORV_VAR(reverser, Bogies[1].Direction), 0, 1},
      {kS, false, ORV_VAR(reverser, Bogies[1].Direction), 0, -1},
      {kS, false, ORV_VAR(reverser, Bogies[1].Direction), -1, -1},
      {kA, false, ORV_VAR(handle, Chs2kHandleCommand), 0, 1},
      {kQ, false, ORV_VAR(handle, Chs2kHandleCommand), 0, 2},
      {kD, false, ORV_VAR(handle, Chs2kHandleCommand), 0, -1},
      {kE, false, ORV_VAR(handle, Chs2kHandleCommand), 0, -2},
      {kQ, false, ORV_VAR(automatic, Chs2kAutoMode), 0, 1},
      {kE, false, ORV_VAR(automatic, Chs2kAutoMode), 0, -1},
      {kE, true, ORV_VAR(automatic, Chs2kAutoMode), 0, -2},
      {kD, true, ORV_VAR(field, LocoSections[1].FieldWeakeningStep), 2, 1},
      {kP, true, ORV_VAR(breaker, Chs2kMainBreakerSwitch), 0, 1},
      {kP, true, ORV_VAR(breaker, Chs2kMainBreakerSwitch), 1, 2},
      {kP, false, ORV_VAR(breaker, Chs2kMainBreakerSwitch), 1, 0},
      {kP, false, ORV_VAR(breaker, Chs2kMainBreakerSwitch), 2, 1},
      {kF, true, ORV_VAR(fans, Chs2kFanSwitch), 0, 1},
      {kF, true, ORV_VAR(fans, Chs2kFanSwitch), 1, 1},
      {kF, false, ORV_VAR(fans, Chs2kFanSwitch), 0, -1},
      {kF, false, ORV_VAR(fans, Chs2kFanSwitch), -1, -1},
      {kI, true, ORV_VAR(pantograph 1, Chs2kPantograph1Switch), 0, 1},
      {kI, false, ORV_VAR(pantograph 1, Chs2kPantograph1Switch), 1, 0},
      {kO, true, ORV_VAR(pantograph 2, Chs2kPantograph2Switch), 0, 1},
      {kO, false, ORV_VAR(pantograph 2, Chs2kPantograph2Switch), 1, 0},
      {kR, true, ORV_VAR(compressor 1, Chs2kCompressor1Switch), 0, 1},
      {kR, false, ORV_VAR(compressor 1, Chs2kCompressor1Switch), 1, 0},
      {kC, true, ORV_VAR(compressor 2, Chs2kCompressor2Switch), 0, 1},
      {kC, false, ORV_VAR(compressor 2, Chs2kCompressor2Switch), 1, 0},
      {kV, true, ORV_VAR(EPT power, EptPower), 0, 1},
      {kV, false, ORV_VAR(EPT power, EptPower), 1, 0},
      {kH, true, ORV_VAR(headlights, HeadlightSwitch), 0, 0.5},
      {kH, false, ORV_VAR(headlights, HeadlightSwitch), 0.5, 0},
      {kX, false, ORV_VAR(sand, LocoSections[1].Sanding), 0, 1},
      {kSpace, false, ORV_VAR(whistle, WhistleOn), 0, 1},
      {kB, false, ORV_VAR(horn, HornOn), 0, 1},
  };
#undef ORV_VAR
  for (const Row& r : rows) {
    const bool handle = r.key == kA || r.key == kQ || r.key == kD || r.key == kE;
    Bogies[1].Direction = handle || r.shift ? 1 : 0;
    Chs2kHandleCommand = 0;
    Chs2kAutoMode = 0;
    P() = 0.0f;
    r.set(r.from);
    KeyRepeatDelay = 0;
    Release();
    Hold({r.key});
    if (r.shift) Hold({kShift});
    Ticks(1);
    EXPECT_DOUBLE_EQ(r.get(), r.to) << (r.shift ? "Shift+" : "") << char(r.key == kSpace ? '_' : r.key) << " " << r.what
                                    << " from " << r.from;
    Release();
  }
  // Field weakening up only on a running notch.
  for (const float notch : {20.0f, 34.0f, 46.0f, 21.0f}) {
    Bogies[1].Direction = 1;
    P() = notch;
    LocoSections[1].FieldWeakeningStep = 0;
    KeyRepeatDelay = 0;
    Hold({kShift, kA});
    Ticks(1);
    EXPECT_EQ(LocoSections[1].FieldWeakeningStep, notch == 21.0f ? 0.0f : 1.0f) << notch;
    Release();
  }
}

}  // namespace
}  // namespace chs2ktest
