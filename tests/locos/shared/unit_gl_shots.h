#pragma once
// What the units' own gl tests share: the unit picked from the demo world's files, the noon scene
// it is drawn in, the eye placed, the frames compared pixel by pixel, and main()'s run of the
// engine window that writes the frames beside the test for a look before the tests read them.
// The unit's test file keeps its shots, its drawing of each and its assertions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound_sink.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace orvtest {

// The unit of the given type and number from the demo world, as the program's settings name it;
// folder is its number's folder below the locomotives' ("chs7\\001").
inline void SelectDemoUnit(std::uint16_t type, const char* number, const std::string& folder) {
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", number, 1, 1.0}, TSettingsItem{"WagsName", "green", 0, 0}};
  SettingsItemCount = 2;
  LocomotiveType = type;
  RoutePath = "demo";
  LocoFolder = folder;
}

// Every model and texture place the unit's load counted is filled.
inline bool LocoFilesAllLoaded() {
  bool loaded = true;
  for (int i = 1; i <= LocoModelCount; ++i) loaded = loaded && LocoModels[static_cast<std::size_t>(i)] != 0;
  for (int i = 1; i <= LocoTextureCount; ++i) loaded = loaded && LocoTextures[static_cast<std::size_t>(i)] != 0;
  return loaded;
}

// Noon in daylight, section 1 at the origin, the cab frame's y along the world's y, standing.
inline void SetNoonScene() {
  SimClock = 12 * 3600;
  Hour = 12;
  Minute = 0;
  SunriseHour = 5;
  SunsetHour = 22;
  Lighting = 1;
  IsNight = 0;
  LocoSections[1].DrawX = LocoSections[1].DrawY = LocoSections[1].Z = 0;
  ViewHeading = 90;
  ViewPitch = 0;
  TrainSpeedAbs = 0;
  FrameScale = 100;
}

// The eye at (ex, ey, ez) looking at (tx, ty, tz), z up.
inline void LookAt(double ex, double ey, double ez, double tx, double ty, double tz) {
  orv::Gl.MatrixMode(0);
  orv::Gl.LoadIdentity();
  orv::Gl.LookAt(ex, ey, ez, tx, ty, tz, 0, 0, 1);
}

// While one lives, the pictures a weak computer shows keep the rows they were loaded with (the
// cab's turning of them does nothing): the frame shows what an unturned picture would look like.
class PictureRowsAsLoaded {
 public:
  PictureRowsAsLoaded() : saved_(orv::Gl.TextureRowsTurned) {
    orv::Gl.TextureRowsTurned = [](bool) {};
  }
  ~PictureRowsAsLoaded() { orv::Gl.TextureRowsTurned = saved_; }
  PictureRowsAsLoaded(const PictureRowsAsLoaded&) = delete;
  PictureRowsAsLoaded& operator=(const PictureRowsAsLoaded&) = delete;

 private:
  void (*saved_)(bool);
};

// A section as the main program places it: section 1 at the origin, section 2 `length` behind
// it, each with its own body model (none: not drawn) and texture, then the unit's section drawing.
inline void DrawPlacedSection(int section, float length, void (*drawSection)(std::int32_t)) {
  const TLocoSection& s = LocoSections[static_cast<std::size_t>(section)];
  Vx.BeginObj3D();
  Vx.Position3D(0, section == 1 ? 0.0f : -length, 0);
  Vx.Color3D(0xFFFFFF, 255, 0, 0);
  Vx.SetTexture(static_cast<TTextureHandle>(s.BodyTexture));
  if (s.BodyModel != 0) Vx.DrawModel(static_cast<TModelHandle>(s.BodyModel), 0, 1);
  drawSection(section);
  Vx.EndObj3D();
}

// The pixels that clearly differ between two frames in the box x0 ≤ x < x1, y0 ≤ y < y1 (from the
// top left); an x1 or y1 below 0 stands for the first frame's width or height.
inline int Differing(const GlFrame& a, const GlFrame& b, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  if (x1 < 0) x1 = a.width;
  if (y1 < 0) y1 = a.height;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = a.At(x, y), q = b.At(x, y);
      n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
    }
  return n;
}

// A weak computer's fixed picture where the render would be: the picture is the render's
// background, so within the box it stands as the render does, far closer to it than the same
// picture with its rows as loaded (PictureRowsAsLoaded). Returns the pixels that differ from the
// render (what the render draws over its background).
inline int ExpectPictureStandsAsTheRender(const GlFrame& render, const GlFrame& picture, const GlFrame& unturned,
                                          int x0, int y0, int x1, int y1) {
  const int upright = Differing(render, picture, x0, y0, x1, y1);
  EXPECT_LT(2 * upright, Differing(render, unturned, x0, y0, x1, y1)) << "the picture lies upside down";
  return upright;
}

// The pixels of the columns x0 ≤ x < x1 (x1 below 0: the frame's width) the predicate holds for.
inline int Count(const GlFrame& f, const std::function<bool(GlFrame::Rgb)>& pred, int x0 = 0, int x1 = -1) {
  return f.Count(x0, 0, x1 < 0 ? f.width : x1, f.height, pred);
}

// The gl test's main(): the engine window drawn until the draw procedure quits, the frames taken
// written beside the test under their names, then the tests. The sound sink the init procedure
// installed is taken away at the end.
inline int RunGlShots(int argc, char** argv, int width, int height, void (*init)(), void (*draw)(),
                      const GlFrame* shots, const char* const* names, int count) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  const std::filesystem::path here = std::filesystem::current_path();
  if (!RunEngineWindow(width, height, 60.0f, 0.05f, init, draw)) return 1;
  for (int i = 0; i < count; ++i)
    if (shots[i].width > 0)
      std::ofstream(here / names[i], std::ios::binary)
          << Bmp24(shots[i].width, shots[i].height, shots[i].rgba.data(), 4, false);
  const int result = RUN_ALL_TESTS();
  InstallSoundSink(nullptr);
  return result;
}

}  // namespace orvtest
