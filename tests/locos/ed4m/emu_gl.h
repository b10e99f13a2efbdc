#pragma once
// A multiple unit loaded by its own Load from the demo world's files and drawn by its own drawing
// through the real engine library, number by number: from the driver's seat the cab (against the
// same frame with the cab hidden); from outside the head car (against the frame without its
// body); and the train from the side, the cars drawn by the program's train drawing and the
// pantographs by the unit's: none, the first motor car's, both, and both lowered. Each part is
// found by what goes missing when it is taken away. The frames are written beside the test for a
// look (<series>_<number>_cab.bmp, ...). The ED4M's and the ED9M's gl tests include this with
// their unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/ed4m/ed4m.h"
#include "sim/world/shared_resources.h"
#include "sim/world/train_drawing.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace emugl {

constexpr int kWidth = 400, kHeight = 300;

// The unit under test: set by the test's own file before main runs the window.
struct GlUnit {
  std::uint16_t TypeCode;
  const char* Series;
  std::vector<std::string> Numbers;
  void (*Load)();
  void (*ResetVariables)();
  void (*DrawCab)();
  void (*DrawCars)();
  const EmuUnit& (*Unit)();
  int ModelCount;
};
GlUnit& Unit();

enum Shot {
  kCab,
  kCabHidden,
  kOutside,
  kOutsideWithoutBody,
  kNoPantographs,
  kFirstPantograph,
  kBoth,
  kLowered,
  kShots
};
const char* const kNames[kShots] = {"cab",        "cab_hidden",  "outside", "outside_no_body",
                                    "train_none", "train_first", "train",   "train_lowered"};

using Frame = orvtest::GlFrame;
using orvtest::Differing;
using orvtest::LookAt;
inline std::vector<std::vector<Frame>> Shots;  // by number, by shot
inline std::vector<bool> Loaded;
inline std::vector<std::string> Missing;
inline int FrameNumber = 0;
inline orvtest::FakeSoundSink Sound;

inline void LoadNumber(const std::string& number) {
  ResetResourceLists();
  ResetCabTables();
  ResetRunningGear();
  ResetPneumatics();
  Unit().ResetVariables();
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", number, std::atoi(number.c_str()), 0},
                   TSettingsItem{"WagsName", "green", 0, 0}};
  SettingsItemCount = 2;
  LocomotiveType = Unit().TypeCode;
  RoutePath = "demo";
  LocoFolder = std::string(Unit().Series) + "\\" + number;
  KlubInstalled = 1;
  WagonsAmount = 5;
  WagonsWithCondition = 2;
  LoadSharedCabResources();
  Unit().Load();
  bool loaded = LocoModelCount == Unit().ModelCount && LocoTextureCount == 4;
  for (int i = 1; i <= LocoModelCount; ++i) loaded = loaded && LocoModels[static_cast<std::size_t>(i)] != 0;
  for (int i = 1; i <= LocoTextureCount; ++i) loaded = loaded && LocoTextures[static_cast<std::size_t>(i)] != 0;
  Loaded.push_back(loaded);
  std::string missing;
  for (int i = 1; i <= MissingFileCount; ++i) missing += MissingFiles[static_cast<std::size_t>(i)] + "\n";
  Missing.push_back(missing);
  // The train behind the head car along -y, as the program places it.
  for (int n = 1; n <= WagonsAmount; ++n) {
    TVehicle& car = TrainCars[static_cast<std::size_t>(n)];
    car.PlaceX = car.Object.X = 0;
    car.PlaceY = car.Object.Y = -22.0 * n;
    car.Object.Z = 0;
    car.Object.AngleZ = 90;
  }
}

inline void Init() {
  orvtest::KeepLoadedLibraries();
  InstallSoundSink(&Sound);
  Shots.assign(Unit().Numbers.size(), std::vector<Frame>(kShots));
  LoadNumber(Unit().Numbers[0]);
}

inline void SetScene() {
  orvtest::SetNoonScene();
  TrainCoupled = 1;
  CurrentPage = 0;
  CabLightIntensity = 0;
  ScreenWidth = kWidth;
  ScreenHeight = kHeight;
  Bogies[1].Direction = 1;
  const EmuUnit& u = Unit().Unit();
  u.Controller = 2;
  u.PantographUp = 1;
  u.MainSwitch = 1;
  u.LineVoltage = u.AlternatingCurrent ? 25.0 : 3.0;
  for (int g = 1; g <= GaugeCount; ++g) Gauges[static_cast<std::size_t>(g)].Needle = 5.0;
}

inline void Draw() {
  ++FrameNumber;
  const int frame = (FrameNumber - 1) / 2;
  const bool capture = FrameNumber % 2 == 0;
  const int number = frame / kShots, shot = frame % kShots;
  if (number >= static_cast<int>(Unit().Numbers.size())) {
    Vx.QuitEngine();
    return;
  }
  if (shot == 0 && !capture && number > 0) LoadNumber(Unit().Numbers[static_cast<std::size_t>(number)]);
  SetScene();
  const EmuUnit& u = Unit().Unit();
  orvtest::ModelsAway away;
  const std::int32_t motorCars = u.MotorCars;
  if (shot < kOutside) {
    CameraMode = 0;
    CabViewX = 0;
    LookAt(DriverEyeX, DriverEyeY, DriverEyeZ, 0.85, 10.4, 2.75);
    if (shot != kCabHidden) Unit().DrawCab();
  } else if (shot < kNoPantographs) {
    CameraMode = 1;
    if (shot == kOutsideWithoutBody) away.Take(LocoModels[1]);
    LookAt(16.0, 16.0, 5.0, 0, 2, 2.0);
    Unit().DrawCab();
  } else {
    CameraMode = 1;
    if (shot == kNoPantographs) u.MotorCars = 0;
    if (shot == kFirstPantograph) u.MotorCars = 1;
    if (shot == kLowered) u.PantographUp = 0;
    LookAt(28.0, -33.0, 9.0, 0, -33.0, 4.5);
    Unit().DrawCab();
    DrawTrainCars();
    Unit().DrawCars();
  }
  away.PutBack();
  u.MotorCars = motorCars;
  if (capture)
    Shots[static_cast<std::size_t>(number)][static_cast<std::size_t>(shot)] = orvtest::ReadBackBuffer(kWidth, kHeight);
}

inline int RunAll(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  const std::filesystem::path here = std::filesystem::current_path();
  if (!orvtest::RunEngineWindow(kWidth, kHeight, 60.0f, 0.05f, &Init, &Draw)) return 1;
  for (std::size_t n = 0; n < Shots.size(); ++n)
    for (int i = 0; i < kShots; ++i) {
      const Frame& f = Shots[n][static_cast<std::size_t>(i)];
      if (f.width > 0)
        std::ofstream(here / (std::string(Unit().Series) + "_" + Unit().Numbers[n] + "_" + kNames[i] + ".bmp"),
                      std::ios::binary)
            << orvtest::Bmp24(f.width, f.height, f.rgba.data(), 4, false);
    }
  const int result = RUN_ALL_TESTS();
  InstallSoundSink(nullptr);
  return result;
}

// The checks of every number.
inline void CheckNumber(std::size_t n) {
  const std::string number = Unit().Numbers[n];
  ASSERT_LT(n, Shots.size());
  EXPECT_TRUE(Loaded[n]) << number << ": a model or texture did not load from the demo world";
  EXPECT_EQ(Missing[n], "") << number;
  const auto& s = Shots[n];
  for (int i = 0; i < kShots; ++i) ASSERT_EQ(s[static_cast<std::size_t>(i)].width, kWidth) << number << kNames[i];
  EXPECT_GT(Differing(s[kCab], s[kCabHidden]), kWidth * kHeight / 3) << number << ": the cab";
  EXPECT_GT(Differing(s[kOutside], s[kOutsideWithoutBody]), kWidth * kHeight / 20) << number << ": the head car";
  // Motor car 1 stands at y -22 (right of the middle as seen from +x), car 2 at -44 (left): their
  // roofs fill the upper half.
  EXPECT_GT(Differing(s[kFirstPantograph], s[kNoPantographs], 0, 0, kWidth, kHeight / 2), 40)
      << number << ": the first motor car's pantograph";
  EXPECT_GT(Differing(s[kBoth], s[kFirstPantograph], 0, 0, kWidth, kHeight / 2), 40)
      << number << ": the second motor car's pantograph";
  EXPECT_GT(Differing(s[kBoth], s[kLowered], 0, 0, kWidth, kHeight / 2), 40) << number << ": raised";
}

}  // namespace emugl
