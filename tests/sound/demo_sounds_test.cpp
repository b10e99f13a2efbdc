// The demo world's sounds: every file the start-up and the common set name, each a sound the
// slots accept.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sim/core/sound_sink.h"
#include "tests/support/tempdir.h"
#include "tools/demoworld/demoworld.h"

namespace orvtest {
namespace {

TEST(DemoSounds, EveryNamedSoundIsAUsableWav) {
  TempDir dir;
  demoworld::Out out(dir.Path());
  ASSERT_TRUE(demoworld::RunSteps(out, {"Folders", "Sounds"}));
  for (const char* name :
       {"coupling", "svistok", "395_1", "395_2", "epk", "curve", "395_5", "395_5_367", "klub_beep", "skorostemer",
        "Petarda", "radio", "relay", "brake_slipp", "TCRelease", "395_vpusk", "395_vypusk", "395_vypusk_367"}) {
    const std::string bytes = ReadFileBytes(dir / (std::string("data/sound/") + name + ".wav"));
    PcmSound sound;
    EXPECT_EQ(DecodeWav(bytes, sound), "") << name;
    EXPECT_EQ(sound.BitsPerSample, 16) << name;
    EXPECT_GT(sound.Data.size(), 1000u) << name;
  }
  PcmSound voice;
  EXPECT_EQ(DecodeWav(ReadFileBytes(dir / "routes/demo/scenaries/message1.wav"), voice), "");
}

}  // namespace
}  // namespace orvtest
