// The demo world's shared cab files, wagon sets and traffic cars: every file the shared
// resources name for this slots exists and reads with the engine's own readers, the
// keypad picture holds every key, and the traffic REF file names the traffic trains' cars.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/paths.h"
#include "engine/DMD_MultyMesh.h"
#include "engine/Textures_decode.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/shared_resources.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"
#include "tools/demoworld/demoworld.h"

namespace {

namespace fs = std::filesystem;

// The demo files are generated once into a temporary folder that all tests of the suite read. Each
// test then works from inside that folder with freshly reset globals, so relative names such as
// data\loc\klub_buttons.bmp lead to the generated files.
class DemoSharedFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new orvtest::TempDir();
    demoworld::Out out(dir_->Path());
    // Only the listed steps run. Files that the shared slots name but these steps do not make are
    // let through by ComesWithOtherDrawings.
    ASSERT_TRUE(demoworld::RunSteps(out, {"CabPartModels", "CabPartPictures", "KlubKeypad", "WagonSets", "TrafficCars",
                                          "SkyAndInstruments", "BriefingPaper"}));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    cwd_ = std::make_unique<orvtest::ScopedCwd>(dir_->Path());
    // Folders resolved under the previous working directory must not be used for this one, so they
    // are forgotten after every change of directory, here and in TearDown.
    orv::ForgetResolvedFolders();
    Reset();
  }
  void TearDown() override {
    // Leaving the folder comes first, so the process no longer stands in it when TearDownTestSuite
    // deletes it.
    cwd_.reset();
    orv::ForgetResolvedFolders();
    Reset();
  }
  static void Reset() {
    ResetResourceLists();
    ResetCabTables();
    LocomotiveType = 0;
    LocoFolder.clear();
    KlubInstalled = Klub2Installed = 0;
    Freight = Winter = 0;
    // Element 0 is a placeholder and is not counted, so one element means a count of 0.
    SettingsItems.assign(1, TSettingsItem{});
    SettingsItemCount = 0;
    RoutePath = "demo";
  }
  // Call it after Reset, which drops the item again. The first call makes two elements and so a
  // count of 1.
  static void SetWagsName(const std::string& name) {
    SettingsItems.push_back(TSettingsItem{"WagsName", name, 0, 0.0});
    SettingsItemCount = static_cast<std::uint16_t>(SettingsItems.size() - 1);
  }
  // A missing file and an empty one both give an empty string, so callers check for that before
  // decoding.
  static std::string Bytes(const std::string& name) {
    const auto bytes = orv::ReadWholeFile(name);
    return bytes ? *bytes : std::string();
  }

  // Owned by the suite, from SetUpTestSuite to TearDownTestSuite, while cwd_ below lasts for a
  // single test.
  static orvtest::TempDir* dir_;
  std::unique_ptr<orvtest::ScopedCwd> cwd_;
};
orvtest::TempDir* DemoSharedFiles::dir_ = nullptr;

// Files of the shared slots that come with the signals, the safety-device display and the
// frame's screen effects, not with the files checked here.
bool ComesWithOtherDrawings(const std::string& name) {
  // A match anywhere in the name is enough, and case matters.
  for (const char* part : {"siglight", "_pss", "flare", "loc\\smoke.bmp"})
    if (name.find(part) != std::string::npos) return true;
  return false;
}

// One start-up situation, copied into the globals that decide which files the shared slots ask
// for.
struct SharedRun {
  int type;
  std::string folder;
  int klub, klub2, freight, winter;
  std::string wags;
};

TEST_F(DemoSharedFiles, EverySharedFileOfTheseSlotsIsThereAndReads) {
  // The freight runs use the boxcar set and the others a passenger set, so both kinds of wagon
  // folder are covered.
  const SharedRun runs[] = {
      {0, "", 0, 0, 0, 0, "green"},            // a run without a locomotive unit
      {523, "chs4\\001", 0, 0, 0, 1, "blue"},  // no safety device, winter
      {2070, "tep70\\002", 1, 0, 1, 0, "boxcar"},
      {23152, "2es5k\\001", 1, 0, 0, 0, "green"},
      {31714, "ep1m\\002", 1, 0, 1, 1, "boxcar"},
  };
  for (const SharedRun& r : runs) {
    SCOPED_TRACE(r.type);
    Reset();
    // A new engine and a new list for each run keep the file names of one locomotive out of the
    // next one's checks.
    orvtest::FakeEngine engine;
    std::vector<std::string> textures;
    // The fake engine only reports the call, so the names are collected here and the files are
    // decoded below with the real readers.
    engine.OnCall("LoadTextureFromFile", [&](const orvtest::EngineCall& c) { textures.push_back(c.args[0]); });
    engine.OnCall("LoadTGATexture", [&](const orvtest::EngineCall& c) { textures.push_back(c.args[0]); });
    LocomotiveType = static_cast<std::uint16_t>(r.type);
    LocoFolder = r.folder;
    KlubInstalled = static_cast<std::uint8_t>(r.klub);
    Klub2Installed = static_cast<std::uint8_t>(r.klub2);
    Freight = static_cast<std::uint8_t>(r.freight);
    Winter = static_cast<std::uint8_t>(r.winter);
    SetWagsName(r.wags);
    // All settings above must be in place by now, since this call chooses the file names from
    // them.
    LoadSharedCabResources();

    // The list of missing files is counted from 1.
    for (int i = 1; i <= MissingFileCount; ++i) {
      const std::string& m = MissingFiles[static_cast<std::size_t>(i)];
      EXPECT_TRUE(ComesWithOtherDrawings(m)) << m;
    }
    // Without this the loop below would pass with nothing to check.
    ASSERT_FALSE(textures.empty());
    for (const std::string& t : textures) {
      if (ComesWithOtherDrawings(t)) continue;
      const std::string bytes = Bytes(t);
      ASSERT_FALSE(bytes.empty()) << t;
      vx::Picture picture;
      vx::TgaImage tga;
      std::string why;
      // The extension chooses the reader, and any name that ends in neither .tga nor .jpg is read
      // as a BMP.
      if (t.ends_with(".tga")) {
        EXPECT_EQ(vx::DecodeTga(bytes, tga), vx::TgaStatus::Ok) << t;
      } else if (t.ends_with(".jpg")) {
        EXPECT_TRUE(vx::DecodeJpeg(bytes, picture, &why)) << t << ": " << why;
      } else {
        EXPECT_TRUE(vx::DecodeBmp(bytes, picture, &why)) << t << ": " << why;
      }
    }
  }
}

TEST_F(DemoSharedFiles, EveryModelReadsWithTheEngineReader) {
  int models = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir_->Path())) {
    if (e.path().extension() != ".dmd") continue;
    ++models;
    vx::TGLMultyMesh model;
    std::string why;
    const auto bytes = orv::ReadWholeFile(e.path().string());
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(vx::ReadDmd(*bytes, false, model, &why)) << e.path() << ": " << why;
    EXPECT_TRUE(model.Textured) << e.path();
  }
  // Guards against an empty or half-filled folder, where the loop would find little or nothing to
  // fail on.
  EXPECT_GT(models, 40);
}

// The sky is drawn first, round the eye; whatever the world leaves undrawn shows the sky. An outside
// view looks steeply down, past the ground's edge at the route's first segment and beside the
// ground strips, so the model must close round the eye in every direction, below the horizon too,
// or those places show the cleared screen's black.
TEST_F(DemoSharedFiles, SkyModelSurroundsTheEyeInEveryDirection) {
  vx::TGLMultyMesh sky;
  std::string why;
  const auto bytes = orv::ReadWholeFile((dir_->Path() / "routes/demo/models/sky.dmd").string());
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(vx::ReadDmd(*bytes, false, sky, &why)) << why;
  ASSERT_FALSE(sky.Meshes.empty());
  // Only the first mesh is tested, so it has to close round the eye by itself.
  const vx::TGLMesh& mesh = *sky.Meshes[0];
  // Moeller-Trumbore: does the ray from the origin along d cross the triangle?
  const auto hits = [&](double dx, double dy, double dz) {
    // The eye is the model's origin. Any triangle ahead of it counts, whichever way it faces,
    // because the sign of det is divided out and not tested.
    for (const vx::Face3& f : mesh.Faces) {
      const vx::Vec3f &a = mesh.Vertices[static_cast<std::size_t>(f.A)],
                      &b = mesh.Vertices[static_cast<std::size_t>(f.B)],
                      &c = mesh.Vertices[static_cast<std::size_t>(f.C)];
      const double e1[3] = {b.X - a.X, b.Y - a.Y, b.Z - a.Z}, e2[3] = {c.X - a.X, c.Y - a.Y, c.Z - a.Z};
      const double p[3] = {dy * e2[2] - dz * e2[1], dz * e2[0] - dx * e2[2], dx * e2[1] - dy * e2[0]};
      const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
      // A determinant near zero means the ray runs parallel to the triangle, and dividing by it
      // would give useless numbers.
      if (std::abs(det) < 1e-9) continue;
      const double t[3] = {-a.X, -a.Y, -a.Z};
      const double u = (t[0] * p[0] + t[1] * p[1] + t[2] * p[2]) / det;
      // The small tolerance keeps a ray that meets the shared edge of two triangles from slipping
      // between both.
      if (u < -1e-6 || u > 1 + 1e-6) continue;
      const double q[3] = {t[1] * e1[2] - t[2] * e1[1], t[2] * e1[0] - t[0] * e1[2], t[0] * e1[1] - t[1] * e1[0]};
      const double v = (dx * q[0] + dy * q[1] + dz * q[2]) / det;
      if (v < -1e-6 || u + v > 1 + 1e-6) continue;
      // This is the distance along the ray; a negative one would be a triangle behind the eye.
      if ((e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det > 0) return true;
    }
    return false;
  };
  constexpr double kDeg = 3.14159265358979323846 / 180;
  // Elevations run from -89 to 87 and azimuths from 3 to 355, which makes 23 x 33 = 759 rays.
  // Straight down and straight up are not among them and are tested separately below.
  for (int e = -89; e <= 89; e += 8)
    for (int a = 3; a < 360; a += 11) {
      const double el = e * kDeg, az = a * kDeg;
      EXPECT_TRUE(hits(std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el)))
          << "elevation " << e << ", azimuth " << a;
    }
  EXPECT_TRUE(hits(0, 0, -1));
  EXPECT_TRUE(hits(0, 0, 1));
}

TEST_F(DemoSharedFiles, KeypadPictureHoldsEveryKey) {
  vx::Picture p;
  ASSERT_TRUE(vx::DecodeBmp(Bytes("data\\loc\\klub_buttons.bmp"), p));
  EXPECT_GE(p.width, 334);
  EXPECT_GE(p.height, 132);
  // Load the keys as the start-up does and look at each one's face against the panel.
  orvtest::FakeEngine engine;
  // The key table is filled only by the load call, so the safety device has to be marked as
  // installed before it.
  KlubInstalled = 1;
  LoadSharedCabResources();
  ASSERT_EQ(KlubButtonCount, 20);
  // Packs a pixel's three bytes into one number for comparing. It does not check x and y, so the
  // key's right and lower edges are asserted before any pixel of it is read.
  auto rgb = [&](int x, int y) {
    const std::uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
    return (px[0] << 16) | (px[1] << 8) | px[2];
  };
  // A point 6 pixels from the right edge at half height serves as the colour of the bare panel.
  const int panel = rgb(p.width - 6, p.height / 2);
  for (int i = 1; i <= KlubButtonCount; ++i) {
    const TKlubButton& k = KlubButtons[static_cast<std::size_t>(i)];
    ASSERT_LE(k.X + k.Width, p.width) << i;
    ASSERT_LE(k.Y + k.Height, p.height) << i;
    // Two points inside the face are compared, one near the left edge and one near the upper right
    // corner, then one point outside. A key at X 20 with Width 30 is sampled at columns 23 and 46,
    // and the panel at 17.
    EXPECT_NE(rgb(k.X + 3, k.Y + k.Height / 2), panel) << i;
    EXPECT_NE(rgb(k.X + k.Width - 4, k.Y + 3), panel) << i;
    EXPECT_EQ(rgb(k.X - 3, k.Y + k.Height / 2), panel) << i;  // keys stand apart
  }
}

TEST_F(DemoSharedFiles, TrafficRefNamesTheTrafficCarsAndTheirFiles) {
  const std::string ref = Bytes("data\\traffic\\traffic.ref");
  ASSERT_FALSE(ref.empty());
  std::set<std::string> names;
  std::size_t start = 0;
  while (start < ref.size()) {
    std::size_t end = ref.find('\n', start);
    // The last line may lack a line break; it then ends with the file, and start moves past the
    // end and stops the loop.
    if (end == std::string::npos) end = ref.size();
    std::string line = ref.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Comment lines, section headings and blank lines name no car.
    if (line.empty() || line[0] == ';' || line[0] == '[') continue;
    std::vector<std::string> fields;
    std::size_t f = 0;
    while (true) {
      const std::size_t tab = line.find('\t', f);
      // On the last field tab is npos, so the length is huge and substr stops at the end of the
      // line.
      fields.push_back(line.substr(f, tab - f));
      if (tab == std::string::npos) break;
      f = tab + 1;
    }
    // A line needs the car's name and at least two file names after it.
    ASSERT_GE(fields.size(), 3u) << line;
    names.insert(fields[0]);
    // Paths are taken as "data\traffic\" + "\" + field, with the doubled separator.
    for (std::size_t i = 1; i < fields.size(); ++i)
      EXPECT_TRUE(CanOpenFile("data\\traffic\\\\" + fields[i])) << fields[i];
  }
  // Further cars in the file are allowed; only these four must be there.
  for (const char* car : {"plac_wagon", "er9_gol", "er9_pric", "er9_hv"}) EXPECT_TRUE(names.count(car)) << car;
}

// Each passenger set needs two wagon models, both with a day and a night picture, while the
// freight set needs just one model and one picture. The names are checked on disk as written,
// without the simulator's path lookup.
TEST_F(DemoSharedFiles, WagonSetsAreFoldersOfTheirKind) {
  for (const char* set : {"data/pass_wags/green", "data/pass_wags/blue"})
    for (const char* f : {"plac_wagon.dmd", "cup_wagon.dmd", "plac_wagon.bmp", "cup_wagon.bmp", "plac_wagon_night.bmp",
                          "cup_wagon_night.bmp"})
      EXPECT_TRUE(fs::exists(dir_->Path() / set / f)) << set << "/" << f;
  for (const char* f : {"wag.dmd", "wag.tga"}) EXPECT_TRUE(fs::exists(dir_->Path() / "data/freight_wags/boxcar" / f));
}

}  // namespace
