// Running noise, curve squeal, coupling, rail joints, detonator, wheel flat and voice messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/paths.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/tempdir.h"

namespace orvtest {
namespace {

// Sets speed, track code and event marks, calls UpdateRunningSounds or UpdateEventSounds as a tick
// would, and checks what reached the fake sink. A result shows in two places: SlotStates holds the
// level or state remembered between calls, and the sink's slots hold gain, samples and play
// counts. Event rows have to be added first, because the event sounds do nothing without them.
// Since state carries over, several tests repeat an update to show that only a change starts or
// stops a sound.
class RunningSounds : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    AddEventRows();
    SlotStates[0] = 1.0f;  // coupled, as at start-up
  }
  // A driven track whose segment 1 carries the code.
  static void StandOnSegmentCoded(const std::string& code) {
    // Segments are numbered from 1, so two entries are made and entry 0 stays blank.
    TrackSegments[1].assign(2, TTrackSegment{});
    TrackSegments[1][1].Code = code;
    TrackSegmentCount = 1;
    CurrentSegment = 1;
  }
};

TEST_F(RunningSounds, LevelBySpeed) {
  struct Case {
    double kmh;
    float level;
  };
  // Halves go to the even neighbour: 1.5 -> 2, 2.5 -> 2, 3.5 -> 4.
  for (const Case c :
       {Case{0.4 * 3.6, 0.0f}, Case{30, 3.0f}, Case{50, 3.0f}, Case{70, 5.0f}, Case{20, 2.0f}, Case{0, 0.0f}}) {
    SetSpeedKmh(c.kmh);
    UpdateRunningSounds();
    // While the train runs, the level is the speed divided by 20, rounded, plus one. For 30 km/h
    // that is 1.5, rounded to 2, so level 3 and a gain of 3 / 12 = 0.25. At 0.4 m/s the train
    // still counts as standing and the level is 0.
    EXPECT_FLOAT_EQ(SlotStates[7], c.level) << c.kmh << " km/h";
    if (c.level > 0) {
      EXPECT_FLOAT_EQ(sink_->Slots[7].Gain, c.level / 12) << c.kmh << " km/h";
    }
    EXPECT_EQ(sink_->Slots[7].Playing, c.level > 0) << c.kmh << " km/h";
    EXPECT_EQ(sink_->Slots[6].Playing, c.level > 0) << "the speedometer ticks while running";
  }
}

TEST_F(RunningSounds, ASpeedGoneWildGivesTheLowestRunningLevel) {
  // The two speeds are set apart here: this one says the train is moving, so the level is really
  // computed from the NaN below.
  TrainSpeedAbs = 10;
  SpeedKmh = std::numeric_limits<double>::quiet_NaN();
  UpdateRunningSounds();
  EXPECT_FLOAT_EQ(SlotStates[7], 1.0f);
}

TEST_F(RunningSounds, SteadyRunMakesNoPlayOrStopCalls) {
  SetSpeedKmh(45);
  UpdateRunningSounds();
  // The first update has started the sounds; only the twenty repeats are to be counted.
  sink_->ClearCounts();
  for (int i = 0; i < 20; ++i) UpdateRunningSounds();
  EXPECT_EQ(sink_->PlayStopCalls(), 0);
}

TEST_F(RunningSounds, SafetyDeviceKeepsItsBeepOutOfTheRunningNoise) {
  KlubInstalled = 1;
  SetSpeedKmh(40);
  UpdateRunningSounds();
  SetSpeedKmh(0);
  UpdateRunningSounds();
  // With the device installed, slot 6 must get neither a play nor a stop, while the noise in slot
  // 7 goes on as usual.
  EXPECT_EQ(sink_->Slots[6].Plays + sink_->Slots[6].Stops, 0);
  EXPECT_EQ(sink_->Slots[7].Plays, 1);
  EXPECT_EQ(sink_->Slots[7].Stops, 1);
}

TEST_F(RunningSounds, SpeedometerDriveFaultIsLouderAndSilencesTheTicking) {
  SetEvent(53, 1);
  SetSpeedKmh(30);
  UpdateRunningSounds();
  // At 30 km/h the level would be 3 without the fault, so the fault adds 2.
  EXPECT_FLOAT_EQ(SlotStates[7], 5.0f);
  EXPECT_TRUE(sink_->Slots[7].Playing);
  EXPECT_FALSE(sink_->Slots[6].Playing);
}

TEST_F(RunningSounds, CurveSquealOnASideTrackAtTwentyIsHalfLoud) {
  StandOnSegmentCoded("b");
  SetSpeedKmh(20);
  UpdateRunningSounds();
  // The second call must not start the squeal again, which the count of one play below confirms.
  UpdateRunningSounds();
  EXPECT_FLOAT_EQ(sink_->Slots[4].Gain, 0.5f);
  EXPECT_EQ(sink_->Slots[4].Plays, 1);
  EXPECT_FLOAT_EQ(SlotStates[4], 1.0f);
  SetSpeedKmh(9);
  UpdateRunningSounds();
  UpdateRunningSounds();
  EXPECT_EQ(sink_->Slots[4].Stops, 1);
  EXPECT_FLOAT_EQ(SlotStates[4], 0.0f);
}

TEST_F(RunningSounds, CurveSquealByCode) {
  struct Case {
    const char* code;
    bool squeals;
  };
  // The silent codes come after squealing ones, so the "0" case also shows that a squeal already
  // playing is stopped. The sign of the code makes no difference, and "1+22" squeals although it
  // is no plain number.
  for (const Case c :
       {Case{"1000", true}, Case{"-750", true}, Case{"1+22", true}, Case{"0", false}, Case{"300", false}}) {
    StandOnSegmentCoded(c.code);
    SetSpeedKmh(60);  // level 4
    UpdateRunningSounds();
    EXPECT_EQ(sink_->Slots[4].Playing, c.squeals) << c.code;
    if (c.squeals) {
      EXPECT_FLOAT_EQ(sink_->Slots[4].Gain, 0.4f) << c.code;
    }
  }
}

TEST_F(RunningSounds, NoTrackNoSquealAndNoFault) {
  CurrentSegment = 500;  // beyond an empty track
  SetSpeedKmh(60);
  UpdateRunningSounds();
  EXPECT_FALSE(sink_->Slots[4].Playing);
}

TEST_F(RunningSounds, CouplingAndUncouplingSound) {
  UpdateRunningSounds();
  EXPECT_EQ(sink_->Slots[0].Plays, 0);
  // Differs from the 1 remembered in SlotStates[0], so the next update plays the sound once and
  // remembers the new state. Coupling again plays the same slot.
  TrainCoupled = 0;
  UpdateRunningSounds();
  UpdateRunningSounds();
  EXPECT_EQ(sink_->Slots[0].Plays, 1);
  TrainCoupled = 1;
  UpdateRunningSounds();
  EXPECT_EQ(sink_->Slots[0].Plays, 2);
  EXPECT_FLOAT_EQ(sink_->Slots[0].Gain, 1.0f);
}

// ---- Rail joints ----

class RailJoints : public SoundTest {
 protected:
  // One knock as seen after its tick: the wheelset number from SlotStates[10], the path coordinate
  // and the gain of slot 10.
  struct Knock {
    float wheelset;
    double at;
    float gain;
  };

  // Two sections of six wheelsets on bogies of `axles` axles.
  void SetUpTrain(std::uint8_t axles) {
    AddEventRows();
    AddLocoSection(1, 0, 0, 0, 0, 0);
    AddLocoSection(1, 0, 0, 0, 0, 0);
    for (int b = 1; b <= 4; ++b) RegisterBogie(0, 0, axles, static_cast<std::uint8_t>(b <= 2 ? 1 : 2), "", 1.0f);
    for (int w = 1; w <= 12; ++w) RegisterWheelset(0, 0, 0, 0, static_cast<std::uint32_t>(w), 0, 0, 1, "", 1.0);
    ASSERT_EQ(WheelsetCount, 12);
    RailJointsOn = 1;
    RailLength = 25;
  }

  // Drives forward in half-metre ticks and notes every knock.
  std::vector<Knock> Drive(double to) {
    // A knock is recognised by a changed play count, so its coordinate is that of the first
    // half-metre tick at which it sounded.
    std::vector<Knock> knocks;
    while (PathCoordinate < to) {
      PathCoordinate += 0.5;
      const int before = sink_->Slots[10].Plays;
      UpdateEventSounds();
      if (sink_->Slots[10].Plays != before) knocks.push_back({SlotStates[10], PathCoordinate, sink_->Slots[10].Gain});
    }
    return knocks;
  }
};

TEST_F(RailJoints, TwoSectionsOfTwelveWheelsetsKnockTheFirstSixAxleByAxle) {
  SetUpTrain(3);
  const std::vector<Knock> knocks = Drive(70);
  // Wheelset 4 starts the second bogie: 5 m after wheelset 3, the others 2.5 m apart.
  const std::vector<Knock> expected = {{1, 25.5, 1.0f}, {2, 28.5, 0.75f}, {3, 31.5, 1.0f / 3 + 0.25f},
                                       {4, 37.0, 0.5f}, {5, 40.0, 0.45f}, {6, 43.0, 1.0f / 6 + 0.25f},
                                       {1, 68.5, 1.0f}};
  ASSERT_EQ(knocks.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_FLOAT_EQ(knocks[k].wheelset, expected[k].wheelset) << "knock " << k;
    EXPECT_DOUBLE_EQ(knocks[k].at, expected[k].at) << "knock " << k;
    EXPECT_NEAR(knocks[k].gain, expected[k].gain, 1e-6) << "knock " << k;
  }
  // Each knock adds 0.001 divided by the root of its wheelset number. Wheelset 1 knocked twice, at
  // 25.5 and 68.5, hence the factor 2.
  double pitch = 2 * 0.001;
  for (int i = 2; i <= 6; ++i) pitch += 0.001 / std::sqrt(i);
  EXPECT_NEAR(ViewPitch, pitch, 1e-12);
}

TEST_F(RailJoints, BogiesRegisteredWithoutAxlesCountEveryAxleAsABogie) {
  SetUpTrain(0);
  const std::vector<Knock> knocks = Drive(45);
  ASSERT_GE(knocks.size(), 4u);
  // Every gap is now the 5 m between bogies, passed at the tick 5.5 m on.
  EXPECT_DOUBLE_EQ(knocks[1].at - knocks[0].at, 5.5);
  EXPECT_DOUBLE_EQ(knocks[2].at - knocks[1].at, 5.5);
}

TEST_F(RailJoints, SilentOffJointsOrWithoutBogies) {
  SetUpTrain(3);
  RailJointsOn = 0;
  EXPECT_TRUE(Drive(60).empty());
  ResetRunningGear();
  RailJointsOn = 1;
  // PathCoordinate already stands at 60 after the first drive, so 120 gives another 60 m, more
  // than two rail lengths.
  EXPECT_TRUE(Drive(120).empty());
}

TEST_F(RailJoints, BackingUpKnocksToo) {
  SetUpTrain(3);
  PathCoordinate = 100;
  LastRailJointPosition = 100;
  // Leaves the train 26 m behind the last joint; the size of the distance counts, not its sign,
  // and 26 exceeds the rail length of 25.
  PathCoordinate -= 26;
  UpdateEventSounds();
  EXPECT_EQ(sink_->Slots[10].Plays, 1);
}

// ---- Detonator, wheel flat ----

TEST_F(SoundTest, DetonatorFiresOnceAndClearsItsEvent) {
  AddEventRows();
  SetEvent(47, 1);
  UpdateEventSounds();
  // The first call has cleared the event, so this one finds nothing to play.
  UpdateEventSounds();
  EXPECT_EQ(sink_->Slots[8].Plays, 1);
  EXPECT_EQ(TriggerEvents[47].Active, 0);
}

TEST_F(SoundTest, WheelFlatKnocksEveryWheelTurnAndJoltsBelowEighty) {
  AddEventRows();
  AddLocoSection(1, 0, 0, 0, 0, 0);
  SetEvent(52, 1);
  SetSpeedKmh(36);
  TickDistance = 0.25;  // 4 x 0.25 = 1 m of the accumulator a tick
  for (int i = 0; i < 3; ++i) UpdateEventSounds();
  EXPECT_EQ(sink_->Slots[10].Plays, 0);
  // Three ticks bring the accumulator to 3 m, which is not enough; the fourth brings the knock.
  // The accumulator then restarts from exactly 0 and keeps no surplus, so the next knock again
  // takes four ticks.
  UpdateEventSounds();
  EXPECT_EQ(sink_->Slots[10].Plays, 1);
  EXPECT_EQ(sink_->Slots[10].GainSets, 0) << "the knock keeps the slot's gain";
  EXPECT_DOUBLE_EQ(LocoSections[1].Pitch, -0.02);
  EXPECT_DOUBLE_EQ(WheelFlatDistance, 0.0);

  SetSpeedKmh(90);
  for (int i = 0; i < 4; ++i) UpdateEventSounds();
  EXPECT_EQ(sink_->Slots[10].Plays, 2);
  EXPECT_DOUBLE_EQ(LocoSections[1].Pitch, -0.02) << "no jolt at speed";

  SetSpeedKmh(0);
  // TickDistance is still 0.25 here, so it is the zero speed that prevents the knock.
  for (int i = 0; i < 8; ++i) UpdateEventSounds();
  EXPECT_EQ(sink_->Slots[10].Plays, 2) << "standing still, no knock";
}

TEST_F(SoundTest, EventSoundsWithoutEventRowsDoNothing) {
  UpdateEventSounds();
  EXPECT_EQ(sink_->PlayStopCalls(), 0);
}

// ---- Voice messages ----

class VoiceMessages : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    AddEventRows();
    // Stored with a capital M but asked for as message1.wav, so the lookup has to ignore letter
    // case.
    dir_.Write("routes/demo/scenaries/Message1.wav", MakeTestWav(800));
    orv::ForgetResolvedFolders();
  }
  TempDir dir_;
  // Must be declared after dir_, because members are built in this order and this one needs the
  // folder's path.
  ScopedCwd cwd_{dir_.Path()};
};

TEST_F(VoiceMessages, APendingMessageReplacesSlotNineAndPlays) {
  SetEvent(54, -1);  // the Active word 65535
  SetScenarioVoiceFile("message1.wav");
  UpdateEventSounds();
  EXPECT_EQ(TriggerEvents[54].Active, 0);
  EXPECT_EQ(ScenarioVoiceFile(), "");
  EXPECT_TRUE(sink_->Slots[9].Attached);
  // 800 frames of 16-bit mono take 2 bytes each, which makes 1600.
  EXPECT_EQ(sink_->Slots[9].Samples.size(), 1600u);
  EXPECT_EQ(sink_->Slots[9].Plays, 1);
  EXPECT_FALSE(sink_->Slots[9].Looping);
  EXPECT_EQ(MissingFileCount, 0);
}

TEST_F(VoiceMessages, NeedsBothTheMarkAndAFile) {
  SetEvent(54, -1);
  UpdateEventSounds();
  EXPECT_EQ(TriggerEvents[54].Active, -1) << "the mark waits for its file";
  // A value of 1 is not the pending mark, so the file name must be kept and nothing played.
  SetEvent(54, 1);
  SetScenarioVoiceFile("message1.wav");
  UpdateEventSounds();
  EXPECT_EQ(sink_->Slots[9].Plays, 0);
  EXPECT_EQ(ScenarioVoiceFile(), "message1.wav");
}

TEST_F(VoiceMessages, AMissingMessageIsRecordedAndTheRunGoesOn) {
  SetEvent(54, -1);
  SetScenarioVoiceFile("gone.wav");
  UpdateEventSounds();
  ASSERT_EQ(MissingFileCount, 1);
  EXPECT_EQ(MissingFiles[1], "Sound file not found routes\\demo\\scenaries\\gone.wav");
  EXPECT_FALSE(sink_->Slots[9].Attached) << "the slot stays silent";
  // Mark and file name are cleared on failure too, so the same missing file is not tried again on
  // the next update.
  EXPECT_EQ(TriggerEvents[54].Active, 0);
  EXPECT_EQ(ScenarioVoiceFile(), "");
}

}  // namespace
}  // namespace orvtest
