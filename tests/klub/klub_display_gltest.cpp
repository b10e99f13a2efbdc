// Both safety-device display layouts drawn by the real engine under the virtual display with
// fixed values; the frame is kept as klub_displays.bmp beside the tests and checked for the
// colours of its items in each half.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/klub_display.h"
#include "sim/world/klub_keypad.h"
#include "sim/world/signals.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"
#include "tools/demoworld/dmd_writer.h"
#include "tests/support/screenshot.h"

// The GL driver unloads itself when the window closes, so what it keeps for the 3D font is reported
// at exit with no module left to name it by. This program checks the display's pixels; the
// display's own code is leak-checked by its unit tests. (Present only under the leak checker.)
extern "C" void __lsan_disable() __attribute__((weak));
namespace {
[[maybe_unused]] const bool kLeaksOfThisProgramIgnored = [] {
  if (__lsan_disable) __lsan_disable();
  return true;
}();
}  // namespace

namespace fs = std::filesystem;

namespace {

constexpr int kW = 640, kH = 480;

std::vector<unsigned char> Frame;  // RGB rows from the top
int FrameCount = 0;

void SetFixedValues() {
  ResetKlubKeypadState();
  ResetSafetyDevices();
  ResetCabTables();
  Wheelsets[1].WheelSpeedKmh = 42.4f;
  KlubPermittedSpeed = 60;
  KlubTargetSpeed = 40;
  KlubTargetCoordinate = 1000;
  CabSignalLamp = 4;
  VigilanceAlarm = 1;
  KlubTrackNumber = 1;
  KlubEntryState = 1;
  NextSignalDistance = 850;
  NextTargetText = orv::Utf8ToCp1251("СВЕТОФОР");
  NextSignalTitle = "N2";
  Stations.assign(2, TStation{});
  Stations[1].Position = 10;
  Stations[1].Name = orv::Utf8ToCp1251("Озерки");
  StationCount = 1;
  CurrentSegment = 12;
  Hour = 12;
  Minute = 34;
  ClockSecond = 56;
  SimClock = 0;
  IsWriteStrip = 1;
  RouteCoordinate = 12345;
  TrainAcceleration = -0.3;
  LocoSections[1].Brake.BrakePipe.Pressure = 5.0f;
}

void DrawProc() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(40, double(kW) / kH, 0.05, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0, -0.6, 0.2, 0, 0, 0.2, 0, 0, 1);
  glDisable(GL_LIGHTING);
  DrawKlubDisplay(1, 1, 1, -0.13f, 0, 0, 0, 8.5f);
  DrawKlubDisplay2(1, 1, -1, 0.14f, 0, 0.06f, 0, 0, 8.5f);
  if (++FrameCount == 3) {
    std::vector<unsigned char> px(size_t(kW) * kH * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    Frame.assign(px.size(), 0);
    for (int y = 0; y < kH; ++y) std::copy_n(&px[size_t(kH - 1 - y) * kW * 3], kW * 3, &Frame[size_t(y) * kW * 3]);
    Vx.QuitEngine();
  }
}

void InitProc() {
  Font3D = Vx.CreateFont3D("Arial");
  // Small stand-in models for the lamp and the vigilance indicator in the shared slots.
  CommonModels.Resize(15);
  CommonModelCount = 14;
  CommonModels[3] = static_cast<std::uint16_t>(Vx.LoadModel("vigilance.dmd", 0, 0));
  CommonModels[13] = static_cast<std::uint16_t>(Vx.LoadModel("lamp.dmd", 0, 0));
  // The demo world's lamp glow.
  const fs::path glow = orvtest::DistDir() / "data" / "global" / "siglight";
  CommonModels.Resize(40);
  CommonModelCount = 39;
  CommonModels[39] = static_cast<std::uint16_t>(Vx.LoadModel((glow / "siglight.dmd").c_str(), 0, 0));
  CommonTextures.Resize(55);
  CommonTextureCount = 54;
  CommonTextures[54] = static_cast<std::uint16_t>(LoadTextureByExt((glow / "flare2.tga").string(), 0, NoColorKey));
}

// Pixels of the half [x0, x1) near the colour (R, G, B).
int Count(int x0, int x1, int r, int g, int b) {
  int n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = &Frame[(size_t(y) * kW + x) * 3];
      if (std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40) ++n;
    }
  return n;
}

TEST(KlubDisplayGl, BothLayoutsWithFixedValues) {
  const fs::path shot = fs::current_path() / "klub_displays.bmp";
  orvtest::TempDir dir;
  orvtest::ScopedCwd cwd(dir.Path());
  dir.Write("lamp.dmd", demoworld::WriteDmd(demoworld::Translated(demoworld::MakeBox(0.01f, 0.004f, 0.008f), -0.005f,
                                                                  -0.004f, -0.004f)));
  dir.Write("vigilance.dmd", demoworld::WriteDmd(demoworld::Translated(demoworld::MakeBox(0.012f, 0.002f, 0.012f),
                                                                       -0.006f, -0.003f, 0.1f)));
  ASSERT_TRUE(LoadEngineLibrary((orvtest::DistDir() / "libVextrel.so").string()));
  SetFixedValues();
  Vx.SetEngineInitParametrs(kW, kH, 32, 60, 0, 0, 0, 1);
  Vx.PleaseNoLogo();
  Vx.RegProcedure(pkInit, InitProc);
  Vx.RegProcedure(pkDraw, DrawProc);
  Vx.StartEngine();
  FreeEngineLibrary(false);
  ASSERT_EQ(Frame.size(), size_t(kW) * kH * 3);

  std::ofstream(shot, std::ios::binary) << orvtest::Bmp24(kW, kH, Frame.data(), 3, true);

  struct Colour {
    const char* name;
    int r, g, b;
  };
  const Colour colours[] = {{"green", 0x33, 0xFF, 0x33},
                            {"red", 0xFF, 0x33, 0x33},
                            {"yellow", 0xFF, 0xFF, 0x33},
                            {"orange", 0xFF, 0xBB, 0x00},
                            {"white", 0xFF, 0xFF, 0xFF}};
  for (const auto& half : {std::array{0, kW / 2}, std::array{kW / 2, kW}})
    for (const Colour& c : colours)
      EXPECT_GT(Count(half[0], half[1], c.r, c.g, c.b), 3) << c.name << " in the half from " << half[0];
  // Green is the bulk: digits, arc, clock, values and the text line.
  EXPECT_GT(Count(0, kW / 2, 0x33, 0xFF, 0x33), 400);
  EXPECT_GT(Count(kW / 2, kW, 0x33, 0xFF, 0x33), 400);

  Stations.clear();
  StationCount = 0;
  CommonModels.Resize(1);
  CommonModelCount = 0;
  CommonTextures.Resize(1);
  CommonTextureCount = 0;
  ResetKlubKeypadState();
  ResetSafetyDevices();
  LocoSections[1] = TLocoSection{};
  Wheelsets[1] = TWheelset{};
}

}  // namespace
