// The safety devices' stated values, one table per rule: the lamp of each accepted code, the
// stop-check and start-check variants, the automatic-stop valve's charging and venting, and the
// integrated device's permitted speed (lamp, white-lamp countdown, shunting mode), its signal and
// limit targets, the train's tail and the carrier check.
#include "tests/safety/safety_fixture.h"

namespace orvtest {
namespace {

// The devices take the outputs below by reference and some read them back as the state of the
// previous call. They live as long as one test, so a table row that depends on one has to set it
// before its call.
class SafetyTables : public SafetyTest {
 protected:
  // A code already accepted, nothing pending, the valve armed and the vigilance far off.
  static void Steady(std::int32_t code) {
    // Equal incoming and accepted codes mean that no change is pending. The white latch,
    // StopCheckDone and the output members are left alone, so rows that depend on them set them
    // after this call.
    CabSignalCode = code;
    AcceptedCabSignalCode = code;
    CodeChangeDelay = 5.0;
    // Far above any value the devices load (900 at most in these tables), so a reload cannot be
    // confused with the countdown: an untouched timer reads 100000 or 99999.
    VigilanceTimer = 100000;
    EpkWarningTimer = 80;
    EpkArmed = 1;
  }
  void Klub(std::int8_t direction, float speed) {
    UpdateKlubDevice(1, 1, direction, speed, 0, 0, pipe_, supply_, 1, 0);
  }

  std::uint16_t alarm_ = 0, repeat_ = 0, lamp_ = 0, start_ = 0;
  TAirVolume pipe_{1, 10, 5.0f, 0, 0, 0};
  TAirVolume supply_{2, 100, 8.0f, 0, 0, 0};
};

// Without the latch, codes 0 to 3 give lamp code + 2. The latch turns code 0 from lamp 2 into lamp
// 1, and codes outside the range, 7 and -1 here, give lamp 1 as well.
TEST_F(SafetyTables, LampOfEachAcceptedCode) {
  struct Case {
    std::int32_t code;
    std::uint16_t latch;
    std::uint16_t lamp;
  } cases[] = {{3, 0, 5}, {2, 0, 4}, {1, 0, 3}, {0, 0, 2}, {0, 1, 1}, {7, 0, 1}, {-1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << ", latch " << c.latch);
    // The basic device and the integrated one show the same lamp.
    Steady(c.code);
    CabSignalWhiteLatch = c.latch;
    UpdateAlsnDevice(1, 1, static_cast<std::int8_t>(c.code), 0, 0, 0, 0, alarm_, lamp_, pipe_, supply_, 1, 0);
    EXPECT_EQ(lamp_, c.lamp);
    // The first call has already moved the shared timers, so the integrated device gets a fresh
    // start and both are judged from the same state.
    Steady(c.code);
    CabSignalWhiteLatch = c.latch;
    Klub(1, 0);
    EXPECT_EQ(CabSignalLamp, c.lamp);
    // Unarmed, the lamp is dark.
    Steady(c.code);
    UpdateAlsnDevice(1, 0, static_cast<std::int8_t>(c.code), 0, 0, 0, 0, alarm_, lamp_, pipe_, supply_, 1, 0);
    EXPECT_EQ(lamp_, 0);
  }
  // Dark while a change is below a delay of 1.0 (the delay falls by 0.1 in the call itself).
  for (const auto& [delay, lamp] : {std::pair{1.2, 5}, std::pair{1.0, 0}, std::pair{0.6, 0}}) {
    Steady(3);
    // The call passes code 2 while 3 is accepted, which makes a change pending. From 1.2 the delay
    // falls to 1.1 and the lamp still shows the old green, 5; from 1.0 it falls to 0.9 and the
    // lamp is dark.
    CodeChangeDelay = delay;
    UpdateAlsnDevice(1, 1, 2, 0, 0, 0, 0, alarm_, lamp_, pipe_, supply_, 1, 0);
    EXPECT_EQ(lamp_, lamp) << "delay " << delay;
  }
  // Both acknowledgements while the lamp was red set the white latch.
  Steady(0);
  // The lamp output is also an input: the call reads the value left by the previous one before it
  // writes the new one. With the latch set, the same call already shows 1 instead of 2.
  lamp_ = 2;
  UpdateAlsnDevice(1, 1, 0, 0, 0, 1, 1, alarm_, lamp_, pipe_, supply_, 1, 0);
  EXPECT_EQ(CabSignalWhiteLatch, 1);
  EXPECT_EQ(lamp_, 1);
}

// A reload and the countdown happen in the same call, so the expected values are one below the
// loaded ones: 900 on green or code 0, 400 on yellow, 200 on red-yellow and 600 for the check key.
// The speed limits are exclusive, 60 on red-yellow and 20 on red, while the check key already
// releases at exactly 3.0 km/h.
TEST_F(SafetyTables, BasicDeviceVigilanceAndSupervision) {
  struct Case {
    const char* what;
    std::int32_t code;
    float speed;
    std::uint8_t check, ack1, ack2;
    std::int32_t vigilance;  // after the call
    std::uint8_t armed;
  } cases[] = {
      {"acknowledged on green", 3, 0, 0, 1, 0, 899, 1},
      {"acknowledged without code", 0, 0, 0, 1, 0, 899, 1},
      {"acknowledged on yellow", 2, 0, 0, 0, 1, 399, 1},
      {"acknowledged on red-yellow", 1, 0, 0, 1, 0, 199, 1},
      {"check key standing", 2, 2.9f, 1, 0, 0, 599, 1},
      {"check key moving", 2, 3.0f, 1, 0, 0, 99999, 0},
      {"red-yellow at 60", 1, 60, 0, 0, 0, 99999, 1},
      {"red-yellow above 60", 1, 60.5f, 0, 0, 0, 99999, 0},
      {"red at 20", 0, 20, 0, 0, 0, 99999, 1},
      {"red above 20", 0, 20.5f, 0, 0, 0, 99999, 0},
      {"green above 20 stands still", 3, 21, 0, 0, 0, 100000, 1},
  };
  for (const Case& c : cases) {
    Steady(c.code);
    UpdateAlsnDevice(1, 1, static_cast<std::int8_t>(c.code), c.speed, c.check, c.ack1, c.ack2, alarm_, lamp_, pipe_,
                     supply_, 1, 0);
    EXPECT_EQ(VigilanceTimer, c.vigilance) << c.what;
    EXPECT_EQ(EpkArmed, c.armed) << c.what;
  }
  // An alarm counts the warning down; at 0 the valve is released.
  Steady(2);
  // With the vigilance at 0 the call raises the alarm, takes the warning from 1 to 0 and releases
  // the valve, all at once.
  VigilanceTimer = 0;
  EpkWarningTimer = 1;
  UpdateAlsnDevice(1, 1, 2, 0, 0, 0, 0, alarm_, lamp_, pipe_, supply_, 1, 0);
  EXPECT_EQ(alarm_, 1);
  EXPECT_EQ(EpkWarningTimer, 0);
  EXPECT_EQ(EpkArmed, 0);
  // Acknowledged after the warning ran out: on red-yellow the valve stays released; on the second
  // acknowledgement input the vigilance gets 400 and the warning 80 again.
  UpdateAlsnDevice(1, 1, 1, 0, 0, 1, 0, alarm_, lamp_, pipe_, supply_, 1, 0);
  // No Steady ran before this call, so it continues from the alarm above: warning 0, valve
  // released, accepted code still 2 while the incoming one is 1.
  EXPECT_EQ(EpkArmed, 0);
  Steady(2);
  EpkWarningTimer = 0;
  VigilanceTimer = 0;
  UpdateAlsnDevice(1, 1, 2, 0, 0, 0, 1, alarm_, lamp_, pipe_, supply_, 1, 0);
  EXPECT_EQ(EpkArmed, 1);
  EXPECT_EQ(EpkWarningTimer, 80);
  EXPECT_EQ(VigilanceTimer, 399);
  // Switched off: released, no alarm, warning 80, dark.
  Steady(3);
  // Alarm 1 and warning 3 differ from the values expected below, so the check proves that
  // switching off rewrites them.
  alarm_ = 1;
  EpkWarningTimer = 3;
  UpdateAlsnDevice(0, 1, 3, 0, 0, 0, 0, alarm_, lamp_, pipe_, supply_, 1, 0);
  EXPECT_EQ(EpkArmed, 0);
  EXPECT_EQ(alarm_, 0);
  EXPECT_EQ(EpkWarningTimer, 80);
  EXPECT_EQ(lamp_, 0);
}

// This variant adds two states to the basic device. StopCheckDone is cleared by the check key at a
// standstill and set again by moving on or by the second acknowledgement; on red-yellow a cleared
// one releases the valve unless the check is held. The repeat output allows one late
// acknowledgement: with the warning at 0, the first arms the valve and sets repeat, and the next,
// finding repeat set, leaves it released. An acknowledgement in time clears repeat only if the
// vigilance had reached 0; from 5 it stays set.
TEST_F(SafetyTables, StopCheckVariant) {
  struct Case {
    const char* what;
    std::int32_t code;
    float speed;
    std::uint8_t check, ack1, ack2;
    std::uint8_t doneBefore;
    std::uint16_t repeatBefore;
    std::int32_t vigilanceBefore, warningBefore;
    // after the call
    std::uint8_t armed, done;
    std::uint16_t repeat, alarm;
    std::int32_t vigilance, warning;
  } cases[] = {
      {"check at a standstill", 2, 1.0f, 1, 0, 0, 1, 1, 50, 80, 1, 0, 0, 0, 599, 80},
      {"check while moving", 2, 3.0f, 1, 0, 0, 1, 0, 50, 80, 0, 1, 0, 0, 49, 80},
      {"moving on sets the check done", 2, 2.5f, 0, 0, 0, 0, 0, 50, 80, 1, 1, 0, 0, 49, 80},
      {"second acknowledgement sets it done", 2, 0, 0, 0, 1, 0, 0, 50, 80, 1, 1, 0, 0, 399, 80},
      {"red-yellow before the check is done", 1, 0, 0, 0, 0, 0, 0, 50, 80, 0, 0, 0, 0, 49, 80},
      {"red-yellow with the check held", 1, 1.0f, 1, 0, 0, 0, 0, 50, 80, 1, 0, 0, 0, 599, 80},
      {"red-yellow above 60", 1, 61, 0, 0, 0, 1, 0, 50, 80, 0, 1, 0, 0, 49, 80},
      {"acknowledged in time clears the repeat", 3, 0, 0, 1, 0, 1, 1, 0, 40, 1, 1, 0, 0, 899, 80},
      {"acknowledged in time keeps a pending repeat", 3, 0, 0, 1, 0, 1, 1, 5, 40, 1, 1, 1, 0, 899, 80},
      {"late acknowledgement repeats once", 2, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 399, 80},
      {"late acknowledgement after the repeat", 2, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 399, 0},
      {"late acknowledgement on red-yellow", 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 199, 0},
      {"alarm counts the warning down", 2, 0, 0, 0, 0, 1, 0, 0, 10, 1, 1, 0, 1, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Steady(c.code);
    // These assignments must follow Steady, which writes both timers itself and would undo the
    // row's values.
    StopCheckDone = c.doneBefore;
    repeat_ = c.repeatBefore;
    VigilanceTimer = c.vigilanceBefore;
    EpkWarningTimer = c.warningBefore;
    alarm_ = 0;
    UpdateAlsnDeviceStopCheck(1, 1, static_cast<std::int8_t>(c.code), c.speed, c.check, c.ack1, c.ack2, alarm_, repeat_,
                              lamp_, pipe_, supply_, 1, 0);
    EXPECT_EQ(EpkArmed, c.armed);
    EXPECT_EQ(StopCheckDone, c.done);
    EXPECT_EQ(repeat_, c.repeat);
    EXPECT_EQ(alarm_, c.alarm);
    EXPECT_EQ(VigilanceTimer, c.vigilance);
    EXPECT_EQ(EpkWarningTimer, c.warning);
  }
  // Switched off, the repeat output is cleared too.
  Steady(3);
  // Set beforehand, because the last row leaves it at 0 and the check would then pass without any
  // clearing.
  repeat_ = 1;
  UpdateAlsnDeviceStopCheck(0, 1, 3, 0, 0, 0, 0, alarm_, repeat_, lamp_, pipe_, supply_, 1, 0);
  EXPECT_EQ(repeat_, 0);
  EXPECT_EQ(EpkArmed, 0);
}

// The start state is 0 while standing, 1 after moving off without the start key and 2 once
// started; 5 km/h still counts as standing. State 1 releases the valve, and the start key or the
// first acknowledgement leads to 2. Vigilance counts only above 5 km/h, so an acknowledgement
// leaves 199 at 6 km/h but 200 at a standstill. Red-yellow is held to 50 here, not to the 60 of
// the basic device.
TEST_F(SafetyTables, StartCheckVariant) {
  TAirCock open{}, closed{};
  open.Open = 1;
  // `accepted` and `code` are separate because the rules read different ones. With 2 accepted and
  // 1 incoming at 51 km/h the timer loses two, 50 to 48, yet the valve stays armed; with 1
  // accepted, 50.5 km/h releases it.
  struct Case {
    const char* what;
    std::int32_t accepted, code;
    float speed;
    std::int8_t startKey;
    std::uint8_t ack1, ack2;
    std::uint16_t startBefore;
    std::int32_t vigilanceBefore, warningBefore;
    // after the call
    std::uint16_t start;
    std::uint8_t armed;
    std::int32_t vigilance, warning;
  } cases[] = {
      {"moving off without the start key", 0, 0, 6, 0, 0, 0, 0, 50, 80, 1, 0, 49, 80},
      {"standing again", 0, 0, 4, 0, 0, 0, 1, 50, 80, 0, 1, 50, 80},
      {"at exactly 5 km/h", 0, 0, 5, 0, 0, 0, 0, 50, 80, 0, 1, 50, 80},
      {"started state kept while moving", 0, 0, 6, 0, 0, 0, 2, 50, 80, 2, 1, 49, 80},
      {"start key arms", 0, 0, 6, 1, 0, 0, 1, 50, 80, 2, 1, 49, 80},
      {"first acknowledgement starts", 0, 0, 6, 0, 1, 0, 1, 50, 3, 2, 1, 199, 80},
      {"second acknowledgement", 0, 0, 0, 0, 0, 1, 0, 50, 3, 0, 1, 200, 80},
      {"no count on yellow", 2, 2, 30, 0, 0, 0, 2, 50, 80, 2, 1, 50, 80},
      {"no count at 5 km/h", 0, 0, 5, 0, 0, 0, 2, 50, 80, 2, 1, 50, 80},
      {"red-yellow counts", 1, 1, 30, 0, 0, 0, 2, 50, 80, 2, 1, 49, 80},
      {"yellow lamp above 50 counts twice", 2, 1, 51, 0, 0, 0, 2, 50, 80, 2, 1, 48, 80},
      {"yellow lamp at 50 counts once", 2, 1, 50, 0, 0, 0, 2, 50, 80, 2, 1, 49, 80},
      {"red-yellow above 50", 1, 1, 50.5f, 0, 0, 0, 2, 50, 80, 2, 0, 49, 80},
      {"red-yellow at 50", 1, 1, 50, 0, 0, 0, 2, 50, 80, 2, 1, 49, 80},
      {"red above 20", 0, 0, 21, 0, 0, 0, 2, 50, 80, 2, 0, 49, 80},
      {"warning out while moving", 0, 0, 6, 0, 0, 0, 2, 0, 1, 2, 0, 0, 0},
      {"warning out while standing", 0, 0, 4, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Steady(c.accepted);
    start_ = c.startBefore;
    VigilanceTimer = c.vigilanceBefore;
    EpkWarningTimer = c.warningBefore;
    // The start key comes before the acknowledgements, and these go in as ack2, then ack1.
    // Swapping them would turn the row "first acknowledgement starts" into the other input, which
    // does not start the device.
    UpdateAlsnDeviceStartCheck(1, 1, static_cast<std::int8_t>(c.code), c.speed, c.startKey, c.ack2, c.ack1, alarm_,
                               start_, lamp_, pipe_, supply_, open, closed);
    EXPECT_EQ(start_, c.start);
    EXPECT_EQ(EpkArmed, c.armed);
    EXPECT_EQ(VigilanceTimer, c.vigilance);
    EXPECT_EQ(EpkWarningTimer, c.warning);
  }
  // The cocks give the valve's vent and charge inputs: the charge cock open charges the chamber.
  Steady(3);
  // The supply stands at 8.0, above the chamber, so one call adds a charging step of 0.07. The
  // cocks are passed the other way round from the table: the first closed, the second open.
  EpkChamberPressure = 5.0;
  start_ = 2;
  UpdateAlsnDeviceStartCheck(1, 1, 3, 0, 0, 0, 0, alarm_, start_, lamp_, pipe_, supply_, closed, open);
  EXPECT_NEAR(EpkChamberPressure, 5.07, 1e-9);
}

// One call moves the chamber by 0.07 when charging, up only while it is strictly below the supply,
// and by 0.18 down when released with the power on. The edges at 1.5 differ: below it the valve
// cannot stay armed, while venting already begins at 1.5 itself. Venting also needs a pipe above
// 2.0 and the vent input, but not the power. The sound needs the power and a released valve.
TEST_F(SafetyTables, AutomaticStopValve) {
  // The list has to reach index EventEpk before the rows can switch that event on and off.
  for (int i = 1; i <= EventEpk; ++i) AddTriggerEvent("row" + std::to_string(i), 0, 0);
  struct Case {
    const char* what;
    double chamber;
    float supply, pipe;
    std::uint8_t power, armed, charge, vent, epkEvent;
    // after the call
    double chamberAfter;
    std::uint8_t armedAfter;
    bool vented, sound;
  } cases[] = {
      {"charging up", 5.0, 8.0f, 5.0f, 1, 1, 1, 1, 0, 5.07, 1, false, false},
      {"charging down", 8.5, 8.0f, 5.0f, 1, 1, 1, 1, 0, 8.43, 1, false, false},
      {"charging at the supply pressure goes down", 8.0, 8.0f, 5.0f, 1, 1, 1, 1, 0, 7.93, 1, false, false},
      {"no charging when not enabled", 5.0, 8.0f, 5.0f, 1, 1, 0, 1, 0, 5.0, 1, false, false},
      {"released: the chamber empties", 5.0, 8.0f, 5.0f, 1, 0, 0, 1, 0, 4.82, 0, false, true},
      {"released but switched off", 5.0, 8.0f, 5.0f, 0, 0, 0, 1, 0, 5.0, 0, false, false},
      {"chamber just below 1.5 cannot hold", 1.49, 8.0f, 5.0f, 0, 1, 0, 1, 0, 1.49, 0, true, false},
      {"chamber at 1.5 holds, and vents", 1.5, 8.0f, 5.0f, 0, 1, 0, 1, 0, 1.5, 1, true, false},
      {"the epk event releases", 5.0, 8.0f, 5.0f, 1, 1, 0, 1, 1, 4.82, 0, false, true},
      {"an empty chamber vents the pipe", 1.0, 8.0f, 2.1f, 0, 0, 0, 1, 0, 1.0, 0, true, false},
      {"not below a pipe of 2.0", 1.0, 8.0f, 2.0f, 0, 0, 0, 1, 0, 1.0, 0, false, false},
      {"nor with venting disabled", 1.0, 8.0f, 5.0f, 0, 0, 0, 0, 0, 1.0, 0, false, false},
      {"a chamber above 1.5 does not vent", 1.6, 8.0f, 5.0f, 0, 0, 0, 1, 0, 1.6, 0, false, false},
      {"released, emptied below 1.5 in the same call", 1.6, 8.0f, 5.0f, 1, 0, 0, 1, 0, 1.42, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TriggerEvents[EventEpk].Active = c.epkEvent;
    EpkChamberPressure = c.chamber;
    TAirVolume pipe{1, 10, c.pipe, 0, 0, 0}, supply{2, 100, c.supply, 0, 0, 0};
    // The expected pipe pressure comes from venting a copy with the same function and rate, so the
    // table only has to say whether venting happens, not by how much.
    TAirVolume vented = pipe;
    VentAirVolume(vented, 12);
    std::uint8_t armed = c.armed;
    UpdateEpkValve(c.power, armed, pipe, supply, c.charge, c.vent);
    EXPECT_NEAR(EpkChamberPressure, c.chamberAfter, 1e-9);
    EXPECT_EQ(armed, c.armedAfter);
    EXPECT_FLOAT_EQ(pipe.Pressure, c.vented ? vented.Pressure : c.pipe);
    // Zero is expected even right after a row that vented, so the call has to rewrite the gain
    // each time and not keep the old one.
    EXPECT_FLOAT_EQ(EpkSoundGain, c.vented ? vented.Pressure / 5.0f : 0.0f);
    EXPECT_EQ(sink_->Slots[EpkSoundSlot].Playing, c.sound);
    if (c.sound) {
      // The slot's gain follows the chamber after the call, for example 4.82 / 5 = 0.964, whereas
      // EpkSoundGain above follows the pipe.
      EXPECT_FLOAT_EQ(sink_->Slots[EpkSoundSlot].Gain, static_cast<float>(c.chamberAfter / 5.0));
    }
    // Silences the slot, so that a silent row is judged by its own call and not by the sound of
    // the row before.
    SetSlotState(0, EpkSoundSlot, 0);
  }
}

TEST_F(SafetyTables, PermittedSpeedByLampWhiteCountdownAndShunting) {
  // Track data stays off, so no limit or signal enters the result. The track is still needed for
  // the carrier check: its electrification of 25 matches the frequency of 25 set by the reset, and
  // the code is kept.
  MakeTrack(10, 100.0f);
  struct Case {
    const char* what;
    std::int32_t code;
    std::uint16_t latch, before;
    // On white the permitted speed is raised to the white speed of 40 if it was lower, and
    // otherwise falls by 1 km/h once more than 40 m have been covered in either direction: 55
    // stays 55 after 40 m and becomes 54 after 41 m. Shunting mode replaces this by 60, but only
    // under the white lamp.
    double moved;  // path coordinate since the last countdown
    std::int32_t mode;
    std::uint16_t permitted;
  } cases[] = {
      {"green", 3, 0, 0, 0, 0, 160},
      {"yellow", 2, 0, 0, 0, 0, 160},
      {"red-yellow", 1, 0, 0, 0, 0, 60},
      {"red", 0, 0, 0, 0, 0, 20},
      {"white from below the white speed", 0, 1, 30, 0, 0, 40},
      {"white at the white speed", 0, 1, 40, 100, 0, 40},
      {"white above it, 40 m on", 0, 1, 55, 40, 0, 55},
      {"white above it, 41 m on", 0, 1, 55, 41, 0, 54},
      {"white backwards 41 m", 0, 1, 55, -41, 0, 54},
      {"white in shunting mode", 0, 1, 30, 0, 1, 60},
      {"white in shunting mode, above 60", 0, 1, 70, 50, 1, 60},
      {"shunting mode on green", 3, 0, 0, 0, 1, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Steady(c.code);
    CabSignalWhiteLatch = c.latch;
    KlubPermittedSpeed = c.before;
    KlubWhiteCountdownCoordinate = 500;
    PathCoordinate = 500 + c.moved;
    KlubDisplayMode = c.mode;
    Klub(1, 0);
    EXPECT_EQ(KlubPermittedSpeed, c.permitted);
    // True only for the two rows that count down, 55 to 54. There the reference coordinate moves
    // to the present position, so the next step needs another stretch of more than 40 m.
    if (c.permitted == c.before - 1) {
      EXPECT_EQ(KlubWhiteCountdownCoordinate, static_cast<float>(500 + c.moved));
    }
  }
  // A dark lamp (the last calls of a change) permits nothing.
  Steady(3);
  // The delay is already below 1.0, where the lamp goes dark, and the differing incoming code
  // keeps the change pending.
  CodeChangeDelay = 0.8;
  CabSignalCode = 2;
  Klub(1, 0);
  EXPECT_EQ(CabSignalLamp, 0);
  EXPECT_EQ(KlubPermittedSpeed, 0);
}

// The braking curve permits the target speed plus a tenth of the distance: 60 + 200 / 10 = 80, or
// 40 + 390 / 10 = 79. On red-yellow the target lies 20 m beyond the signal, so 300 m gives 1 + 320
// / 10 = 33, and a result of 13 is raised to 20 unless the white latch is set. With a current
// limit of 0 the curve is not applied: the first row keeps 160 although its target is 60.
TEST_F(SafetyTables, SignalAndLimitTargets) {
  MakeTrack(100, 10.0f);
  KlubTrackDataValid = 1;
  struct Case {
    const char* what;
    std::int32_t code;
    std::uint16_t latch;
    int limitFrom;  // first segment of a 40 km/h limit ahead (0: none); the train is at x 0
    std::uint16_t currentLimit;
    std::int32_t signalDistance;
    std::uint16_t target;
    float distance;
    std::uint16_t permitted;
  } cases[] = {
      {"yellow: 60 at the signal", 2, 0, 0, 0, 500, 60, 500, 160},
      {"red-yellow: 1 beyond the signal", 1, 0, 0, 0, 500, 1, 520, 60},
      {"green: no signal target", 3, 0, 0, 0, 500, 0, 0, 160},
      // The limit search runs while the target (the current limit) is the permitted speed.
      {"a limit nearer than the signal less 25", 2, 0, 40, 160, 500, 40, 390, 79},
      {"a limit within 25 m of the signal", 2, 0, 49, 160, 500, 60, 500, 110},
      {"a limit ahead under the current one", 2, 0, 40, 100, 500, 40, 390, 79},
      {"braking curve to the signal on red-yellow", 1, 0, 0, 100, 300, 1, 320, 33},
      {"braking curve never below 20 on red-yellow", 1, 0, 0, 100, 100, 1, 120, 20},
      {"after the white latch it may go below 20", 1, 1, 0, 100, 100, 1, 120, 13},
      {"braking curve to the yellow signal", 2, 0, 0, 100, 200, 60, 200, 80},
      {"a current limit lowers the permitted speed", 3, 0, 0, 100, 5000, 100, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The limit in force is laid first and the one ahead over it; the other order would erase the
    // limit ahead. Segment 40 starts at x = 390, which is the distance the rows expect.
    SetLimit(1, 99, c.currentLimit);
    if (c.limitFrom > 0) SetLimit(c.limitFrom, 99, 40);
    Steady(c.code);
    CabSignalWhiteLatch = c.latch;
    NextSignalDistance = c.signalDistance;
    LocoSections[1].X = 0;
    CurrentSegment = 1;
    Klub(1, 0);
    EXPECT_EQ(KlubTargetSpeed, c.target);
    EXPECT_FLOAT_EQ(KlubTargetDistance, c.distance);
    EXPECT_EQ(KlubPermittedSpeed, c.permitted);
  }
}

// The tail is the locomotive's x less the train length. From x = 100 a length of 60 puts it at 40,
// inside the limited stretch, and 45 puts it at 55, past its end at 50. Under the white lamp a
// tail limit of 20 does not pull the result below the white speed of 40.
TEST_F(SafetyTables, TheTrainsTailKeepsTheLimitItIsStillUnder) {
  MakeTrack(30, 10.0f);
  KlubTrackDataValid = 1;
  NextSignalDistance = 5000;
  struct Case {
    const char* what;
    std::int32_t code;
    std::uint16_t latch;
    float trainLength;
    std::uint16_t tailLimit;
    std::uint16_t permitted;
  } cases[] = {
      {"tail on the limit", 3, 0, 60, 40, 40},
      {"tail clear of it", 3, 0, 45, 40, 160},
      {"white lamp keeps the white speed", 0, 1, 60, 20, 40},
      {"red-yellow, tail on the limit", 1, 0, 60, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLimit(1, 29, 0);
    SetLimit(3, 5, c.tailLimit);  // the train has just left this limit: segments 3 to 5 (x 20 to 50)
    Steady(c.code);
    CabSignalWhiteLatch = c.latch;
    // Cleared because the white lamp counts down from the previous value: the 160 left by the row
    // before would otherwise hide the expected 40.
    KlubPermittedSpeed = 0;
    KlubTrainLength = c.trainLength;
    LocoSections[1].X = 100;
    CurrentSegment = 11;
    Klub(1, 0);
    EXPECT_EQ(KlubPermittedSpeed, c.permitted);
  }
}

// Without track data the frequency must fit the electrification: 50 Hz below 10 and 25 Hz above
// it, while exactly 10 accepts both. Valid track data turns the check off, so 25 with 50 Hz keeps
// its code.
TEST_F(SafetyTables, CarrierCheckTakesTheCodeOffTheWrongLine) {
  MakeTrack(10, 100.0f);
  struct Case {
    std::uint8_t electrification;
    std::int32_t frequency;
    std::uint8_t trackData;
    bool codeKept;
  } cases[] = {
      {3, 50, 0, true},  {3, 25, 0, false}, {0, 75, 0, false}, {25, 25, 0, true}, {25, 50, 0, false},
      {1, 25, 0, false}, {25, 50, 1, true}, {3, 25, 1, true},  {10, 50, 0, true}, {10, 25, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "electrification " << int(c.electrification) << ", " << c.frequency
                                      << " Hz, track data " << int(c.trackData));
    for (auto& s : TrackSegments[1]) s.Electrification = c.electrification;
    AlsnFrequency = c.frequency;
    KlubTrackDataValid = c.trackData;
    NextSignalDistance = 5000;
    // Needed in each row, since a mismatch leaves the incoming code at 0 for the next one.
    Steady(3);
    Klub(1, 0);
    EXPECT_EQ(CabSignalCode, c.codeKept ? 3 : 0);
  }
}

}  // namespace
}  // namespace orvtest

namespace orvtest {
namespace {

// Accepting a code reloads the vigilance with 900, ends the alarm and restores the delay of 5.0.
// Green arms the valve, a higher code leaves it alone and a lower one releases it, except that
// track data excuses yellow but not red-yellow. The white latch is set by any of these codes above
// 0; code 0 clears it after red-yellow and keeps it after yellow. At speed 0 the timer does not
// count, hence 900 and not 899.
TEST_F(SafetyTables, IntegratedDeviceTakingACode) {
  MakeTrack(10, 100.0f);
  NextSignalDistance = 5000;
  struct Case {
    const char* what;
    std::int32_t accepted, code;
    std::uint8_t trackData, armedBefore, latchBefore;
    // after the call that accepts the code
    std::uint8_t armed, latch;
    std::int32_t vigilance;
  } cases[] = {
      {"green arms", 2, 3, 0, 0, 0, 1, 1, 900},
      {"a lower code releases", 3, 2, 0, 1, 0, 0, 1, 900},
      {"yellow with track data stays armed", 3, 2, 1, 1, 0, 1, 1, 900},
      {"red-yellow releases even with track data", 2, 1, 1, 1, 0, 0, 1, 900},
      {"a higher code keeps the valve as it was", 1, 2, 0, 1, 0, 1, 1, 900},
      {"no code after red-yellow clears the latch", 1, 0, 0, 1, 1, 0, 0, 900},
      {"no code after yellow keeps the latch", 2, 0, 0, 1, 1, 0, 1, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Steady(c.accepted);
    CabSignalCode = c.code;
    CodeChangeDelay = 0;  // the change is due in this call
    EpkArmed = c.armedBefore;
    CabSignalWhiteLatch = c.latchBefore;
    KlubTrackDataValid = c.trackData;
    // Raised beforehand so that the check below sees it being cleared.
    VigilanceAlarm = 1;
    Klub(1, 0);
    EXPECT_EQ(AcceptedCabSignalCode, c.code);
    EXPECT_EQ(EpkArmed, c.armed);
    EXPECT_EQ(CabSignalWhiteLatch, c.latch);
    EXPECT_EQ(VigilanceTimer, c.vigilance);
    EXPECT_EQ(VigilanceAlarm, 0);
    EXPECT_EQ(CodeChangeDelay, 5.0);
  }
}

// Vigilance counts only above 1 km/h and not on green. The beep sounds less than 2 km/h below the
// permitted speed, so with 60 permitted 58.0 is silent and 58.5 is not. During an alarm the
// warning is lowered first: 72 becomes 71 and beeps, 70 becomes 69 and is silent, and 71 becomes
// 70, where the speed decides. Neutral below 2 km/h loads 600 after the countdown, so no 599
// appears. Rolling against the reverser is tolerated up to 2 km/h.
TEST_F(SafetyTables, IntegratedDeviceVigilanceBeepAndReverser) {
  MakeTrack(10, 100.0f);
  NextSignalDistance = 5000;
  struct Case {
    const char* what;
    std::int32_t code;
    std::int8_t direction;
    float speed;
    std::int32_t vigilanceBefore, warningBefore;
    // after the call
    std::int32_t vigilance;
    bool beep;
    std::uint8_t armed;
  } cases[] = {
      {"counts while moving", 2, 1, 1.5f, 50, 80, 49, false, 1},
      {"stands at 1 km/h", 2, 1, 1.0f, 50, 80, 50, false, 1},
      {"stands on green", 3, 1, 5.0f, 50, 80, 50, false, 1},
      {"no beep 2 km/h below the permitted speed", 1, 1, 58.0f, 50, 80, 49, false, 1},
      {"beep closer than that", 1, 1, 58.5f, 50, 80, 49, true, 1},
      {"alarm: beep while the warning is above 70", 2, 1, 0, 0, 72, 0, true, 1},
      {"alarm: silent below 70", 2, 1, 0, 0, 70, 0, false, 1},
      {"alarm at 70: the speed decides", 1, 1, 59.0f, 0, 71, 0, true, 1},
      {"neutral below 2 km/h re-arms", 2, 0, 1.9f, 50, 80, 600, false, 1},
      {"neutral at 2.5 km/h releases", 2, 0, 2.5f, 50, 80, 49, false, 0},
      {"forward rolling back releases", 2, 1, -2.5f, 50, 80, 49, false, 0},
      {"forward at -2 km/h holds", 2, 1, -2.0f, 50, 80, 49, false, 1},
      {"reverse rolling forward releases", 2, -1, 2.5f, 50, 80, 49, false, 0},
      {"reverse at 2 km/h holds", 2, -1, 2.0f, 50, 80, 49, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Steady(c.code);
    VigilanceTimer = c.vigilanceBefore;
    EpkWarningTimer = c.warningBefore;
    VigilanceAlarm = 0;
    SetSlotState(c.beep ? 0 : 1, KlubBeepSlot, 1.0);  // the opposite of what is expected
    UpdateKlubDevice(1, 1, c.direction, c.speed, 0, 0, pipe_, supply_, 1, 0);
    EXPECT_EQ(VigilanceTimer, c.vigilance);
    EXPECT_EQ(sink_->Slots[KlubBeepSlot].Playing, c.beep);
    EXPECT_EQ(EpkArmed, c.armed);
  }
}

// Covers the edges that the tables of the two variants leave out, so that a change to the basic
// device's rules that is not carried over shows up here.
TEST_F(SafetyTables, StopCheckAndStartCheckKeepTheBasicRules) {
  // The rules both variants share with the basic device, each written out in the variant.
  struct Case {
    const char* what;
    std::int32_t code;
    float speed;
    std::int32_t vigilance;  // after the call, from 50
    std::uint8_t armed;
  } stopCheck[] = {
      {"green above 20 stands still", 3, 21, 50, 1},
      {"green at 20 counts", 3, 20, 49, 1},
      {"red above 20 releases", 0, 20.5f, 49, 0},
      {"red at 20 holds", 0, 20, 49, 1},
  };
  for (const Case& c : stopCheck) {
    SCOPED_TRACE(c.what);
    Steady(c.code);
    VigilanceTimer = 50;
    UpdateAlsnDeviceStopCheck(1, 1, static_cast<std::int8_t>(c.code), c.speed, 0, 0, 0, alarm_, repeat_, lamp_, pipe_,
                              supply_, 1, 0);
    EXPECT_EQ(VigilanceTimer, c.vigilance);
    EXPECT_EQ(EpkArmed, c.armed);
  }
  // Both acknowledgements while the lamp was red set the white latch, in either variant.
  TAirCock none{};
  for (const bool startCheck : {false, true}) {
    SCOPED_TRACE(startCheck ? "start check" : "stop check");
    Steady(0);
    CabSignalWhiteLatch = 0;
    lamp_ = 2;
    // The started state, so that the start check itself has no reason to step in; the stop check
    // does not take this value.
    start_ = 2;
    if (startCheck)
      UpdateAlsnDeviceStartCheck(1, 1, 0, 0, 0, 1, 1, alarm_, start_, lamp_, pipe_, supply_, none, none);
    else
      UpdateAlsnDeviceStopCheck(1, 1, 0, 0, 0, 1, 1, alarm_, repeat_, lamp_, pipe_, supply_, 1, 0);
    EXPECT_EQ(CabSignalWhiteLatch, 1);
    Steady(0);
    CabSignalWhiteLatch = 0;
    // Code and acknowledgements are the same as before and only the previous lamp differs, which
    // shows that the latch depends on the lamp last shown and not on the incoming code.
    lamp_ = 4;
    if (startCheck)
      UpdateAlsnDeviceStartCheck(1, 1, 0, 0, 0, 1, 1, alarm_, start_, lamp_, pipe_, supply_, none, none);
    else
      UpdateAlsnDeviceStopCheck(1, 1, 0, 0, 0, 1, 1, alarm_, repeat_, lamp_, pipe_, supply_, 1, 0);
    EXPECT_EQ(CabSignalWhiteLatch, 0) << "not while the lamp was another";
  }
}

TEST_F(SafetyTables, TargetSearchReachAndDirection) {
  MakeTrack(100, 10.0f);
  KlubTrackDataValid = 1;
  // Forty-nine segments ahead at most: a limit on the fiftieth is not seen.
  for (const auto& [from, seen] : {std::pair{50, true}, std::pair{51, false}}) {
    // From segment 1 the search ends at 1 + 49 = 50. A limit starting at 51 stays unseen, and the
    // target is then the current limit of 100.
    SetLimit(1, 99, 100);
    SetLimit(from, 99, 40);
    Steady(3);
    NextSignalDistance = 5000;
    LocoSections[1].X = 5;
    CurrentSegment = 1;
    Klub(1, 0);
    EXPECT_EQ(KlubTargetSpeed, seen ? 40 : 100) << "limit from segment " << from;
  }
  // The signal ahead is the target unless a limit lies more than 25 m before it.
  for (const auto& [signal, limitWins] : {std::pair{416, true}, std::pair{415, false}}) {
    SetLimit(1, 99, 160);
    SetLimit(40, 99, 40);
    Steady(2);
    // The limit starts at x = 390. A signal at 416 less 25 is 391, beyond the limit, so the limit
    // wins; at 415 the two are equal at 390 and the signal's 60 stays.
    NextSignalDistance = signal;
    LocoSections[1].X = 0;
    CurrentSegment = 1;
    Klub(1, 0);
    EXPECT_EQ(KlubTargetSpeed, limitWins ? 40 : 60) << "signal at " << signal;
  }
  // On track 2 the route runs toward lower segment numbers: the distance is to a segment's end.
  Route = 2;
  RouteDirection = -1;
  // Written directly because SetLimit only reaches track 1.
  for (auto& s : TrackSegments[2]) s.SpeedLimit = 100;
  for (int i = 1; i <= 55; ++i) TrackSegments[2][static_cast<std::size_t>(i)].SpeedLimit = 40;
  Steady(3);
  NextSignalDistance = 5000;
  // The end of segment 60, from which the search runs down to segment 55: 600 - 550 = 50 m.
  LocoSections[1].X = 600;
  CurrentSegment = 60;
  Klub(1, 0);
  EXPECT_EQ(KlubTargetSpeed, 40);
  EXPECT_FLOAT_EQ(KlubTargetDistance, 50.0f);  // segment 55 ends at x = 550
}

// An electrification of 11 already demands 25 Hz, so the exemption seen at 10 covers that single
// value and does not extend upwards.
TEST_F(SafetyTables, CarrierCheckJustAboveTen) {
  MakeTrack(10, 100.0f);
  for (const auto& [frequency, kept] : {std::pair{50, false}, std::pair{25, true}}) {
    for (auto& s : TrackSegments[1]) s.Electrification = 11;
    AlsnFrequency = static_cast<std::int8_t>(frequency);
    NextSignalDistance = 5000;
    Steady(3);
    Klub(1, 0);
    EXPECT_EQ(CabSignalCode, kept ? 3 : 0) << frequency << " Hz";
  }
}

}  // namespace
}  // namespace orvtest
