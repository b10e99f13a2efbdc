// The sound slots on real OpenAL (the null output backend under test) with the demo world's
// sounds: the common set loads, slots play and stop by state, a voice message replaces slot 9.
#include <gtest/gtest.h>

#include <string>

#include "common/paths.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "tests/support/tempdir.h"
#include "tools/demoworld/demoworld.h"

namespace orvtest {
namespace {

// Runs the sound slots against the real OpenAL sink, on sound files generated into a temporary
// folder. SetUp creates the files before it opens the device and clears the sound, resource and
// cab table state, so that MissingFileCount starts from nothing. The tests then load slots through
// InitSounds and LoadSoundSlot, drive them by state and ask the sink whether a slot is playing.
// TearDown frees the sounds before it resets the lists.
class OpenAlSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    demoworld::Out out(dir_.Path());
    ASSERT_TRUE(demoworld::RunSteps(out, {"Folders", "Sounds"}));
    orv::ForgetResolvedFolders();
    InstallSoundSink(nullptr);
    ResetSoundState();
    ResetResourceLists();
    ResetCabTables();
    RoutePath = "demo";
    LocomotiveType = 0;
    ASSERT_TRUE(OpenAlSoundSink().OpenDevice()) << "no OpenAL device (ALSOFT_DRIVERS=null gives one)";
  }
  void TearDown() override {
    FreeSounds();
    ResetCabTables();
    ResetResourceLists();
  }

  TempDir dir_;
  ScopedCwd cwd_{dir_.Path()};
};

TEST_F(OpenAlSlots, CommonSoundsLoadAndPlayAndStopByState) {
  InitSounds();
  LoadSoundSlot("data\\sound\\coupling.wav", 0, false);
  LoadSoundSlot("data\\sound\\svistok.wav", 17, true);
  LoadSoundSlot("Data\\sound\\relay.wav", 31, false);
  // The list is read from index 1 and only when something was recorded, so the message is valid
  // for an empty list too.
  EXPECT_EQ(MissingFileCount, 0) << (MissingFileCount > 0 ? MissingFiles[1] : "");

  SoundSink& sink = ActiveSoundSink();
  SetSlotState(1, 17, 0.5);
  // Slot 3 was not loaded above; it got its sound from the common set in InitSounds. It must play
  // on when slot 17 is stopped.
  SetSlotState(1, 3, 1.0);
  PlaySlot(31, 1.0f);
  EXPECT_TRUE(sink.IsPlaying(17));
  EXPECT_TRUE(sink.IsPlaying(3));
  EXPECT_TRUE(sink.IsPlaying(31));
  SetSlotState(0, 17, 0.5);
  EXPECT_FALSE(sink.IsPlaying(17));
  EXPECT_TRUE(sink.IsPlaying(3));

  // A later load into a slot whose source already holds a buffer.
  LoadSoundSlot("Data\\sound\\epk.wav", 17, true);
  SetSlotState(1, 17, 1.0);
  EXPECT_TRUE(sink.IsPlaying(17));
}

TEST_F(OpenAlSlots, VoiceMessageReplacesSlotNine) {
  InitSounds();
  // The voice message is tied to row 54, so all rows up to it have to exist before its mark can be
  // set.
  for (int i = 1; i <= 54; ++i) AddTriggerEvent("row" + std::to_string(i), 0, 0);
  TriggerEvents[54].Active = -1;
  SetScenarioVoiceFile("message1.wav");
  UpdateEventSounds();
  EXPECT_TRUE(ActiveSoundSink().IsPlaying(9));
  EXPECT_EQ(MissingFileCount, 0);
}

TEST_F(OpenAlSlots, MissingAndBrokenFilesLeaveTheirSlotSilent) {
  InitSounds();
  dir_.Write("data/sound/broken.wav", "RIFF\x10\0\0\0WAVEfmt ");
  orv::ForgetResolvedFolders();
  LoadSoundSlot("data\\sound\\broken.wav", 20, false);
  LoadSoundSlot("data\\sound\\absent.wav", 21, false);
  PlaySlot(20, 1.0f);
  PlaySlot(21, 1.0f);
  EXPECT_FALSE(ActiveSoundSink().IsPlaying(20));
  EXPECT_FALSE(ActiveSoundSink().IsPlaying(21));
  // An unusable file is counted just like an absent one.
  EXPECT_EQ(MissingFileCount, 2);
}

TEST_F(OpenAlSlots, SlotsAreHarmlessAfterFreeing) {
  InitSounds();
  FreeSounds();
  PlaySlot(5, 1.0f);
  SetSlotState(1, 6, 1.0);
  EXPECT_FALSE(ActiveSoundSink().IsPlaying(5));
}

}  // namespace
}  // namespace orvtest
