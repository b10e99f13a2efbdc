// The ChS8's files in the demo world that its load reads before the cab comes: every sound of its
// sound table, and the two terminal-assembly pages with a terminal drawn at each pin it registers.
#include <gtest/gtest.h>

#include <string>

#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/sound.h"
#include "sim/locos/chs8/chs8.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"

namespace orvtest::chs8 {
namespace {

TEST(Chs8DemoFiles, EverySoundOfTheLoadIsThere) {
  ScopedFakeSoundSink sink;
  ResetResourceLists();
  ScopedCwd cwd(DistDir());
  Chs8LoadSounds();
  for (int i = 1; i <= MissingFileCount; ++i) ADD_FAILURE() << MissingFiles[static_cast<std::size_t>(i)];
  for (int slot : {7, 13, 19, 23, 24, 25, 27, 28, 29, 30}) {
    EXPECT_FALSE(sink->Slots[static_cast<std::size_t>(slot)].Samples.empty()) << "slot " << slot;
    EXPECT_TRUE(sink->Slots[static_cast<std::size_t>(slot)].Looping) << "slot " << slot;
  }
  for (int slot : {10, 18, 20, 21, 22, 26}) {
    EXPECT_FALSE(sink->Slots[static_cast<std::size_t>(slot)].Samples.empty()) << "slot " << slot;
    EXPECT_FALSE(sink->Slots[static_cast<std::size_t>(slot)].Looping) << "slot " << slot;
  }
  // The converter hum is drawn from two files at each load: both are there.
  for (const char* file : {"Data\\sound\\chs8\\unipuls1.wav", "Data\\sound\\chs8\\unipuls2.wav"}) {
    LoadSoundSlot(file, 23, true);
    EXPECT_EQ(MissingFileCount, 0) << file;
    EXPECT_FALSE(sink->Slots[23].Samples.empty()) << file;
  }
  ResetResourceLists();
}

TEST(Chs8DemoFiles, TerminalPagesShowAScrewAtEveryPin) {
  ResetCircuitTables();
  ScopedCwd cwd(DistDir());
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Chs8BuildScheme();
  Chs8AddTerminalPins();
  ASSERT_EQ(TerminalPinCount, 491);
  BmpPicture pages[2];
  ASSERT_TRUE(pages[0].Load("data/chs8/klem_sborka1.bmp"));
  ASSERT_TRUE(pages[1].Load("data/chs8/klem_sborka2.bmp"));
  for (int i = 1; i <= TerminalPinCount; ++i) {
    const TTerminalPin& p = TerminalPins[static_cast<std::size_t>(i)];
    ASSERT_TRUE(p.Page == 11 || p.Page == 12) << "pin " << i;
    const BmpPicture& page = pages[p.Page - 11];
    ASSERT_TRUE(p.X + p.Radius < page.w && p.Y + p.Radius < page.h) << "pin " << i;
    // Brass beside the screw's slot, which crosses the centre.
    const BmpPicture::Rgb c = page.At(p.X + 3, p.Y + 3);
    EXPECT_TRUE(c.r > 150 && c.b < 120) << "pin " << i << " at " << p.X << "," << p.Y;
  }
  ResetCircuitTables();
}

}  // namespace
}  // namespace orvtest::chs8
