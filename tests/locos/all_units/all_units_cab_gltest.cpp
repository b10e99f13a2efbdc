// Every locomotive unit's cab as its driver sees it after the load: each unit is loaded by its own
// Load from the demo world (number 001, ready to drive) and drawn by its own cab drawing through
// the real engine, from the program's own eye. Every needle pivot, every lamp the drawing draws at
// its model's origin and every text of the safety-device display is projected into the view from
// the place the drawing itself draws it at (the engine's matrices at the drawing's DrawModel and
// Write3D calls), and checked in the pixels:
//   - it lies inside the view;
//   - nothing covers it: the pixels there change when its model (or the display's texts) is
//     taken away;
//   - a gauge shows a light dial face round its pivot;
// and the windscreen shows the world: it matches the view with the cab hidden.
// One test case per unit; each case's process loads only its own unit (ctest runs the cases one
// by one). The driver's view of each is written beside the test for a look (cabgl_<unit>_cab.bmp).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/loco_units.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/camera.h"
#include "sim/main/startup_loco.h"
#include "sim/world/shared_resources.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;  // the program's 4:3 view at its view angle
constexpr std::uint32_t kSky = 0xE0B070;     // the clear colour behind everything (0xBBGGRR): a light sky

// A place the unit's own drawing puts at or beyond the edge of the driver's view, or where a part it
// draws itself stands before it: not a fault of the demo cab. Needles are named by their model's file and the order of
// their drawing ("strelka_amp#2"), texts by the order the display writes them in.
struct DrawingPlace {
  const char* Unit;
  const char* What;  // "needle <file>#<n>", "dial <file>#<n>", "lamp <file>", "text <n>"; "*" for all
  const char* Why;
};
const DrawingPlace kDrawingPlaces[] = {
    {"Chs4kvr", "needle strelka_amp2#3", "the meters at the left end of the row stand beyond the view's left edge"},
    {"Chs4kvr", "needle strelka_amp2#4", "the meters at the left end of the row stand beyond the view's left edge"},
    {"Chs4kvr", "needle strelka_amp2#5", "the meters at the left end of the row stand beyond the view's left edge"},
    {"Chs4kvr", "needle strelka_amp2#6", "the meters at the left end of the row stand beyond the view's left edge"},
    {"Es5k", "lamp *", "the top indicator rows stand at the view's top edge"},
    {"Chs4t", "text *", "the safety device's display is turned to the driver at the view's right edge (38 degrees)"},
    {"Chs7", "text 2", "the display's mode letter, at the right end of a display at the view's right edge"},
    {"Chs7", "text 3", "the display's clock, at the right end of a display at the view's right edge"},
    {"Chs2k", "needle strelka_red#2", "the brake-cylinder indicator is drawn at scale 0"},
    {"Chs2k", "dial strelka_red#2", "the brake-cylinder indicator is drawn at scale 0"},
    {"Chs8", "needle strelka_amp#8", "the instrument row runs on to x -0.69, beyond the view's left edge"},
    {"Chs8", "needle strelka_amp#9", "the instrument row runs on to x -0.69, beyond the view's left edge"},
    {"Chs8", "needle strelka_amp#10", "the instrument row runs on to x -0.69, beyond the view's left edge"},
    {"Chs8", "needle strelka_amp#11", "the instrument row runs on to x -0.69, beyond the view's left edge"},
    {"Chs8", "needle strelka_amp#12", "the instrument row runs on to x -0.69, beyond the view's left edge"},
    {"Es5k", "needle strelka_man_black#1",
     "the driver's brake valve stands before the lower manometer, on the eye's line"},
    {"Es5k", "needle strelka_man_red#1",
     "the driver's brake valve stands before the lower manometer, on the eye's line"},
    {"Es5k", "dial strelka_man_black#1",
     "the driver's brake valve stands before the lower manometer, on the eye's line"},
    {"Es5k", "dial strelka_man_red#1", "the driver's brake valve stands before the lower manometer, on the eye's line"},
};

// Places known to fail until their unit's demo cab is mended: the list shrinks as cabs are fixed.
// "*" stands for every place of its kind.
struct KnownFailure {
  const char* Unit;
  const char* What;
};
const std::vector<KnownFailure> kKnownFailures = {};

struct UnitRow {
  const char* Name;
  std::uint16_t TypeCode;
  // The windscreen's part of the view (fractions of width and height from the top left) that
  // shows the world through the glass.
  std::array<float, 4> Screen;
  // Lamp models (by file stem) the drawing does not draw at its model's origin, or not at all.
  std::vector<std::string> NotOriginLamps = {};
  // What the circuits have set up by the time the driver looks (the program runs them; the test
  // does not): the safety device's supply of a unit whose display takes it from a circuit.
  void (*Scene)() = nullptr;
};

// The ChS4T's and the ChS8's displays are fed by a circuit element, which is live once the
// circuits have settled after the load; so is the ChS8's supply of its controller-position
// figures, whose drawn brightness follows it only while the circuits are settled.
void Chs4tDisplayFed() {
  ElementById(15034).Potential = 1;
  SchemeSettled = 1;
}
void Chs8DisplayFed() {
  ElementById(150156).Potential = 1;
  ElementById(11201).Potential = 1;
  SchemeSettled = 1;
}

const std::vector<UnitRow>& Units() {
  static const std::vector<UnitRow> kUnits = {
      {"Chs4", 523, {0.4f, 0.2f, 0.75f, 0.5f}, {"lamp"}},
      {"Chs4kvr", 524, {0.3f, 0.22f, 0.8f, 0.55f}},
      {"Chs4t", 621, {0.32f, 0.2f, 0.88f, 0.5f}, {"lamp_small", "lamp"}, &Chs4tDisplayFed},
      {"Chs8", 812, {0.35f, 0.25f, 0.8f, 0.55f}, {}, &Chs8DisplayFed},
      {"Chs7", 822, {0.3f, 0.32f, 0.75f, 0.55f}},
      {"Chs2k", 343, {0.25f, 0.14f, 0.85f, 0.55f}, {"lamp_knopka"}},
      {"Vl80t", 880, {0.22f, 0.25f, 0.72f, 0.55f}, {"lamp"}},
      // The glass between the left pillar and the speed recorder, above the desk top.
      {"Vl82m", 882, {0.26f, 0.25f, 0.72f, 0.43f}, {"lamp"}},
      // The glass left of the speed recorder, which stands on the desk top before the right half of
      // the windscreen.
      {"Vl11m", 811, {0.25f, 0.25f, 0.65f, 0.49f}},
      {"Ep1m", 31714, {0.3f, 0.2f, 0.75f, 0.55f}},
      {"Es5k", 23152, {0.25f, 0.25f, 0.75f, 0.5f}},
      {"M62", 1462, {0.3f, 0.2f, 0.8f, 0.55f}},
      {"Te10u", 21014, {0.3f, 0.25f, 0.8f, 0.55f}, {"lamp"}},
      {"Tep70", 2070, {0.25f, 0.1f, 0.75f, 0.55f}},
      {"Ed4m", 3154, {0.3f, 0.36f, 0.72f, 0.62f}, {"lamp_rb", "lamp_preob", "lamp_vspom"}},
      {"Ed9m", 3159, {0.3f, 0.36f, 0.72f, 0.62f}},
  };
  return kUnits;
}

// ---- What the drawing drew, and where ----

using Matrix = std::array<float, 16>;  // column major, as GL keeps it

struct Drawn {
  TModelHandle Model;
  Matrix ModelView;
};
struct Written {
  std::string Text;
  Matrix ModelView;
};

Matrix Projection{};
std::array<int, 4> Viewport{};
std::map<TModelHandle, std::string> ModelFiles;  // handle -> file stem, as loaded
std::vector<Drawn> DrawnModels;
std::vector<Written> WrittenTexts;
bool Recording = false, SkipTexts = false;
std::set<TModelHandle> Hidden;  // models the drawing's calls leave out in this shot

TModelHandle (*EngineLoadModel)(const char*, std::uint8_t, std::uint8_t) = nullptr;
void (*EngineDrawModel)(TModelHandle, std::int32_t, std::uint8_t) = nullptr;
void (*EngineWrite3D)(TFont3DHandle, const char*) = nullptr;

Matrix Current(GLenum which) {
  Matrix m{};
  glGetFloatv(which, m.data());
  return m;
}

std::string Stem(std::string_view file) {
  std::string name(file);
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

TModelHandle RecordLoad(const char* file, std::uint8_t scale, std::uint8_t invert) {
  const TModelHandle h = EngineLoadModel(file, scale, invert);
  if (h != 0 && file != nullptr) ModelFiles[h] = Stem(file);
  return h;
}
void RecordDraw(TModelHandle model, std::int32_t frame, std::uint8_t smooth) {
  if (Recording) DrawnModels.push_back({model, Current(GL_MODELVIEW_MATRIX)});
  if (!Hidden.contains(model)) EngineDrawModel(model, frame, smooth);
}
void RecordWrite(TFont3DHandle font, const char* text) {
  if (Recording && text != nullptr && *text != 0) WrittenTexts.push_back({text, Current(GL_MODELVIEW_MATRIX)});
  if (!SkipTexts) EngineWrite3D(font, text);
}

// A point of a model's frame in the view's pixels, from the top left; false behind the eye.
bool Project(const Matrix& mv, float x, float y, float z, float& px, float& py) {
  const auto mul = [](const Matrix& m, const std::array<float, 4>& v) {
    std::array<float, 4> r{};
    for (int i = 0; i < 4; ++i)
      r[static_cast<std::size_t>(i)] =
          m[static_cast<std::size_t>(i)] * v[0] + m[static_cast<std::size_t>(4 + i)] * v[1] +
          m[static_cast<std::size_t>(8 + i)] * v[2] + m[static_cast<std::size_t>(12 + i)] * v[3];
    return r;
  };
  const std::array<float, 4> clip = mul(Projection, mul(mv, {x, y, z, 1}));
  if (clip[3] <= 1e-6f) return false;
  px = static_cast<float>(Viewport[0]) + (clip[0] / clip[3] + 1) / 2 * static_cast<float>(Viewport[2]);
  py = static_cast<float>(Viewport[1] + Viewport[3]) - (clip[1] / clip[3] + 1) / 2 * static_cast<float>(Viewport[3]);
  return true;
}

struct Box {
  float X0 = 1e9f, Y0 = 1e9f, X1 = -1e9f, Y1 = -1e9f;
  bool Front = true;  // every corner in front of the eye
  void Add(float x, float y) {
    X0 = std::min(X0, x);
    Y0 = std::min(Y0, y);
    X1 = std::max(X1, x);
    Y1 = std::max(Y1, y);
  }
  bool Inside(int w, int h) const {
    return Front && X0 >= 0 && Y0 >= 0 && X1 < static_cast<float>(w) && Y1 < static_cast<float>(h);
  }
};

Box BoxOf(const Matrix& mv, const std::vector<std::array<float, 3>>& points) {
  Box b;
  for (const auto& p : points) {
    float x = 0, y = 0;
    if (!Project(mv, p[0], p[1], p[2], x, y)) b.Front = false;
    b.Add(x, y);
  }
  return b;
}

// ---- The run: one unit after another, each in a few shots of two frames ----

enum Shot { kCab, kHidden, kNoNeedles, kNoLamps, kNoTexts, kShotCount };
const char* const kShotNames[kShotCount] = {"cab", "hidden", "no_needles", "no_lamps", "no_texts"};

struct UnitShots {
  bool Loaded = false;
  std::string Missing;
  std::array<orvtest::GlFrame, kShotCount> Frames;
  std::vector<Drawn> Models;
  std::vector<Written> Texts;
  Matrix CabFrame{};
  bool HasCabFrame = false;
  std::set<TModelHandle> Needles, Lamps;
  std::map<TModelHandle, Box> LampBoxes;
  std::map<TModelHandle, std::string> Files;
  bool Klub = false;
};

std::vector<const UnitRow*> Selected;
std::vector<UnitShots> Results;
std::size_t Running = 0;
int FrameInUnit = 0;
orvtest::FakeSoundSink Sound;
// The loads' random start states, the same in every run: each unit's load starts from seed 1.
std::mt19937 Draws;

bool IsNeedle(const std::string& stem) {
  return stem.find("strelka") != std::string::npos || stem.starts_with("ukaz");
}
bool IsLamp(const UnitRow& row, const std::string& stem) {
  if (!stem.starts_with("lamp")) return false;
  return std::find(row.NotOriginLamps.begin(), row.NotOriginLamps.end(), stem) == row.NotOriginLamps.end();
}

void LoadUnit(const UnitRow& row, UnitShots& out) {
  Draws.seed(1);
  ResetResourceLists();
  ResetCabTables();
  ResetRunningGear();
  ResetPneumatics();
  ModelFiles.clear();
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", "001", 1, 1.0}, TSettingsItem{"WagsName", "green", 0, 0}};
  SettingsItemCount = 2;
  LocomotiveType = row.TypeCode;
  RoutePath = "demo";
  CabViewY = CabViewZ = 0;
  SetLocoConstants();
  LoadSharedCabResources();
  const TLocoUnit* unit = FindLocoUnit(row.TypeCode);
  if (unit == nullptr || unit->Load == nullptr || unit->DrawCab == nullptr) return;
  unit->Load();
  if (unit->MakeReady != nullptr) unit->MakeReady();
  out.Klub = KlubInstalled == 1 || Klub2Installed == 1;
  for (int i = 1; i <= MissingFileCount; ++i) out.Missing += MissingFiles[static_cast<std::size_t>(i)] + "\n";
  out.Loaded = LocoModelCount > 0;
  out.Files = ModelFiles;
  // Every model loaded for the unit, its own and the shared cab parts, whatever table holds it.
  for (const auto& [h, stem] : ModelFiles) {
    if (IsNeedle(stem)) out.Needles.insert(h);
    if (IsLamp(row, stem)) out.Lamps.insert(h);
  }
}

void DrawUnitShot(const UnitRow& row, UnitShots& u, Shot shot, bool record) {
  orvtest::SetNoonScene();
  CabLightIntensity = 0;  // daylight: the cab lamp is off
  CurrentPage = 0;
  CameraMode = 0;
  // The program's start: the eye on the driver's seat, looking ahead (the unit's load may have
  // moved it up or down).
  CabViewX = 0;
  CabViewTurn = CabViewPitch = 0;
  glClearColor(static_cast<float>(kSky & 0xFF) / 255, static_cast<float>((kSky >> 8) & 0xFF) / 255,
               static_cast<float>((kSky >> 16) & 0xFF) / 255, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  orv::Gl.MatrixMode(0);
  orv::Gl.LoadIdentity();
  ApplyCamera();
  Projection = Current(GL_PROJECTION_MATRIX);
  glGetIntegerv(GL_VIEWPORT, Viewport.data());
  if (shot == kHidden) return;
  if (row.Scene != nullptr) row.Scene();
  // The drawing's lamps are left out: the test draws them apart (lit, whatever their state), each
  // at the origin of the cab frame.
  Hidden = u.Lamps;
  if (shot == kNoNeedles) Hidden.insert(u.Needles.begin(), u.Needles.end());
  SkipTexts = shot == kNoTexts;
  Recording = record;
  DrawnModels.clear();
  WrittenTexts.clear();
  Vx.Color3D(0xFFFFFF, 255, 0, 0);
  Vx.BeginObj3D();
  FindLocoUnit(row.TypeCode)->DrawCab();
  Vx.EndObj3D();
  Recording = false;
  SkipTexts = false;
  Hidden.clear();
  if (record) {
    u.Models = DrawnModels;
    u.Texts = WrittenTexts;
    // The cab frame: where the drawing draws its cab shell (its first model drawn at the origin of
    // the block it opens for the cab).
    for (const Drawn& d : u.Models) {
      const auto f = u.Files.find(d.Model);
      if (f != u.Files.end() && (f->second == "cab" || f->second.starts_with("cab_") || f->second == "kab")) {
        u.CabFrame = d.ModelView;
        u.HasCabFrame = true;
        break;
      }
    }
  }
  if (record && u.HasCabFrame) {
    for (const TModelHandle lamp : u.Lamps) {
      TModelGeometry g{};
      if (Vx.GetModelGeometry) Vx.GetModelGeometry(lamp, 0, &g);
      if (g.VertexCount <= 0 || g.Vertices == nullptr) continue;
      std::array<float, 3> lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
      for (int i = 0; i < g.VertexCount; ++i) {
        const TVector3f& v = g.Vertices[i];
        lo = {std::min(lo[0], v.X), std::min(lo[1], v.Y), std::min(lo[2], v.Z)};
        hi = {std::max(hi[0], v.X), std::max(hi[1], v.Y), std::max(hi[2], v.Z)};
      }
      std::vector<std::array<float, 3>> corners;
      for (int k = 0; k < 8; ++k)
        corners.push_back({k & 1 ? hi[0] : lo[0], k & 2 ? hi[1] : lo[1], k & 4 ? hi[2] : lo[2]});
      u.LampBoxes[lamp] = BoxOf(u.CabFrame, corners);
    }
  }
  if (shot != kNoLamps && u.HasCabFrame) {
    // In a block of its own, so the next frame's cab starts from the colour it had.
    Vx.BeginObj3D();
    glLoadMatrixf(u.CabFrame.data());
    for (const TModelHandle lamp : u.Lamps) {
      Vx.SetTexture(static_cast<TTextureHandle>(LocoTextureCount > 0 ? LocoTextures[1] : 0));
      Vx.Color3D(0x40FFFF, 255, 0, 0);
      EngineDrawModel(lamp, 1, 1);
    }
    Vx.EndObj3D();
  }
}

void Draw() {
  if (Running >= Selected.size()) {
    Vx.QuitEngine();
    return;
  }
  const UnitRow& row = *Selected[Running];
  UnitShots& u = Results[Running];
  if (FrameInUnit == 0) LoadUnit(row, u);
  const int shot = FrameInUnit / 2;
  if (u.Loaded && shot < kShotCount) {
    DrawUnitShot(row, u, static_cast<Shot>(shot), shot == kCab && FrameInUnit % 2 == 1);
    if (FrameInUnit % 2 == 1) u.Frames[static_cast<std::size_t>(shot)] = orvtest::ReadBackBuffer(kWidth, kHeight);
  }
  ++FrameInUnit;
  if (!u.Loaded || FrameInUnit >= 2 * kShotCount) {
    FrameInUnit = 0;
    ++Running;
  }
}

void Init() {
  orvtest::KeepLoadedLibraries();
  InstallSoundSink(&Sound);
  SetRandomStub(
      {[](std::int32_t n) { return static_cast<std::int32_t>(Draws() % static_cast<std::uint32_t>(n)); }, [] {}});
  EngineLoadModel = Vx.LoadModel;
  EngineDrawModel = Vx.DrawModel;
  EngineWrite3D = Vx.Write3D;
  Vx.LoadModel = &RecordLoad;
  Vx.DrawModel = &RecordDraw;
  Vx.Write3D = &RecordWrite;
}

// ---- The checks ----

// A dial face's pale paint in the cab's daylight.
bool Light(orvtest::GlFrame::Rgb c) {
  return c.r > 140 && c.g > 140 && c.b > 110;
}

// The entry of a table that names the place (by its own name, or by a pattern ending in "*"), or
// -1.
template <typename Table>
int EntryFor(const UnitRow& row, const std::string& what, const Table& table) {
  int k = 0;
  for (const auto& e : table) {
    const std::string_view w = e.What;
    if (std::string_view(e.Unit) == row.Name &&
        (w == what || (w.ends_with("*") && what.starts_with(w.substr(0, w.size() - 1)))))
      return k;
    ++k;
  }
  return -1;
}

// The pixels changed between two frames within a box (grown by `grow` pixels), clipped to the view.
int ChangedIn(const orvtest::GlFrame& a, const orvtest::GlFrame& b, const Box& box, int grow) {
  const int x0 = std::max(0, static_cast<int>(box.X0) - grow), y0 = std::max(0, static_cast<int>(box.Y0) - grow);
  const int x1 = std::min(a.width, static_cast<int>(box.X1) + grow + 1);
  const int y1 = std::min(a.height, static_cast<int>(box.Y1) + grow + 1);
  if (x1 <= x0 || y1 <= y0) return 0;
  return orvtest::Differing(a, b, x0, y0, x1, y1);
}

class AllUnitsCab : public ::testing::TestWithParam<std::size_t> {};

TEST_P(AllUnitsCab, EveryInstrumentShowsInTheDriversView) {
  const UnitRow& row = Units()[GetParam()];
  const auto it = std::find(Selected.begin(), Selected.end(), &row);
  ASSERT_NE(it, Selected.end());
  const UnitShots& u = Results[static_cast<std::size_t>(it - Selected.begin())];
  ASSERT_TRUE(u.Loaded) << "the unit did not load";
  EXPECT_EQ(u.Missing, "") << "files the load missed";
  for (const orvtest::GlFrame& f : u.Frames) ASSERT_EQ(f.width, kWidth) << "a shot was not taken";
  const orvtest::GlFrame& cab = u.Frames[kCab];

  // A failing place listed in a table is not a failure; an entry of the unit's that no failing
  // check matched (every place it names passes every check) is out of date.
  std::vector<std::string> failures;
  std::set<int> drawingPlacesUsed, knownFailuresUsed;
  const auto check = [&](const std::string& what, bool ok, const std::string& why) {
    if (ok) return;
    if (const int k = EntryFor(row, what, kDrawingPlaces); k >= 0) {
      drawingPlacesUsed.insert(k);
    } else if (const int f = EntryFor(row, what, kKnownFailures); f >= 0) {
      knownFailuresUsed.insert(f);
    } else {
      failures.push_back(what + ": " + why);
    }
  };

  // Needles: where each is drawn, the n-th drawing of its model.
  std::map<TModelHandle, int> seen;
  int needles = 0;
  for (const Drawn& d : u.Models) {
    if (!u.Needles.contains(d.Model)) continue;
    ++needles;
    const int n = seen[d.Model]++;
    const std::string name = u.Files.at(d.Model) + "#" + std::to_string(n);
    const Box pivot = BoxOf(d.ModelView, {{-0.004f, -0.006f, -0.004f}, {0.004f, -0.006f, 0.004f}});
    const bool inside = pivot.Inside(kWidth, kHeight);
    check("needle " + name, inside, "its pivot lies outside the view");
    if (!inside) continue;
    check("needle " + name, ChangedIn(cab, u.Frames[kNoNeedles], pivot, 1) >= 2,
          "covered: taking the needle away changes nothing there");
    // The dial: a ring 1.5 to 2.2 cm round the pivot in the needle's plane.
    int light = 0, samples = 0;
    for (float r : {0.015f, 0.022f})
      for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 8;
        float px = 0, py = 0;
        if (!Project(d.ModelView, r * std::cos(a), -0.003f, r * std::sin(a), px, py)) continue;
        if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
        ++samples;
        light += Light(cab.At(static_cast<int>(px), static_cast<int>(py))) ? 1 : 0;
      }
    check("dial " + name, samples > 0 && 2 * light >= samples,
          "no light dial face round the pivot (" + std::to_string(light) + " of " + std::to_string(samples) +
              " points light)");
  }

  // Lamps drawn at the origin of their model: the place is the model's bounds.
  EXPECT_TRUE(u.Lamps.empty() || u.HasCabFrame) << "no cab shell drawn to place the lamps by";
  for (const TModelHandle lamp : u.Lamps) {
    if (!u.HasCabFrame) break;
    const std::string name = "lamp " + u.Files.at(lamp);
    const auto box = u.LampBoxes.find(lamp);
    if (box == u.LampBoxes.end()) {
      check(name, false, "its model has no geometry");
      continue;
    }
    const bool inside = box->second.Inside(kWidth, kHeight);
    check(name, inside, "it lies outside the view");
    if (inside)
      check(name, ChangedIn(cab, u.Frames[kNoLamps], box->second, 0) >= 2, "covered: lighting it changes nothing");
  }

  // The display's texts: each written text's first glyph cell.
  for (std::size_t t = 0; t < u.Texts.size(); ++t) {
    const Written& w = u.Texts[t];
    const float len = 0.6f * static_cast<float>(w.Text.size());
    const Box box = BoxOf(w.ModelView, {{0, 0, 0}, {len, 0, 0}, {0, 0.7f, 0}, {len, 0.7f, 0}});
    const std::string name = "text " + std::to_string(t) + " \"" + w.Text + "\"";
    const bool inside = box.Inside(kWidth, kHeight);
    check("text " + std::to_string(t), inside, name + " lies outside the view");
    if (inside)
      check("text " + std::to_string(t), ChangedIn(cab, u.Frames[kNoTexts], box, 1) >= 1,
            name + " is covered: leaving it out changes nothing");
  }

  // The windscreen shows the world as the view with the cab hidden does.
  const auto& s = row.Screen;
  const int x0 = static_cast<int>(s[0] * kWidth), y0 = static_cast<int>(s[1] * kHeight);
  const int x1 = static_cast<int>(s[2] * kWidth), y1 = static_cast<int>(s[3] * kHeight);
  const int differ = orvtest::Differing(cab, u.Frames[kHidden], x0, y0, x1, y1);
  check("screen", 10 * differ <= (x1 - x0) * (y1 - y0),
        std::to_string(differ) + " of " + std::to_string((x1 - x0) * (y1 - y0)) + " pixels hide the world");

  // The cab is closed above: the view's top rows show its ceiling or header, not the sky behind.
  const int top = orvtest::Differing(cab, u.Frames[kHidden], kWidth / 10, 0, kWidth * 9 / 10, kHeight / 30);
  check("ceiling", 2 * top >= (kWidth * 8 / 10) * (kHeight / 30), "the sky shows above the windscreen");

  check("needles", needles > 0, "no needle drawn (none of the unit's models is named as one)");
  if (u.Klub) {
    EXPECT_FALSE(u.Texts.empty()) << "the safety device's display wrote nothing";
  }
  std::string text;
  for (const std::string& f : failures) text += "  " + f + "\n";
  EXPECT_TRUE(failures.empty()) << row.Name << ":\n" << text;
  // Each entry of either table must still hold a failing place of the unit's, or it goes.
  for (std::size_t k = 0; k < std::size(kDrawingPlaces); ++k)
    EXPECT_FALSE(row.Name == std::string_view(kDrawingPlaces[k].Unit) &&
                 !drawingPlacesUsed.contains(static_cast<int>(k)))
        << "the drawing's place \"" << kDrawingPlaces[k].What << "\" passes every check now: it leaves the list";
  for (std::size_t k = 0; k < std::size(kKnownFailures); ++k)
    EXPECT_FALSE(row.Name == std::string_view(kKnownFailures[k].Unit) &&
                 !knownFailuresUsed.contains(static_cast<int>(k)))
        << "the known failure \"" << kKnownFailures[k].What << "\" passes every check now: it leaves the list";
}

INSTANTIATE_TEST_SUITE_P(Units, AllUnitsCab, ::testing::Range<std::size_t>(0, 16),
                         [](const auto& info) { return std::string(Units()[info.param].Name); });

// GoogleTest's filter patterns (':' between them, '*' and '?' as wildcards) against a test name;
// an empty list matches when `empty` says so.
bool Glob(std::string_view p, std::string_view s) {
  if (p.empty()) return s.empty();
  if (p[0] == '*') return Glob(p.substr(1), s) || (!s.empty() && Glob(p, s.substr(1)));
  return !s.empty() && (p[0] == '?' || p[0] == s[0]) && Glob(p.substr(1), s.substr(1));
}
bool AnyMatches(const std::string& patterns, const std::string& name, bool empty) {
  if (patterns.empty()) return empty;
  std::size_t from = 0;
  while (from <= patterns.size()) {
    const std::size_t to = std::min(patterns.find(':', from), patterns.size());
    if (Glob(std::string_view(patterns).substr(from, to - from), name)) return true;
    from = to + 1;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // Only the units whose cases run are loaded (GoogleTest applies its filter only when it runs).
  const std::string filter = ::testing::GTEST_FLAG(filter);
  const std::size_t dash = filter.find('-');
  for (const UnitRow& row : Units()) {
    const std::string name = std::string("Units/AllUnitsCab.EveryInstrumentShowsInTheDriversView/") + row.Name;
    if (AnyMatches(filter.substr(0, dash), name, true) &&
        !(dash != std::string::npos && AnyMatches(filter.substr(dash + 1), name, false)))
      Selected.push_back(&row);
  }
  Results.resize(Selected.size());
  const std::filesystem::path here = std::filesystem::current_path();
  if (!Selected.empty() && !orvtest::RunEngineWindow(kWidth, kHeight, 60.0f, 0.1f, &Init, &Draw)) return 1;
  // The driver's view of each unit is kept for a look (the other shots only differ from it).
  for (std::size_t k = 0; k < Selected.size(); ++k) {
    const orvtest::GlFrame& f = Results[k].Frames[kCab];
    if (f.width > 0)
      std::ofstream(here / (std::string("cabgl_") + Selected[k]->Name + "_" + kShotNames[kCab] + ".bmp"),
                    std::ios::binary)
          << orvtest::Bmp24(f.width, f.height, f.rgba.data(), 4, false);
  }
  const int result = RUN_ALL_TESTS();
  SetRandomStub({});
  InstallSoundSink(nullptr);
  return result;
}
