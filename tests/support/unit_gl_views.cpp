#include "tests/support/unit_gl_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace orvtest {
namespace {

const UnitGlViews* Unit = nullptr;

constexpr int kWidth = 400, kHeight = 300;
constexpr int kWheelSlot = 26;  // the shared wheelset model
constexpr float kSectionLength = 16.2f;

using Frame = GlFrame;

enum Shot {
  kCab,
  kCabWithoutShell,
  kCabWithoutDesk,
  kCabWithoutHandles,
  kCabWithoutNeedles,
  kCabWithoutOverlay,
  kCabWithoutLamps,
  kOutside,
  kOutsideWithoutWheels,
  kOutsideLowered,
  kOutsideWithoutSection2,
  kShots
};
const char* const kNames[kShots] = {"_cab.bmp",
                                    "_cab_no_shell.bmp",
                                    "_cab_no_desk.bmp",
                                    "_cab_no_handles.bmp",
                                    "_cab_no_needles.bmp",
                                    "_cab_no_overlay.bmp",
                                    "_cab_no_lamps.bmp",
                                    "_outside.bmp",
                                    "_outside_no_wheels.bmp",
                                    "_outside_lowered.bmp",
                                    "_outside_one_section.bmp"};
std::string NameOf(int shot) {
  return std::string(Unit->Prefix) + kNames[shot];
}
Frame Shots[kShots];
int FrameNumber = 0;
bool Loaded = false;
FakeSoundSink Sound;

void Init() {
  KeepLoadedLibraries();
  InstallSoundSink(&Sound);  // the sounds load without a device
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", Unit->LocNum, 1, 1.0},
                   TSettingsItem{"WagsName", "green", 0, 0}};
  SettingsItemCount = 2;
  LocomotiveType = Unit->TypeCode;
  RoutePath = "demo";
  ResetResourceLists();
  LoadSharedCabResources();
  Font2D = Vx.LoadFontFromFile("data/font.dft");
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Unit->Load();
  Unit->MakeReady();
  Loaded = LocoModelCount == Unit->ModelCount && LocoTextureCount == Unit->TextureCount &&
           SharedModel(kWheelSlot) != 0 && Font2D != 0 && (Unit->Section1BodyInCab || LocoSections[1].BodyModel != 0) &&
           LocoSections[2].BodyModel != 0;
  for (int i = 1; i <= LocoModelCount; ++i) Loaded = Loaded && LocoModels[static_cast<std::size_t>(i)] != 0;
  for (int i = 1; i <= LocoTextureCount; ++i) {
    const bool empty =
        std::find(Unit->EmptyTextures.begin(), Unit->EmptyTextures.end(), i) != Unit->EmptyTextures.end();
    Loaded = Loaded && (LocoTextures[static_cast<std::size_t>(i)] != 0) != empty;
  }
}

void SetScene(bool raised) {
  SimClock = 12 * 3600;
  Hour = 12;
  Minute = 0;
  SunriseHour = 5;
  SunsetHour = 22;
  Lighting = 1;
  IsNight = 0;
  LocoSections[1].DrawX = LocoSections[1].DrawY = LocoSections[1].Z = 0;
  ViewHeading = 90;  // the cab frame's y along the world's y
  ViewPitch = 0;
  TrainSpeedAbs = 0;
  FrameScale = 100;
  CurrentPage = 0;
  ScreenWidth = kWidth;
  ScreenHeight = kHeight;
  CabLightIntensity = 0;
  for (int s = 1; s <= 2; ++s) LocoSections[static_cast<std::size_t>(s)].PantographSymbols[0].Raised = raised ? 1 : 0;
  // Needles off their rests, so taking them away shows.
  for (int g = 1; g <= GaugeCount; ++g) Gauges[static_cast<std::size_t>(g)].Needle = g <= 4 ? 5.0 : 0.5;
  if (Unit->Scene) Unit->Scene();
}

void LookAt(double ex, double ey, double ez, double tx, double ty, double tz) {
  orv::Gl.MatrixMode(0);
  orv::Gl.LoadIdentity();
  orv::Gl.LookAt(ex, ey, ez, tx, ty, tz, 0, 0, 1);
}

// Section 2 as the main program places it behind section 1: its body, then the unit's part.
void DrawSectionTwo() {
  const TLocoSection& s = LocoSections[2];
  Vx.BeginObj3D();
  Vx.Position3D(0, -kSectionLength, 0);
  Vx.Color3D(0xFFFFFF, 255, 0, 0);
  Vx.SetTexture(static_cast<TTextureHandle>(s.BodyTexture));
  Vx.DrawModel(static_cast<TModelHandle>(s.BodyModel), 0, 1);
  Unit->DrawSection(2);
  Vx.EndObj3D();
}

void Draw() {
  ++FrameNumber;
  // Two frames per shot: the second is read back.
  const int shot = (FrameNumber - 1) / 2;
  const bool capture = FrameNumber % 2 == 0;
  SetScene(shot != kOutsideLowered);
  // Parts taken away for this shot, put back after it.
  std::vector<std::pair<std::uint16_t*, std::uint16_t>> removed;
  const auto remove = [&removed](std::uint16_t& handle) {
    removed.emplace_back(&handle, handle);
    handle = 0;
  };
  const auto removeAll = [&remove](const std::vector<int>& models) {
    for (int m : models) remove(LocoModels[static_cast<std::size_t>(m)]);
  };
  if (shot == kCabWithoutShell) removeAll(Unit->Shell);
  if (shot == kCabWithoutDesk) removeAll(Unit->Desk);
  if (shot == kCabWithoutHandles) removeAll(Unit->Handles);
  if (shot == kCabWithoutNeedles) removeAll(Unit->Needles);
  if (shot == kCabWithoutLamps) removeAll(Unit->Lamps);
  if (shot == kOutsideWithoutWheels) remove(CommonModels[kWheelSlot]);
  if (shot <= kCabWithoutLamps) {
    CameraMode = 0;
    CabViewX = 0;
    LookAt(DriverEyeX, DriverEyeY, DriverEyeZ, Unit->LookX, Unit->LookY, Unit->LookZ);
  } else {
    CameraMode = 1;
    LookAt(24.0, -8.0, 5.0, 0, -8.0, 2.2);
  }
  Unit->DrawCab();
  if (shot >= kOutside) {
    // Section 1's own part, in its place, as the main program draws every section.
    Vx.BeginObj3D();
    Unit->DrawSection(1);
    Vx.EndObj3D();
  }
  if (shot >= kOutside && shot != kOutsideWithoutSection2) DrawSectionTwo();
  if (shot <= kCabWithoutLamps && shot != kCabWithoutOverlay) {
    Vx.Begin2D();
    Unit->DrawOverlay();
    Vx.End2D();
  }
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) *it->first = it->second;
  if (capture && shot < kShots) Shots[shot] = ReadBackBuffer(kWidth, kHeight);
  if (shot == kShots - 1 && capture) Vx.QuitEngine();
}

int Differing(const Frame& a, const Frame& b, int x0 = 0, int y0 = 0, int x1 = kWidth, int y1 = kHeight) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = a.At(x, y), q = b.At(x, y);
      n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
    }
  return n;
}

TEST(UnitGl, DemoFilesLoadThroughTheUnitsOwnLoad) {
  EXPECT_TRUE(Loaded) << "a model, texture or the font of the unit did not load from the demo world";
  std::string missing;
  for (int i = 1; i <= MissingFileCount; ++i) missing += MissingFiles[static_cast<std::size_t>(i)] + "\n";
  EXPECT_EQ(MissingFileCount, 0) << missing;
}

TEST(UnitGl, CabViewShowsShellDeskHandlesNeedlesAndStatusText) {
  for (int s = kCab; s <= kCabWithoutLamps; ++s) ASSERT_EQ(Shots[s].width, kWidth) << NameOf(s);
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutShell]), kWidth * kHeight / 5) << "the shell";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutDesk]), Unit->DeskPixels) << "the desk";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutHandles]), 40) << "the handles";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutNeedles]), 20) << "the needles";
  if (!Unit->Lamps.empty()) {
    EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutLamps]), 20) << "the lit lamps";
  }
  if (!Unit->StatusLine) {
    EXPECT_EQ(Differing(Shots[kCab], Shots[kCabWithoutOverlay]), 0) << "the overlay draws over the cab view";
    return;
  }
  const int* t = Unit->TextArea;
  const int* q = Unit->QuietArea;
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutOverlay], t[0], t[1], t[2], t[3]), 20) << "the status text";
  EXPECT_EQ(Differing(Shots[kCab], Shots[kCabWithoutOverlay], q[0], q[1], q[2], q[3]), 0);
}

TEST(UnitGl, OutsideBothSectionsOnTheirWheelsetsWithPantographs) {
  for (int s = kOutside; s < kShots; ++s) ASSERT_EQ(Shots[s].width, kWidth) << NameOf(s);
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideWithoutSection2]), kWidth * kHeight / 20) << "section 2";
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideWithoutWheels], 0, kHeight / 2), Unit->WheelPixels)
      << "the wheelsets";
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideLowered], 0, 0, kWidth, kHeight / 2), 100) << "the pantographs";
}

}  // namespace

int RunUnitGlViews(int argc, char** argv, const UnitGlViews& unit) {
  Unit = &unit;
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  const std::filesystem::path here = std::filesystem::current_path();
  if (!RunEngineWindow(kWidth, kHeight, 60.0f, 0.05f, &Init, &Draw)) return 1;
  for (int i = 0; i < kShots; ++i)
    if (Shots[i].width > 0)
      std::ofstream(here / NameOf(i), std::ios::binary)
          << Bmp24(Shots[i].width, Shots[i].height, Shots[i].rgba.data(), 4, false);
  const int result = RUN_ALL_TESTS();
  InstallSoundSink(nullptr);
  return result;
}

}  // namespace orvtest
