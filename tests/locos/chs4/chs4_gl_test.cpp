// The ChS4 loaded by its own Load from the demo world's files and drawn by its own cab drawing and
// page overlay through the real engine library: from the driver's seat the walls, the desk, the
// handles and switches and the needles (each found by what goes missing when it is taken away),
// the pantographs only from outside, and page 9's drum picture at (50, 578). The frames are
// written beside the test for a look (chs4_cab.bmp, chs4_outside.bmp, chs4_page9.bmp, ...).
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
#include "sim/locos/chs4/chs4.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace {

// Thresholds below are shares of this frame of 1024 x 768 = 786432 pixels, and the outside
// camera's comparison takes half of its height, so a new size moves the limits with it.
constexpr int kWidth = 1024, kHeight = 768;

using Frame = orvtest::GlFrame;
using orvtest::Differing;
using orvtest::LookAt;

// The order carries meaning. Draw gives the shots before kOutside the driver's eye and the rest
// the outside camera, and the cab test checks the run kCab to kCabWithoutNeedles as one range, so
// a new cab variant belongs inside that range.
enum Shot {
  kCab,
  kCabWithoutWalls,
  kCabWithoutDesk,
  kCabWithoutHandles,
  kCabWithoutNeedles,
  kPage9,
  kOutside,
  kOutsideLowered,
  kShots
};
// Indexed by Shot, so a name has to stand at its enumerator's place; otherwise a picture is
// written under another shot's name.
const char* const kNames[kShots] = {"chs4_cab.bmp",
                                    "chs4_cab_no_walls.bmp",
                                    "chs4_cab_no_desk.bmp",
                                    "chs4_cab_no_handles.bmp",
                                    "chs4_cab_no_needles.bmp",
                                    "chs4_page9.bmp",
                                    "chs4_outside.bmp",
                                    "chs4_outside_lowered.bmp"};
Frame Shots[kShots];
bool Loaded = false;
orvtest::FakeSoundSink Sound;

// The unit is chosen before its load, because the number folder 001 comes from that choice, and
// nodes 100 and 999 are registered ahead of Chs4Load, in the order the simulator's own start uses.
void Init() {
  orvtest::SelectDemoUnit(Chs4TypeCode, "001", "");
  orvtest::StartUnitLoad(Sound);
  Font2D = Vx.LoadFontFromFile("data/font.dft");
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Chs4Load();
  Chs4MakeReady();
  // From here on Loaded can only fall to false: each loop ands its handles in, so a single zero
  // handle fails the load test.
  Loaded = Font2D != 0 && LocoModelCount == 1 && LocoModels[1] != 0 && Chs4RsBacklightTexture != 0;
  for (std::uint32_t h :
       {Chs4CabWallsModel, Chs4CabDeskModel, Chs4ControllerModel, Chs4ManometerNeedleModel, Chs4PacketSwitchModel,
        Chs4MainSwitchDialModel, Chs4ReverserModel, Chs4PsIndicatorModel, Chs4AmmeterNeedleModel, Chs4LampModel,
        Chs4BodyModel, Chs4RsModel, Chs4RsBacklightModel, Chs4BodyTexture, Chs4DeskTexture, Chs4CabInsideTexture})
    Loaded = Loaded && h != 0;
  for (std::uint32_t t : Chs4LampTextures) Loaded = Loaded && t != 0;
  // Records 1 to 8 are the drum pictures p157_10 to p157_45.
  for (int i = 1; i <= 8; ++i) Loaded = Loaded && LocoTextures[static_cast<std::size_t>(i)] != 0;
}

// Runs before each shot because the shots share the simulator's globals. Setting CurrentPage back
// to 0 keeps page 9 from leaking into a later shot, and drum position 10 is what makes page 9 show
// p157_10.bmp, the picture its test compares.
void SetScene(bool raised) {
  orvtest::SetNoonScene();
  CurrentPage = 0;
  CabLightIntensity = 0;
  for (int k = 0; k < 2; ++k) LocoSections[1].PantographSymbols[static_cast<std::size_t>(k)].Raised = raised ? 1 : 0;
  for (int g = 1; g <= GaugeCount; ++g) Gauges[static_cast<std::size_t>(g)].Needle = g <= 4 ? 5.0 : 300;
  Chs4DrumPosition = 10;
}

void Draw(int shot) {
  SetScene(shot != kOutsideLowered);
  // Declared at function level, so it lives until the drawing calls at the end have run.
  orvtest::ModelsAway away;
  if (shot == kCabWithoutWalls) away.Take(Chs4CabWallsModel);
  if (shot == kCabWithoutDesk) away.Take(Chs4CabDeskModel);
  if (shot == kCabWithoutHandles) {
    away.Take(Chs4ControllerModel);
    away.Take(Chs4ReverserModel);
    away.Take(Chs4PacketSwitchModel);
  }
  if (shot == kCabWithoutNeedles) {
    away.Take(Chs4ManometerNeedleModel);
    away.Take(Chs4AmmeterNeedleModel);
  }
  if (shot < kOutside) {
    CameraMode = 0;
    CabViewX = 0;
    // The eye in the cab frame (lifted 0.3 above the section's), looking down at the desk.
    LookAt(DriverEyeX, DriverEyeY, DriverEyeZ, DriverEyeX, DriverEyeY + 1.0, DriverEyeZ - 0.55);
  } else {
    CameraMode = 1;
    LookAt(22.0, 4.0, 6.0, 0, 2.0, 2.5);
  }
  // Has to come after SetScene, which puts the page back to 0. The overlay is drawn between
  // Begin2D and End2D, without the cab behind it.
  if (shot == kPage9) {
    CurrentPage = 9;
    Vx.Begin2D();
    Chs4DrawOverlay();
    Vx.End2D();
  } else {
    Chs4DrawCab();
  }
}

TEST(Chs4Gl, DemoFilesLoadThroughTheUnitsOwnLoad) {
  EXPECT_TRUE(Loaded) << "a model, texture or the font of the ChS4 did not load from the demo world";
  orvtest::ExpectNoMissingFiles();
}

TEST(Chs4Gl, CabViewShowsWallsDeskHandlesAndNeedles) {
  ASSERT_TRUE(orvtest::ShotsTaken(Shots, kNames, kCab, kCabWithoutNeedles + 1, kWidth));
  // The limits follow the size of the part: walls must change more than 39321 pixels, the desk
  // more than 15728, while thin needles need just over 50.
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutWalls]), kWidth * kHeight / 20) << "the walls";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutDesk]), kWidth * kHeight / 50) << "the desk";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutHandles]), 200) << "the handles and switches";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutNeedles]), 50) << "the needles";
}

TEST(Chs4Gl, Page9ShowsTheDrumPicture) {
  ASSERT_EQ(Shots[kPage9].width, kWidth);
  orvtest::BmpPicture drum;
  ASSERT_TRUE(drum.Load(orvtest::DistDir() / "data" / "chs4" / "p157_10.bmp"));
  int same = 0, tried = 0;
  // Every fifth pixel is sampled, two pixels in from the edge. A sample matches when its three
  // channel differences add up to less than 40, so 10 + 15 + 14 = 39 passes and 40 does not; nine
  // tenths must match, which leaves room for small marks drawn over the picture.
  for (int y = 2; y < drum.h - 2; y += 5)
    for (int x = 2; x < drum.w - 2; x += 5) {
      const auto a = drum.At(x, y);
      const auto b = Shots[kPage9].At(50 + x, 578 + y);
      ++tried;
      same += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 40 ? 1 : 0;
    }
  EXPECT_GT(same, tried * 9 / 10) << same << " of " << tried;
}

TEST(Chs4Gl, PantographsFromOutside) {
  ASSERT_EQ(Shots[kOutside].width, kWidth);
  // Rows 0 to 383 alone are compared, and the two shots differ in nothing but the Raised flags
  // that SetScene writes.
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideLowered], 0, 0, kWidth, kHeight / 2), 100) << "the pantographs";
}

}  // namespace

int main(int argc, char** argv) {
  return orvtest::RunGlShots(argc, argv, kWidth, kHeight, &Init, &Draw, Shots, kNames, kShots);
}
