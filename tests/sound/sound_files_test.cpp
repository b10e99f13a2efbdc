// WAV checks, the common sound set at start-up and the missing-file list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/paths.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/tempdir.h"

namespace orvtest {
namespace {

// ---- DecodeWav ----

std::string WithByte(std::string s, std::size_t at, unsigned char value) {
  // The string is taken by value, so the caller's good file stays intact and calls can be nested
  // to change two bytes.
  s[at] = static_cast<char>(value);
  return s;
}

TEST(DecodeWav, ReadsPcmOfEveryKindTheSlotsTake) {
  for (int channels : {1, 2}) {
    for (int bits : {8, 16}) {
      PcmSound sound;
      EXPECT_EQ(DecodeWav(MakeTestWav(100, channels, bits, 22050), sound), "") << channels << "x" << bits;
      EXPECT_EQ(sound.Channels, channels);
      EXPECT_EQ(sound.BitsPerSample, bits);
      EXPECT_EQ(sound.SampleRate, 22050u);
      // Two channels of 16 bits, for example, give 100 * 2 * 16 / 8 = 400 bytes.
      EXPECT_EQ(sound.Data.size(), static_cast<std::size_t>(100 * channels * bits / 8));
    }
  }
}

TEST(DecodeWav, SkipsOtherChunksAndDropsAPartialFrame) {
  const std::string wav = MakeTestWav(10);
  // A LIST chunk of odd size (with its pad byte) between "fmt " and "data"; one stray data byte.
  std::string withList = wav.substr(0, 36) + std::string("LIST\x03\0\0\0abc\0", 12) + wav.substr(36);
  // The data size stood at byte 40 and has moved by the 12 inserted bytes: 8 of chunk header, 3 of
  // content and 1 of padding. With a frame of 2 bytes, 21 bytes hold ten whole frames, and the
  // last byte must be dropped.
  withList[40 + 12] = static_cast<char>(21);  // data size 20 -> 21
  withList += 'x';
  PcmSound sound;
  EXPECT_EQ(DecodeWav(withList, sound), "");
  EXPECT_EQ(sound.Data.size(), 20u);
}

TEST(DecodeWav, RefusesWhatIsNoUsablePcmSound) {
  const std::string good = MakeTestWav(10);  // fmt at 12, data header at 36, samples at 44
  struct Case {
    std::string name;
    std::string bytes;
    std::string reason;
  };
  // Each case breaks one thing in a good file. Where the channel count or sample size changes, the
  // block size at byte 32 is changed to match, 3 * 2 = 6 or 1 * 3 = 3, so that it is not a second
  // fault. The rate 8000 fills two bytes, so both are zeroed. Byte 43 is the highest byte of the
  // little-endian data size, and setting it makes the size far larger than the file.
  const std::vector<Case> cases = {
      {"empty", "", "not a RIFF/WAVE file"},
      {"not riff", "RIFX" + good.substr(4), "not a RIFF/WAVE file"},
      {"header only", good.substr(0, 12), "no format chunk"},
      {"compressed", WithByte(good, 20, 2), "not uncompressed PCM (format 2)"},
      {"three channels", WithByte(WithByte(good, 22, 3), 32, 6), "unsupported channel count 3"},
      {"24 bits", WithByte(WithByte(good, 34, 24), 32, 3), "unsupported sample size 24 bits"},
      {"rate 0", WithByte(WithByte(good, 24, 0), 25, 0), "unsupported sample rate 0"},
      {"block size", WithByte(good, 32, 4), "block size does not match the format"},
      {"no data", good.substr(0, 36), "no data chunk"},
      {"data past the end", good.substr(0, good.size() - 1), "data chunk runs past the end of the file"},
      {"huge data size", WithByte(good, 43, 0xff), "data chunk runs past the end of the file"},
      {"format past the end", good.substr(0, 30), "chunk runs past the end of the file"},
      {"empty data", WithByte(good.substr(0, 44), 40, 0), "no sound data"},
      {"short format", WithByte(good, 16, 8), "format chunk too short"},
  };
  for (const Case& c : cases) {
    PcmSound sound;
    EXPECT_EQ(DecodeWav(c.bytes, sound), c.reason) << c.name;
    // A refused file must leave no samples behind, whatever the reason.
    EXPECT_TRUE(sound.Data.empty()) << c.name;
  }
}

// ---- Start-up set and missing files ----

const std::vector<std::string> kCommonFiles = {
    "395_1.wav", "395_2.wav", "epk.wav",         "curve.wav",     "395_5.wav",     "skorostemer.wav", "Petarda.wav",
    "radio.wav", "relay.wav", "brake_slipp.wav", "TCRelease.wav", "395_vpusk.wav", "395_vypusk.wav"};
// Entry by entry the slots of kCommonFiles, so both lists must keep the same order and length;
// epk.wav, the third name, belongs to slot 3.
const std::vector<int> kCommonSlots = {1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 14, 15, 16};

// Runs the start-up loading in a temporary folder that holds only the sound files a test writes,
// so the missing ones are known exactly.
class StartUpSounds : public SoundTest {
 protected:
  // Each file holds a different number of frames, so a slot shows which file it got.
  void WriteSoundFiles(const std::vector<std::string>& names) {
    int frames = 100;
    for (const std::string& name : names) dir_.Write("data/sound/" + name, MakeTestWav(frames++));
    // Needed after new files are written, so that the next lookup does not rely on what was found
    // before.
    orv::ForgetResolvedFolders();
  }
  // MakeTestWav writes 16-bit mono by default, so a frame is 2 bytes.
  static std::size_t Frames(const orvtest::FakeSoundSink::Slot& slot) { return slot.Samples.size() / 2; }

  TempDir dir_;
  ScopedCwd cwd_{dir_.Path()};
};

TEST_F(StartUpSounds, LoadsTheCommonSetIntoItsSlotsWithTheirSettings) {
  WriteSoundFiles(kCommonFiles);
  InitSounds();
  EXPECT_EQ(MissingFileCount, 0);
  for (std::size_t i = 0; i < kCommonSlots.size(); ++i) {
    const auto& slot = sink_->Slots[static_cast<std::size_t>(kCommonSlots[i])];
    EXPECT_TRUE(slot.Attached) << kCommonFiles[i];
    // File i was written with 100 + i frames, so slot 3 must hold the 102 frames of epk.wav; a
    // file loaded into the wrong slot would show a different number.
    EXPECT_EQ(Frames(slot), 100 + i) << kCommonFiles[i];
  }
  // Slots without a common sound, such as 0 and 7, get a source as well, so a later load can use
  // them.
  for (int s = 0; s < SoundSlotCount; ++s) EXPECT_TRUE(sink_->Slots[s].HasSource) << s;
  struct Setting {
    int slot;
    bool loop;
    float gain;
  };
  for (const Setting s :
       {Setting{1, false, 1.0f}, Setting{2, true, 0.5f}, Setting{3, true, 1.0f}, Setting{4, true, 0.75f},
        Setting{5, true, 1.0f}, Setting{6, true, 0.7f}, Setting{8, false, 1.0f}, Setting{9, false, 1.0f},
        Setting{11, false, 0.75f}, Setting{12, true, 0.1f}, Setting{14, true, 1.0f}, Setting{16, true, 1.0f}}) {
    EXPECT_EQ(sink_->Slots[s.slot].Looping, s.loop) << s.slot;
    EXPECT_FLOAT_EQ(sink_->Slots[s.slot].Gain, s.gain) << s.slot;
  }
  EXPECT_FLOAT_EQ(SlotStates[0], 1.0f) << "the coupled state at start";
  EXPECT_EQ(sink_->PlayStopCalls(), 0) << "nothing sounds before it is asked to";
}

TEST_F(StartUpSounds, LocomotiveChoosesValveAndSafetyDeviceSounds) {
  WriteSoundFiles(
      {"395_5.wav", "395_5_367.wav", "395_vypusk.wav", "395_vypusk_367.wav", "klub_beep.wav", "skorostemer.wav"});
  // Both variants of each valve sound are on disk, so the frame counts show which one was chosen.
  // The _367 files are second and fourth in the list and have 101 and 103 frames; klub_beep.wav is
  // fifth and has 104.
  LocomotiveType = 882;
  Klub2Installed = 1;
  InitSounds();
  EXPECT_EQ(Frames(sink_->Slots[5]), 101u);
  EXPECT_EQ(Frames(sink_->Slots[16]), 103u);
  EXPECT_EQ(Frames(sink_->Slots[6]), 104u);
}

TEST_F(StartUpSounds, MissingCommonSoundsAreRecordedAndStaySilent) {
  WriteSoundFiles({"395_1.wav"});
  dir_.Write("data/sound/epk.wav", "RIFF....WAVEjunk");
  orv::ForgetResolvedFolders();
  sink_->DeviceAvailable = false;  // no sound card either: the run still goes on
  InitSounds();
  // Of the 13 common files only 395_1.wav is usable: 11 are absent, and epk.wav is there but has
  // no format chunk. The list is filled in loading order from index 1.
  ASSERT_EQ(MissingFileCount, 12);
  EXPECT_EQ(MissingFiles[1], "Sound file not found Data\\sound\\395_2.wav");
  EXPECT_EQ(MissingFiles[2], "Sound file not usable Data\\sound\\epk.wav (no format chunk)");
  EXPECT_TRUE(sink_->Slots[1].Attached);
  EXPECT_FALSE(sink_->Slots[2].Attached);
  EXPECT_FALSE(sink_->Slots[3].Attached);
  SetSlotState(1, 2, 1.0);  // driving a silent slot is harmless
  // The play call still goes to the sink; the slot is silent because it has no samples attached.
  EXPECT_EQ(sink_->Slots[2].Plays, 1);
}

TEST_F(StartUpSounds, LoadSoundSlotFillsAttachesAndLoops) {
  WriteSoundFiles({"coupling.wav", "svistok.wav"});
  InitSounds();
  LoadSoundSlot("data\\sound\\coupling.wav", 0, false);
  // The path differs from the folder on disk in letter case and uses backslashes, and must be
  // found all the same.
  LoadSoundSlot("data\\SOUND\\svistok.wav", 17, true);
  LoadSoundSlot("data\\sound\\svistok.wav", 31, true);
  // Neither coupling.wav nor svistok.wav belongs to the common set, so InitSounds records all 13
  // of its files and the three loads above add none.
  EXPECT_EQ(MissingFileCount, 13) << "only the common set is missing";
  EXPECT_TRUE(sink_->Slots[0].Attached);
  EXPECT_FALSE(sink_->Slots[0].Looping);
  EXPECT_TRUE(sink_->Slots[17].Looping);
  EXPECT_TRUE(sink_->Slots[31].Attached);
  // A false Loop leaves looping as it was; a bad file leaves the slot silent.
  LoadSoundSlot("data\\sound\\nothing.wav", 17, false);
  EXPECT_TRUE(sink_->Slots[17].Looping);
  EXPECT_FALSE(sink_->Slots[17].Attached);
  EXPECT_FLOAT_EQ(sink_->Slots[17].Gain, 1.0f);
  // Entries count from 1, so the count is also the index of the latest one.
  EXPECT_EQ(MissingFiles[static_cast<std::size_t>(MissingFileCount)], "Sound file not found data\\sound\\nothing.wav");
  // Slot numbers outside 0..31 are ignored.
  LoadSoundSlot("data\\sound\\coupling.wav", 32, false);
  // These calls have no expectation of their own; they only have to return without touching a slot
  // outside the array.
  PlaySlot(-1, 1.0f);
  SetSlotState(1, 40, 1.0);
}

TEST_F(StartUpSounds, FreeSoundsReleasesEverything) {
  // No sound files exist in this test, so the release must also work when the slots were never
  // filled.
  InitSounds();
  FreeSounds();
  EXPECT_FALSE(sink_->Open);
  for (int s = 0; s < SoundSlotCount; ++s) EXPECT_FALSE(sink_->Slots[s].HasSource) << s;
}

}  // namespace
}  // namespace orvtest
