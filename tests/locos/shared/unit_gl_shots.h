#pragma once
// What the units' own gl tests share: the unit picked from the demo world's files and its load
// begun, the noon scene it is drawn in, the eye placed, the models taken away for a shot, the
// frames compared pixel by pixel, the checks several units make alike, and main()'s run of the
// engine window that writes the frames beside the test for a look before the tests read them.
// The unit's test file keeps its shots, its drawing of each and its own assertions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/reg_table.h"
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
// folder is its number's folder below the locomotives' ("chs7\\001"; empty: none).
inline void SelectDemoUnit(std::uint16_t type, const char* number, const std::string& folder) {
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", number, 1, 1.0}, TSettingsItem{"WagsName", "green", 0, 0}};
  SettingsItemCount = 2;
  LocomotiveType = type;
  RoutePath = "demo";
  LocoFolder = folder;
}

// A gl test's init before the unit's own load (the unit selected): the engine's libraries kept,
// the sounds loaded into `sound` without a device, the resource lists emptied and the shared cab
// resources loaded.
inline void StartUnitLoad(SoundSink& sound) {
  KeepLoadedLibraries();
  InstallSoundSink(&sound);
  ResetResourceLists();
  LoadSharedCabResources();
}

// No file the unit's load looked for is missing (those missing are listed).
inline void ExpectNoMissingFiles() {
  std::string missing;
  for (int i = 1; i <= MissingFileCount; ++i) missing += MissingFiles[static_cast<std::size_t>(i)] + "\n";
  EXPECT_EQ(MissingFileCount, 0) << missing;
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

// Models taken away for one shot: each handle taken is kept and zeroed, and all are put back
// when this goes.
class ModelsAway {
 public:
  ModelsAway() = default;
  ~ModelsAway() { PutBack(); }
  ModelsAway(const ModelsAway&) = delete;
  ModelsAway& operator=(const ModelsAway&) = delete;

  template <typename Handle>
  void Take(Handle& handle) {
    putBack_.emplace_back([&handle, kept = handle] { handle = kept; });
    handle = 0;
  }
  // The models of the given numbers in a table (LocoModels, CommonModels).
  void Take(RegTable<std::uint16_t>& models, std::span<const int> numbers) {
    for (const int m : numbers) Take(models[static_cast<std::size_t>(m)]);
  }
  void Take(RegTable<std::uint16_t>& models, std::initializer_list<int> numbers) {
    Take(models, std::span<const int>(numbers.begin(), numbers.size()));
  }
  // Every model taken so far put back now.
  void PutBack() {
    for (auto it = putBack_.rbegin(); it != putBack_.rend(); ++it) (*it)();
    putBack_.clear();
  }

 private:
  std::vector<std::function<void()>> putBack_;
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

// The cab view's parts, each found by what goes missing without it: the cab as a whole (over a
// third of the view), its desk and its handles.
inline void ExpectCabDeskAndHandles(const GlFrame& cab, const GlFrame& hidden, const GlFrame& withoutDesk,
                                    const GlFrame& withoutHandles) {
  EXPECT_GT(Differing(cab, hidden), cab.width * cab.height / 3) << "the cab";
  EXPECT_GT(Differing(cab, withoutDesk), 200) << "the desk";
  EXPECT_GT(Differing(cab, withoutHandles), 30) << "the handles";
}

// The outside view's parts, each found by what goes missing without it: the body (over a
// twentieth of the view; named `body`), the wheelsets in the lower half, the pantographs in the
// upper half.
inline void ExpectOutsideBodyWheelsAndPantographs(const GlFrame& outside, const GlFrame& withoutBody, const char* body,
                                                  const GlFrame& withoutWheels, const GlFrame& withoutPantographs,
                                                  int pantographPixels) {
  const int w = outside.width, h = outside.height;
  EXPECT_GT(Differing(outside, withoutBody), w * h / 20) << body;
  EXPECT_GT(Differing(outside, withoutWheels, 0, h / 2), 300) << "the wheelsets";
  EXPECT_GT(Differing(outside, withoutPantographs, 0, 0, w, h / 2), pantographPixels) << "the pantographs";
}

// Every shot first ≤ s < last was read back at the given width.
inline ::testing::AssertionResult ShotsTaken(const GlFrame* shots, const char* const* names, int first, int last,
                                             int width) {
  for (int s = first; s < last; ++s)
    if (shots[s].width != width)
      return ::testing::AssertionFailure() << names[s] << " is " << shots[s].width << " wide, not " << width;
  return ::testing::AssertionSuccess();
}

// The pixels of the columns x0 ≤ x < x1 (x1 below 0: the frame's width) the predicate holds for.
inline int Count(const GlFrame& f, const std::function<bool(GlFrame::Rgb)>& pred, int x0 = 0, int x1 = -1) {
  return f.Count(x0, 0, x1 < 0 ? f.width : x1, f.height, pred);
}

// The grey-green of a diesel cab's desk.
inline bool DeskGreyGreen(GlFrame::Rgb c) {
  return c.g > c.r + 5 && c.b > c.r && c.r > 25 && c.r < 150;
}

// The pale face of a dial.
inline bool DialFace(GlFrame::Rgb c) {
  return c.r > 170 && c.g > 170 && c.b > 150 && std::abs(c.r - c.b) < 50;
}

// A diesel's cab from the driver's seat: its desk's grey-green over a twelfth of the view, over
// 150 pixels of the dials' pale faces, and the shell most of the picture (without it the view
// changes over a third of the frame).
inline void ExpectDeskDialsAndShell(const GlFrame& cab, const GlFrame& withoutShell) {
  const int w = cab.width, h = cab.height;
  EXPECT_GT(Count(cab, DeskGreyGreen), w * h / 12) << "the desk";
  EXPECT_GT(Count(cab, DialFace), 150) << "the dials";
  EXPECT_GT(Differing(cab, withoutShell), w * h / 3) << "the shell";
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

// The draw procedure behind RunGlShots(..., drawShot, ...): each shot drawn in two frames, the
// second read back; the window quits after the last.
namespace shot_frames {
inline void (*DrawShot)(int shot) = nullptr;
inline GlFrame* Shots = nullptr;
inline int Count = 0, Width = 0, Height = 0, FrameNumber = 0;

inline void Draw() {
  ++FrameNumber;
  const int shot = (FrameNumber - 1) / 2;
  const bool capture = FrameNumber % 2 == 0;
  DrawShot(shot);
  if (capture && shot < Count) Shots[shot] = ReadBackBuffer(Width, Height);
  if (shot == Count - 1 && capture) Vx.QuitEngine();
}
}  // namespace shot_frames

// RunGlShots for a test that draws each shot in two frames: drawShot draws a frame of the shot
// it is given; the second frame of each is read back into shots.
inline int RunGlShots(int argc, char** argv, int width, int height, void (*init)(), void (*drawShot)(int shot),
                      GlFrame* shots, const char* const* names, int count) {
  shot_frames::DrawShot = drawShot;
  shot_frames::Shots = shots;
  shot_frames::Count = count;
  shot_frames::Width = width;
  shot_frames::Height = height;
  return RunGlShots(argc, argv, width, height, init, &shot_frames::Draw, shots, names, count);
}

}  // namespace orvtest
