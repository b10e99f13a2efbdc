// The 2ES5K's MSUD display through the real engine library: page 1 in its automatic form with
// known values rendered into the display's texture by frame-buffer object and by the back-buffer
// copy, then drawn over the window as the magnifier draws it (mirrored vertically) and read
// back: the page's orientation mark stands at the top left, the red set-point needle, the yellow
// numbers and the pale-yellow clock lie where the page puts them (frames es5k_msud_fbo.bmp,
// es5k_msud_copy.bmp). Then the cab's screen seen from in front of it: the render, and a weak
// computer's page picture standing as the render does (es5k_screen*.bmp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>

#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/es5k/es5k.h"
#include "sim/locos/es5k/es5k_cab.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "sim/world/shared_resources.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace {

constexpr int kWidth = 518, kHeight = 389;  // one display unit a pixel

using Frame = orvtest::GlFrame;
enum Shot { kFbo, kCopy, kScreenRendered, kScreenWeak, kScreenWeakUnturned, kShots };
const char* const kNames[kShots] = {"es5k_msud_fbo.bmp", "es5k_msud_copy.bmp", "es5k_screen.bmp",
                                    "es5k_screen_weak.bmp", "es5k_screen_weak_unturned.bmp"};
Frame Shots[kShots];
int FrameNumber = 0;
bool Loaded = false;
std::string LoadState;
orvtest::FakeSoundSink Sound;

void Init() {
  orvtest::KeepLoadedLibraries();
  InstallSoundSink(&Sound);
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", "001", 1, 1.0}, TSettingsItem{"WagsName", "green", 0, 0}};
  SettingsItemCount = 2;
  LocomotiveType = Es5kTypeCode;
  RoutePath = "demo";
  KlubInstalled = 1;
  ResetResourceLists();
  LoadSharedCabResources();
  Font2D = Vx.LoadFontFromFile("data/font.dft");
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Es5kLoad();
  Loaded = Es5kDisplayTexture != 0 && LocoTextureCount == 11 && LocoTextures[5] != 0 && Font2D != 0;
  LoadState = "target " + std::to_string(Es5kDisplayTexture) + ", textures " + std::to_string(LocoTextureCount) +
              ", page 1 " + std::to_string(LocoTextures[5]) + ", font " + std::to_string(Font2D);
}

void Draw() {
  ++FrameNumber;
  const int shot = (FrameNumber - 1) / 2;
  const bool capture = FrameNumber % 2 == 0;
  if (shot >= kShots) return;
  if (Vx.UseFBO) Vx.UseFBO(shot == kFbo ? 1 : 0);
  ScreenWidth = kWidth;
  ScreenHeight = kHeight;
  Es5kDisplayPage = 1;
  Es5kMotorMode = 1;
  Es5kSpeedSetting = 100;
  SpeedKmh = 0;
  Es5kCurrentLimit = 0;
  Hour = 12;
  Minute = 34;
  ClockSecond = 56;
  WeakComputer = shot == kScreenWeak || shot == kScreenWeakUnturned;
  if (!WeakComputer) Es5kRenderDisplay();
  if (shot <= kCopy) {
    Vx.Begin2D();
    Vx.DrawTexture2D_Simple(Es5kDisplayTexture, 0, 0, kWidth, kHeight, 0, 1);
    Vx.End2D();
  } else {
    // The screen filling the view, seen square on from in front of it.
    orvtest::SetNoonScene();
    CameraMode = 0;
    CabViewX = 0;
    const CabPose& at = Es5kDisplayScreen;
    const double lean = at.RX * std::numbers::pi / 180, d = 1.06 * Es5kDisplayScreenWidth;
    orvtest::LookAt(at.X, at.Y - d * std::cos(lean), at.Z + d * std::sin(lean), at.X, at.Y, at.Z);
    if (shot == kScreenWeakUnturned) {
      const orvtest::PictureRowsAsLoaded unturned;
      Es5kDrawCab();
    } else {
      Es5kDrawCab();
    }
  }
  if (capture) Shots[shot] = orvtest::ReadBackBuffer(kWidth, kHeight);
  if (shot == kShots - 1 && capture) {
    if (Vx.UseFBO) Vx.UseFBO(1);
    Vx.QuitEngine();
  }
}

bool Near(Frame::Rgb p, int r, int g, int b, int tolerance) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

class Es5kMsudGl : public ::testing::TestWithParam<int> {};

TEST_P(Es5kMsudGl, PageOneStandsUprightWithItsNeedleNumbersAndClock) {
  ASSERT_TRUE(Loaded) << "the unit's display pictures, its render target or the font did not load: " << LoadState;
  const Frame& f = Shots[GetParam()];
  ASSERT_EQ(f.width, kWidth);
  // The page's mark: its top-left corner, not its bottom-left.
  const auto mark = [](Frame::Rgb p) { return Near(p, 0xe0, 0xc0, 0x40, 50); };
  EXPECT_GT(f.Count(6, 6, 20, 20, mark), 100) << "no mark at the top left";
  EXPECT_EQ(f.Count(6, kHeight - 20, 20, kHeight - 6, mark), 0) << "the page lies upside down";

  // The set-point needle for 100 km/h: red along its line from the dial's centre.
  const double a = 0.0345 * 100 - 0.84;
  const int mx = static_cast<int>(90 - 0.5 * 67 * std::cos(a)), my = static_cast<int>(202 - 0.5 * 67 * std::sin(a));
  const auto red = [](Frame::Rgb p) { return p.r > 180 && p.g < 80 && p.b < 80; };
  EXPECT_GT(f.Count(mx - 4, my - 4, mx + 5, my + 5, red), 2) << "no red needle at " << mx << ", " << my;
  EXPECT_EQ(f.Count(90 - 60, 202 + 20, 90 - 20, 202 + 60, red), 0) << "a red needle where 0 would put it";

  // The yellow number of the setting, and the pale-yellow clock at the bottom right.
  const auto yellow = [](Frame::Rgb p) { return p.r > 200 && p.g > 200 && p.b < 60; };
  // The demo font's narrow digits leave about nine fully yellow pixels.
  EXPECT_GT(f.Count(25, 267, 70, 290, yellow), 5) << "no yellow number under the speed dial";
  const auto pale = [](Frame::Rgb p) { return p.r > 200 && p.g > 200 && p.b > 60 && p.b < 140; };
  EXPECT_GT(f.Count(435, 369, kWidth, kHeight, pale), 10) << "no clock at the bottom right";
  EXPECT_EQ(f.Count(435, 0, kWidth, 20, pale), 0) << "the clock at the top";
}

TEST(Es5kScreenGl, AWeakComputersPagePictureStandsAsTheRenderDoes) {
  ASSERT_TRUE(Loaded) << LoadState;
  for (int s = kScreenRendered; s < kShots; ++s) ASSERT_EQ(Shots[s].width, kWidth) << kNames[s];
  // The page picture is the render's background: in its place on the screen it is far closer to
  // the render than the same picture upside down, and its mark lies in the screen's upper half.
  orvtest::ExpectPictureStandsAsTheRender(Shots[kScreenRendered], Shots[kScreenWeak], Shots[kScreenWeakUnturned],
                                          kWidth / 8, kHeight / 8, 7 * kWidth / 8, 7 * kHeight / 8);
  const auto mark = [](Frame::Rgb p) { return Near(p, 0xe0, 0xc0, 0x40, 60); };
  const Frame& weak = Shots[kScreenWeak];
  EXPECT_GT(weak.Count(0, 0, kWidth / 2, kHeight / 2, mark), weak.Count(0, kHeight / 2, kWidth / 2, kHeight, mark))
      << "the page picture lies upside down";
}

INSTANTIATE_TEST_SUITE_P(RenderPaths, Es5kMsudGl, ::testing::Values(kFbo, kCopy),
                         [](const auto& info) { return std::string(info.param == kFbo ? "Fbo" : "BackBufferCopy"); });

}  // namespace

int main(int argc, char** argv) {
  return orvtest::RunGlShots(argc, argv, kWidth, kHeight, &Init, &Draw, Shots, kNames, kShots);
}
