// The ChS4 KVR loaded by its own Load from the demo world's files and drawn by its own cab drawing
// and page overlay through the real engine library: from the driver's seat the shell, the desk,
// the handles and switches and the needles (each found by what goes missing when it is taken
// away), the body only from outside, and page 9's drum picture at (50, 578). The frames are
// written beside the test for a look (chs4kvr_cab.bmp, chs4kvr_outside.bmp, chs4kvr_page9.bmp, ...).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/chs4kvr/chs4kvr.h"
#include "sim/locos/chs4kvr/chs4kvr_cab.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace {

// The pixel thresholds in the tests are fractions of this frame: 1024 x 768 / 20 is 39321 pixels
// and / 50 is 15728.
constexpr int kWidth = 1024, kHeight = 768;

using Frame = orvtest::GlFrame;
using orvtest::Differing;
using orvtest::LookAt;

// The order carries meaning. Draw takes every shot below kOutside from the driver's seat, the cab
// test asks for the run from kCab up to kCabWithoutNeedles, and kShots, being last, is the count
// that sizes the arrays.
enum Shot {
  kCab,
  kCabWithoutShell,
  kCabWithoutDesk,
  kCabWithoutHandles,
  kCabWithoutNeedles,
  kPage9,
  kOutside,
  kOutsideWithoutBody,
  kShots
};
// Indexed by Shot, so a shot added to the enum needs its file name at the same place here.
const char* const kNames[kShots] = {"chs4kvr_cab.bmp",
                                    "chs4kvr_cab_no_shell.bmp",
                                    "chs4kvr_cab_no_desk.bmp",
                                    "chs4kvr_cab_no_handles.bmp",
                                    "chs4kvr_cab_no_needles.bmp",
                                    "chs4kvr_page9.bmp",
                                    "chs4kvr_outside.bmp",
                                    "chs4kvr_outside_no_body.bmp"};
Frame Shots[kShots];
// Init sets this and the first test reads it, so a failed load is reported as a test failure with
// its message.
bool Loaded = false;
orvtest::FakeSoundSink Sound;

void Init() {
  orvtest::SelectDemoUnit(Chs4kvrTypeCode, "001", "");
  orvtest::StartUnitLoad(Sound);
  Font2D = Vx.LoadFontFromFile("data/font.dft");
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Chs4kvrLoad();
  Chs4kvrMakeReady();
  // The counts are compared first. The tables are read from entry 1, and a single zero handle in
  // the two loops below turns the flag false for good.
  Loaded = Font2D != 0 && LocoModelCount == Chs4kvrModelCount && LocoTextureCount == 13;
  for (int i = 1; i <= Chs4kvrModelCount; ++i) Loaded = Loaded && LocoModels[static_cast<std::size_t>(i)] != 0;
  for (int i = 1; i <= 13; ++i) Loaded = Loaded && LocoTextures[static_cast<std::size_t>(i)] != 0;
}

// Called at the start of each shot, so two cab frames share light, needles and drum position and
// differ only in the models taken away. It puts the page back to 0; the page 9 shot sets its own
// page afterwards.
void SetScene(bool raised) {
  orvtest::SetNoonScene();
  CurrentPage = 0;
  CabLightIntensity = 0;
  for (int k = 0; k < 2; ++k) LocoSections[1].PantographSymbols[static_cast<std::size_t>(k)].Raised = raised ? 1 : 0;
  for (int g = 1; g <= GaugeCount; ++g) Gauges[static_cast<std::size_t>(g)].Needle = g <= 4 ? 5.0 : 300;
  // Page9ShowsTheDrumPicture compares the frame with p157_10.bmp, the picture of this position;
  // the two must change together.
  Chs4kvrDrumPhase = 10;
}

void Draw(int shot) {
  SetScene(true);
  // Declared ahead of the drawing and alive until the function ends, so the models taken below are
  // still away when the cab is drawn.
  orvtest::ModelsAway away;
  if (shot == kCabWithoutShell) away.Take(LocoModels, {kKvrShell});
  if (shot == kCabWithoutDesk) away.Take(LocoModels, {kKvrDesk});
  if (shot == kCabWithoutHandles) away.Take(LocoModels, {kKvrController, kKvrReverser, kKvrPacketSwitch});
  if (shot == kCabWithoutNeedles)
    away.Take(LocoModels, {kKvrManometerNeedle, kKvrNeedle1, kKvrNeedle2, kKvrPositionNeedle});
  if (shot == kOutsideWithoutBody) away.Take(LocoModels, {kKvrBody});
  // Page 9 comes before kOutside as well, so it gets the seat's camera although it draws nothing
  // but the flat overlay.
  if (shot < kOutside) {
    CameraMode = 0;
    CabViewX = 0;
    // The eye in the cab frame (lifted 0.3 above the section's), looking down at the desk.
    LookAt(DriverEyeX, DriverEyeY, DriverEyeZ, DriverEyeX - 0.4, DriverEyeY + 1.0, DriverEyeZ - 0.55);
  } else {
    CameraMode = 1;
    LookAt(22.0, 4.0, 6.0, 0, 2.0, 2.5);
  }
  // The overlay is drawn alone between Begin2D and End2D, without the cab behind it. The outside
  // shots go through the same Chs4kvrDrawCab as the seat's, told apart by CameraMode.
  if (shot == kPage9) {
    CurrentPage = 9;
    Vx.Begin2D();
    Chs4kvrDrawOverlay();
    Vx.End2D();
  } else {
    Chs4kvrDrawCab();
  }
}

TEST(Chs4kvrGl, DemoFilesLoadThroughTheUnitsOwnLoad) {
  EXPECT_TRUE(Loaded) << "a model, texture or the font of the ChS4 KVR did not load from the demo world";
  orvtest::ExpectNoMissingFiles();
}

TEST(Chs4kvrGl, CabViewShowsShellDeskHandlesAndNeedles) {
  // The end of the range is exclusive, hence the + 1. The assertion stops the test before frames
  // that were not taken are compared.
  ASSERT_TRUE(orvtest::ShotsTaken(Shots, kNames, kCab, kCabWithoutNeedles + 1, kWidth));
  // The limits shrink with the part: 39321 pixels for the shell, then 500, 200 and 50 for the
  // needles. Each pair compares the full cab with the same view lacking one group of models.
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutShell]), kWidth * kHeight / 20) << "the shell and desk";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutDesk]), 500) << "the desk's boards";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutHandles]), 200) << "the handles and switches";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutNeedles]), 50) << "the needles";
}

TEST(Chs4kvrGl, Page9ShowsTheDrumPicture) {
  ASSERT_EQ(Shots[kPage9].width, kWidth);
  orvtest::BmpPicture drum;
  ASSERT_TRUE(drum.Load(orvtest::DistDir() / "data" / "chs4kvr" / "p157_10.bmp"));
  int same = 0, tried = 0;
  // Samples every fifth pixel in both directions and leaves out a border of two pixels.
  for (int y = 2; y < drum.h - 2; y += 5)
    for (int x = 2; x < drum.w - 2; x += 5) {
      const auto a = drum.At(x, y);
      const auto b = Shots[kPage9].At(50 + x, 578 + y);
      ++tried;
      // The three channel differences are summed: 13 in each gives 39 and counts as the same,
      // while 14, 13 and 13 give 40 and do not.
      same += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 40 ? 1 : 0;
    }
  // Nine tenths of the samples must be exceeded, which leaves room for some pixels to differ. A
  // picture too small to give any sample fails too, since 0 is not greater than 0.
  EXPECT_GT(same, tried * 9 / 10) << same << " of " << tried;
}

TEST(Chs4kvrGl, BodyFromOutside) {
  ASSERT_EQ(Shots[kOutside].width, kWidth);
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideWithoutBody]), kWidth * kHeight / 50) << "the body";
}

}  // namespace

int main(int argc, char** argv) {
  return orvtest::RunGlShots(argc, argv, kWidth, kHeight, &Init, &Draw, Shots, kNames, kShots);
}
