// The VL82M's logic on its real load and circuit description: the ready state, the cab keys, the
// relay logic and traction values of the equipment step, the once-a-second step and the output
// step.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "sim/core/engine_binding.h"
#include "sim/core/widgets.h"
#include "sim/main/equipment_step.h"
#include "sim/main/loco_dispatch.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/key_table.h"
#include "tests/locos/vl82/vl82_fixture.h"

namespace vl82test {
namespace {

// Virtual key codes. Those of the letters equal their capital characters, which lets the failure
// messages print a key with char().
constexpr int kShift = 16, kA = 65, kD = 68, kE = 69, kQ = 81, kS = 83, kW = 87;

// The engine's key query is a plain function pointer and cannot carry state, so the set of held
// keys lives in a static that both the tests and KeyHeld reach.
std::set<int>& HeldKeys() {
  static std::set<int> keys;
  return keys;
}
std::uint8_t KeyHeld(std::int32_t vk) {
  return HeldKeys().count(vk) ? 1 : 0;
}

// Adds a fake keyboard and the unit's own variables to the loaded locomotive, so that a test can
// press keys, set coils by hand, run one step and read the result.
class Vl82Logic : public Vl82 {
 protected:
  void SetUp() override {
    Vl82::SetUp();
    // The unit's variables are not among the globals of ResetUnitWorld, so they are cleared here.
    // Otherwise a notch or latch of the previous test would carry over.
    Vl82ResetVariables();
    HeldKeys().clear();
    Vx.IsKeyPressed = &KeyHeld;
    Load("001");
    // The program's common equipment step takes no unit as argument, so the unit has to be
    // selected before Pass can reach it.
    SelectLocoUnit(Vl82TypeCode);
  }
  // Puts back what the tests change beyond the tables. The base class comes last, since it resets
  // the world and leaves the program's folder.
  void TearDown() override {
    SelectLocoUnit(0);
    Vx.IsKeyPressed = nullptr;
    Vl82ResetVariables();
    ControlRepeatDelay = 0;
    MouseOverControl = 0;
    SceneLightsOff = 0;
    HeadlightSwitch = 0;
    LineVoltageFactor = 1.0f;
    CatenaryVoltage = 0;
    Vl82::TearDown();
  }

  // One process tick of the input: the program counts the delays down, then the unit reads keys.
  static void InputTick() {
    // The counting comes before the reading, so a delay of 8 set in one tick runs out in the
    // eighth tick after it, and the key acts again in that same tick.
    if (ControlRepeatDelay > 0) --ControlRepeatDelay;
    for (int i = 1; i <= CabControlCount; ++i)
      if (CabControls[static_cast<std::size_t>(i)].RepeatTimer > 0)
        --CabControls[static_cast<std::size_t>(i)].RepeatTimer;
    Vl82HandleInput();
  }
  // Releases the keys without another tick. A click still waiting, or the spring return, therefore
  // shows only after a further InputTick, and two calls in a row with the same key act as one long
  // press.
  static void Hold(std::initializer_list<int> keys, int ticks) {
    HeldKeys() = keys;
    for (int i = 0; i < ticks; ++i) InputTick();
    HeldKeys().clear();
  }
  static int Notch() { return Vl82ControllerNotch; }

  // The locomotive in service at a stand as the ready state and the circuit tests leave it.
  void PutInService() {
    PutOnLine(27.5);
    Vl82MakeReady();
    ChargeBatteriesAndSwitchOnBreakers();
    Air(3).Pressure = Air(4).Pressure = 5.0f;
    // Runs last because its contacts follow the line voltage; without it they would still stand as
    // the load left them.
    Vl82StepEverySecond();
  }
  // Runs the program's whole equipment step. Tests that set coil flows by hand call
  // Vl82StepEquipment directly instead, so that just the unit's own part acts on them.
  static void Pass(int n = 1) {
    for (int i = 0; i < n; ++i) RunEquipmentStep();
  }
};

// ---- Ready state ----

TEST_F(Vl82Logic, ReadyStateSetsTheSameValuesEveryTime) {
  // These four values are set unlike the loaded or ready ones, to show afterwards that the ready
  // state leaves them alone.
  Cock(31).Open = 0;
  Cock(22).Open = 1;
  Control(22718).Position = 1;
  Air(1).Pressure = 3.0f;
  // Packs everything the ready state may touch into one list for comparison. A breaker becomes
  // State × 2 + Armed, so 3 means on and armed and 1 means off but armed; a pressure of 9.0
  // becomes 90.
  const auto snapshot = [this] {
    std::vector<int> s;
    for (int i = 1; i <= BreakerCount; ++i) s.push_back(Breakers[i].State * 2 + Breakers[i].Armed);
    for (int i = 1; i <= AirCockCount; ++i) s.push_back(AirCocks[i].Open);
    for (int i = 1; i <= CabControlCount; ++i) s.push_back(CabControls[i].Position);
    for (int i = 1; i <= HandbrakeCount; ++i) s.push_back(Handbrakes[i].Applied);
    s.push_back(static_cast<int>(Air(8).Pressure * 10));
    return s;
  };
  Vl82MakeReady();
  const auto once = snapshot();
  Vl82MakeReady();
  // Calling it again must change nothing. A step that toggled a switch or added pressure would
  // show up here.
  EXPECT_EQ(snapshot(), once) << "twice equals once";

  EXPECT_FLOAT_EQ(Air(8).Pressure, 9.0f);
  EXPECT_FLOAT_EQ(Air(1).Pressure, 3.0f) << "no other air volume";
  for (int i = 1; i <= BreakerCount; ++i) {
    const TBreaker& b = Breakers[static_cast<std::size_t>(i)];
    EXPECT_EQ(b.Armed, 1) << b.Id;
    // Breakers 21321 and 21322 are the two exceptions: they are armed like the others but stay
    // off.
    EXPECT_EQ(b.State, b.Id == 21321 || b.Id == 21322 ? 0 : 1) << b.Id;
  }
  for (int i = 1; i <= HandbrakeCount; ++i) EXPECT_EQ(Handbrakes[static_cast<std::size_t>(i)].Applied, 0);
  EXPECT_EQ(Cock(31).Open, 0) << "the key cock keeps its state";
  EXPECT_EQ(Cock(22).Open, 1) << "the end cock keeps its state";
  EXPECT_EQ(Cock(Vl82ThreeWayCock1).Open, 1) << "the three-way cocks feed volume 5 from nowhere";
  EXPECT_EQ(Cock(Vl82ThreeWayCock2).Open, 1);
  for (std::uint32_t shut : {21u, 9993u, 9994u}) EXPECT_EQ(Cock(shut).Open, 0) << shut;
  for (std::uint32_t open : {111u, 112u, 881u, 882u, 811u, 812u, 851u, 852u, 41u, 51u}) EXPECT_EQ(Cock(open).Open, 1);
  for (std::uint32_t on : {22712u, 22722u, 22714u, 22724u, 22716u, 22726u, 227110u, 227210u, 17181u, 17182u, 1101u,
                           1102u, 1512u, 21u, 22u, 15011u, 15012u})
    EXPECT_EQ(Control(on).Position, 1) << on;
  // These two are the reverse of the list above: their usual position is 0. Together with that
  // list they are the controls the load sets at random, so the ready state removes that chance.
  EXPECT_EQ(Control(461).Position, 0);
  EXPECT_EQ(Control(462).Position, 0);
  EXPECT_EQ(Control(22718).Position, 1) << "left as it was";
  EXPECT_EQ(Control(340).Position, 1) << "the reverser is the driver's";
}

// ---- Cab keys ----

TEST_F(Vl82Logic, ControllerKeys) {
  // A held to 38: a step every ten ticks, each click played one call later.
  HeldKeys() = {kA};
  InputTick();
  EXPECT_EQ(Notch(), 1);
  EXPECT_EQ(Sound().Slots[27].Plays, 0);
  InputTick();
  EXPECT_EQ(Sound().Slots[27].Plays, 1) << "the click one call later";
  // The first step comes in tick 1 and the last in tick 1 + 37 × 10 = 371, so 500 more ticks reach
  // the top and hold the key there. The 38 clicks show that pushing against the stop makes no
  // sound.
  for (int i = 0; i < 500; ++i) InputTick();
  EXPECT_EQ(Notch(), 38);
  EXPECT_EQ(Sound().Slots[27].Plays, 38);
  HeldKeys().clear();

  // D to 0, then to the spring notch -1 while held, back to 0 on release without a click.
  Vl82ControllerNotch = 1;
  // Clears the delay left by the long press before, so that D acts in its very first tick.
  ControlRepeatDelay = 0;
  HeldKeys() = {kD};
  InputTick();
  EXPECT_EQ(Notch(), 0);
  // Nine ticks of waiting change nothing; the tenth after the last step moves on to -1. It takes a
  // continued press to get there.
  for (int i = 0; i < 9; ++i) InputTick();
  EXPECT_EQ(Notch(), 0);
  InputTick();
  EXPECT_EQ(Notch(), -1);
  for (int i = 0; i < 30; ++i) InputTick();
  EXPECT_EQ(Notch(), -1);
  const int plays = Sound().Slots[27].Plays;
  HeldKeys().clear();
  InputTick();
  // The first tick after release brings the notch back to 0. A click would follow one call later,
  // so a second tick is needed to prove that there is none.
  InputTick();
  EXPECT_EQ(Notch(), 0);
  EXPECT_EQ(Sound().Slots[27].Plays, plays) << "the spring return is silent";

  // The jumps.
  struct Jump {
    int key, from, to;
  };
  // Shift+A goes up to 25 and from there to 38. Shift+D goes down to 25 and then to 1, never to 0
  // in these rows: from 0 or -1 it even moves up to 1.
  for (const Jump& j : {Jump{kA, 3, 25}, Jump{kA, 25, 38}, Jump{kA, -1, 25}, Jump{kD, 38, 25}, Jump{kD, 25, 1},
                        Jump{kD, 0, 1}, Jump{kD, -1, 1}}) {
    Vl82ControllerNotch = static_cast<std::int8_t>(j.from);
    ControlRepeatDelay = 0;
    Hold({kShift, j.key}, 1);
    EXPECT_EQ(Notch(), j.to) << "Shift+" << char(j.key) << " from " << j.from;
  }
}

TEST_F(Vl82Logic, FieldHandleAndReverserOnlyAtTheirNotches) {
  struct Case {
    int key, notch, handleFrom, handleTo;
  };
  // Each row gives key, notch, start and end of the handle. It moves at notches 0, 25 and 38 and
  // stays put at 1, 12 and 26. Position -1 is reached at notch 0, while at 25 the handle stops at
  // 0.
  const Case cases[] = {
      {kQ, 0, 0, 1},  {kQ, 25, 3, 4}, {kQ, 38, 4, 4}, {kQ, 1, 0, 0},  {kQ, 26, 2, 2},
      {kE, 38, 2, 1}, {kE, 12, 2, 2}, {kE, 0, 0, -1}, {kE, 25, 0, 0}, {kE, 0, -1, -1},
  };
  for (const Case& c : cases) {
    Vl82ControllerNotch = static_cast<std::int8_t>(c.notch);
    Control(341).Position = static_cast<std::int8_t>(c.handleFrom);
    // The handle has its own repeat timer; left running from the row before, it would block the
    // single tick of this one.
    Control(341).RepeatTimer = 0;
    Hold({c.key}, 1);
    EXPECT_EQ(Control(341).Position, c.handleTo) << char(c.key) << " at notch " << c.notch << " from " << c.handleFrom;
  }
  // The handle's own repeat: eight ticks.
  Vl82ControllerNotch = 0;
  Control(341).Position = 0;
  Control(341).RepeatTimer = 0;
  // The first tick moves the handle and starts the timer, and ticks 2 to 8 only count. The ninth,
  // in the next call, makes the second step.
  Hold({kQ}, 8);
  EXPECT_EQ(Control(341).Position, 1);
  Hold({kQ}, 1);
  EXPECT_EQ(Control(341).Position, 2);

  // W and S only at notch 0, within 0..2.
  Vl82ControllerNotch = 3;
  ControlRepeatDelay = 0;
  // At notch 3 even twenty ticks leave the reverser in neutral, position 1.
  Hold({kW}, 20);
  EXPECT_EQ(Control(340).Position, 1);
  Vl82ControllerNotch = 0;
  Hold({kW}, 40);
  EXPECT_EQ(Control(340).Position, 2);
  Hold({kS}, 100);
  EXPECT_EQ(Control(340).Position, 0);

  // A click the panel input asked for is played with no key held.
  const int plays = Sound().Slots[27].Plays;
  // Stands in for the panel input. The flag must be back at 0 after the call, or the click would
  // be repeated in every tick.
  MouseOverControl = 1;
  InputTick();
  EXPECT_EQ(Sound().Slots[27].Plays, plays + 1);
  EXPECT_EQ(MouseOverControl, 0);
}

// ---- Equipment step ----

TEST_F(Vl82Logic, CamContactsByNotch) {
  PutInService();
  for (int notch : {-1, 0, 1, 25, 26, 38}) {
    Vl82ControllerNotch = static_cast<std::int8_t>(notch);
    Vl82StepEquipment();
    for (const Cam& c : Cams())
      EXPECT_EQ(E(c.id).Contact, notch >= 0 && CamClosed(c, notch) ? 1 : 0) << c.id << " at notch " << notch;
  }
  Vl82ControllerNotch = 0;
  Vl82StepEquipment();
  std::vector<std::uint32_t> closed;
  for (const Cam& c : Cams())
    if (E(c.id).Contact == 1) closed.push_back(c.id);
  // The loop above compares the contacts with the cam table; this fixes two ids as plain numbers,
  // so a mistake in the table itself is noticed at notch 0 too.
  EXPECT_EQ(closed, (std::vector<std::uint32_t>{1201119, 1221121}));
}

TEST_F(Vl82Logic, StartingResistanceByNotchInEachConnection) {
  PutInService();
  // The connection is set by hand, since the resistance formula depends on it and leaves the value
  // alone in connection 0.
  LocoSections[1].TractionMode = LocoSections[2].TractionMode = 1;
  struct Case {
    int notch;
    float value;
  };
  // Notches 1 to 3 keep the full 14.0. After that the rows fall by 0.8 a notch: 14.0 - 7 × 0.8 =
  // 8.4 at notch 10 and 14.0 - 10 × 0.8 = 6.0 at notch 13. Notch 25 has nothing left.
  for (const Case& c : {Case{1, 14.0f}, Case{2, 14.0f}, Case{3, 14.0f}, Case{4, 13.2f}, Case{10, 8.4f}, Case{13, 6.0f},
                        Case{24, 0.1f}, Case{25, 0.0f}}) {
    Vl82ControllerNotch = static_cast<std::int8_t>(c.notch);
    // Several passes, because the notch acts on the resistor contacts through cams and circuits,
    // not directly.
    Pass(4);
    EXPECT_NEAR(LocoSections[1].ControllerPosition, c.value, 1e-5) << "notch " << c.notch;
    EXPECT_NEAR(LocoSections[2].ControllerPosition, c.value, 1e-5) << "notch " << c.notch;
  }
  // Nothing closed: 14.0 in connection 1, a quarter of it in connection 2, unchanged in 0.
  Vl82ControllerNotch = 0;
  Pass(4);
  LocoSections[1].TractionMode = 2;
  Vl82StepEquipment();
  EXPECT_FLOAT_EQ(LocoSections[1].ControllerPosition, 3.5f);
  LocoSections[1].TractionMode = 0;
  // A value that neither connection gives with nothing closed, so finding it unchanged proves that
  // the step did not write it.
  LocoSections[1].ControllerPosition = 20.0f;
  Vl82StepEquipment();
  EXPECT_FLOAT_EQ(LocoSections[1].ControllerPosition, 20.0f);
}

TEST_F(Vl82Logic, FieldWeakeningSteps) {
  Vl82StepEquipment();
  EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 0.0f);
  for (std::uint32_t id : {73134u, 74134u}) E(id).Contact = 1;
  Vl82StepEquipment();
  EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 2.0f);
  // The first pair is opened again, so the 4 below comes from the second group of contacts alone
  // and is not a sum with the 2.
  for (std::uint32_t id : {73134u, 74134u}) E(id).Contact = 0;
  for (std::uint32_t id : {65134u, 71112u, 66134u, 72112u}) E(id).Contact = 1;
  Vl82StepEquipment();
  EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 4.0f);
  EXPECT_FLOAT_EQ(LocoSections[2].FieldWeakeningStep, 0.0f);
}

TEST_F(Vl82Logic, LatchesSoundsAndTheirContacts) {
  // The on coil with no holding current: both sounds in one pass, the switch ends open.
  E(4201).Flow = 1;
  E(4101).Flow = 0;
  Vl82StepEquipment();
  // The switch closes on its coil and drops in the same pass for want of holding current, which is
  // why each of the two sounds has played once.
  EXPECT_EQ(Vl82MainSwitch[1], 0);
  EXPECT_EQ(Sound().Slots[26].Plays, 1);
  EXPECT_EQ(Sound().Slots[25].Plays, 1);
  EXPECT_EQ(E(41).Contact, 0);
  EXPECT_EQ(E(4112).Contact, 1);

  E(4101).Flow = 1;
  Vl82StepEquipment();
  EXPECT_EQ(Vl82MainSwitch[1], 1);
  // With the on coil dead, the holding current in 4101 alone has to keep the switch closed.
  E(4201).Flow = 0;
  Vl82StepEquipment();
  EXPECT_EQ(Vl82MainSwitch[1], 1) << "held";
  // The two plays are the two closings so far, the failed one and the lasting one. The pass that
  // merely held the switch added none.
  EXPECT_EQ(Sound().Slots[26].Plays, 2) << "no sound without a change";
  EXPECT_EQ(E(41).Contact, 1);
  EXPECT_EQ(E(4156).Contact, 1);
  // 4112 and 4178 work in reverse: they are open while the main switch is closed, and 41 and 4156
  // are closed.
  EXPECT_EQ(E(4112).Contact, 0);
  EXPECT_EQ(E(4178).Contact, 0);

  // A close latch of section 2 keeps its contacts closed against anything that opens them.
  E(217102).Flow = 1;
  Vl82StepEquipment();
  E(217102).Flow = 0;
  // The contact is opened by hand with the coil already dead. It closes again because the step
  // writes it from the latch in every pass, not just when the latch changes.
  E(2171291).Contact = 0;
  Vl82StepEquipment();
  EXPECT_EQ(E(2171291).Contact, 1);

  // Motor connection: coil 1741701 switches section 1 to connection 2 and its contacts over.
  E(1741701).Flow = 1;
  Vl82StepEquipment();
  EXPECT_EQ(LocoSections[1].TractionMode, 2);
  EXPECT_EQ(E(1741911).Contact, 0);
  EXPECT_EQ(E(1741711).Contact, 1);
}

// The latched relays switch before their contacts are written: the main switch and the holding
// latch that close in a pass show their contacts in that pass, and open ones likewise.
TEST_F(Vl82Logic, StepOrderTheLatchedRelaysBeforeTheirContacts) {
  // Both directions are run, closing first, with the on and holding coils changed together. If the
  // contacts were written before the latches, 41 would still read 0 in the first round while the
  // switch already reads 1.
  for (const std::uint8_t on : {1, 0}) {
    for (const std::uint32_t coil : {4201u, 4101u, 8111u, 8101u}) E(coil).Flow = on;
    Vl82StepEquipment();
    ASSERT_EQ(Vl82MainSwitch[1], on);
    ASSERT_EQ(Vl82HoldingLatch[1], on);
    EXPECT_EQ(E(41).Contact, on);
    EXPECT_EQ(E(4112).Contact, 1 - on);
    EXPECT_EQ(E(811).Contact, on);
    EXPECT_EQ(E(81156).Contact, 1 - on);
  }
}

// The starting resistance is worked out with the motor connection of the pass before: the pass in
// which the coils switch a section over still divides by the old connection, the next by the new.
TEST_F(Vl82Logic, StepOrderTheStartingResistanceReadsTheConnectionOfThePassBefore) {
  PutInService();
  Vl82ControllerNotch = 0;
  Pass(4);  // no resistor contact closed: 14.0 in connection 1, 3.5 in connection 2
  // The sections start in opposite connections and swap, so each direction of the change is seen
  // in one pass.
  LocoSections[1].TractionMode = 1;
  LocoSections[2].TractionMode = 2;
  E(1741901).Flow = 0;
  E(1741701).Flow = 1;  // section 1 to connection 2
  E(1741902).Flow = 1;
  E(1741702).Flow = 0;  // section 2 to connection 1
  Vl82StepEquipment();
  // The new connection is in force already, yet the values below are still those of the old one:
  // 14.0 undivided for section 1 and 14.0 / 4 = 3.5 for section 2.
  ASSERT_EQ(LocoSections[1].TractionMode, 2);
  ASSERT_EQ(LocoSections[2].TractionMode, 1);
  EXPECT_FLOAT_EQ(LocoSections[1].ControllerPosition, 14.0f);
  EXPECT_FLOAT_EQ(LocoSections[2].ControllerPosition, 3.5f);
  // The coils are unchanged, so this pass switches nothing and just brings the resistance into
  // line with the new connection.
  Vl82StepEquipment();
  EXPECT_FLOAT_EQ(LocoSections[1].ControllerPosition, 3.5f);
  EXPECT_FLOAT_EQ(LocoSections[2].ControllerPosition, 14.0f);
}

TEST_F(Vl82Logic, WhistleHornAndHeadlight) {
  Air(8).Pressure = 3.0f;
  E(24401).Flow = 1;
  Vl82StepEquipment();
  // The gain follows the air pressure: 3.0 out of 5.0 gives 0.6, and the full 5.0 further down
  // gives 1.0.
  EXPECT_NEAR(Sound().Slots[21].Gain, 0.6f, 1e-6);
  EXPECT_EQ(WhistleOn, 1);
  EXPECT_LT(Air(8).Pressure, 3.0f);
  const float once = 3.0f - Air(8).Pressure;
  E(24301).Flow = 1;
  Air(8).Pressure = 3.0f;
  Vl82StepEquipment();
  // The factor is 1.9 and not 2 to leave room for rounding and for a second venting that is
  // slightly smaller than the first.
  EXPECT_GT(3.0f - Air(8).Pressure, 1.9f * once) << "whistle and horn vent twice";
  // Had the horn's gain been worked out after the whistle's venting, it would come from less than
  // 3.0 and fall below 0.6.
  EXPECT_NEAR(Sound().Slots[22].Gain, 0.6f, 1e-6) << "the gain taken before either venting";
  Air(8).Pressure = 5.0f;
  Vl82StepEquipment();
  EXPECT_FLOAT_EQ(Sound().Slots[21].Gain, 1.0f);

  LocoSections[1].BatteryVoltage = 56.0;
  E(151871).Flow = 1;
  E(151861).Potential = 1;
  Vl82StepEquipment();
  // Flow in 151871 alone gives the dim 0.25, and potential on 151861 raises it to 0.85. Without
  // the flow the result is 0, whatever the other element says.
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.85);
  E(151861).Potential = 0;
  Vl82StepEquipment();
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.25);
  E(151871).Flow = 0;
  Vl82StepEquipment();
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.0);
}

TEST_F(Vl82Logic, HintLineOnlyForTheNovice) {
  LangText[160] = "ready";
  LangText[177] = "safety";
  Control(2244).Position = 0;
  Vl82StepEquipment();
  // rfind with start 0 finds the text just at the very beginning, so this checks how the line
  // starts and leaves the rest of it open.
  EXPECT_EQ(HintLine.Get().rfind("safety Shift+5", 0), 0u) << HintLine.Get();
  HintLine.Set("kept");
  // A marker text: in professional mode the step must not write the line at all, not even to clear
  // it.
  Professional = true;
  Vl82StepEquipment();
  EXPECT_EQ(HintLine.Get(), "kept");
}

// ---- Once a second ----

TEST_F(Vl82Logic, CurrentSystemAndVoltmeters) {
  E(3131).Potential = 1;
  E(18331).Potential = 1;
  LineVoltageFactor = 0.9f;
  struct Case {
    double v;
    bool ac, dc;
    float acMeter, dcMeter;
  };
  // 27.5 counts as alternating current and 3.3 as direct current, while 10 fits neither and opens
  // both groups. A dead line counts as direct current. The matching meter shows voltage times
  // factor, so 27.5 × 0.9 = 24.75.
  for (const Case& c : {Case{27.5, true, false, 27.5f * 0.9f, 0}, Case{10, false, false, 0, 0},
                        Case{0, false, true, 0, 0}, Case{3.3, false, true, 0, 3.3f * 0.9f}}) {
    CatenaryVoltage = c.v;
    Vl82StepEverySecond();
    for (std::uint32_t id : {51521u, 51522u, 321u, 322u}) EXPECT_EQ(E(id).Contact, c.ac ? 1 : 0) << c.v << " " << id;
    for (std::uint32_t id : {31431u, 31432u}) EXPECT_EQ(E(id).Contact, c.dc ? 1 : 0) << c.v << " " << id;
    EXPECT_FLOAT_EQ(AcVoltmeter, c.acMeter) << c.v;
    EXPECT_FLOAT_EQ(DcVoltmeter, c.dcMeter) << c.v;
  }
}

TEST_F(Vl82Logic, CompressorsReversersSetPointsAndTrips) {
  E(1412101).Potential = E(1412102).Potential = 1;
  Air(8).Pressure = 7.0f;
  CatenaryVoltage = 27.5;
  Vl82StepEverySecond();
  // Two compressors run, each adding 1/45 per call, so one second brings about 0.044.
  EXPECT_NEAR(Air(8).Pressure, 7.0f + 2.0f / 45.0f, 1e-5);
  EXPECT_NEAR(Sound().Slots[18].Gain, 0.4f, 1e-6);
  CatenaryVoltage = 0;
  Vl82StepEverySecond();
  EXPECT_NEAR(Air(8).Pressure, 7.0f + 2.0f / 45.0f, 1e-5) << "no air without a line";
  // The sound depends on the compressors' potential alone, while the air also needs a live line.
  EXPECT_TRUE(Sound().Slots[18].Playing) << "but the sound";

  E(63101).Flow = E(63201).Flow = 1;
  Vl82StepEverySecond();
  // Flow in 63101 and 63201 turns both bogies of section 1 to -1, and the contacts follow in the
  // same call: 632112 closes and 631112 opens.
  EXPECT_EQ(Bogies[1].Direction, -1);
  EXPECT_EQ(Bogies[2].Direction, -1);
  EXPECT_EQ(E(632112).Contact, 1);
  EXPECT_EQ(E(631112).Contact, 0);

  Vl82ControllerNotch = 38;
  Vl82StepEverySecond();
  // The set point is the notch times 100, and the sign is kept: 38 gives 3800 and the spring notch
  // gives -100.
  for (int b = 1; b <= 4; ++b) EXPECT_FLOAT_EQ(Bogies[static_cast<std::size_t>(b)].Setpoint, 3800.0f);
  Vl82ControllerNotch = -1;
  Vl82StepEverySecond();
  EXPECT_FLOAT_EQ(Bogies[1].Setpoint, -100.0f);

  // Every draw 13: a breaker trips only in professional mode.
  SetRandomStub({[](std::int32_t n) { return n == 1000 ? 13 : 0; }, {}});
  // The number of breakers switched on, taken before the calls. With the stub every draw out of
  // 1000 comes out as 13 and every other draw as 0, so a trip is certain wherever one is
  // permitted.
  const int before = [] {
    int on = 0;
    for (int i = 1; i <= BreakerCount; ++i) on += Breakers[static_cast<std::size_t>(i)].State;
    return on;
  }();
  for (int k = 0; k < 5; ++k) Vl82StepEverySecond();
  int after = 0;
  for (int i = 1; i <= BreakerCount; ++i) after += Breakers[static_cast<std::size_t>(i)].State;
  EXPECT_EQ(after, before) << "no trip without professional mode";
  // Switched on by hand so that the trip can be seen; the load may have left this breaker off.
  Breakers[1].State = 1;
  Professional = true;
  Vl82StepEverySecond();
  EXPECT_EQ(Breakers[1].State, 0) << "the first breaker (draw 0) trips";
  // The stub is global and would otherwise go on feeding fixed numbers to the tests that follow.
  SetRandomStub({});
}

// ---- Outputs ----

TEST_F(Vl82Logic, CabLightFansAndArc) {
  LocoSections[1].BatteryVoltage = 56.0;
  E(13801).Flow = 1;
  Vl82StepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 7.0);
  EXPECT_EQ(std::vector<float>({CabLightX, CabLightY, CabLightZ}), (std::vector<float>{0.0f, 6.2f, 4.2f}));
  E(13801).Flow = 0;
  E(138101).Flow = 1;
  Vl82StepOutputs();
  // The second lamp gives an eighth of the first, 7.0 / 8 = 0.875, and moves the light to its own
  // place.
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.875);
  EXPECT_EQ(std::vector<float>({CabLightX, CabLightY, CabLightZ}), (std::vector<float>{1.27f, 6.7f, 3.6f}));
  // While the circuits are unsettled a flow of 0 may be a passing state, so the step keeps the
  // last intensity and the light does not flicker. Once settled, the same 0 is believed.
  SchemeSettled = 0;
  E(138101).Flow = 0;
  Vl82StepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.875) << "kept while the circuits propagate";
  SchemeSettled = 1;
  Vl82StepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.0);
  EXPECT_FLOAT_EQ(CabLightX, 1.27f) << "the place stays";

  struct Arc {
    double r1, r2;
    float i1;
    int arc;
  };
  // Without current an arc shows close to contact height: 0.705 and 0.695 give one, 0.72 does not.
  // A motor current of 100 widens the range, so 0.72 then gives one too. Either section's
  // pantograph is enough.
  for (const Arc& a : {Arc{0, 0, 0, 0}, Arc{0.705, 0, 0, 1}, Arc{0.72, 0, 0, 0}, Arc{0.72, 0, 100, 1},
                       Arc{0.9, 0.95, 0, 0}, Arc{0, 0.695, 0, 1}}) {
    LocoSections[1].PantographSymbols[0].Raised = a.r1;
    LocoSections[2].PantographSymbols[0].Raised = a.r2;
    Wheelsets[1].MotorCurrent = a.i1;
    Vl82StepOutputs();
    EXPECT_EQ(SceneLightsOff, a.arc) << a.r1 << " " << a.r2 << " " << a.i1;
  }
  WeakComputer = true;
  // The last row left the flag at 1. A lowered pantograph would normally clear it, as the first
  // row shows, so a flag still at 1 means the step did not write it.
  LocoSections[1].PantographSymbols[0].Raised = 0;
  Vl82StepOutputs();
  EXPECT_EQ(SceneLightsOff, 1) << "the weak computer leaves the flag";
}

// Every key of the unit's own input, one tick each from the controller at notch 0 with the repeat
// delay and the field handle's timer run out: the key (and Shift), what it moves, and where from
// and to. (The other controls' keys belong to the shared control handling.)
TEST_F(Vl82Logic, KeyTable) {
  using orvtest::KeyRow;
  constexpr unsigned plain = orvtest::kPlain, shift = orvtest::kWithShift;
  // The row with W at -1 shows the spring: W does not move the controller, but with D not held the
  // notch returns to 0.
  const KeyRow rows[] = {
      {kA, plain, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 0, 1},
      {kA, plain, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 37, 38},
      {kA, plain, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 38, 38},
      {kD, plain, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 1, 0},
      {kD, plain, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 0, -1},
      {kD, plain, ORV_KEY_VALUE(notch, Vl82ControllerNotch), -1, -1},
      {kW, plain, ORV_KEY_VALUE(notch, Vl82ControllerNotch), -1, 0},
      {kA, shift, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 3, 25},
      {kA, shift, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 24, 25},
      {kA, shift, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 25, 38},  // from the middle on to the top
      {kA, shift, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 26, 38},
      {kA, shift, ORV_KEY_VALUE(notch, Vl82ControllerNotch), -1, 25},
      {kD, shift, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 38, 25},
      {kD, shift, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 26, 25},
      {kD, shift, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 25, 1},
      {kD, shift, ORV_KEY_VALUE(notch, Vl82ControllerNotch), 0, 1},
      {kQ, plain, ORV_KEY_CONTROL(field handle, 341), 0, 1},
      {kQ, plain, ORV_KEY_CONTROL(field handle, 341), 3, 4},
      {kQ, plain, ORV_KEY_CONTROL(field handle, 341), 4, 4},
      {kQ, plain, ORV_KEY_CONTROL(field handle, 341), -1, 0},
      {kE, plain, ORV_KEY_CONTROL(field handle, 341), 2, 1},
      {kE, plain, ORV_KEY_CONTROL(field handle, 341), 0, -1},
      {kE, plain, ORV_KEY_CONTROL(field handle, 341), -1, -1},
      {kW, plain, ORV_KEY_CONTROL(reverser, 340), 0, 1},
      {kW, plain, ORV_KEY_CONTROL(reverser, 340), 1, 2},
      {kW, plain, ORV_KEY_CONTROL(reverser, 340), 2, 2},
      {kS, plain, ORV_KEY_CONTROL(reverser, 340), 2, 1},
      {kS, plain, ORV_KEY_CONTROL(reverser, 340), 1, 0},
      {kS, plain, ORV_KEY_CONTROL(reverser, 340), 0, 0},
  };
  // Replaces the fixture's key query with the one the table check works with. TearDown removes
  // either.
  Vx.IsKeyPressed = &orvtest::KeyHeld;
  // Every row begins from the same neutral state: notch 0, where reverser and field handle may
  // move. A row's own start value has to be set after this reset, or a start at notch 37 would be
  // lost.
  orvtest::CheckKeyTable(
      rows,
      [](const KeyRow&) {
        Vl82ControllerNotch = 0;
        Control(340).Position = 1;
        Control(341).Position = 0;
        Control(341).RepeatTimer = 0;
      },
      [] { InputTick(); });
}

}  // namespace
}  // namespace vl82test
