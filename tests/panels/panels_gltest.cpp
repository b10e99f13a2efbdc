// A drawn panel page through the real engine in a window under the virtual display: the plan
// page with a lamp, a manometer, a switch and a breaker on it, checked pixel by pixel in the
// engine's screenshot.
#include <GL/gl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr std::uint32_t kGlRgb = 0x1907;

struct Rgb {
  std::uint8_t r, g, b;
};
// Colours without blue survive the yellow hover tint wherever the pointer happens to be.
constexpr Rgb kGrey{128, 128, 128}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kOrange{255, 128, 0}, kYellowish{255, 255, 0};

std::uint16_t g_frames = 0;
std::uint8_t g_lampOn = 1;
float g_gaugeValue = 5.0f;
std::vector<std::uint8_t> g_frame;  // the fifth frame as drawn, RGBA rows from the bottom

std::uint16_t SolidTexture(int w, int h, Rgb c) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 3));
  for (std::size_t i = 0; i < pixels.size(); i += 3) {
    pixels[i] = c.r;
    pixels[i + 1] = c.g;
    pixels[i + 2] = c.b;
  }
  const TTextureHandle t = Vx.CreateTexture(w, h, kGlRgb, pixels.data());
  Vx.WriteTextureInfo(t, w, h, 0, 3);
  return static_cast<std::uint16_t>(t);
}

// A needle: a red bar two pixels wide down the middle of a transparent 8 x 8 picture.
std::uint16_t NeedleTexture() {
  constexpr std::uint32_t kGlRgba = 0x1908;
  std::vector<std::uint8_t> pixels(8 * 8 * 4, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 3; x <= 4; ++x) {
      std::uint8_t* p = &pixels[static_cast<std::size_t>((y * 8 + x) * 4)];
      p[0] = 255;
      p[3] = 255;
    }
  const TTextureHandle t = Vx.CreateTexture(8, 8, kGlRgba, pixels.data());
  Vx.WriteTextureInfo(t, 8, 8, 0, 4);
  return static_cast<std::uint16_t>(t);
}

void BuildPage() {
  ResetCabTables();
  ResetCircuitTables();
  ResetResourceLists();
  CommonTextures.Resize(1);
  for (int entry = 1; entry <= 57; ++entry) {
    Rgb c = kGrey;
    if (entry == 4) c = kOrange;      // breaker of kind 1, on
    if (entry == 11) c = kYellowish;  // manometer dial
    CommonTextures.Append() = entry == 12 ? NeedleTexture() : SolidTexture(8, 8, c);
  }
  CommonTextureCount = 57;
  TCabPage& plan = CabPages.Append();
  CabPageCount = 1;
  plan.Texture = SolidTexture(kWidth, kHeight, kGrey);
  plan.Width = kWidth;
  plan.Height = kHeight;
  CurrentPage = 1;

  IndicatorLampCount = 1;
  IndicatorLamps[1] = {
      &g_lampOn, 20, 20, 1.0f, 1, SolidTexture(20, 20, kRed), SolidTexture(20, 20, kRed), SolidTexture(20, 20, kRed),
      10,        255};
  RegisterGauge(&g_gaugeValue, 2, 1, 60, 20, 4.0f, 1.0f);  // 8 x 8 pictures at scale 4: 32 x 32
  Gauges[1].Needle = 5;
  RegisterCircuitElement(700, 0, 0, 1, 0, 0, 0, 0);
  RegisterPanelSwitch(700, 1, 1, 0, 0, 120, 20, 1.0f);
  for (auto& t : PanelSwitches[1].Textures) t = SolidTexture(20, 20, kGreen);
  RegisterBreaker(701, 160, 20, 1, 1, 1, 0.25f);  // 16 x 40
}

// The GL driver's libraries are unloaded at exit, and LeakSanitizer's scan can then trip over
// their stale thread-local blocks: everything loaded by now stays resident.
int PinLoadedLibrary(dl_phdr_info* info, size_t, void*) {
  if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

void Init() {
  dl_iterate_phdr(PinLoadedLibrary, nullptr);
  BuildPage();
}

void Draw() {
  Vx.Begin2D();
  DrawPanelPage();
  Vx.End2D();
  if (++g_frames == 5) {
    g_frame.assign(static_cast<std::size_t>(kWidth * kHeight * 4), 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, g_frame.data());
  }
  if (g_frames >= 6) Vx.QuitEngine();
}

// The pixel (x, y) of the frame, counted from the top left.
Rgb PixelAt(int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
  if (at + 3 >= g_frame.size()) return {0, 0, 0};
  return {g_frame[at], g_frame[at + 1], g_frame[at + 2]};
}

void ExpectColour(int x, int y, Rgb want, const char* what) {
  const Rgb got = PixelAt(x, y);
  EXPECT_NEAR(got.r, want.r, 8) << what;
  EXPECT_NEAR(got.g, want.g, 8) << what;
  EXPECT_NEAR(got.b, want.b, 8) << what;
}

TEST(PanelsGl, APanelPageIsDrawnWithItsLampGaugeSwitchAndBreaker) {
  const fs::path shot = fs::current_path() / "panel_page.bmp";  // kept beside the tests to look at
  orvtest::TempDir dir;
  {
    orvtest::ScopedCwd inDist(orvtest::DistDir());
    ASSERT_TRUE(LoadEngineLibrary("libVextrel.so"));
  }
  orvtest::ScopedCwd inTemp(dir.Path());
  ScreenWidth = kWidth;
  ScreenHeight = kHeight;
  Vx.PleaseNoLogo();
  Vx.RegProcedure(pkInit, &Init);
  Vx.RegProcedure(pkDraw, &Draw);
  Vx.SetEngineInitParametrs(kWidth, kHeight, 32, 0, 0, 0, 0, 0);
  Vx.StartEngine();
  ASSERT_FALSE(g_frame.empty()) << "no frame was drawn";
  std::ofstream(shot, std::ios::binary) << orvtest::Bmp24(kWidth, kHeight, g_frame.data(), 4, false);
  ExpectColour(300, 200, kGrey, "plan page");
  ExpectColour(30, 30, kRed, "lamp");
  ExpectColour(76, 36, kRed, "manometer needle over its dial");
  ExpectColour(64, 24, kYellowish, "dial beside the upright needle");
  ExpectColour(130, 30, kGreen, "closed switch");
  ExpectColour(168, 40, kOrange, "breaker switched on");
  EXPECT_EQ(PanelSwitches[1].DisplayState, -1);
}

}  // namespace
