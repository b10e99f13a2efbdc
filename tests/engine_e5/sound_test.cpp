// The engine's sound: WAV reading, sample slots and voices on OpenAL's null
// output, and music.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/paths.h"
#include "engine/EngineHooks.h"
#include "engine/Sound.h"
#include "engine/include/vextrel.h"
#include "tests/engine_e5/wav_fixture.h"
#include "tests/support/tempdir.h"
#include "tools/dpcpack/dpcpack.h"

using namespace vx;
using e5test::MakeWav;
using e5test::WavSpec;

namespace {

// Checks the sound code from file bytes up to playback. ParseWav gets generated WAV files, one
// table row each, and must either report format, length and samples or refuse with a reason. The
// Samples fixture writes such files to a temporary working folder and drives slots, voices and
// music through the engine's calls, reading the outcome from SampleSlots, VoiceCount and the log.
// Slots and voices are shared by the whole process, so SoundClose must run after each test: the
// next one counts on its first sample getting slot 0.
struct WavCase {
  const char* Name;
  WavSpec Spec;
  bool Accepted;
  int32_t LengthSec;
};

// Starts from the default spec and changes only what the edit names, so each table row shows just
// its difference from a good file.
WavSpec With(void (*edit)(WavSpec&)) {
  WavSpec w;
  edit(w);
  return w;
}

class WavTable : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavTable, ReadsOrRefuses) {
  const WavCase& c = GetParam();
  const std::string file = MakeWav(c.Spec);
  WavInfo info;
  std::string why;
  EXPECT_EQ(ParseWav(file, info, &why), c.Accepted) << why;
  if (c.Accepted) {
    EXPECT_EQ(info.Channels, c.Spec.Channels);
    EXPECT_EQ(info.SampleRate, c.Spec.Rate);
    EXPECT_EQ(info.Bits, c.Spec.Bits);
    EXPECT_EQ(info.LengthSec, c.LengthSec);
    // The samples come last in the generated file, so their start is counted back from the end;
    // this holds with an extra chunk in front as well.
    EXPECT_EQ(info.Pcm, std::string_view(file).substr(file.size() - c.Spec.DataBytes, info.Pcm.size()));
  } else {
    EXPECT_FALSE(why.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sound, WavTable,
    ::testing::Values(WavCase{"mono16", WavSpec{}, true, 1},
                      WavCase{"stereo8_two_and_a_half_seconds",
                              With([](WavSpec& w) { w.Channels = 2, w.Bits = 8, w.DataBytes = 40000; }), true, 3},
                      WavCase{"exactly_one_second", With([](WavSpec& w) { w.DataBytes = 16000; }), true, 2},
                      WavCase{"list_chunk_before_data", With([](WavSpec& w) { w.ExtraChunk = e5test::ListChunk(); }),
                              true, 1},
                      WavCase{"no_channels", With([](WavSpec& w) { w.Channels = 0; }), false, 0},
                      WavCase{"three_channels", With([](WavSpec& w) { w.Channels = 3; }), false, 0},
                      WavCase{"zero_bits", With([](WavSpec& w) { w.Bits = 0; }), false, 0},
                      WavCase{"24_bits", With([](WavSpec& w) { w.Bits = 24; }), false, 0},
                      WavCase{"zero_rate", With([](WavSpec& w) { w.Rate = 0; }), false, 0},
                      WavCase{"data_size_beyond_file", With([](WavSpec& w) { w.DeclaredSize = 1601; }), false, 0},
                      WavCase{"huge_data_size", With([](WavSpec& w) { w.DeclaredSize = 0xFFFFFFFF; }), false, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Sound, ShortFilesAndMissingDataChunkAreRefused) {
  WavInfo info;
  EXPECT_FALSE(ParseWav("", info));
  // A plain WAV header takes 44 bytes, so 40 end inside it, before the size of the data.
  EXPECT_FALSE(ParseWav(MakeWav(WavSpec{}).substr(0, 40), info));
  std::string noData = MakeWav(WavSpec{});
  // The new name is four bytes long too, so all sizes and offsets stay right and only the data
  // chunk is absent.
  noData.replace(noData.find("data"), 4, "junk");
  EXPECT_FALSE(ParseWav(noData, info));
}

TEST(Sound, VolumeInHundredthsOfADecibelToGain) {
  EXPECT_FLOAT_EQ(GainOfVolume(0), 1.0f);
  // The gain is 10 to the power of volume / 2000: -2000 gives 0.1 and -10000 gives 0.00001. Values
  // above 0 are held at 1.
  EXPECT_NEAR(GainOfVolume(-2000), 0.1f, 1e-6);
  EXPECT_NEAR(GainOfVolume(-10000), 1e-5f, 1e-9);
  EXPECT_FLOAT_EQ(GainOfVolume(5500), 1.0f);  // never louder than the sample
}

class Samples : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("a.wav", MakeWav(WavSpec{}));
    dir.Write("long.wav", MakeWav(With([](WavSpec& w) { w.DataBytes = 64000; })));  // 4 s
    dir.Write("bad.wav", MakeWav(With([](WavSpec& w) { w.Bits = 0; })));
  }
  void TearDown() override { SoundClose(); }
  orvtest::TempDir dir;
  orvtest::ScopedCwd cwd{dir.Path()};
};

TEST_F(Samples, FreedSlotIsReusedAndOnlyTheLastShrinksTheList) {
  EXPECT_EQ(LoadSample("a.wav", 0, ""), 0);
  EXPECT_EQ(LoadSample("a.wav", 0, ""), 1);
  EXPECT_EQ(LoadSample("a.wav", 0, ""), 2);
  // Slot 2 is still in use and its number must stay valid, so the list keeps its length and slot 1
  // is only marked as not loaded. The next load takes that gap before adding a slot.
  FreeSample(1);
  EXPECT_EQ(SampleSlots().size(), 3u);
  EXPECT_FALSE(SampleSlots()[1].Loaded);
  EXPECT_EQ(LoadSample("a.wav", 0, ""), 1);
  FreeSample(2);
  EXPECT_EQ(SampleSlots().size(), 2u);
  FreeSample(7);   // ignored
  FreeSample(-1);  // ignored
  EXPECT_EQ(SampleSlots().size(), 2u);
}

// Slot 0 is a valid answer, so failure needs -1. Each kind of failure leaves the list empty: no
// file, a refused format, and no package.
TEST_F(Samples, FailureAnswersMinusOneAndTakesNoSlot) {
  EXPECT_EQ(LoadSample("missing.wav", 0, ""), -1);
  EXPECT_EQ(LoadSample("bad.wav", 0, ""), -1);
  EXPECT_EQ(LoadSample("missing.dpc", 1, "a.wav"), -1);
  EXPECT_TRUE(SampleSlots().empty());
  const std::string log = orvtest::ReadFileBytes(dir / "Vextrel_Log.txt");
  EXPECT_NE(log.find("File not found \"missing.wav\"."), std::string::npos);
  EXPECT_NE(log.find("Sound \"bad.wav\""), std::string::npos);
}

TEST_F(Samples, FromAPackageEntry) {
  // The second entry is just four bytes, so it is found in the package but refused as a WAV.
  dir.Write("sounds.dpc", orvtools::BuildDpc({{"beep.wav", MakeWav(WavSpec{})}, {"bad.wav", "RIFF"}}));
  orv::ForgetResolvedFolders();
  // Entry names match without regard to case, and the log shows the name as the caller wrote it.
  EXPECT_EQ(LoadSample("sounds.dpc", 1, "BEEP.WAV"), 0);
  EXPECT_EQ(LoadSample("sounds.dpc", 1, "bad.wav"), -1);
  EXPECT_EQ(LoadSample("sounds.dpc", 1, "none.wav"), -1);
  EXPECT_EQ(SampleSlots().size(), 1u);
  const std::string log = orvtest::ReadFileBytes(dir / "Vextrel_Log.txt");
  EXPECT_NE(log.find("Sound \"BEEP.WAV\" (~1 sec.) loaded successfully from "
                     "package \"sounds.dpc\"."),
            std::string::npos);
}

TEST_F(Samples, VolumeAndPositionOfValidSlotsOnly) {
  const int32_t s = LoadSample("a.wav", 0, "");
  ASSERT_EQ(s, 0);
  EXPECT_EQ(SampleSlots()[0].Volume, 0);
  SetSampleVolume(s, 50);
  // Percent becomes hundredths of a decibel as (percent - 100) * 100: 50 gives -5000 and 0 gives
  // -10000. A new sample starts at 0, which is full volume.
  EXPECT_EQ(SampleSlots()[0].Volume, -5000);
  SetSampleVolume(s, 0);
  EXPECT_EQ(SampleSlots()[0].Volume, -10000);
  SetSample3DPosition(s, 1.5, -2, 3);
  const TVector3d p = GetSample3DPosition(s);
  EXPECT_EQ(p.X, 1.5);
  EXPECT_EQ(p.Y, -2);
  EXPECT_EQ(p.Z, 3);
  // Slots outside the list or freed are ignored, not written.
  for (int32_t bad : {-1, 1, 1000}) {
    SetSampleVolume(bad, 10);
    SetSample3DPosition(bad, 9, 9, 9);
    const TVector3d q = GetSample3DPosition(bad);
    EXPECT_EQ(q.X, 0);
    EXPECT_EQ(q.Y, 0);
    EXPECT_EQ(q.Z, 0);
  }
  EXPECT_EQ(SampleSlots().size(), 1u);
  const std::string log = orvtest::ReadFileBytes(dir / "Vextrel_Log.txt");
  EXPECT_NE(log.find("Sound \"a.wav\" (~1 sec.) loaded successfully."), std::string::npos);
}

TEST_F(Samples, PlayingASampleStillSoundingTakesASecondVoice) {
  DirectSoundInit();
  DirectSoundInit();  // once only
  // The sample lasts 4 s, so the first voice is still sounding when the second call comes and
  // cannot be reused.
  const int32_t s = LoadSample("long.wav", 0, "");
  PlaySample(s);
  EXPECT_EQ(VoiceCount(), 1u);
  PlaySample(s);
  EXPECT_EQ(VoiceCount(), 2u);
  PlaySample(5);  // ignored
  EXPECT_EQ(VoiceCount(), 2u);
  SoundClose();
  const std::string log = orvtest::ReadFileBytes(dir / "Vextrel_Log.txt");
  // First and last position agree only if the message is not repeated, so the second
  // DirectSoundInit logged nothing more.
  EXPECT_EQ(log.find("Direct Sound has been initialized."), log.rfind("Direct Sound has been initialized."));
  EXPECT_NE(log.find("Direct Sound has been freed and closed."), std::string::npos);
  EXPECT_EQ(log.find("Couldn't"), std::string::npos);
}

TEST_F(Samples, MusicPlaysStopsAndLoopsOnTheSecondCheck) {
  dir.Write("short.wav", MakeWav(With([](WavSpec& w) { w.DataBytes = 160; })));  // 10 ms
  PlayMusic("nothing.wav", 1);
  EXPECT_FALSE(IsMusicPlaying());
  PlayMusic("bad.wav", 1);
  EXPECT_FALSE(IsMusicPlaying());
  // This file is long enough to be still playing at the next line, so the silence after StopMusic
  // is the work of that call.
  PlayMusic("long.wav", 0);
  EXPECT_TRUE(IsMusicPlaying());
  StopMusic();
  EXPECT_FALSE(IsMusicPlaying());

  PlayMusic("short.wav", 1);
  // 10 ms of sound: it ends soon, however slowly a busy machine mixes it.
  for (int i = 0; i < 500 && IsMusicPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(IsMusicPlaying());
  // Looping is not done by the player itself: even with the loop argument set, the music falls
  // silent at its end, and this check starts it again.
  SoundMusicLoopCheck();
  EXPECT_TRUE(IsMusicPlaying());
  const std::string log = orvtest::ReadFileBytes(dir / "Vextrel_Log.txt");
  EXPECT_NE(log.find("File \"nothing.wav\" not found!"), std::string::npos);
  EXPECT_NE(log.find("Error while openning MCI device!"), std::string::npos);
  EXPECT_NE(log.find("MCI device opened."), std::string::npos);
}

}  // namespace
