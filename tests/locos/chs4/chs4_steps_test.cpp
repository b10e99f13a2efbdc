// The ChS4's logic procedures one by one on its real load: the ready state, the drum's rules and
// contacts, the hint line's table, the pneumatic step's edge cases, the outputs and the
// every-second step. The circuits are not propagated: the tests write the states the logic reads.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "sim/locos/shared/notching_drum.h"
#include "sim/main/lighting.h"
#include "tests/locos/chs4/chs4_logic_fixture.h"

namespace orvtest::chs4 {
namespace {

using Chs4Ready = Chs4LogicTest;
using Chs4Drum = Chs4LogicTest;
using Chs4Equipment = Chs4LogicTest;
using Chs4Hints = Chs4LogicTest;
using Chs4Pneumatics = Chs4LogicTest;
using Chs4Outputs = Chs4LogicTest;
using Chs4EverySecond = Chs4LogicTest;

// ---- Ready state ----

struct ReadySnapshot {
  std::vector<int> cocks, breakers, doors, controls, switches, handbrakes;
  float mainReservoir = 0;
  // The reservoir pressure is compared exactly, so a second call that moved it even slightly would
  // count as a difference.
  bool operator==(const ReadySnapshot&) const = default;
};

ReadySnapshot Snapshot() {
  ReadySnapshot s;
  for (int i = 1; i <= AirCockCount; ++i) s.cocks.push_back(AirCocks[static_cast<std::size_t>(i)].Open);
  // State and Armed are packed into one number so that a change of either shows: 1 and 1 give 3, 1
  // and 0 give 2, 0 and 1 give 1.
  for (int i = 1; i <= BreakerCount; ++i)
    s.breakers.push_back(Breakers[static_cast<std::size_t>(i)].State * 2 + Breakers[static_cast<std::size_t>(i)].Armed);
  for (int i = 1; i <= DoorCount; ++i) s.doors.push_back(Doors[static_cast<std::size_t>(i)].Closed);
  for (int i = 1; i <= CabControlCount; ++i) s.controls.push_back(CabControls[static_cast<std::size_t>(i)].Position);
  for (int i = 1; i <= PanelSwitchCount; ++i) s.switches.push_back(PanelSwitches[static_cast<std::size_t>(i)].Position);
  for (int i = 1; i <= HandbrakeCount; ++i) s.handbrakes.push_back(Handbrakes[static_cast<std::size_t>(i)].Applied);
  s.mainReservoir = AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(902))].Pressure;
  return s;
}

TEST_F(Chs4Ready, ReadyStateTwiceEqualsOnceAndLeavesTheDriversCocks) {
  // Each round starts with cocks 9721 and 9712 in opposite states, so a ready state that forced
  // either of them to a fixed position would fail in one of the two rounds.
  for (int keyCock : {0, 1}) {
    Cock(9721).Open = static_cast<std::uint8_t>(keyCock);
    Cock(9712).Open = static_cast<std::uint8_t>(1 - keyCock);
    for (int i = 1; i <= BreakerCount; ++i) Breakers[static_cast<std::size_t>(i)].Armed = 0;  // tripped
    Volume(902).Pressure = 3.0f;
    // 25 is not a rest position of the drum, so a ready state that brought the drum to rest would
    // be noticed.
    Chs4DrumPosition = 25;
    Chs4MakeReady();
    const ReadySnapshot once = Snapshot();
    Chs4MakeReady();
    EXPECT_EQ(Snapshot(), once);
    EXPECT_EQ(Cock(9721).Open, keyCock);
    EXPECT_EQ(Cock(9712).Open, 1 - keyCock);
    EXPECT_EQ(Chs4DrumPosition.load(), 25) << "the drum stays where it is";
  }
  EXPECT_FLOAT_EQ(Volume(902).Pressure, 9.0f);
  for (int i = 1; i <= BreakerCount; ++i) {
    EXPECT_EQ(Breakers[static_cast<std::size_t>(i)].State, 1) << Breakers[static_cast<std::size_t>(i)].Id;
    EXPECT_EQ(Breakers[static_cast<std::size_t>(i)].Armed, 1) << Breakers[static_cast<std::size_t>(i)].Id;
  }
  for (int i = 1; i <= DoorCount; ++i) {
    const TDoor& d = Doors[static_cast<std::size_t>(i)];
    EXPECT_EQ(d.Closed, 1) << "door " << i;
    // Only a door whose interlock id resolves to an index above 0 has a contact to check.
    if (ElementIndexOf(d.InterlockElementId) > 0) {
      EXPECT_EQ(E(d.InterlockElementId).Contact, 1) << "door " << i;
    }
  }
  for (int i = 1; i <= HandbrakeCount; ++i) EXPECT_EQ(Handbrakes[static_cast<std::size_t>(i)].Applied, 0);
  // The ready state closes these cocks and opens those of the next list. 9721 and 9712 are in
  // neither list, because they keep the driver's setting.
  for (std::uint32_t id : {9713, 9991, 9993, 99913, 99911, 1002, 1021, 9932, 9931, 99912})
    EXPECT_EQ(Cock(id).Open, 0) << id;
  for (std::uint32_t id : {983, 996, 985, 986, 982, 10041, 10042, 9771, 10011, 9781, 9951})
    EXPECT_EQ(Cock(id).Open, 1) << id;
  for (std::uint32_t id : {1503, 31, 32, 35, 36, 201, 8191}) EXPECT_EQ(Position(id), 1) << id;
  EXPECT_EQ(Position(330), 0);
  for (std::int32_t id : {710212, 710112, 710312, 1710212, 1710112, 1710312}) EXPECT_EQ(Switch(id).Position, 255) << id;
}

// ---- The drum ----

TEST_F(Chs4Drum, RulesTurnTowardTheRestPositionOfEachPattern) {
  // Rest positions: high-low 20, high-high 30, low-high 40, low-low 10.
  struct Pattern {
    double p1, p2;
    int rest;
  };
  const Pattern patterns[] = {{5, 0, 20}, {5, 5, 30}, {0, 5, 40}, {0, 0, 10}};
  for (const Pattern& pat : patterns) {
    for (int drum = 10; drum <= 45; drum += 5) {
      const NotchingDrumMove m = NextNotchingDrumPosition(drum, pat.p1, pat.p2);
      // Forward from the two positions behind the rest, backward from the two ahead, else stay.
      const int ahead = (pat.rest - drum + 40) % 40;  // drum steps of 5 forward to the rest
      const std::string where =
          "drum " + std::to_string(drum) + " pattern " + std::to_string(pat.p1) + "/" + std::to_string(pat.p2);
      // The drum is a ring of eight positions, 40 units round. For rest 10, drum 45 gives (10 - 45
      // + 40) % 40 = 5 and steps forward across the wrap to 10; drum 40 gives 10 and steps to 45.
      if (ahead == 5 || ahead == 10) {
        EXPECT_EQ(m.Step, 1) << where;
        EXPECT_EQ(m.To, drum == 45 ? 10 : drum + 5) << where;
      } else if (ahead == 35 || ahead == 30) {
        // For rest 10, drum 15 gives 35 and steps back to 10. For rest 40, drum 10 gives 30 and
        // wraps backward to 45.
        EXPECT_EQ(m.Step, -1) << where;
        EXPECT_EQ(m.To, drum == 10 ? 45 : drum - 5) << where;
      } else {
        // What is left is 0, the rest itself, and 15, 20 and 25, which are too far from the rest
        // for the pattern to turn the drum.
        EXPECT_EQ(m.Step, 0) << where;
        EXPECT_EQ(m.To, drum) << where;
      }
    }
  }
  // Each cylinder takes the limit pressure in turn while the other is low, at the limit or high,
  // so both comparisons have to be strict.
  for (int drum = 10; drum <= 45; drum += 5) {
    for (double other : {0.0, 2.0, 5.0}) {
      EXPECT_EQ(NextNotchingDrumPosition(drum, 2.0, other).Step, 0) << "exactly 2.0 is neither high nor low";
      EXPECT_EQ(NextNotchingDrumPosition(drum, other, 2.0).Step, 0) << "exactly 2.0 is neither high nor low";
    }
  }
  EXPECT_EQ(NextNotchingDrumPosition(12, 0, 0).Step, 0) << "between positions no rule applies";
}

TEST_F(Chs4Drum, EquipmentStepTurnsTheDrumByAirAndPuffsAtHalfPositions) {
  Cock(996).Open = 1;
  Chs4DrumPosition = 40;
  Chs4DrumLastPosition = 40;
  LocoSections[1].ControllerPosition = 3.5f;
  // Both cylinders at 1.0 form the low-low pattern with its rest at 10. From 40 that is 10 units
  // forward, so the drum needs two passes, first to 45 and then across the wrap to 10.
  Volume(1580).Pressure = Volume(1590).Pressure = 1.0f;
  Chs4StepEquipment();
  EXPECT_EQ(Chs4DrumPosition.load(), 45);
  Chs4StepEquipment();
  EXPECT_EQ(Chs4DrumPosition.load(), 10);
  EXPECT_FLOAT_EQ(Controller(), 4.0f) << "+0.5 in two passes";
  Chs4StepEquipment();
  EXPECT_EQ(Chs4DrumPosition.load(), 10) << "10 is the rest of low-low";
  EXPECT_DOUBLE_EQ(Chs4DrumCylinder1Pressure, 1.0);

  // Up through a whole cycle: the puff only on arriving at 20 and 40.
  const int puffs = sound_.Slots[23].Plays;
  std::vector<int> puffedAt;
  // Each pattern is held for two passes because its rest lies 10 units on: 5/0 takes the drum from
  // 10 through 15 to 20, 5/5 to 30, 0/5 to 40, and 0/0 through 45 back to 10.
  const std::pair<float, float> cycle[] = {{5, 0}, {5, 0}, {5, 5}, {5, 5}, {0, 5}, {0, 5}, {0, 0}, {0, 0}};
  for (auto [p1, p2] : cycle) {
    Volume(1580).Pressure = p1;
    Volume(1590).Pressure = p2;
    // The play count is compared around each pass, so the list records the position the drum had
    // reached when the sound was started.
    const int before = sound_.Slots[23].Plays;
    Chs4StepEquipment();
    if (sound_.Slots[23].Plays != before) puffedAt.push_back(Chs4DrumPosition.load());
  }
  EXPECT_EQ(Chs4DrumPosition.load(), 10);
  // Eight forward steps raise the controller from 4.0 to 6.0, an average of 0.25 a step, the same
  // as in the two steps from 40 to 10.
  EXPECT_FLOAT_EQ(Controller(), 6.0f) << "a cycle of the patterns is two notches";
  EXPECT_EQ(puffedAt, (std::vector<int>{20, 40}));
  EXPECT_EQ(sound_.Slots[23].Plays, puffs + 2);

  // With the drum's air cock closed, nothing is copied, nothing turns, nothing puffs.
  Cock(996).Open = 0;
  // The pattern 5/0 would draw a drum at 15 forward to 20, so a drum still at 15 shows that the
  // closed cock stops the turn.
  Volume(1580).Pressure = 5;
  Volume(1590).Pressure = 0;
  Chs4DrumPosition = 15;
  Chs4StepEquipment();
  EXPECT_EQ(Chs4DrumPosition.load(), 15);
  // The last pass of the cycle copied 0, so a value still at 0 shows that the new 5 was not taken
  // over.
  EXPECT_DOUBLE_EQ(Chs4DrumCylinder1Pressure, 0.0);
  Chs4DrumPosition = 20;  // a crank turn
  Chs4StepEquipment();
  // 20 is one of the puffing positions, yet the count stays: with the cock closed, a drum moved
  // from outside does not count as an arrival.
  EXPECT_EQ(sound_.Slots[23].Plays, puffs + 2);
}

TEST_F(Chs4Equipment, ControllerAndDrumContactsFollowTheirTables) {
  struct Case {
    float p;
    int drum;
  };
  // The values sit on and beside the contacts' limits: 0.25 is the last position of 151111, 1 and
  // 1.25 lie either side of the change of 151121 and 151115, 25.75 and 26 either side of that of
  // 151117, and 32 opens 151123.
  const Case cases[] = {{0, 10}, {0.25f, 15}, {1, 30}, {1.25f, 35}, {2, 10}, {25.75f, 25}, {26, 30}, {32, 30}};
  Cock(996).Open = 0;  // the drum stands
  for (const Case& c : cases) {
    LocoSections[1].ControllerPosition = c.p;
    Chs4DrumPosition = c.drum;
    Chs4StepEquipment();
    const float p = c.p;
    const int d = c.drum;
    // Two contacts depend on the drum and not on the controller: at 10 only 1571516 is closed, at
    // 15, 25 and 35 only 1571718, and at 30 neither.
    const std::pair<std::uint32_t, bool> want[] = {
        {151113, p == 0},     {1571516, d == 10}, {1571718, d != 10 && d != 30},
        {151111, p <= 0.25f}, {151117, p >= 26},  {151123, p < 32},
        {151178, p > 0},      {1511910, p != 0},  {151112, p > 0},
        {151121, p > 1},      {151134, p >= 2},   {151115, p <= 1},
    };
    for (auto [id, closed] : want) EXPECT_EQ(E(id).Contact, closed ? 1 : 0) << id << " at P " << p << ", drum " << d;
  }
}

TEST_F(Chs4Equipment, ReverserAndTractionSwitchContactsFollowTheBogies) {
  const std::uint32_t b1[] = {310112, 310232, 310332, 310412, 310512, 310632, 310732,
                              310812, 310912, 311032, 311132, 311212, 31312,  31334};
  const std::uint32_t b2[] = {1310112, 1310232, 1310332, 1310412, 1310512, 1310632, 1310732,
                              1310812, 1310912, 1311032, 1311132, 1311212, 131312,  131334};
  // These are bogie 1's contact states for direction 1, in the order of b1. Bogie 2's contacts
  // mirror them, so at the same direction 310112 is closed while 1310112 is open.
  const int forward[] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0};
  for (int d : {1, -1}) {
    Bogies[1].Direction = Bogies[2].Direction = static_cast<std::int8_t>(d);
    Chs4StepEquipment();
    for (int k = 0; k < 14; ++k) {
      EXPECT_EQ(E(b1[k]).Contact, d == 1 ? forward[k] : 1 - forward[k]) << b1[k] << " direction " << d;
      EXPECT_EQ(E(b2[k]).Contact, d == 1 ? 1 - forward[k] : forward[k]) << b2[k] << " direction " << d;
    }
  }
  // A direction of 0 leaves them.
  Bogies[1].Direction = Bogies[2].Direction = 0;
  Chs4StepEquipment();
  // The loop above ended with direction -1, so contacts left alone show the inverse of the forward
  // table.
  for (int k = 0; k < 14; ++k) EXPECT_EQ(E(b1[k]).Contact, 1 - forward[k]) << b1[k];

  for (int t : {1, 0}) {
    Bogies[1].TractionEnabled = Bogies[2].TractionEnabled = static_cast<std::int8_t>(t);
    Chs4StepEquipment();
    for (std::uint32_t id : {710112, 710412, 710212, 710512, 710312, 710612, 7131314, 1710112, 1710412, 1710212,
                             1710512, 1710312, 1710612, 171313})
      EXPECT_EQ(E(id).Contact, t) << id;
    // These two contacts work against the others: they are closed while traction is disabled.
    EXPECT_EQ(E(7131920).Contact, 1 - t);
    EXPECT_EQ(E(171319).Contact, 1 - t);
  }
}

TEST_F(Chs4Equipment, RelaysLampsAndSoundsOfOnePass) {
  LocoSections[1].LineVoltage = 27.5f;
  // The main switch's auxiliary contacts and dial.
  for (int closed : {1, 0}) {
    E(6).Contact = static_cast<std::uint8_t>(closed);
    Chs4StepEquipment();
    // 612, 634 and 678 are closed while the main switch is open, 656 and 6910 while it is closed.
    // Running both states keeps either group from passing merely on its starting value.
    for (std::uint32_t id : {612, 634, 678}) EXPECT_EQ(E(id).Contact, 1 - closed) << id;
    for (std::uint32_t id : {656, 6910}) EXPECT_EQ(E(id).Contact, closed) << id;
  }
  for (auto [f3782, f3781, frame] :
       {std::tuple{1, 1, 1}, std::tuple{0, 1, 2}, std::tuple{2, 0, 1}, std::tuple{0, 0, 0}}) {
    // Flow in 3782 wins: the frame is 1 even when 3781 has flow too. 3781 alone gives 2 and no
    // flow gives 0. A flow of 2 counts the same as 1.
    E(3782).Flow = static_cast<std::uint8_t>(f3782);
    E(3781).Flow = static_cast<std::uint8_t>(f3781);
    Chs4StepEquipment();
    EXPECT_EQ(Chs4MainSwitchDialFrame.load(), frame);
  }
  // Voltage relays.
  Energise(8531, 1, 1);
  // Both relays hold at 27.5. At 24.0 only 853112 drops, and at 19.0 8511 drops as well, so each
  // limit is tried at its exact value, where the relay no longer holds.
  Chs4StepEquipment();
  EXPECT_EQ(E(853112).Contact, 1);
  EXPECT_EQ(E(8511).Contact, 1);
  LocoSections[1].LineVoltage = 24.0f;
  Chs4StepEquipment();
  EXPECT_EQ(E(853112).Contact, 0) << "above 24 kV only";
  EXPECT_EQ(E(8511).Contact, 1);
  LocoSections[1].LineVoltage = 19.0f;
  Chs4StepEquipment();
  EXPECT_EQ(E(8511).Contact, 0) << "above 19 kV only";
  // Oil-flow relays open while their pump runs on line voltage.
  LocoSections[1].LineVoltage = 27.5f;
  // One pump runs and the other stands in the same pass, so 25312 open beside 25412 closed shows
  // that each contact follows its own pump.
  Energise(2600, 1);
  Energise(2610, 0);
  Chs4StepEquipment();
  EXPECT_EQ(E(25312).Contact, 0);
  EXPECT_EQ(E(25412).Contact, 1);
  // The bogies' current difference with the four switches at 1.
  Energise(210, 1);
  for (std::uint32_t id : {2701, 2702, 2703, 2704}) Set(id, 1);
  // 511 - 500 = 11 closes 27012 and 510 - 500 = 10 does not. The last case has a difference of
  // 400, but with 2703 at 0 the contact stays open, so a single switch is enough to block it.
  Bogies[1].BogieCurrent = 500;
  Bogies[2].BogieCurrent = 511;
  Chs4StepEquipment();
  EXPECT_EQ(E(27012).Contact, 1);
  Bogies[2].BogieCurrent = 510;
  Chs4StepEquipment();
  EXPECT_EQ(E(27012).Contact, 0) << "a difference of exactly 10 is none";
  Bogies[2].BogieCurrent = 900;
  Set(2703, 0);
  Chs4StepEquipment();
  EXPECT_EQ(E(27012).Contact, 0);
  // Field weakening from the handle in the running positions with 428 energised.
  Energise(428, 1);
  // In the running positions tried here the step is the handle less 4: 5 gives 1 and 9 gives 5.
  // Handle 2 gives 0 and not a negative step.
  for (auto [handle, step] : {std::pair{5, 1}, std::pair{9, 5}, std::pair{2, 0}}) {
    Set(34021, handle);
    Chs4StepEquipment();
    EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, static_cast<float>(step)) << handle;
  }
  Energise(428, 0);
  // Handle 7 would give 3 by the same count; without 428 energised the step has to be 0.
  Set(34021, 7);
  Chs4StepEquipment();
  EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 0.0f);
  // Headlight: 652 wins over 651; 6130 switches it.
  LocoSections[1].BatteryVoltage = 56.0;
  Energise(651, 1);
  Energise(6130, 1);
  Chs4StepEquipment();
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.5);
  Energise(652, 1);
  Chs4StepEquipment();
  // 651 is still energised here, so 0.25 can only come from 652 taking precedence over it.
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.25);
  Energise(6130, 0);
  Chs4StepEquipment();
  // Both 651 and 652 are still energised; losing 6130 alone puts the headlight out.
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.0);
  // The engine-room lighting dims the pages' lamp.
  Energise(667, 1);
  Chs4StepEquipment();
  EXPECT_EQ(ScreenDimLevel, 1);
}

TEST_F(Chs4Equipment, CompressorsPumpAndTheWhistleBlows) {
  LocoSections[1].LineVoltage = 27.5f;
  Volume(902).Pressure = 8.0f;
  // The closed cock keeps the whistle from drawing on the main reservoir, so the measured rise is
  // that of the compressors.
  Cock(9951).Open = 0;
  Energise(2430, 1);
  Energise(2480, 1);
  const float before = Volume(902).Pressure;
  const float energy = LocoSections[1].EnergyMeter;
  // 2430 and 2480 both run in this pass, so the pressure rise and the energy below are for the two
  // together. The sound's gain halves from 0.8 to 0.4 once 2430 stops.
  Chs4StepEquipment();
  EXPECT_NEAR(Volume(902).Pressure - before, 0.00572f, 1e-6f);
  EXPECT_NEAR(LocoSections[1].EnergyMeter - energy, 0.0000566f, 1e-8f);
  EXPECT_FLOAT_EQ(sound_.Slots[26].Gain, 0.8f);
  Energise(2430, 0);
  Chs4StepEquipment();
  EXPECT_FLOAT_EQ(sound_.Slots[26].Gain, 0.4f);
  // 2480 is still energised, so it is the line voltage, exactly at the limit, that stops the
  // pumping.
  LocoSections[1].LineVoltage = 12.0f;
  const float still = Volume(902).Pressure;
  Chs4StepEquipment();
  EXPECT_FLOAT_EQ(Volume(902).Pressure, still) << "above 12 kV only";

  // The whistle sounds only with its cock open and air in the main reservoir, and blows it down.
  Energise(2480, 0);
  E(5400).Flow = 1;
  // 5400 has flow but cock 9951 is still closed, so this pass must stay silent. Below, the same
  // flow sounds the whistle once the cock is open.
  Chs4StepEquipment();
  EXPECT_EQ(WhistleOn, 0);
  Cock(9951).Open = 1;
  Volume(902).Pressure = 4.0f;
  Chs4StepEquipment();
  EXPECT_EQ(WhistleOn, 1);
  EXPECT_LT(Volume(902).Pressure, 4.0f);
  // The expected gain equals the starting pressure over 5: 4.0 / 5 = 0.8.
  EXPECT_NEAR(sound_.Slots[22].Gain, 0.8f, 1e-6f) << "quieter below 5 bar";
  E(5400).Flow = 0;
  E(5411).Flow = 1;
  Chs4StepEquipment();
  EXPECT_EQ(WhistleOn, 0);
  EXPECT_EQ(HornOn, 1);
}

TEST_F(Chs4Equipment, Element153WarmsOnlyAtAQuarterPosition) {
  TThermalElement& t = Thermal(153);
  Cock(996).Open = 0;
  LocoSections[1].ControllerPosition = 0.25f;
  t.Temperature = 0;
  Chs4StepEquipment();
  EXPECT_FLOAT_EQ(t.Temperature, 0.0f) << "153 is no element: the placeholder stays dead";
  LocoSections[1].ControllerPosition = 1.0f;
  // One pass at the whole position 1.0 is enough to bring 30 down to 20.
  t.Temperature = 30;
  Chs4StepEquipment();
  EXPECT_FLOAT_EQ(t.Temperature, 20.0f);
}

TEST_F(Chs4Equipment, MainSwitchCoilsFillAndVentItsChamber) {
  TAirVolume& chamber = Volume(6);
  TAirVolume& reservoir = Volume(906);
  reservoir.Pressure = 8.0f;
  chamber.Pressure = 0;
  // 61 and 62 both carry flow while the chamber fills. Dropping 62 leaves 61 to hold the pressure,
  // and dropping 61 as well lets the chamber vent.
  E(61).Flow = 1;
  E(62).Flow = 1;
  // The loop ends at the first pass that brings the chamber to 2.0 and gives up after three, so a
  // closing coil that fills too slowly fails the check below.
  for (int i = 0; i < 3 && chamber.Pressure < 2.0f; ++i) Chs4StepEquipment();
  EXPECT_GT(chamber.Pressure, 2.0f) << "the closing coil lets the reservoir in";
  E(62).Flow = 0;
  const float held = chamber.Pressure;
  Chs4StepEquipment();
  EXPECT_FLOAT_EQ(chamber.Pressure, held) << "the holding coil keeps it";
  E(61).Flow = 0;
  // With the circuits not propagated, the closed main switch has to be written by hand; it is the
  // condition for the reservoir to vent along with the chamber.
  E(6).Contact = 1;
  const float reservoirBefore = reservoir.Pressure;
  Chs4StepEquipment();
  EXPECT_LT(chamber.Pressure, held);
  EXPECT_LT(reservoir.Pressure, reservoirBefore) << "with the switch closed its reservoir vents too";
}

// ---- The hint line ----

TEST_F(Chs4Hints, EachRowAloneAndTheLastThatHoldsWins) {
  Chs4MakeReady();
  // A locomotive on which no row but the first holds.
  const auto clean = [] {
    // Each value that a row below changes is put back here, because the rows leave their changes
    // behind. A row that touches something new needs its reset added here, or it would spill into
    // the cases after it.
    IndependentValvePosition = 0;
    Set(3401, 0);
    CabSignalLamp = 5;
    Set(1505, 1);
    EpkArmed = 1;
    EpkChamberPressure = 5.0;
    Cock(9721).Open = 1;
    Set(418, 1);
    Set(420, 1);
    // Contact 2 is left open so that clearing contact 1 alone is enough to make both pantographs
    // count as down.
    E(1).Contact = 1;
    E(2).Contact = 0;
    E(6).Contact = 1;
    E(85234).Contact = 0;
    LocoSections[1].ControllerPosition = 0;
    Wheelsets[1].MotorCurrent = 0;
    LocoSections[1].Brake.BrakePipe.Pressure = 5.0f;
    BrakeValvePosition = 1;
  };
  clean();
  Chs4BuildHintLine();
  // The clean state has to give the fallback text first: if another row still held, the cases that
  // try each row alone would prove nothing.
  ASSERT_EQ(HintLine.Get(), "E160");

  struct Row {
    // what names the case in a failure message, make changes the clean state, and hint is the
    // whole text expected, including the key.
    std::string what;
    std::function<void()> make;
    std::string hint;
  };
  // The order matters: the rows stand in rising precedence, and the second loop relies on this
  // when it piles them up.
  const std::vector<Row> rows = {
      {"independent brake applied", [] { IndependentValvePosition = 1; }, "E161"},
      {"reverser in neutral", [] { Set(3401, 1); }, "E162 W"},
      {"red-yellow cab signal", [] { CabSignalLamp = 3; }, "E163"},
      {"safety device off", [] { Set(1505, 0); }, "E164 Shift+N"},
      {"brake valve cock closed", [] { Cock(9721).Open = 0; }, "E167 Shift+L"},
      {"compressor 1 off", [] { Set(418, 0); }, "E168 Shift+C"},
      {"compressor 2 off", [] { Set(420, 0); }, "E168 Shift+R"},
      {"compressor 1 always on", [] { Set(418, 2); }, "E169 C"},
      {"compressor 2 always on", [] { Set(420, 2); }, "E169 R"},
      {"both pantographs down", [] { E(1).Contact = 0; }, "E170 Shift+O"},
      {"main switch open", [] { E(6).Contact = 0; }, "E172 Shift+P"},
      {"main switch open off zero",
       [] {
         // The row opens the main switch itself because, tried alone, it starts from the clean
         // state, where the switch is closed.
         E(6).Contact = 0;
         LocoSections[1].ControllerPosition = 0.25f;
       },
       "E175 E"},
      {"motor current above 1200 A", [] { Wheelsets[1].MotorCurrent = 1201; }, "E176 D"},
      {"protection relay picked up", [] { E(85234).Contact = 1; }, "E180"},
  };
  for (const Row& r : rows) {
    clean();
    r.make();
    Chs4BuildHintLine();
    EXPECT_EQ(HintLine.Get(), r.hint) << r.what << " alone";
  }
  // Every row at once, added in order: the one added last is shown.
  clean();
  // There is no clean() between the rows, so each adds to those before it. Later rows may
  // overwrite an earlier setting: 418 goes from 0 to 2, and E169 C then wins although 420 is still
  // at 0 and calls for E168.
  for (const Row& r : rows) {
    r.make();
    Chs4BuildHintLine();
    EXPECT_EQ(HintLine.Get(), r.hint) << r.what << " on top of the rows before";
  }
  clean();
  Wheelsets[1].MotorCurrent = 1200;
  Chs4BuildHintLine();
  EXPECT_EQ(HintLine.Get(), "E160") << "1200 A is not above 1200";

  // The driver's brake valve off its running position: the common hints replace the unit's.
  clean();
  // Compressor 2 off gives the unit a hint of its own, which makes a replacement visible: E166 and
  // E165 stand in its place at 0 and 2, and at 1 the unit's text is back.
  Set(420, 0);
  for (auto [position, hint] : {std::pair{0, "E166"}, std::pair{2, "E165"}, std::pair{1, "E168 Shift+R"}}) {
    BrakeValvePosition = position;
    Chs4BuildHintLine();
    EXPECT_EQ(HintLine.Get(), hint) << "brake valve at " << position;
  }
  // Only in novice mode does the equipment step build it.
  HintLine.Set("kept");
  // Outside novice mode the marker text must survive; a step that built the line would overwrite
  // it.
  Professional = true;
  Chs4StepEquipment();
  EXPECT_EQ(HintLine.Get(), "kept");
}

// ---- Pneumatic step ----

TEST_F(Chs4Pneumatics, GovernorsSwitchAtTheirPressures) {
  // Every cock is closed so that air passing through them cannot shift the pressures the cases
  // set.
  for (int i = 1; i <= AirCockCount; ++i) AirCocks[static_cast<std::size_t>(i)].Open = 0;
  struct Case {
    float pressure;
    int before, after;
  };
  // The governor has a dead band. Below 7.5 it closes 43012, above 9.0 it opens it, and between
  // them the contact keeps its state: 8.5 from 1 stays 1, and 8.0 from 0 stays 0.
  const Case main[] = {{7.49f, 0, 1}, {7.5f, 0, 0}, {8.5f, 1, 1}, {9.0f, 1, 1}, {9.01f, 1, 0}, {8.0f, 0, 0}};
  for (const Case& c : main) {
    Volume(902).Pressure = c.pressure;
    E(43012).Contact = static_cast<std::uint8_t>(c.before);
    Chs4StepPneumatics();
    EXPECT_EQ(E(43012).Contact, c.after) << "main reservoir at " << c.pressure << " from " << c.before;
  }
  // The auxiliary governor works the same way over a narrower band: 7.99 closes 80812, 8.51 opens
  // it, and exactly 8.0 or 8.5 leaves it as it was.
  const Case auxiliary[] = {{7.99f, 0, 1}, {8.0f, 0, 0}, {8.5f, 1, 1}, {8.51f, 1, 0}};
  for (const Case& c : auxiliary) {
    Volume(9171).Pressure = c.pressure;
    Cock(998).Open = 1;
    E(80812).Contact = static_cast<std::uint8_t>(c.before);
    Chs4StepPneumatics();
    EXPECT_EQ(E(80812).Contact, c.after) << "auxiliary reservoir at " << c.pressure << " from " << c.before;
  }
}

TEST_F(Chs4Pneumatics, CylinderPairsSetReversersAndTractionSwitches) {
  struct Case {
    float a, b;
    int from, to;
  };
  // A pair acts only through a difference between its cylinders: 5/0 turns -1 into 1 and 0/5 turns
  // 1 into -1. Equal pressures, 0/0 or 3/3, leave the direction the bogie had.
  const Case reversers[] = {{5, 0, -1, 1}, {0, 5, 1, -1}, {0, 0, -1, -1}, {3, 3, 1, 1}};
  for (const Case& c : reversers) {
    Bogies[1].Direction = Bogies[2].Direction = static_cast<std::int8_t>(c.from);
    Volume(3121).Pressure = c.a;
    Volume(3122).Pressure = c.b;
    Volume(13122).Pressure = c.a;  // bogie 2's pair the other way round
    Volume(13121).Pressure = c.b;
    Chs4StepPneumatics();
    EXPECT_EQ(Bogies[1].Direction, c.to) << c.a << "/" << c.b;
    EXPECT_EQ(Bogies[2].Direction, c.to) << c.a << "/" << c.b;
  }
  // Here the pairs of both bogies stand the same way round: pressure in 7121 and 17121 enables
  // traction, pressure in 7122 and 17122 disables it, and with none the last state is kept.
  const Case traction[] = {{5, 0, 0, 1}, {0, 5, 1, 0}, {0, 0, 1, 1}};
  for (const Case& c : traction) {
    Bogies[1].TractionEnabled = Bogies[2].TractionEnabled = static_cast<std::int8_t>(c.from);
    Volume(7121).Pressure = Volume(17121).Pressure = c.a;
    Volume(7122).Pressure = Volume(17122).Pressure = c.b;
    Chs4StepPneumatics();
    EXPECT_EQ(Bogies[1].TractionEnabled, c.to);
    EXPECT_EQ(Bogies[2].TractionEnabled, c.to);
  }
  // 2.5 in volume 4711 starts the sanding and 2.0 already ends it, so the flag follows the
  // pressure and does not latch.
  Volume(4711).Pressure = 2.5f;
  Chs4StepPneumatics();
  EXPECT_EQ(LocoSections[1].Sanding, 1);
  Volume(4711).Pressure = 2.0f;
  Chs4StepPneumatics();
  EXPECT_EQ(LocoSections[1].Sanding, 0);
}

TEST_F(Chs4Pneumatics, MainReservoirLeaksAndItsSafetyValveBlows) {
  for (int i = 1; i <= AirCockCount; ++i) AirCocks[static_cast<std::size_t>(i)].Open = 0;
  Volume(902).Pressure = 9.0f;
  Chs4StepPneumatics();
  EXPECT_LT(Volume(902).Pressure, 9.0f) << "the leak acts with every cock closed";
  // The lower bound keeps the leak small: one pass may take less than 0.1.
  EXPECT_GT(Volume(902).Pressure, 8.9f);
  const int plays = sound_.Slots[8].Plays;
  // 10.5 is high enough to stay above the limit of 10 after a pass of blowing, so the second pass
  // has to start the sound again.
  Volume(902).Pressure = 10.5f;
  Chs4StepPneumatics();
  Chs4StepPneumatics();
  EXPECT_EQ(sound_.Slots[8].Plays, plays + 2) << "the safety valve's sound restarts every pass";
  Volume(902).Pressure = 10.0f;
  Chs4StepPneumatics();
  EXPECT_EQ(sound_.Slots[8].Plays, plays + 2) << "above 10 bar only";
  // Its drain cocks.
  Cock(9991).Open = 1;
  const float before = Volume(902).Pressure;
  Chs4StepPneumatics();
  EXPECT_LT(Volume(902).Pressure, before - 0.01f);
}

TEST_F(Chs4Pneumatics, HighSpeedStageFeedsFromEightyKilometresAnHour) {
  for (int i = 1; i <= AirCockCount; ++i) AirCocks[static_cast<std::size_t>(i)].Open = 0;
  Cock(1002).Open = 1;
  LocoSections[1].Brake.AuxReservoir.Pressure = 5.0f;
  // The limit takes in 80.0 itself and ignores the sign of the speed, so -90.0 feeds the stage as
  // well.
  for (auto [speed, fed] : {std::pair{79.9f, false}, std::pair{80.0f, true}, std::pair{-90.0f, true}}) {
    // Volume 910 is emptied before each case, so pressure found in it afterwards was fed in this
    // pass.
    Volume(910).Pressure = 0;
    Volume(937).Pressure = 4.0f;
    Wheelsets[1].WheelSpeedKmh = speed;
    Chs4StepPneumatics();
    EXPECT_EQ(Volume(910).Pressure > 0, fed) << speed;
  }
}

// The brake cylinders' chain in one pass: the high-speed stage fills before the relay volume
// reads it, and the relay volume fills before the cylinder takes air from it. The relay volume
// at its normal target (1.5 times 1) rises only by the stage fed in the same pass; an empty relay
// volume fills the empty cylinder in the same pass.
TEST_F(Chs4Pneumatics, StepOrderTheHighSpeedStageThenTheRelayVolumeThenTheCylinders) {
  for (int i = 1; i <= AirCockCount; ++i) AirCocks[static_cast<std::size_t>(i)].Open = 0;
  Cock(1002).Open = 1;
  Cock(9911).Open = 1;
  Cock(9901).Open = 1;
  TWagon& car = LocoSections[1].Brake;
  // Both halves of the test start from the same state except for volume 9352, whose pressure
  // decides which link of the chain is being tried.
  const auto start = [&car](float relay) {
    car.AuxReservoir.Pressure = 5.0f;
    car.BrakeCylinder.Pressure = 2.0f;  // volume 915 at its target 0.75 x 2.0
    Volume(915).Pressure = 1.5f;
    Volume(9041).Pressure = 5.0f;
    Volume(9352).Pressure = relay;
    Volume(9111).Pressure = 0.0f;
    Volume(937).Pressure = 4.0f;
    Volume(910).Pressure = 0.0f;
  };
  // Volume 9352 starts at its target, so it rises only if 910, empty until now, is filled first.
  // Were the relay volume stepped before the stage, it would still find 910 empty and stay at 1.5.
  start(1.5f);
  Wheelsets[1].WheelSpeedKmh = 90.0f;
  Chs4StepPneumatics();
  ASSERT_GT(Volume(910).Pressure, 0.0f);
  EXPECT_GT(Volume(9352).Pressure, 1.5f) << "the relay's target counts the stage fed in this pass";

  // At 0 km/h the stage adds nothing. 9352 and 9111 both start empty, so the cylinder can gain air
  // in this one pass only if it is stepped after the relay volume.
  start(0.0f);
  Wheelsets[1].WheelSpeedKmh = 0.0f;
  Chs4StepPneumatics();
  ASSERT_GT(Volume(9352).Pressure, 0.0f);
  EXPECT_GT(Volume(9111).Pressure, 0.0f) << "the cylinder takes the relay volume's air of this pass";
}

// ---- Outputs ----

TEST_F(Chs4Outputs, DrumCamsForEveryPosition) {
  const std::uint32_t cams[] = {15712, 15734, 15756, 15778, 157910, 1571112, 1571314, 1571920};
  // Each string is one drum position from 10 to 45 and each character one cam in the order of
  // cams, with 1 for closed. Drum 20 is row (20 - 10) / 5 = 2, 11000111, so 15712 is closed and
  // 15756 open.
  const char* table[] = {"10100111", "10000100", "11000111", "11011010",
                         "01011111", "01111100", "00101111", "00101010"};
  for (int drum = 10; drum <= 45; drum += 5) {
    Chs4DrumPosition = drum;
    Chs4StepOutputs();
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(E(cams[k]).Contact, table[(drum - 10) / 5][k] - '0') << cams[k] << " at drum " << drum;
  }
  Chs4DrumPosition = 47;  // between the positions the cams stay
  Chs4StepOutputs();
  // The loop ended at 45, so the table's last row, index 7, is what must still be there.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(E(cams[k]).Contact, table[7][k] - '0') << cams[k];
}

TEST_F(Chs4Outputs, FanSoundsCabLightsAndTheLineVoltmeter) {
  Energise(15, 1);  // 27.5 kV on the line
  for (std::uint32_t fan : {2390, 2400, 2440, 2450, 2410, 2420, 2460, 2470}) Energise(fan, 1);
  // The two slot states are read only after 60 passes, by which time they have to have settled at
  // 0.4 and 1.0.
  for (int i = 0; i < 60; ++i) Chs4StepOutputs();
  EXPECT_NEAR(SlotStates[18].load(), 0.4f, 1e-5f);
  EXPECT_NEAR(SlotStates[19].load(), 1.0f, 1e-5f);

  LocoSections[1].BatteryVoltage = 64.0;
  struct Light {
    std::uint32_t element;
    float x, y, z;
    std::uint32_t colour;
    double intensity;
  };
  const Light lights[] = {{6200, 0, 7.7f, 3.7f, 0xDDFFFF, 8.0},
                          {6210, 0, 7.7f, 3.7f, 0x22FF00, 4.0},
                          {6240, 0.85f, 8.6f, 3.05f, 0xDDFFFF, 1.0}};
  for (const Light& l : lights) {
    // Exactly one of the three lamps has flow in each round, so place, colour and intensity must
    // all come from that lamp and not from the round before.
    for (std::uint32_t id : {6200, 6210, 6240}) E(id).Flow = id == l.element ? 1 : 0;
    Chs4StepOutputs();
    EXPECT_FLOAT_EQ(CabLightX, l.x) << l.element;
    EXPECT_FLOAT_EQ(CabLightY, l.y) << l.element;
    EXPECT_FLOAT_EQ(CabLightZ, l.z) << l.element;
    EXPECT_EQ(CabLightColor, l.colour) << l.element;
    EXPECT_DOUBLE_EQ(CabLightIntensity, l.intensity) << l.element;
  }
  E(6240).Flow = 0;
  Chs4StepOutputs();
  // With no lamp lit only the intensity is cleared; x still holds the 0.85 of lamp 6240 from the
  // last round.
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.0);
  EXPECT_FLOAT_EQ(CabLightX, 0.85f) << "the place stays";
  E(6200).Flow = 1;
  // In settled circuits the flow in 6200 would give an intensity of 8.0. The 0.0 left from the
  // pass before shows that the step does not touch the light now.
  SchemeSettled.store(0);
  Chs4StepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.0) << "unsettled circuits leave the light";
  SchemeSettled.store(1);

  // The section's line voltage is the catenary voltage times the factor while 15 is energised:
  // 27.5 x 0.9 = 24.75.
  CatenaryVoltage = 27.5;
  LineVoltageFactor = 0.9f;
  Energise(15, 1);
  E(20112).Contact = 1;
  Chs4StepOutputs();
  EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, 24.75f);
  EXPECT_FLOAT_EQ(Chs4LineVoltmeter, 24.75f);
  // The voltmeter needs both conditions: it reads 0 with 20112 open, and again with 20112 closed
  // once 15 is dead.
  E(20112).Contact = 0;
  Chs4StepOutputs();
  EXPECT_FLOAT_EQ(Chs4LineVoltmeter, 0.0f);
  Energise(15, 0);
  E(20112).Contact = 1;
  Chs4StepOutputs();
  EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, 0.0f);
  EXPECT_FLOAT_EQ(Chs4LineVoltmeter, 0.0f);
}

TEST_F(Chs4Outputs, LightsGoOutWhileAPantographPassesSevenTenths) {
  struct Case {
    double p1, p2;
    float current;
    bool off;
  };
  // With no current the lights go out close to 0.7, at 0.695 and 0.705 but not at 0.711. At 375 A
  // the window is wider, so 0.75 now counts while 0.77 does not. A second pantograph at 0.7 or 1.0
  // keeps the lights on.
  const Case cases[] = {
      {0.7, 0.0, 0, true},   {0.705, 0.0, 0, true},  {0.711, 0.0, 0, false},
      {0.0, 0.695, 0, true}, {0.7, 0.7, 0, false},   {0.7, 1.0, 0, false},
      {0.75, 0.0, 0, false}, {0.75, 0.0, 375, true}, {0.77, 0.2, 375, false},
  };
  for (const Case& c : cases) {
    LocoSections[1].PantographSymbols[0].Raised = c.p1;
    LocoSections[1].PantographSymbols[1].Raised = c.p2;
    Wheelsets[1].MotorCurrent = c.current;
    Chs4StepOutputs();
    EXPECT_EQ(SceneLightsOff, c.off ? 1 : 0) << c.p1 << "/" << c.p2 << " at " << c.current << " A";
  }
  WeakComputer = true;
  // 0.3 is far from 0.7 and would otherwise clear the flag, so the 1 set here survives only if the
  // step leaves it alone.
  SceneLightsOff = 1;
  LocoSections[1].PantographSymbols[0].Raised = 0.3;
  Chs4StepOutputs();
  EXPECT_EQ(SceneLightsOff, 1) << "a weak computer keeps the flag";
}

TEST_F(Chs4Outputs, ChargeAmmeterFollowsTheLoadWhileCharging) {
  ElectricalLoad = 40;
  LocoSections[1].ChargeRate = 0.5;
  Chs4StepOutputs();
  // One pass covers 3/40 of the gap to the load: from 0 that is 40 x 3 / 40 = 3. After 400 more
  // passes the remaining gap, shrinking by 37/40 each time, is far below the tolerance.
  EXPECT_DOUBLE_EQ(Chs4ChargeAmmeter, 40.0 * 3 / 40);
  for (int i = 0; i < 400; ++i) Chs4StepOutputs();
  EXPECT_NEAR(Chs4ChargeAmmeter, 40.0, 1e-6);
  LocoSections[1].ChargeRate = 0;
  for (int i = 0; i < 400; ++i) Chs4StepOutputs();
  EXPECT_NEAR(Chs4ChargeAmmeter, 0.0, 1e-6);
  TicksPerSecond = 1;  // a step past the target takes the target
  // At one tick per second the share would be 3/1, taking 10 to 10 - 30 = -20; the needle must
  // stop at 0 instead.
  Chs4ChargeAmmeter = 10;
  Chs4StepOutputs();
  EXPECT_DOUBLE_EQ(Chs4ChargeAmmeter, 0.0);
}

// ---- Every-second step ----

TEST_F(Chs4EverySecond, FansFlipTheirAirFlowContactsAndCountEnergy) {
  LocoSections[1].LineVoltage = 27.5f;
  LocoSections[1].EnergyMeter = 0;
  Energise(2390, 1);
  Energise(2410, 1);
  // Only 2390 and 2410 run, so only the pairs 42612/42613 and 42812/42813 change over; the six
  // pairs in the loop below keep the state of a standing fan.
  Chs4StepEverySecond();
  EXPECT_EQ(E(42612).Contact, 0);
  EXPECT_EQ(E(42613).Contact, 1);
  EXPECT_EQ(E(42812).Contact, 0);
  EXPECT_EQ(E(42813).Contact, 1);
  for (std::uint32_t first : {42712, 43712, 43812, 42912, 44012, 43912}) {
    EXPECT_EQ(E(first).Contact, 1) << first;
    EXPECT_EQ(E(first + 1).Contact, 0) << first + 1;
  }
  // The sum is one second's energy of the two running fans, on a meter that started at 0.
  EXPECT_NEAR(LocoSections[1].EnergyMeter, 0.000417f + 0.000075f, 1e-8f);
  LocoSections[1].LineVoltage = 19.0f;
  Chs4StepEverySecond();
  EXPECT_EQ(E(42612).Contact, 1) << "at 19 kV no fan counts as running";

  // Traction energy of the last second from the motor currents and the bogie voltages.
  LocoSections[1].EnergyMeter = 10;
  // Three motors at 600 A make 1800 A a bogie. 1800 x 500 + 1800 x 400 = 1,620,000, and over 3.6e6
  // that is 0.45, which takes the meter from 10 to 10.45. The line is still at 19 kV, so the fans
  // add nothing.
  for (int k = 1; k <= 6; ++k) Wheelsets[static_cast<std::size_t>(k)].MotorCurrent = 600;
  Bogies[1].Setpoint = 500;
  Bogies[2].Setpoint = 400;
  Chs4StepEverySecond();
  EXPECT_FLOAT_EQ(LocoSections[1].EnergyLastSecond, (1800.0f * 500 + 1800.0f * 400) / 3.6e6f);
  EXPECT_NEAR(LocoSections[1].EnergyMeter, 10 + 0.45f, 1e-5f);
  // 900 / 15000 is 0.06, so at this load 0.94 of the catenary voltage is left.
  EXPECT_FLOAT_EQ(LineVoltageFactor, 1.0f - 900.0f / 15000.0f);
  // Heating rates from the currents.
  EXPECT_FLOAT_EQ(Thermal(50).HeatRate, 2.0f * 600 / 1150);
  // The rates are scaled by two different currents, 1150 for 50 and 8012 and 1100 for 55 and
  // 81120. At 600 A, element 50 gets 2 x 600 / 1150, about 1.04.
  EXPECT_FLOAT_EQ(Thermal(55).HeatRate, 2.0f * 600 / 1100);
  EXPECT_FLOAT_EQ(Thermal(8012).HeatRate, 1.75f * 600 / 1150);
  EXPECT_FLOAT_EQ(Thermal(81120).HeatRate, 1.75f * 600 / 1100);
}

TEST_F(Chs4EverySecond, RandomDrawsHappenInTheirOrderAndOnlyWhereDue) {
  std::vector<int> sizes;
  std::function<int(int)> draw = [&](int n) {
    // The bound of each draw is recorded, so the list shows both which draws were made and in what
    // order.
    sizes.push_back(n);
    return n == 2000 ? 13 : 0;
  };
  // The stub calls draw through a reference, so assigning another function to it further down
  // changes the answers without installing a new stub.
  StubRandom([&](int n) { return draw(n); });
  // At exactly 60 km/h nothing is drawn for the interlock, and it is closed.
  SpeedKmh = 60;
  E(3220).Contact = 0;
  Chs4StepEverySecond();
  EXPECT_EQ(E(3220).Contact, 1);
  EXPECT_EQ(sizes, (std::vector<int>{1500}));
  // Above it a 13 opens it for a second.
  sizes.clear();
  SpeedKmh = 61;
  Chs4StepEverySecond();
  EXPECT_EQ(E(3220).Contact, 0);
  EXPECT_EQ(sizes, (std::vector<int>{2000, 1500}));
  // A bogie voltage of exactly 700 draws a motor pulse: wheelset 1 or 2 on bogie 1.
  sizes.clear();
  SpeedKmh = 0;
  Bogies[1].Setpoint = 700;
  // 699 is just below the limit, so only bogie 1 may draw, and a speed of 0 keeps the draw of 2000
  // out of the list.
  Bogies[2].Setpoint = 699;
  Energise(51, 1);
  Thermal(51).Temperature = 20;
  draw = [&](int n) {
    sizes.push_back(n);
    // A 1 from the draw of two lands on element 51, which goes to flow 2 and warms from 20 to 24.
    return n == 2 ? 1 : 0;
  };
  Chs4StepEverySecond();
  EXPECT_EQ(sizes, (std::vector<int>{2, 1500}));
  EXPECT_EQ(E(51).Flow, 2);
  EXPECT_FLOAT_EQ(Thermal(51).Temperature, 24.0f);
  EXPECT_EQ(E(190).Contact, 1);
  EXPECT_EQ(E(191).Contact, 0);
}

TEST_F(Chs4EverySecond, RandomBreakerTripNeverTakesTheLastBreaker) {
  Chs4MakeReady();
  // The novice round comes first and must trip nothing; the single trip counted at the end covers
  // both rounds.
  for (bool professional : {false, true}) {
    Professional = professional;
    // 13 is the answer to the draw of 1500 that makes a trip due. The other draws get their
    // highest value, n - 1, which has to lead to breaker BreakerCount - 1 and so pins down the
    // upper end of the range.
    StubRandom([](int n) { return n == 1500 ? 13 : n - 1; });  // the highest breaker the draw can give
    Chs4StepEverySecond();
  }
  Professional = false;
  const TBreaker& last = Breakers[static_cast<std::size_t>(BreakerCount)];
  EXPECT_EQ(last.State * last.Armed, 1) << "the last breaker is never drawn";
  const TBreaker& drawn = Breakers[static_cast<std::size_t>(BreakerCount - 1)];
  // A breaker of kind 2 trips by losing Armed and the others by losing State, so the check reads
  // the field that fits the kind.
  EXPECT_EQ(drawn.Kind == 2 ? drawn.Armed : drawn.State, 0) << "one trip, in professional mode only";
  int tripped = 0;
  // The comparison is made before the addition, so each breaker with either field at 0 adds one
  // and both ways of tripping are counted.
  for (int i = 1; i <= BreakerCount; ++i)
    tripped += Breakers[static_cast<std::size_t>(i)].State * Breakers[static_cast<std::size_t>(i)].Armed == 0;
  EXPECT_EQ(tripped, 1);
}

TEST_F(Chs4EverySecond, RelaysChargerAndReverserContacts) {
  // 860212 and 861212 both start open and only 8602 is given flow, so one closing without the
  // other shows that they do not share a cause.
  E(8602).Flow = 1;
  E(860212).Contact = 0;
  E(861212).Contact = 0;
  Energise(896, 1);
  Bogies[1].Direction = -1;
  Energise(8120, 1, 1);
  Volume(9171).Pressure = 7.0f;
  Chs4StepEverySecond();
  EXPECT_EQ(E(860212).Contact, 1);
  EXPECT_EQ(E(861212).Contact, 0);
  EXPECT_EQ(ChargerRunning, 1);
  EXPECT_EQ(E(31156).Contact, 0);
  EXPECT_EQ(E(31256).Contact, 1);
  // This second raises the auxiliary reservoir by 0.5, from 7.0 to 7.5.
  EXPECT_FLOAT_EQ(Volume(9171).Pressure, 7.5f);
  EXPECT_EQ(E(819412).Contact, 1);
  while (TriggerEventCount < EventEptDown) AddTriggerEvent("event", 0, 0);
  // Both 1 and 2 count as active and open 819412. The 0 comes last to show that the contact closes
  // again once the event is over.
  for (std::int16_t active : {1, 2, 0}) {
    SetTriggerEventActive(EventEptDown, active);
    Chs4StepEverySecond();
    EXPECT_EQ(E(819412).Contact, active > 0 ? 0 : 1) << "\"ept_down\" at " << active;
  }
}

}  // namespace
}  // namespace orvtest::chs4
