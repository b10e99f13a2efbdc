// Cab-signal safety devices, the automatic-stop valve and the running-with-device-off trip,
// counted in calls.
#include "common/cp1251.h"
#include "tests/safety/safety_fixture.h"

namespace orvtest {
namespace {

class SafetyDeviceTest : public SafetyTest {
 protected:
  // One call of the basic device, switched on and armed, at Speed with the given inputs.
  void Basic(std::int8_t code, float speed, std::uint8_t ack1 = 0, std::uint8_t ack2 = 0, std::uint8_t check = 0) {
    UpdateAlsnDevice(1, 1, code, speed, check, ack1, ack2, alarm_, lamp_, pipe_, supply_, 1, 0);
  }
  void Klub(std::int8_t direction, float speed, std::uint8_t ack1 = 0) {
    UpdateKlubDevice(1, 1, direction, speed, 0, ack1, pipe_, supply_, 1, 0);
  }
  // Puts the integrated device on an accepted green code with nothing pending.
  static void SteadyGreen() {
    CabSignalCode = 3;
    AcceptedCabSignalCode = 3;
    CodeChangeDelay = 5.0;
    VigilanceTimer = 100000;
    EpkArmed = 1;
  }

  std::uint16_t alarm_ = 0;
  std::uint16_t lamp_ = 0;
  TAirVolume pipe_{1, 10, 5.0f, 0, 0, 0};
  TAirVolume supply_{2, 100, 8.0f, 0, 0, 0};
};

// Calls until a changed code is accepted, and how many of them showed a dark lamp.
TEST_F(SafetyDeviceTest, ChangedCodeIsAcceptedByTheDelayArithmetic) {
  struct Case {
    double startDelay;
    int acceptedAtCall;
  };
  for (const Case c : {Case{5.0, 52}, Case{6.0, 62}}) {
    ResetAll();
    AcceptedCabSignalCode = 3;
    CodeChangeDelay = c.startDelay;
    VigilanceTimer = 100000;
    int call = 0, dark = 0;
    while (AcceptedCabSignalCode != 2 && call < 200) {
      ++call;
      Basic(2, 0);
      if (lamp_ == 0) ++dark;
    }
    EXPECT_EQ(call, c.acceptedAtCall) << "from " << c.startDelay;
    EXPECT_EQ(dark, 12) << "from " << c.startDelay;
    EXPECT_EQ(CodeChangeDelay, 5.0);
    Basic(2, 0);
    EXPECT_EQ(lamp_, 4);  // yellow once the code is taken
  }
}

TEST_F(SafetyDeviceTest, ValveIsReleasedNearTheEndOfTheDelayAndReArmedByAnAcknowledgement) {
  AcceptedCabSignalCode = 3;
  CodeChangeDelay = 5.0;
  VigilanceTimer = 100000;
  EpkArmed = 1;
  bool acknowledged = false;
  int released = 0, due = 0;
  for (int call = 1; call <= 51; ++call) {
    const double before = CodeChangeDelay;
    if (before <= 0.5) ++due;
    if (before <= 0.5 && !acknowledged && released == 2) {
      Basic(2, 0, 1);  // an acknowledgement arms it again in the same call
      EXPECT_EQ(EpkArmed, 1) << "call " << call;
      acknowledged = true;
      continue;
    }
    Basic(2, 0);
    EXPECT_EQ(EpkArmed, before <= 0.5 ? 0 : 1) << "call " << call << " delay " << before;
    if (EpkArmed == 0) ++released;
  }
  EXPECT_TRUE(acknowledged);
  EXPECT_EQ(released, due - 1);
  EXPECT_GE(released, 4);
}

TEST_F(SafetyDeviceTest, BasicVigilanceTimerStandsOnGreenAbove20) {
  AcceptedCabSignalCode = 3;
  struct Case {
    float speed;
    std::int32_t after;
  };
  for (const Case c : {Case{30, 500}, Case{-30, 500}, Case{20, 499}, Case{15, 499}}) {
    VigilanceTimer = 500;
    Basic(3, c.speed);
    EXPECT_EQ(VigilanceTimer, c.after) << "speed " << c.speed;
  }
  AcceptedCabSignalCode = 2;
  VigilanceTimer = 500;
  Basic(2, 30);
  EXPECT_EQ(VigilanceTimer, 499);
}

TEST_F(SafetyDeviceTest, KonTripAfter120CallsWithTheDeviceOff) {
  for (int call = 1; call < 120; ++call) CheckKonTrip(0, 1, 0.2f, 10.0f);
  EXPECT_EQ(KonTripTimer, 1);
  EXPECT_EQ(EpkChamberPressure, 8.0);
  EXPECT_TRUE(KlubMessage.Empty());
  CheckKonTrip(0, 1, 0.2f, 10.0f);
  EXPECT_EQ(KonTripTimer, 0);
  EXPECT_EQ(EpkChamberPressure, 7.0);
  EXPECT_EQ(KlubMessage.Get(), ORV_CP1251("Срыв КОН"));

  // The device switched on, the brakes applied or the train standing start the count again.
  struct Case {
    std::uint8_t safetySwitch;
    float cylinder, speed;
  };
  for (const Case c : {Case{1, 0.2f, 10}, Case{0, 0.7f, 10}, Case{0, 0.2f, 2.0f}}) {
    CheckKonTrip(c.safetySwitch, 1, c.cylinder, c.speed);
    EXPECT_EQ(KonTripTimer, 120);
    CheckKonTrip(0, 1, 0.2f, 10.0f);
    EXPECT_EQ(KonTripTimer, 119);
  }
  CheckKonTrip(1, 0, 0.2f, 10.0f);  // not enabled: nothing happens
  EXPECT_EQ(KonTripTimer, 119);
}

TEST_F(SafetyDeviceTest, PermittedSpeedFollowsTheBrakingCurveToALimitAhead) {
  MakeTrack(100, 10.0f);
  SetLimit(1, 40, 100);
  SetLimit(41, 99, 60);
  KlubTrackDataValid = 1;
  NextSignalDistance = 5000;
  SteadyGreen();
  struct Case {
    double locoX;  // the 60 km/h limit starts at x = 400
    std::uint16_t permitted;
  };
  for (const Case c : {Case{0, 100}, Case{1, 100}, Case{100, 90}, Case{200, 80}, Case{395, 60}}) {
    LocoSections[1].X = c.locoX;
    CurrentSegment = static_cast<std::int32_t>(c.locoX / 10) + 1;
    Klub(1, 50);
    EXPECT_EQ(KlubPermittedSpeed, c.permitted) << "at x " << c.locoX;
    EXPECT_EQ(KlubTargetSpeed, 60);
    EXPECT_EQ(KlubTargetCoordinate, 1400);
  }
  KlubTrackDataValid = 0;
  Klub(1, 50);
  EXPECT_EQ(KlubPermittedSpeed, 160);
  EXPECT_EQ(KlubTargetSpeed, 0);
}

TEST_F(SafetyDeviceTest, ReverserInNeutralReArmsAtStandstillAndReleasesWhenRolling) {
  MakeTrack(10, 100.0f);
  SteadyGreen();
  EpkArmed = 0;
  Klub(0, 0);
  EXPECT_EQ(EpkArmed, 1);
  EXPECT_EQ(VigilanceTimer, 600);
  Klub(0, 3);
  EXPECT_EQ(EpkArmed, 0);
  SteadyGreen();
  Klub(1, -3);  // rolling back against the reverser
  EXPECT_EQ(EpkArmed, 0);
  SteadyGreen();
  Klub(-1, -3);
  EXPECT_EQ(EpkArmed, 1);
}

TEST_F(SafetyDeviceTest, UnacknowledgedAlarmStopsATrainBelowThePermittedSpeed) {
  MakeTrack(10, 100.0f);
  SteadyGreen();
  VigilanceTimer = 0;
  for (int call = 1; call <= 81; ++call) Klub(1, 30);
  EXPECT_EQ(VigilanceAlarm, 1);
  EXPECT_EQ(EpkWarningTimer, 0);
  EXPECT_EQ(EpkArmed, 0);
  for (int call = 1; call <= 20; ++call) Klub(1, 30);
  EXPECT_EQ(EpkArmed, 0);  // stays released although 30 is below the permitted 160
  EXPECT_LT(EpkChamberPressure, 8.0);
}

TEST_F(SafetyDeviceTest, OverspeedReleasesAndItsEndReArms) {
  MakeTrack(10, 100.0f);
  SteadyGreen();
  CabSignalCode = AcceptedCabSignalCode = 1;  // red-yellow: 60 permitted
  Klub(1, 70);
  EXPECT_EQ(KlubPermittedSpeed, 60);
  EXPECT_EQ(KlubOverspeed, 1);
  EXPECT_EQ(EpkArmed, 0);
  Klub(1, 50);
  EXPECT_EQ(KlubOverspeed, 0);
  EXPECT_EQ(EpkArmed, 1);
  EXPECT_EQ(sink_->Slots[KlubBeepSlot].Playing, false);
  Klub(1, 59);  // within 2 km/h of the permitted speed: the beep
  EXPECT_EQ(sink_->Slots[KlubBeepSlot].Playing, true);
}

TEST_F(SafetyDeviceTest, ReleasedValveVentsThePipeOnceTheChamberIsEmpty) {
  std::uint8_t armed = 0;
  EpkChamberPressure = 1.6;
  UpdateEpkValve(1, armed, pipe_, supply_, 0, 1);
  EXPECT_NEAR(EpkChamberPressure, 1.42, 1e-9);
  EXPECT_LT(pipe_.Pressure, 5.0f);
  EXPECT_FLOAT_EQ(EpkSoundGain, pipe_.Pressure / 5.0f);
  EXPECT_TRUE(sink_->Slots[EpkSoundSlot].Playing);
  armed = 1;
  UpdateEpkValve(1, armed, pipe_, supply_, 0, 1);  // below 1.5 the valve cannot be armed
  EXPECT_EQ(armed, 0);
}

}  // namespace
}  // namespace orvtest
